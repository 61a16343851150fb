#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/NetworkData.h"
#include "platform/files/FileUtils.h"
#include "testserver/TestServer.h"
#include "tests/net/support/EngineStep.h"
#include "tests/net/support/ServerLink.h"
#include "tests/platform/ScratchFolder.h"

namespace nettest {

// What the command tests share: the engine with a parent for the dialogs, a device folder, no trusted
// authority, the client's version and identity, and both connections pointed at a local test server
// whose journal shows what went out.
class CommandServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        startEngine();
        GeneralDialogManager::setParent(runningScene());
        GeneralDialogManager::updateDialog();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(scratch.path());
        LocalData::getInstance().caFilePath.clear();
        UserData::appVersion = (1 << 16) | (4 << 8) | 2;
        UserData::uuid = "0123456789abcdef0123456789abcdef";
        NetworkData::resetAll();
        ASSERT_TRUE(server.start());
        link.emplace(server.root());
    }
    void TearDown() override {
        link.reset();
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        stopEngine();
    }

    // The last request of a command as the server received it.
    template <class T>
    T lastRequest(const std::string& command) {
        T record;
        auto entry = server.journal().last(command);
        EXPECT_TRUE(entry && entry->decode(record)) << command;
        return record;
    }

    lvtest::ScratchFolder scratch;
    testserver::TestServer server;
    std::optional<lvtest::ServerLink> link;
};

}  // namespace nettest
