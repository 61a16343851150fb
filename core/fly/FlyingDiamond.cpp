/*
 * Configures the shared flight code of FlyingReward for diamonds; the two flight methods pass
 * their arguments on unchanged.
 */
#include "core/fly/FlyingDiamond.h"
#include "platform/base/Create.h"

namespace {
constexpr std::size_t kDiamonds = 9;
}

FlyingDiamond::FlyingDiamond()
    : FlyingReward(Look{"all/diamond/flyingDiamond.json", "all/diamond/flyingDiamond.atlas", kDiamonds, 0.8f, 1.2f,
                        1.0f, 1.2f, 1.0f}) {}

FlyingDiamond* FlyingDiamond::create() {
    return engine::made(new FlyingDiamond());
}

// The order matters: when Node::init fails, initPieces is not run and the failure reaches create.
bool FlyingDiamond::init() { return Node::init() && initPieces(); }

float FlyingDiamond::flyingDiamond(int count, bool fromWorld, const engine::Vec2& position, bool direct) {
    return throwPieces(count, fromWorld, position, direct);
}

void FlyingDiamond::collectingDiamond(int count, bool fromWorld, const engine::Vec2& position) {
    collectPieces(count, fromWorld, position);
}
