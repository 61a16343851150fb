// The lobby's resource lists across a log-in again: the old lobby goes a frame or two after the new
// start-up scene begins, possibly after the new road has listed the lobby's art.
#include <gtest/gtest.h>

#include <string>

#include "core/data/LocalData.h"
#include "core/utils/StaticAutoRelease.h"
#include "lobby/LumenValeLoading.h"
#include "lobby/LumenvaleControl.h"
#include "platform/testing/EngineDriver.h"
#include "platform/files/FileUtils.h"
#include "platform/store/KeyValueStore.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

class LobbyListsTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        LocalData::getInstance().loadAllInitData();
        LumenValeLoading::purge();
    }
    void TearDown() override {
        LumenValeLoading::purge();
        StaticAutoRelease::purge();
        SceneFixture::TearDown();
    }

    lvtest::ScratchFolder device;
};

TEST_F(LobbyListsTest, ALobbyGoingAfterTheNextListingLeavesTheNewListsAlone) {
    LumenValeLoading::initRes();
    const std::size_t listed = LumenValeLoading::s_images.size();
    ASSERT_GT(listed, 0u);

    // Nothing holds either lobby: each goes when the frame's release pool drains.
    ASSERT_NE(LumenvaleControl::create(), nullptr);
    // The new road lists the lobby's art once, not on top of the old lists ...
    LumenValeLoading::initRes();
    EXPECT_EQ(LumenValeLoading::s_images.size(), listed);
    // ... and the old lobby going afterwards keeps them.
    engine::testing::stepFrames(1);
    EXPECT_EQ(LumenValeLoading::s_images.size(), listed);
    EXPECT_FALSE(LumenValeLoading::s_plists.empty());

    // A lobby built on the current lists empties them when it goes.
    ASSERT_NE(LumenvaleControl::create(), nullptr);
    engine::testing::stepFrames(1);
    EXPECT_TRUE(LumenValeLoading::s_images.empty());
    EXPECT_TRUE(LumenValeLoading::s_plists.empty());
}

}  // namespace
