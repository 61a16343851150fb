// Navigation on its own, below the lobby and the start-up road: what it was not handed is logged and
// skipped, and the rest of the move still happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

// Gives each test a scratch folder as its device and captures the log, since the logged errors are
// the main evidence that a step was skipped.
class GameManagerTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::resetInstance();
        // The folder is set on the fresh FileUtils before LocalData loads, so that loading does
        // not use the real writable path.
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        LocalData::getInstance().loadAllInitData();
        engine::SystemLog::setCapturing(true);
    }
    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        StaticAutoRelease::purge();
        SceneFixture::TearDown();
    }
    // Takes the captured records and keeps the errors, in order. Taking them also empties the
    // capture, so each call reports what was logged since the last one.
    static std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const auto& record : engine::SystemLog::takeCaptured()) {
            if (record.priority == engine::SystemLog::Priority::Error) lines.push_back(record.text);
        }
        return lines;
    }

    // A member, so the folder exists before SetUp asks for its path and lasts until after
    // TearDown.
    lvtest::ScratchFolder device;
};

TEST_F(GameManagerTest, AMoveToTheWorldMapWithoutItsScenesIsRecordedAndLogged) {
    for (const bool withLoading : {true, false}) {
        SCOPED_TRACE(withLoading);
        // Set again in each round, because the move sets it to 0.
        UserData::placeId = 20003;
        GameManager::gotoLumenvale(10000, withLoading);
        EXPECT_EQ(GameManager::_placeType, GameManager::PlaceKind::LUMENVALE);
        EXPECT_EQ(UserData::placeId, 0);
        // The move is recorded although there was nothing to run, so the fixture's own scene goes
        // on.
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        const std::string missing = withLoading ? "the world map's loading scene" : "the world map";
        EXPECT_EQ(errors(), std::vector<std::string>{"navigation was not given " + missing});
    }
}

// The missing steps show the order a re-login takes them in; the account is reset all the same.
TEST_F(GameManagerTest, AReLoginWithoutItsStepsResetsTheAccountAndLogsEachStepInOrder) {
    UserData::gold = 500;
    UserData::placeId = 20003;
    // Both flags are true, and both sign-outs are attempted.
    GameManager::reLoginGame(true, true);
    EXPECT_EQ(UserData::gold, 0);
    // After a reset the place is -1, unlike the 0 that stands for the world map.
    EXPECT_EQ(UserData::placeId, -1);
    EXPECT_FALSE(GameManager::_placeType.has_value());
    const std::string missing = "navigation was not given the ";
    EXPECT_EQ(errors(), (std::vector<std::string>{missing + "stop of the online time",
                                                  missing + "reset of the online bonus", missing + "Facebook sign-out",
                                                  missing + "Google+ sign-out", missing + "start-up scene"}));
    // With both flags false the two sign-outs drop out, and the other three steps keep their
    // order.
    GameManager::reLoginGame(false, false);
    EXPECT_EQ(errors(), (std::vector<std::string>{missing + "stop of the online time",
                                                  missing + "reset of the online bonus", missing + "start-up scene"}));
}

}  // namespace
