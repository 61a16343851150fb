// Starting a venue's bonus game over the machine, and the ids that have none.
#include <gtest/gtest.h>

#include <string>

#include "bonus/BonusFactory.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "tests/platform/EngineFixture.h"

namespace {

namespace t = engine::testing;
using BonusFactoryTest = lvtest::EngineFixture;

// Hands the factory ids that have no bonus game and checks that each is logged and leaves the
// machine's scene running alone. Looking for a record takes the captured ones away, so the test
// empties the capture before a load and asks just once after it.
bool logged(const std::string& text) {
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.text.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(BonusFactoryTest, UnknownIdsAreLoggedAndTheMachineStays) {
    for (int id : {-1, 16, 999, 1002, 30003}) {
        SCOPED_TRACE(id);
        engine::SystemLog::takeCaptured();
        BonusFactory::load(id);
        // A scene change takes effect between frames, so two are stepped before the running scene
        // is examined.
        t::stepFrames(2);
        EXPECT_TRUE(logged("error bonusId while create bonus loading object, bonusId:" + std::to_string(id)));
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    }
}

}  // namespace
