/*
 * Adds the coin-specific parts to the shared flights of FlyingReward: a glow and sparks at the
 * counter while coins land, a burst from the screen centre, and a rain of coins that can be
 * switched on and off. All coins come from the inherited pieces, and an effect skips a coin when
 * none is to be had. The burst ends each coin with a particle boom from a second pool, which a
 * periodic check refills once booms have finished.
 */
#include "core/fly/FlyingGold.h"

#include <cmath>
#include <cstdio>

#include "core/audio/MusicPlayer.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/base/Macros.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "platform/base/Create.h"

using engine::ParticleSystemQuad;
using engine::SkeletonAnimation;
using engine::Vec2;

namespace {
constexpr float kBurstSpeed = 360.0f;
constexpr float kBoomCheck = 0.3f;
constexpr float kRainPeriod = 0.25f;
constexpr int kRainDrops = 10;
constexpr int kEffectZOrder = 20;
constexpr std::size_t kCoins = 10;
constexpr std::size_t kBooms = 5;
}  // namespace

FlyingGold::FlyingGold()
    : FlyingReward(Look{"all/gold/gold.json", "all/gold/gold.atlas", kCoins, 0.6f, 1.0f, 0.8f, 0.8f, 0.7f}) {}

FlyingGold::~FlyingGold() = default;

FlyingGold* FlyingGold::create() {
    return engine::made(new FlyingGold());
}

bool FlyingGold::init() {
    if (!Node::init() || !initPieces()) return false;
    collectAnimation = SkeletonAnimation::createWithJsonFile("all/gold/collect.json", "all/gold/collect.atlas", 0.8f);
    coinAddParticles = ParticleSystemQuad::create("all/gold/coinsaddaction.plist");
    bigWinParticles = ParticleSystemQuad::create("all/gold/win_bigwin.plist");
    if (!collectAnimation || !coinAddParticles || !bigWinParticles) return false;
    collectAnimation->setVisible(false);
    addChild(collectAnimation, 15);
    coinAddParticles->stopSystem();
    coinAddParticles->setVisible(false);
    addChild(coinAddParticles, kEffectZOrder);
    // A target set before init could not reach the two effects, as they did not exist. Setting the
    // same point again places them.
    setTargetPosition(getTargetPosition());

    boomLayer = engine::Node::create();
    addChild(boomLayer, kEffectZOrder);
    booms.setMaker([]() -> ParticleSystemQuad* {
        auto* boom = ParticleSystemQuad::create("all/gold/boom.plist");
        if (!boom) return nullptr;
        boom->stopSystem();
        // A finished boom removes itself from its parent, and checkParticleUpdate relies on that
        // to recognise it.
        boom->setAutoRemoveOnFinish(true);
        return boom;
    });
    booms.fill(kBooms);

    const auto& centre = ScreenAdapter::detail::s_center;
    bigWinParticles->setPosition(centre.x, centre.y + 64);
    bigWinParticles->stopSystem();
    bigWinParticles->setVisible(false);
    addChild(bigWinParticles, kEffectZOrder);
    return true;
}

void FlyingGold::setTargetPosition(const Vec2& point) {
    FlyingReward::setTargetPosition(point);
    // The checks allow a target to be set before init has created the effects.
    if (collectAnimation) collectAnimation->setPosition(point);
    if (coinAddParticles) coinAddParticles->setPosition(point);
}

float FlyingGold::flyingGold(int count, bool fromWorld, const Vec2& position, bool direct) {
    return throwPieces(count, fromWorld, position, direct);
}

void FlyingGold::collectingGold(int count, bool fromWorld, const Vec2& position) {
    collectPieces(count, fromWorld, position);
}

void FlyingGold::onLandingEffectBegins() {
    // A fade from the previous landing may still be running. Its final callback would hide the
    // animation and clear the track started here, so it is stopped first, and the opacity it had
    // lowered is restored.
    collectAnimation->stopAllActions();
    collectAnimation->setOpacity(255);
    collectAnimation->setVisible(true);
    collectAnimation->setAnimation(0, "animation", true);
    collectAnimation->scheduleUpdate();
    coinAddParticles->setVisible(true);
    coinAddParticles->resetSystem();
    // The looping animation takes the place of the counter's own node until onLandingEffectEnds
    // shows that node again.
    if (targetNode) targetNode->setVisible(false);
    MusicPlayer::getInstance()->playEffect("gold_top_start");
}

void FlyingGold::onLandingEffectEnds() {
    if (targetNode) targetNode->setVisible(true);
    SkeletonAnimation* collect = collectAnimation;
    // The animation is hidden and its tracks cleared only after the fade, so it does not vanish
    // abruptly.
    collect->runAction(fadeOut(collect, [collect] {
        collect->setVisible(false);
        collect->clearTracks();
    }));
    coinAddParticles->setVisible(false);
    coinAddParticles->stopSystem();
}

void FlyingGold::explosion(int count) {
    if (count < 1) return;
    MusicPlayer::getInstance()->playEffect("gold_start");
    const Vec2 centre = ScreenAdapter::detail::s_center;
    // One phase is drawn for the whole burst, so the ring as a whole is turned differently each
    // time.
    const float phase = static_cast<float>(RandomUtil::nextReal(3.14));
    for (int i = 0; i < count; ++i) burstOne(i, count, centre, phase);
}

void FlyingGold::burstOne(int index, int count, const Vec2& centre, float phase) {
    SkeletonAnimation* coin = takePiece();
    if (!coin) return;
    coin->setPosition(centre);
    char name[24];
    std::snprintf(name, sizeof name, "animation%d", RandomUtil::nextInt(1, 4));
    coin->setAnimation(0, name, true);
    // The coins share the full circle evenly, then each is moved by its own small random offset.
    // For index 1 of 4, the even part is 1.5708, a quarter turn; with no offset or phase, sine 1
    // and cosine 0 send that coin straight to the right.
    const float angle =
        static_cast<float>(index * 6.2832 / count + RandomUtil::nextReal(-0.4, 0.4) + static_cast<double>(phase));
    const float radius = static_cast<float>(RandomUtil::nextInt(100) + 80);
    const Vec2 end = centre + Vec2(radius * std::sin(angle), radius * std::cos(angle));
    // The duration follows from the distance, so coins share one average speed: a radius of 90
    // takes 90 / 360 = 0.25 s.
    coin->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(radius / kBurstSpeed, end)),
        engine::CallFunc::create([this, coin, index, end] {
            // The end point is captured by value, because the coin itself is handed back and may
            // be in use elsewhere.
            fadeAndReturn(coin, [this, index, end] {
                playBoom(end);
                // The first coin's end rolls the counter over its usual time.
                if (index == 0) callArrival(-1);
            });
        })));
}

void FlyingGold::playBoom(const Vec2& position) {
    ParticleSystemQuad* boom = booms.take();
    if (!boom) return;
    boom->setPosition(position);
    boomLayer->addChild(boom);
    boom->resetSystem();
    // One check serves all booms, so it is scheduled only when it is not already running.
    if (!isScheduled(schedule_selector(FlyingGold::checkParticleUpdate))) {
        schedule(schedule_selector(FlyingGold::checkParticleUpdate), kBoomCheck);
    }
}

// A boom that has finished has taken itself off the layer: it can be used again.
void FlyingGold::checkParticleUpdate(float) {
    // With no boom in use the check stops itself, and the next playBoom starts it again.
    if (booms.usedCount() == 0) {
        unschedule(schedule_selector(FlyingGold::checkParticleUpdate));
        return;
    }
    // Finished booms are gathered first and given back after the loop, so the collection is not
    // changed while it is being walked.
    std::vector<ParticleSystemQuad*> finished;
    for (const auto& boom : booms.used()) {
        if (!boom->getParent()) finished.push_back(boom.get());
    }
    for (auto* boom : finished) booms.giveBack(boom);
}

bool FlyingGold::isRaining() const { return isScheduled(schedule_selector(FlyingGold::waterfallUpdate)); }

// Works as a toggle: a call during the rain ends it. The schedule itself is the only record of
// whether it is raining.
void FlyingGold::waterfall() {
    if (isRaining()) {
        stopWaterfall();
        return;
    }
    schedule(schedule_selector(FlyingGold::waterfallUpdate), kRainPeriod);
    bigWinParticles->setVisible(true);
    bigWinParticles->resetSystem();
}

void FlyingGold::stopWaterfall() {
    // This only stops new batches; coins already falling finish their drop and return themselves.
    unschedule(schedule_selector(FlyingGold::waterfallUpdate));
    bigWinParticles->setVisible(false);
    bigWinParticles->stopSystem();
}

void FlyingGold::waterfallUpdate(float) {
    for (int i = 0; i < kRainDrops; ++i) {
        // Every 0.25 s ten drops are requested, each with its own short delay, so that they do not
        // fall in one row.
        after(static_cast<float>(RandomUtil::nextReal(0.1)) + 0.01f, [this] { dropOne(); });
    }
}

void FlyingGold::dropOne() {
    SkeletonAnimation* coin = takePiece();
    if (!coin) return;
    const auto& win = ScreenAdapter::detail::s_win;
    // The margins keep coins 20 units from both sides: a width of 960 gives a random range of 920,
    // shifted by 20.
    const float x = static_cast<float>(RandomUtil::nextReal(win.width - 40)) + 20;
    coin->setPosition(x, win.height + 40);
    coin->setScale(static_cast<float>(RandomUtil::nextReal(0.7)) + 0.7f);
    coin->setAnimation(0, RandomUtil::nextReal() < 0.5 ? "animation1" : "animation3", true);
    const float fall = static_cast<float>(RandomUtil::nextReal(0.4)) + 0.8f;
    // The fall runs from 40 above the top edge to 40 below the bottom, so the coin appears and is
    // returned out of sight.
    coin->runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::MoveTo::create(fall, Vec2(x, -40))),
                                             engine::CallFunc::create([this, coin] { returnPiece(coin); })));
}
