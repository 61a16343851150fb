/*
 * Drives the coin, diamond and star flights on a running scene by stepping virtual time, then
 * checks landing times, callbacks, sounds and pooled sprites. The fixture puts the shared fly
 * layer on the scene and hooks both arrival callbacks, which store their times relative to a
 * movable start mark. Tests launch a flight, step to just before and just after an expected
 * moment, and compare what was recorded. The layer and the music player are singletons, so they
 * are destroyed after a test to keep state from leaking into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingExp.h"
#include "core/fly/FlyingGold.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/audio/AudioLog.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "tests/core/support/SceneFixture.h"

namespace {

using engine::Vec2;
namespace t = engine::testing;

constexpr double kFrame = 1.0 / 60;

double now() { return engine::Director::getInstance()->getTotalTime(); }

// One call of an arrival callback: when it came, in seconds since the start mark, and the roll
// duration it was given.
struct Arrival {
    double at;
    float seconds;
};

// The fly layer on a running scene, with the sounds it plays preloaded so that they can be counted.
class FlyingTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ScreenAdapter::InitAdaptingResolution();
        RandomUtil::seed(7);
        for (const char* sound : {"gold_start", "gold_tick", "gold_top_start"}) {
            MusicPlayer::getInstance()->preloadEffect(sound, std::string(sound) + ".mp3", false);
        }
        // Empties the log of what setup wrote, so that a test can also assert that no sound was
        // played.
        engine::AudioLog::take();
        layer = AllFlyingManager::getInstance();
        ASSERT_NE(layer, nullptr);
        layer->setParentAndzOrder(scene, 10);
        gold = layer->getFlyingGold();
        icon = engine::Node::create();
        scene->addChild(icon);
        gold->setTargetNode(icon);
        // The start mark is read when the callback runs, not when it is set, so a test can move it
        // and measure a new flight from zero.
        gold->setArrivalCallback([this](float s) { goldArrivals.push_back({now() - start, s}); });
        layer->getFlyingDiamond()->setArrivalCallback([this](float s) { diamondArrivals.push_back({now() - start, s}); });
        start = now();
    }
    void TearDown() override {
        // The layer's callbacks point into this fixture and its target icon is a child of the
        // scene, so the layer goes before the scene is torn down.
        AllFlyingManager::destroyInstance();
        MusicPlayer::destroyInstance();
        SceneFixture::TearDown();
    }
    static int plays(const std::vector<std::string>& log, const std::string& sound) {
        const std::string prefix = "effect.play " + sound + ".mp3";
        // Only lines that begin with the prefix count, so whatever follows the file name in a log
        // line does not matter.
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }
    // Steps until the icon shows again (the last coin has landed); the time it took.
    double stepUntilIconShows(double limit) {
        while (!icon->isVisible() && now() - start < limit) t::stepFrames(1);
        // If the icon never shows, this is roughly the limit, so the caller's comparison fails
        // instead of the loop hanging.
        return now() - start;
    }

    AllFlyingManager* layer = nullptr;
    FlyingGold* gold = nullptr;
    engine::Node* icon = nullptr;
    double start = 0;
    std::vector<Arrival> goldArrivals;
    std::vector<Arrival> diamondArrivals;
};

TEST_F(FlyingTest, ThrownCoinsLandOnTheirScheduleAndRollTheCounterOnce) {
    struct Case {
        int count;
        float returned;
        float rollSeconds;
    };
    // The first coin lands after 0.8 s and the others follow 0.12 s apart: 15 coins take 0.8 + 14
    // * 0.12 = 2.48 s. The counter rolls for 0.12 s per coin, here 15 * 0.12 = 1.8 s.
    for (const Case c : {Case{1, 0.8f, 0.12f}, Case{15, 2.48f, 1.8f}}) {
        SCOPED_TRACE(c.count);
        goldArrivals.clear();
        engine::AudioLog::take();
        start = now();
        EXPECT_FLOAT_EQ(gold->flyingGold(c.count, false, Vec2(), false), c.returned);
        // Stops two frames short of the first landing; the four frames stepped below end two
        // frames past it, so the landing is pinned from both sides.
        t::stepSeconds(0.8 - 2 * kFrame);
        EXPECT_TRUE(goldArrivals.empty());
        EXPECT_TRUE(icon->isVisible());
        t::stepSeconds(4 * kFrame);
        ASSERT_EQ(goldArrivals.size(), 1u);
        EXPECT_NEAR(goldArrivals[0].at, 0.8, 2 * kFrame);
        EXPECT_FLOAT_EQ(goldArrivals[0].seconds, c.rollSeconds);
        EXPECT_TRUE(gold->getCollectAnimation()->isVisible());
        // A single coin is first and last at once: its landing begins and ends the effect.
        EXPECT_EQ(gold->getCoinAddParticles()->isActive(), c.count > 1);

        // For a single coin the clock already stands near 0.833 s, still within three frames of
        // 0.8 s.
        EXPECT_NEAR(stepUntilIconShows(5), c.returned, 3 * kFrame);
        EXPECT_EQ(gold->getLandingCount(), 0);
        EXPECT_FALSE(gold->getCoinAddParticles()->isVisible());
        t::stepSeconds(0.3);
        EXPECT_FALSE(gold->getCollectAnimation()->isVisible());
        EXPECT_EQ(gold->getPool().usedCount(), 0u);
        const auto log = engine::AudioLog::take();
        EXPECT_EQ(plays(log, "gold_start"), 1);
        // The tick sounds once per coin, while the start sound, the top sound and the callback
        // come once per flight.
        EXPECT_EQ(plays(log, "gold_tick"), c.count);
        EXPECT_EQ(plays(log, "gold_top_start"), 1);
        EXPECT_EQ(goldArrivals.size(), 1u);
    }
}

TEST_F(FlyingTest, NoCoinsMeansNoFlightAndNoCallback) {
    // A count of zero or less returns this tiny duration instead of the 0.8 s that a first coin
    // needs.
    EXPECT_FLOAT_EQ(gold->flyingGold(0, false, Vec2(), false), 0.001f);
    EXPECT_FLOAT_EQ(layer->getFlyingDiamond()->flyingDiamond(-2, false, Vec2(), true), 0.001f);
    gold->collectingGold(0, true, Vec2(100, 100));
    gold->explosion(0);
    // Two seconds outlast both the 0.8 s flight and the one second delay of a collection, so a
    // late callback would be caught.
    t::stepSeconds(2);
    EXPECT_TRUE(goldArrivals.empty());
    EXPECT_TRUE(diamondArrivals.empty());
    EXPECT_TRUE(engine::AudioLog::take().empty());
}

TEST_F(FlyingTest, OverlappingFlightsShareOneCollectEffectUntilTheLaterOneEnds) {
    gold->flyingGold(5, false, Vec2(), false);  // lands 0.80 .. 1.28
    t::stepSeconds(0.3);
    gold->flyingGold(5, false, Vec2(), true);  // lands 1.10 .. 1.58
    // Steps are written as differences of absolute times: the clock now stands at 0.9 s, when only
    // the first flight has begun to land.
    t::stepSeconds(0.9 - 0.3);
    EXPECT_TRUE(gold->getCollectAnimation()->isVisible());
    EXPECT_FALSE(icon->isVisible());
    t::stepSeconds(1.2 - 0.9);
    // At 1.2 s both landing spans, 0.80 to 1.28 and 1.10 to 1.58, are open.
    EXPECT_EQ(gold->getLandingCount(), 2);
    t::stepSeconds(1.4 - 1.2);
    EXPECT_EQ(gold->getLandingCount(), 1);  // the first flight has ended, the second runs
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(gold->getCollectAnimation()->isVisible());
    EXPECT_NEAR(stepUntilIconShows(5), 1.58, 3 * kFrame);
    // The second flight joins the running effect, so the top sound is not repeated, although both
    // flights still make their own callback.
    EXPECT_EQ(plays(engine::AudioLog::take(), "gold_top_start"), 1);
    EXPECT_EQ(goldArrivals.size(), 2u);
}

TEST_F(FlyingTest, ExplosionGrowsThePoolAndRollsOnTheFirstCoin) {
    gold->explosion(25);
    EXPECT_EQ(gold->getPool().usedCount(), 25u);
    t::stepSeconds(1.0);
    ASSERT_EQ(goldArrivals.size(), 1u);
    // An explosion passes -1 instead of a roll duration computed from the coin count.
    EXPECT_FLOAT_EQ(goldArrivals[0].seconds, -1);
    EXPECT_EQ(gold->getPool().usedCount(), 0u);
    // Returned coins stay in the pool for reuse: none is in use, yet its size remains 25.
    EXPECT_EQ(gold->getPool().size(), 25u);
    EXPECT_EQ(gold->boomsInUse(), 25u);
    EXPECT_EQ(plays(engine::AudioLog::take(), "gold_start"), 1);
}

TEST_F(FlyingTest, CollectedCoinsRollTheCounterAfterOneSecond) {
    gold->collectingGold(10, true, Vec2(200, 200));
    t::stepSeconds(0.9);
    EXPECT_TRUE(goldArrivals.empty());
    t::stepSeconds(0.2);
    ASSERT_EQ(goldArrivals.size(), 1u);
    EXPECT_NEAR(goldArrivals[0].at, 1.0, 2 * kFrame);
    // Ten collected coins give a roll of 0.6 s, not the 1.2 s that a thrown flight of ten would
    // give.
    EXPECT_FLOAT_EQ(goldArrivals[0].seconds, 0.6f);
    t::stepSeconds(1.5);
    EXPECT_EQ(gold->getPool().usedCount(), 0u);
}

TEST_F(FlyingTest, TheDialogsCollectThroughTheCurrentLayer) {
    // This fixture never assigns the hook itself, so it has to be filled already when the test
    // begins.
    ASSERT_TRUE(GeneralDialogManager::collectingDiamond);
    GeneralDialogManager::collectingDiamond(Vec2(300, 300));
    t::stepSeconds(1.1);
    ASSERT_EQ(diamondArrivals.size(), 1u);
    EXPECT_FLOAT_EQ(diamondArrivals[0].seconds, 0.6f);
    EXPECT_TRUE(StaticAutoRelease::isRegistered("AllFlyingManager"));
}

TEST_F(FlyingTest, WaterfallRainsUntilStoppedAndASecondCallStopsIt) {
    gold->waterfall();
    EXPECT_TRUE(gold->isRaining());
    EXPECT_TRUE(gold->getBigWinParticles()->isVisible());
    t::stepSeconds(0.4);
    EXPECT_GT(gold->getPool().usedCount(), 0u);
    gold->waterfall();
    EXPECT_FALSE(gold->isRaining());
    EXPECT_FALSE(gold->getBigWinParticles()->isVisible());
    // Stopping only ends the supply; coins already falling need this time to return to the pool.
    t::stepSeconds(2);
    EXPECT_EQ(gold->getPool().usedCount(), 0u);
}

TEST_F(FlyingTest, DiamondsCountTheirFlightsWithoutALandingEffect) {
    auto* diamond = layer->getFlyingDiamond();
    EXPECT_FLOAT_EQ(diamond->flyingDiamond(2, false, Vec2(), false), 0.92f);
    // At 0.85 s the first diamond has landed and the second, due at 0.92 s, has not, so one flight
    // is still counted as landing.
    t::stepSeconds(0.85);
    ASSERT_EQ(diamondArrivals.size(), 1u);
    EXPECT_FLOAT_EQ(diamondArrivals[0].seconds, 0.24f);
    EXPECT_EQ(diamond->getLandingCount(), 1);
    EXPECT_FALSE(gold->getCollectAnimation()->isVisible());
    t::stepSeconds(0.2);
    EXPECT_EQ(diamond->getLandingCount(), 0);
    EXPECT_TRUE(goldArrivals.empty());
}

TEST_F(FlyingTest, ADetachedLayerPausesItsFlightsUntilTheNextScene) {
    gold->flyingGold(1, false, Vec2(), false);
    t::stepSeconds(0.4);
    layer->resetParentAndzOrder();
    t::stepSeconds(2);
    EXPECT_TRUE(goldArrivals.empty());
    auto* next = engine::Node::create();
    scene->addChild(next);
    layer->setParentAndzOrder(next, 3);
    // Only 0.4 s of the flight had passed before the detachment. Another 0.45 s reaches 0.85 s,
    // enough only if the flight resumes where it paused rather than starting over.
    t::stepSeconds(0.45);
    EXPECT_EQ(goldArrivals.size(), 1u);
}

TEST_F(FlyingTest, ALayerIsBuiltAfreshAfterItIsReleased) {
    gold->flyingGold(5, false, Vec2(), false);
    gold->explosion(3);
    gold->waterfall();
    t::stepSeconds(0.9);
    // The count is taken after landings have begun, so the flight, the explosion and the rain are
    // all cut off midway.
    const auto arrivals = goldArrivals.size();
    AllFlyingManager::destroyInstance();
    t::stepSeconds(3);  // nothing of the released layer runs any more
    EXPECT_EQ(goldArrivals.size(), arrivals);
    // Peeking must come before the next getInstance call, which builds a new layer.
    EXPECT_EQ(AllFlyingManager::peekInstance(), nullptr);
    auto* fresh = AllFlyingManager::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getParent(), nullptr);
    EXPECT_EQ(fresh->getFlyingGold()->getLandingCount(), 0);
}

TEST_F(FlyingTest, ExperienceStarsFlyInPairsAndComeBack) {
    auto* stars = FlyingExp::create();
    scene->addChild(stars);
    stars->setTargetPosition(Vec2(600, 600));
    const float first = stars->showExp(Vec2(480, 200));
    EXPECT_GE(first, 0.5f);
    EXPECT_LT(first, 0.8f);
    EXPECT_EQ(stars->getPool().usedCount(), 2u);
    t::stepSeconds(0.45);
    // Two stars leave at once and six are out by 0.45 s, which makes three pairs.
    EXPECT_EQ(stars->getPool().usedCount(), 6u);
    t::stepSeconds(1.0);
    EXPECT_EQ(stars->getPool().usedCount(), 0u);
    EXPECT_EQ(stars->getPool().size(), 6u);
}

}  // namespace
