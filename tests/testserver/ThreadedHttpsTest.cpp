/*
 * Starts the test server with TLS turned on and checks both sides of it: which certificate
 * authorities make a client accept the connection, and that a framed command gets through it. The
 * server hands out its authority as a file, which a client must name in its options.
 */
#include "support/ServerFixture.h"
#include "testserver/Certificates.h"

namespace {

class ThreadedHttpsTest : public ServerFixture {
protected:
    ThreadedHttpsTest() : ServerFixture(testserver::ServerOptions{0, true, 1, ""}) {}
};

TEST_F(ThreadedHttpsTest, ServesTlsTrustedThroughTheRunAuthorityOnly) {
    // rfind with position 0 tests for a prefix only.
    ASSERT_EQ(server.root().rfind("https://127.0.0.1:", 0), 0u);
    ASSERT_FALSE(server.caFile().empty());
    // A second, separate authority shows that a client must hold this server's own authority, not
    // just one made in the same way.
    testserver::Certificates otherRun;
    ASSERT_TRUE(otherRun.ok());

    struct Case {
        const char* what;
        std::string caFile;
        bool accepted;
    };
    const Case cases[] = {
        {"the run's authority", server.caFile(), true},
        {"the system's authorities", "", false},
        {"another run's authority", otherRun.caFile(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wire::Options options;
        options.method = "HEAD";
        options.caFile = c.caFile;
        wire::Result r = wire::send(server.root() + "hello", "", options);
        if (c.accepted) {
            EXPECT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
            EXPECT_EQ(r.status, 200);
        } else {
            EXPECT_EQ(r.code, CURLE_PEER_FAILED_VERIFICATION) << curl_easy_strerror(r.code);
        }
    }
}

TEST_F(ThreadedHttpsTest, CommandsRunOverTls) {
    // The player's helper trusts the system store only, so post by hand with the run's authority.
    wire::Options options;
    options.caFile = server.caFile();
    testserver::RequestHeader h;
    h.token = std::string(32, 'a');
    h.serial = 1;
    h.appVersion = kAppVersion;
    wire::dao::LogonRequest logon;
    logon.__set_uuid("tls-device");
    wire::Result r = wire::send(server.root() + "login", wire::frame(h, logon), options);
    ASSERT_EQ(r.code, CURLE_OK) << curl_easy_strerror(r.code);
    wire::dao::LogonResponse reply;
    ASSERT_TRUE(wire::decode(r.body, reply));
    EXPECT_GT(reply.uid, 0);
    // The token recorded in the journal equals the one sent, so the request header was decoded
    // intact behind TLS.
    EXPECT_EQ(server.journal().last("login")->header->token, h.token);
}

}  // namespace
