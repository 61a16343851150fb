/*
 * Moves pooled skeleton pieces from a start point to a counter and tells the arrival callback how
 * long the counter should roll. A throw or a collect staggers its pieces with delayed actions on
 * this node; a piece is taken from the pool, runs its path and scale actions, then goes back,
 * after a fade if it was thrown. Overlapping throws share landingCount, which decides when the
 * landing effect begins and ends. initPieces must run first, because it installs the pool's maker.
 */
#include "core/fly/FlyingReward.h"

#include <cmath>

#include "core/actions/BezierAction.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/fly/FlyingCurves.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/CardinalSplineTo.h"

using engine::SkeletonAnimation;
using engine::Vec2;

namespace {
constexpr float kFadeTime = 0.2f;
// Seconds, not a fraction: the first scaling takes 0.584 s and leaves 0.8 - 0.584 = 0.216 s for
// the second, so this must stay below kFlightTime.
constexpr float kGrowShare = 0.584f;
constexpr float kPieceTimeScale = 1.8f;
constexpr int kPieceZOrder = 5;
constexpr float kCollectSpacing = 0.01f;
constexpr float kCollectArrivalDelay = 1.0f;
constexpr float kCollectArrivalRoll = 0.6f;

engine::PointArray* points(std::initializer_list<Vec2> list) {
    auto* array = engine::PointArray::create(list.size());
    for (const auto& p : list) array->addControlPoint(p);
    return array;
}
}  // namespace

FlyingReward::FlyingReward(const Look& pieceLook) : look(pieceLook) {}

// Returns false when a piece could not be made. It overwrites both end points, so it has to run
// before setStartPosition and setTargetPosition.
bool FlyingReward::initPieces() {
    using D = ScreenAdapter::detail;
    startPoint = Vec2(D::s_bottom.x + 150, D::s_bottom.y + 40);
    targetPoint = Vec2(D::s_top.x - 240, D::s_top.y - 50);
    // A new piece is a copy of an existing one; the skeleton data is shared between them.
    pool.setMaker([this]() -> SkeletonAnimation* {
        const SkeletonAnimation* model = pool.any();
        if (model) return SkeletonAnimation::createWithJsonFile(model->getSkeletonFile(), look.atlas, 1.0f);
        return SkeletonAnimation::createWithJsonFile(look.skeleton, look.atlas, 1.0f);
    });
    pool.fill(look.poolSize);
    return pool.size() == look.poolSize;
}

Vec2 FlyingReward::startFrom(bool fromWorld, const Vec2& position) const {
    return fromWorld ? convertToNodeSpace(position) : startPoint;
}

// A recycled piece may come back faded out, hidden or scaled, so those are reset here; its
// rotation is not.
SkeletonAnimation* FlyingReward::takePiece() {
    SkeletonAnimation* piece = pool.take();
    if (!piece) return nullptr;
    piece->setOpacity(255);
    piece->setVisible(true);
    piece->setScale(1.0f);
    piece->setTimeScale(kPieceTimeScale);
    addChild(piece, kPieceZOrder);
    // Removal with cleanup drops the scheduled update, so it is scheduled again on each reuse.
    piece->scheduleUpdate();
    return piece;
}

// The pool's used list keeps its reference while the piece leaves its parent, so the piece
// survives until giveBack moves it to the free list.
void FlyingReward::returnPiece(SkeletonAnimation* piece) {
    piece->clearTracks();
    piece->removeFromParentAndCleanup(true);
    pool.giveBack(piece);
}

engine::ActionInterval* FlyingReward::fadeOut(SkeletonAnimation* skeleton, const std::function<void()>& then) {
    return DynamicNumber<int>::create(
        kFadeTime, 255, 0, [skeleton](int opacity) { skeleton->setOpacity(static_cast<uint8_t>(opacity)); }, then);
}

void FlyingReward::fadeAndReturn(SkeletonAnimation* piece, const std::function<void()>& then) {
    // The fade runs on this node, so cleaning up the piece does not touch it. The piece is already
    // free for reuse when `then` runs.
    runAction(fadeOut(piece, [this, piece, then] {
        returnPiece(piece);
        if (then) then();
    }));
}

void FlyingReward::callArrival(float seconds) {
    if (arrival) arrival(seconds);
}

void FlyingReward::after(float seconds, const std::function<void()>& fn) {
    runAction(DelayCallFunc::create(seconds, fn));
}

float FlyingReward::throwPieces(int count, bool fromWorld, const Vec2& position, bool direct) {
    if (count < 1) return 0.001f;
    const Vec2 from = startFrom(fromWorld, position);
    throwOne(from, true, count == 1, direct);
    for (int k = 1; k < count; ++k) {
        const bool last = k == count - 1;
        after(static_cast<float>(k) * kThrowSpacing, [this, from, last, direct] { throwOne(from, false, last, direct); });
    }
    after(kFlightTime, [this, count] { callArrival(static_cast<float>(count) * kThrowSpacing); });
    return kFlightTime + static_cast<float>(count - 1) * kThrowSpacing;
}

void FlyingReward::throwOne(const Vec2& from, bool first, bool last, bool direct) {
    SkeletonAnimation* piece = takePiece();
    if (!piece) return;
    piece->setScale(look.throwStartScale);
    piece->setPosition(from);
    piece->setAnimation(0, "animation1", true);
    if (first) MusicPlayer::getInstance()->playEffect("gold_start");

    const float r = static_cast<float>(RandomUtil::nextReal());
    // Read when this piece leaves, so a target changed in between applies to the throws still
    // waiting, while their start point stays as captured.
    const Vec2& to = targetPoint;
    engine::ActionInterval* path = nullptr;
    if (direct) {
        // The bend lies a fifth of the way along, shifted left: from (0, 0) to (500, 500) with r =
        // 0 it is (100, 100) + (-150, 0) = (-50, 100).
        const Vec2 bend = from + (to - from) * 0.2f + Vec2(-(150 + 50 * r), 0);
        path = engine::CardinalSplineTo::create(kFlightTime, points({from, bend, to}), 0);
    } else {
        auto* spline = engine::CardinalSplineTo::create(
            kFlightTime, points({from, Vec2(to.x - 100 - 90 * r, 180), to + Vec2(100, -140), to}), 0);
        path = BezierAction::create(spline, &flycurves::pathEasing);
    }
    auto* scale = engine::Sequence::create(engine::ScaleTo::create(kGrowShare, look.throwMidScale),
                                           engine::ScaleTo::create(kFlightTime - kGrowShare, look.throwEndScale));
    piece->runAction(engine::Sequence::create(engine::Spawn::create(path, scale),
                                              engine::CallFunc::create([this, piece, first, last] {
                                                  land(piece, first, last);
                                              })));
}

void FlyingReward::land(SkeletonAnimation* piece, bool first, bool last) {
    MusicPlayer::getInstance()->playEffect("gold_tick");
    fadeAndReturn(piece);
    if (first) firstLanding();
    if (last) lastLanding();
}

void FlyingReward::firstLanding() {
    if (landingCount == 0) onLandingEffectBegins();
    ++landingCount;
}

// With two flights landing the count is 2: the first to finish lowers it to 1 and the effect goes
// on, the second finds 1 and ends it.
void FlyingReward::lastLanding() {
    if (landingCount >= 2) {
        --landingCount;
        return;
    }
    landingCount = 0;
    onLandingEffectEnds();
}

void FlyingReward::collectPieces(int count, bool fromWorld, const Vec2& position) {
    if (count < 1) return;
    const Vec2 from = startFrom(fromWorld, position);
    MusicPlayer::getInstance()->playEffect("gold_start");
    collectOne(from);
    for (int k = 1; k < count; ++k) {
        after(static_cast<float>(k) * kCollectSpacing, [this, from] { collectOne(from); });
    }
    after(kCollectArrivalDelay, [this] { callArrival(kCollectArrivalRoll); });
}

// A piece bursts out of the point, then is pulled into the counter while it settles.
void FlyingReward::collectOne(const Vec2& from) {
    SkeletonAnimation* piece = takePiece();
    if (!piece) return;
    piece->setScale(0.4f);
    piece->setRotation(static_cast<float>(RandomUtil::nextReal(0, 180)));
    piece->setPosition(from);
    piece->setAnimation(0, "animation1", true);

    const float a = static_cast<float>(RandomUtil::nextReal(-1.57, 1.57));
    const float e = static_cast<float>(RandomUtil::nextInt(80) + 120);
    // The angle is measured from straight up: 0 gives (0, e) and the limits give an almost level
    // burst, so no piece bursts downwards.
    const Vec2 out(e * std::sin(a), e * std::cos(a));
    const float d1 = static_cast<float>(RandomUtil::nextReal(0.4, 0.5));
    const float d2 = static_cast<float>(RandomUtil::nextReal(0.6)) + 0.6f;

    auto* burst = BezierAction::create(engine::MoveTo::create(d1, from + out), &flycurves::burstEasing);
    // The pull overlaps the last 0.3 s of the burst: with d1 = 0.4 it waits 0.1 s. The lower bound
    // of d1 must stay above 0.3 to keep this delay positive.
    auto* pull = engine::Sequence::create(
        engine::DelayTime::create(d1 - 0.3f),
        BezierAction::create(engine::MoveBy::create(d2, (targetPoint - from) - out * 1.2f), &flycurves::pullEasing));
    auto* scale = engine::Sequence::create(engine::ScaleTo::create(d1, look.collectMidScale),
                                           engine::ScaleTo::create(d2, look.collectEndScale));
    piece->runAction(engine::Sequence::create(engine::Spawn::create(burst, pull, scale),
                                              engine::CallFunc::create([this, piece] {
                                                  piece->setVisible(false);
                                                  // takePiece leaves the rotation alone and a throw
                                                  // never sets it, so a collected piece is
                                                  // straightened before it can be reused.
                                                  piece->setRotation(0);
                                                  returnPiece(piece);
                                              })));
}
