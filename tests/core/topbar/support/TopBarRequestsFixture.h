/*
 * Lets a test drive the top bar's network requests without a server or a device. SetUp points the
 * shared NetworkHelper at a ScriptedTransfer and then creates the TopPanel singleton; the test
 * calls deliver() to pump the connection and the engine together until the replies have had frames
 * to take effect. The state involved is global and outlives a test, so TearDown cancels requests,
 * puts a CurlTransfer back and destroys or resets the singletons before the scene itself is torn
 * down.
 */
#pragma once

#include <cstdint>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/text/StringsManager.h"
#include "core/topbar/TopPanel.h"
#include "net/Connection.h"
#include "net/CurlTransfer.h"
#include "net/ErrorDialog.h"
#include "net/MessageFactory.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/files/FileUtils.h"
#include "platform/host/HeadlessJavaHost.h"
#include "platform/host/JniHelper.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/net/support/ScriptedTransfer.h"
#include "tests/platform/ScratchFolder.h"

namespace lvtest {

// A reply record as the server frames it.
template <class Record>
std::vector<std::uint8_t> encoded(const Record& reply) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(reply, bytes, 0);
    return bytes;
}

// The top bar's requests: the foreground connection driven on the test thread with scripted replies,
// and the host recorded instead of a device. The bar is made in SetUp.
class TopBarRequestsFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(scratch.path());
        GeneralDialogManager::setParent(scene);
        NetworkData::resetAll();
        // The scripted transfer goes in before the panel is created, so requests made while the
        // bar is built already meet it.
        NetworkHelper::Impl->set_transfer(transfer);
        NetworkHelper::Impl->set_url_root("http://127.0.0.1:9/");
        ASSERT_NE(TopPanel::getInstance(), nullptr);
    }
    void TearDown() override {
        // Requests are cancelled before the panel and the data that a late reply could touch are
        // destroyed.
        NetworkHelper::Impl->cancel_all();
        NetworkHelper::Impl->set_transfer(boost::make_shared<net::CurlTransfer>());
        TopPanel::destroyInstance();
        AllFlyingManager::destroyInstance();
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        NetworkData::resetAll();
        UserData::reset();
        engine::JniHelper::headlessHost()->clear();
        MusicPlayer::destroyInstance();
        VipManager::destroyInstance();
        StringsManager::destroyInstance();
        ErrorDialog::destroyInstance();
        SceneFixture::TearDown();
    }
    // Carries what was sent and delivers the replies.
    void deliver() {
        // Each successful round of work gets one frame, and the loop ends at the first round
        // without work or after ten. Three rounds of work therefore step 3 + 2 = 5 frames; with no
        // work, the two closing frames still run.
        for (int i = 0; i < 10 && NetworkHelper::Impl->work_once(); ++i) engine::testing::stepFrames(1);
        engine::testing::stepFrames(2);
    }

    ScratchFolder scratch;
    boost::shared_ptr<nettest::ScriptedTransfer> transfer = boost::make_shared<nettest::ScriptedTransfer>();
};

}  // namespace lvtest
