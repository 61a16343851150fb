#pragma once

// The machine, lobby and tournament commands against the local test server: the real handlers on the
// real connections, with the server's journal showing what went out.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/Connection.h"
#include "net/ErrorDialog.h"
#include "net/MessageFactory.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/dao/lumenvale_types.h"
#include "net/handlers/LoginHandler.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/MenuItem.h"
#include "testserver/TestServer.h"
#include "tests/net/support/CommandServerTest.h"
#include "tests/net/support/EngineStep.h"
#include "tests/net/support/RetryDialog.h"
#include "tests/net/support/ServerLink.h"
#include "tests/platform/ScratchFolder.h"

namespace gamecmd {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using Request = boost::shared_ptr<net::Protocol>;
using Sender = std::function<Request(net::Protocol::Callback)>;
using Check = std::function<void()>;
using nettest::retryDialog;
using nettest::secondButton;

// The compact-protocol bytes of a record: two records are equal when these are.
template <class T>
std::vector<std::uint8_t> wire(const T& record) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(record, bytes, 0);
    return bytes;
}

inline dao::SimpleRequest simpleRequest(int sceneID, const std::string& msg = "", int inum1 = 0, int inum2 = 0,
                                        int inum3 = 0, double dnum1 = 0, double dnum2 = 0) {
    dao::SimpleRequest r;
    r.__set_sceneID(sceneID);
    r.__set_msg(msg);
    r.__set_inum1(inum1);
    r.__set_inum2(inum2);
    r.__set_inum3(inum3);
    r.__set_dnum1(dnum1);
    r.__set_dnum2(dnum2);
    return r;
}

inline std::string describe(const dao::SimpleRequest& r) {
    std::ostringstream out;
    out << "sceneID=" << r.sceneID << " msg=" << r.msg << " inum1=" << r.inum1 << " inum2=" << r.inum2
        << " inum3=" << r.inum3 << " dnum1=" << r.dnum1 << " dnum2=" << r.dnum2;
    return out.str();
}

// Which cache slots point at another object than before: the ones a reply replaced.
inline std::map<std::string, const void*> slotObjects() {
    std::map<std::string, const void*> objects;
#define LV_SLOT_OBJECT(slot, Record) objects[#slot] = NetworkData::slot.get();
    LV_NETWORK_DATA_SLOTS(LV_SLOT_OBJECT)
#undef LV_SLOT_OBJECT
    return objects;
}

inline std::vector<std::string> replacedSince(const std::map<std::string, const void*>& before) {
    std::vector<std::string> replaced;
    for (const auto& [slot, object] : slotObjects()) {
        if (before.at(slot) != object) replaced.push_back(slot);
    }
    return replaced;
}

inline std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) lines.push_back(record.text);
    }
    return lines;
}

// A mission list of `count` nodes, node i with id i; `star` marks where a node came from.
inline dao::MissionNode missionNode(int id, int star) {
    dao::MissionNode node;
    node.__set_nodeID(id);
    node.__set_currentStar(star);
    return node;
}

inline void cacheMission(int count, int current) {
    dao::UserMissionInfo mission;
    for (int i = 0; i < count; ++i) mission.nodeList.push_back(missionNode(i, 0));
    mission.__set_currentNode(current);
    *NetworkData::missionInfo = mission;
}

// (id, star) of every cached node.
inline std::vector<std::pair<int, int>> cachedNodes() {
    std::vector<std::pair<int, int>> nodes;
    for (const auto& node : NetworkData::missionInfo->nodeList) nodes.emplace_back(node.nodeID, node.currentStar);
    return nodes;
}

class GameCommandsTest : public nettest::CommandServerTest {
protected:
    // What one send came to.
    struct Outcome {
        std::optional<int> status;
        bool sawSpinner = false;  // the waiting spinner was switched on at some point
    };

    void SetUp() override {
        CommandServerTest::SetUp();
        if (HasFatalFailure()) return;
        UserData::placeId = 0;
        std::optional<int> logged;
        LoginHandler::send([&logged](int s, void*) { logged = s; }, nullptr);
        ASSERT_TRUE(nettest::stepUntil([&] { return logged.has_value(); }));
        server.journal().clear();
        engine::SystemLog::setCapturing(true);
        engine::SystemLog::takeCaptured();
    }

    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        CommandServerTest::TearDown();
    }

    // Sends and steps until the callback came or the request is over on its connection. `onData`
    // looks at the callback's data while it is still valid.
    Outcome run(const Sender& send, const std::function<void(void*)>& onData = nullptr) {
        // The spinner can show and hide within one frame, so the test looks for its making instead:
        // it is made the first time the spinner is switched on.
        ErrorDialog::destroyInstance();
        Outcome outcome;
        Request request = send([&outcome, &onData](int s, void* d) {
            outcome.status = s;
            if (onData) onData(d);
        });
        const bool over = nettest::stepUntil([&] {
            return outcome.status.has_value() ||
                   (request->handler && request->handler->connection()->count_url(request->urlPath) == 0);
        });
        EXPECT_TRUE(over);
        outcome.sawSpinner = ErrorDialog::_sharedInstance != nullptr;
        if (outcome.sawSpinner) {
            EXPECT_FALSE(ErrorDialog::_sharedInstance->isSpinning());
        }
        return outcome;
    }

    // Until nothing of the command waits or runs on either connection.
    static bool settle(const std::string& command) {
        return nettest::stepUntil([&] {
            return NetworkHelper::Impl->count_url(command) == 0 && NetworkHelper::BgClient->count_url(command) == 0;
        });
    }

    dao::SimpleRequest lastRecord(const std::string& command) { return lastRequest<dao::SimpleRequest>(command); }
};

}  // namespace gamecmd
