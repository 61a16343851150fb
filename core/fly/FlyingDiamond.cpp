#include "core/fly/FlyingDiamond.h"

namespace {
constexpr std::size_t kDiamonds = 9;
}

FlyingDiamond::FlyingDiamond()
    : FlyingReward(Look{"all/diamond/flyingDiamond.json", "all/diamond/flyingDiamond.atlas", kDiamonds, 0.8f, 1.2f,
                        1.0f, 1.2f, 1.0f}) {}

FlyingDiamond* FlyingDiamond::create() {
    auto* diamond = new FlyingDiamond();
    if (!diamond->init()) {
        delete diamond;
        return nullptr;
    }
    diamond->autorelease();
    return diamond;
}

bool FlyingDiamond::init() { return Node::init() && initPieces(); }

float FlyingDiamond::flyingDiamond(int count, bool fromWorld, const engine::Vec2& position, bool direct) {
    return throwPieces(count, fromWorld, position, direct);
}

void FlyingDiamond::collectingDiamond(int count, bool fromWorld, const engine::Vec2& position) {
    collectPieces(count, fromWorld, position);
}
