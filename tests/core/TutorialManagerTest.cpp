// The tutorial's memory of the steps it showed, kept in the key-value store across restarts.
#include <gtest/gtest.h>

#include <string>

#include "core/data/UserData.h"
#include "core/tutorial/TutorialManager.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Node.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/EngineFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

class TutorialManagerTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        UserData::experience = 0;
    }
    void TearDown() override {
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
    static std::string stored() { return engine::KeyValueStore::getInstance()->getStringForKey("tmdb", "<none>"); }

    lvtest::ScratchFolder device;
};

TEST_F(TutorialManagerTest, EachStepShowsOnceAlsoAfterARestart) {
    TutorialManager* tutorial = TutorialManager::getInstance();
    EXPECT_EQ(stored(), "<none>");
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
    for (const Case c : {Case{10, "", true, true, false}, Case{0, "", false, false, false},
                         Case{10, "001", false, false, true}, Case{0, "1111111111", true, true, true}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.experience));
        engine::KeyValueStore::getInstance()->deleteValueForKey("tmdb");
        if (*c.text) engine::KeyValueStore::getInstance()->setStringForKey("tmdb", c.text);
        engine::KeyValueStore::getInstance()->flush();
        UserData::experience = c.experience;
        TutorialManager* tutorial = relaunch();
        EXPECT_EQ(tutorial->isDone(0), c.mapDone);
        EXPECT_EQ(tutorial->isDone(1), c.machineDone);
        EXPECT_EQ(tutorial->isDone(2), c.thirdDone);
    }
}

}  // namespace
