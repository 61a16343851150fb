// The tutorial's memory of the steps it showed, kept in the key-value store across restarts.
#include <gtest/gtest.h>

#include <string>

#include "core/data/UserData.h"
#include "core/screen/ScreenAdapter.h"
#include "core/tutorial/TutorialEgyptBonus.h"
#include "core/tutorial/TutorialManager.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Node.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/EngineFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

// Each test gets its own scratch folder as the writable path, so the store begins without a "tmdb"
// entry and nothing leaks into the next test.
class TutorialManagerTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        // Reset after the path is set, so that the next getInstance() opens the store in the
        // scratch folder.
        engine::KeyValueStore::resetInstance();
        // Experience above zero with nothing stored would mark steps 0 and 1 as done from the
        // start.
        UserData::experience = 0;
    }
    void TearDown() override {
        // The manager goes first, while the store and the scene still exist; the base class's
        // teardown comes last.
        TutorialManager::destroyInstance();
        engine::KeyValueStore::resetInstance();
        UserData::reset();
        EngineFixture::TearDown();
    }
    // A restart: the store and the manager are read again from disk.
    static TutorialManager* relaunch() {
        TutorialManager::destroyInstance();
        engine::KeyValueStore::resetInstance();
        return TutorialManager::getInstance();
    }
    // The default tells a key that was never written from one holding an empty text.
    static std::string stored() { return engine::KeyValueStore::getInstance()->getStringForKey("tmdb", "<none>"); }

    lvtest::ScratchFolder device;
};

TEST_F(TutorialManagerTest, EachStepShowsOnceAlsoAfterARestart) {
    TutorialManager* tutorial = TutorialManager::getInstance();
    EXPECT_EQ(stored(), "<none>");
    // The text has one digit per step, placed by the step's index: showing 0, 1 and 4 sets those
    // three places and leaves 2, 3 and 5 at 0.
    for (int step : {0, 1, 4}) tutorial->show(scene, step, nullptr);
    EXPECT_EQ(stored(), "110010");

    tutorial = relaunch();
    EXPECT_TRUE(tutorial->isDone(4));
    EXPECT_FALSE(tutorial->isDone(2));
    tutorial->show(scene, 4, nullptr);
    tutorial->show(nullptr, 2, nullptr);
    EXPECT_EQ(stored(), "110010") << "a done step and a missing parent change nothing";
}

TEST_F(TutorialManagerTest, AnAccountThatHasPlayedStartsPastTheMapAndMachineSteps) {
    struct Case {
        double experience;
        const char* text;  // "tmdb" before the start, "" absent
        bool mapDone, machineDone, thirdDone;
    };
    // Experience counts only when nothing is stored: 10 with no text marks steps 0 and 1, while 10
    // with "001" leaves them undone because the stored text wins. A text longer than six digits is
    // still read by index.
    for (const Case c : {Case{10, "", true, true, false}, Case{0, "", false, false, false},
                         Case{10, "001", false, false, true}, Case{0, "1111111111", true, true, true}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.experience));
        // The store is shared by the cases, so the text of the previous one has to go first.
        engine::KeyValueStore::getInstance()->deleteValueForKey("tmdb");
        if (*c.text) engine::KeyValueStore::getInstance()->setStringForKey("tmdb", c.text);
        // relaunch() drops the store in memory, so the text must be on disk before it.
        engine::KeyValueStore::getInstance()->flush();
        // Set before relaunch(), because the manager built there takes the experience into
        // account.
        UserData::experience = c.experience;
        TutorialManager* tutorial = relaunch();
        EXPECT_EQ(tutorial->isDone(0), c.mapDone);
        EXPECT_EQ(tutorial->isDone(1), c.machineDone);
        EXPECT_EQ(tutorial->isDone(2), c.thirdDone);
    }
}

TEST_F(TutorialManagerTest, TheEgyptStepSwallowsTouchesOffItsSpotAndStaysUntilTheGameRemovesIt) {
    namespace t = engine::testing;
    t::touchDown(engine::Vec2(1, 1));  // a GL view for the touches and the anchors
    t::touchUp(engine::Vec2(1, 1));
    ScreenAdapter::InitAdaptingResolution();
    TutorialManager* tutorial = relaunch();
    // Step 5 is placed relative to the adapter's bottom point, 113 units above it, not at fixed
    // coordinates.
    EXPECT_EQ(TutorialManager::_showPos[5], ScreenAdapter::detail::s_bottom + engine::Vec2(0, 113));

    // What the game below gets.
    int reached = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and returns true to claim it, so reached tells how many touches got past
    // the tutorial layer.
    below->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return ++reached > 0; };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene);

    int done = 0;
    tutorial->show(scene, 5, [&done] { ++done; });
    auto* layer = dynamic_cast<TutorialEgyptBonus*>(scene->getChildByName("TutorialEgyptBonus"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 10000);
    EXPECT_TRUE(tutorial->running);
    EXPECT_EQ(tutorial->currentLayer(), layer);
    // The step is recorded as soon as it is shown, not when it ends, so a restart halfway does not
    // show it again.
    EXPECT_EQ(stored(), "000001");
    const engine::Vec2 spot = TutorialManager::_showPos[5];

    // While the hole closes even a touch on the spot stops at the layer.
    t::stepSeconds(0.5);
    t::tap(spot);
    EXPECT_EQ(reached, 0);
    // With the half second above this makes 1.05 seconds, by which time the layer has become
    // active.
    t::stepSeconds(0.55);
    ASSERT_TRUE(layer->isActive());
    EXPECT_FLOAT_EQ(layer->getSpot()->getScale(), 3.3f);
    EXPECT_EQ(layer->getSpot()->getPosition(), spot);
    EXPECT_EQ(layer->getInfo()->getPosition(), spot + engine::Vec2(0, 120));
    EXPECT_EQ(layer->getTapStart()->getPosition(), spot + engine::Vec2(0, 250));

    // Then the spot lets its touch through; other touches stop, and the forced step stays.
    t::tap(spot);
    EXPECT_EQ(reached, 1);
    // A point 300 to the right and 200 up lies outside the spot, so the layer keeps this touch.
    t::tap(spot + engine::Vec2(300, 200));
    t::stepFrames(2);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(scene->getChildByName("TutorialEgyptBonus"), layer);
    // Tapping the spot does not finish the step; the callback waits for removeCurrentTutorial().
    EXPECT_EQ(done, 0);

    tutorial->removeCurrentTutorial();
    t::stepFrames(1);
    EXPECT_EQ(scene->getChildByName("TutorialEgyptBonus"), nullptr);
    EXPECT_FALSE(tutorial->running);
    EXPECT_EQ(tutorial->currentLayer(), nullptr);
    EXPECT_EQ(done, 1);
    // With no step current, a second removal must not run the callback again.
    tutorial->removeCurrentTutorial();
    EXPECT_EQ(done, 1) << "once";
    // The same point was stopped while the layer was up; now it reaches the listener and the count
    // goes from 1 to 2.
    t::tap(spot + engine::Vec2(300, 200));
    EXPECT_EQ(reached, 2);

    // The bit stored by the first show() blocks this one, so neither a layer nor the running flag
    // appears.
    tutorial->show(scene, 5, [&done] { ++done; });
    EXPECT_EQ(scene->getChildByName("TutorialEgyptBonus"), nullptr) << "a step shows once";
    EXPECT_FALSE(tutorial->running);
}

}  // namespace
