#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Wire.h"
#include "testserver/TestServer.h"

// A player talking to a server: logs devices in and frames, posts and decodes commands.
class Player {
public:
    static constexpr std::int32_t kAppVersion = (1 << 16) | (4 << 8) | 2;

    explicit Player(testserver::TestServer& server) : server_(server) {}

    // Logs a device in with a fresh token and returns the header its next requests carry.
    testserver::RequestHeader login(const std::string& uuid = "device-1");
    // The session's header with the next serial.
    testserver::RequestHeader next(testserver::RequestHeader h) {
        h.serial = ++serial_;
        return h;
    }

    wire::Result post(const std::string& command, const std::string& body) {
        return wire::send(server_.root() + command, body);
    }
    template <class T>
    wire::Result post(const std::string& command, const testserver::RequestHeader& h, const T& record) {
        return post(command, wire::frame(next(h), record));
    }
    // Posts and decodes the reply as Reply; fails the test when the reply is not one.
    template <class Reply, class T>
    Reply call(const std::string& command, const testserver::RequestHeader& h, const T& record) {
        wire::Result r = post(command, h, record);
        Reply out;
        EXPECT_EQ(r.code, CURLE_OK) << command;
        EXPECT_EQ(r.status, 200) << command;
        EXPECT_TRUE(wire::decode(r.body, out)) << command;
        return out;
    }

private:
    testserver::TestServer& server_;
    int serial_ = 0;
    int tokens_ = 0;
};

// A started server and a player, for the threaded tests.
class ServerFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t kAppVersion = Player::kAppVersion;

    explicit ServerFixture(testserver::ServerOptions options = {}) : server(std::move(options)) {}
    void SetUp() override { ASSERT_TRUE(server.start()); }

    testserver::RequestHeader login(const std::string& uuid = "device-1") { return player.login(uuid); }
    testserver::RequestHeader next(const testserver::RequestHeader& h) { return player.next(h); }
    wire::Result post(const std::string& command, const std::string& body) { return player.post(command, body); }
    template <class T>
    wire::Result post(const std::string& command, const testserver::RequestHeader& h, const T& record) {
        return player.post(command, h, record);
    }
    template <class Reply, class T>
    Reply call(const std::string& command, const testserver::RequestHeader& h, const T& record) {
        return player.call<Reply>(command, h, record);
    }

    testserver::TestServer server;
    Player player{server};
};
