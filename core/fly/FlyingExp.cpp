/*
 * Throws pairs of stars along curved paths to a target point, reusing sprites from a pool. showExp
 * launches one pair at once and schedules the others on this node; each star goes back to the pool
 * when its own path ends. The target must be set beforehand, since every star reads it at launch.
 */
#include "core/fly/FlyingExp.h"

#include "core/actions/DelayCallFunc.h"
#include "core/utils/RandomUtil.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/CardinalSplineTo.h"
#include "platform/scene/Sprite.h"
#include "platform/base/Create.h"

using engine::Vec2;

namespace {
constexpr std::size_t kStars = 3;
constexpr float kPairSpacing = 0.2f;
constexpr int kPairs = 3;

// A random draw of 0.5 gives 0.5 + 0.15 = 0.65 s.
float flightTime() { return 0.5f + 0.3f * static_cast<float>(RandomUtil::nextReal()); }
}  // namespace

FlyingExp* FlyingExp::create() {
    return engine::made(new FlyingExp());
}

bool FlyingExp::init() {
    if (!Node::init()) return false;
    stars.setMaker([] { return engine::Sprite::create("exp_star.png"); });
    stars.fill(kStars);
    return stars.size() == kStars;
}

float FlyingExp::showExp(const Vec2& worldPosition) {
    const Vec2 from = convertToNodeSpace(worldPosition);
    const float first = flightTime();
    throwPair(from, first);
    // Pair 0 has already left, so the loop starts at 1 and the others follow after 0.2 and 0.4 s.
    // Each draws its own flight time, which the returned value does not cover.
    for (int k = 1; k < kPairs; ++k) {
        runAction(DelayCallFunc::create(static_cast<float>(k) * kPairSpacing,
                                        [this, from] { throwPair(from, flightTime()); }));
    }
    return first;
}

void FlyingExp::throwPair(const Vec2& from, float time) {
    throwStar(from, time, true);
    throwStar(from, time, false);
}

// The big and the small star bow to opposite sides on their way.
void FlyingExp::throwStar(const Vec2& from, float time, bool big) {
    engine::Sprite* star = stars.take();
    if (!star) return;
    addChild(star);
    star->setScale(big ? 1.0f : 0.5f);
    star->setPosition(from);
    const float k = big ? -1.0f : 1.0f;
    const Vec2 way = targetPoint - from;
    auto* points = engine::PointArray::create(4);
    points->addControlPoint(from);
    // The inner points sit at one and two thirds of the way, pushed sideways in opposite
    // directions. With draws of 0.5, the big star is shifted by -25 and then +25, the small one by
    // +25 and then -25.
    points->addControlPoint(from + way * (1.0f / 3) + Vec2(k * 50 * static_cast<float>(RandomUtil::nextReal()), 0));
    points->addControlPoint(from + way * (2.0f / 3) + Vec2(-k * 50 * static_cast<float>(RandomUtil::nextReal()), 0));
    points->addControlPoint(targetPoint);
    star->runAction(engine::Sequence::create(engine::CardinalSplineTo::create(time, points, 0),
                                             engine::CallFunc::create([this, star] {
                                                 // The star leaves this node before it returns to the
                                                 // pool, because the next throw adds it as a child
                                                 // again.
                                                 star->removeFromParent();
                                                 stars.giveBack(star);
                                             })));
}
