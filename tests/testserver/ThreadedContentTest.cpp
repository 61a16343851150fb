/*
 * Runs the test server over a content folder of three small packages and checks how it offers and
 * serves them. The version reply lists packages with their download addresses, and the scenario
 * object can replace those fields, fail single tries or hold one back until it is released. Tries
 * are numbered from 1 per path, and the journal records them as they are answered, so a held try
 * appears only after its release. The last test follows the sale package from the log-in reply.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "support/ServerFixture.h"
#include "testserver/DeadRoot.h"
#include "testserver/PackageBuilder.h"

namespace {

namespace fs = std::filesystem;
using testserver::Fault;
using testserver::Package;

// The process id keeps test processes that run at the same time out of each other's folder. The
// path is computed anew on each call and stays the same within one process.
fs::path contentFolder() { return fs::temp_directory_path() / ("lv-content-test-" + std::to_string(::getpid())); }

class ThreadedContentTest : public ServerFixture {
protected:
    // The folder is the fourth server option. The second one, which the HTTPS test turns on, is
    // off here, so downloads run over plain HTTP.
    ThreadedContentTest() : ServerFixture(testserver::ServerOptions{0, false, 1, contentFolder().string()}) {}

    // The folder is emptied first because an earlier process with the same id may have left files
    // in it. The packages are in place before the base set-up runs, and a package that can't be
    // added ends the set-up there. The first three values of a package come back in the version
    // reply as name, version and forceUpdate.
    void SetUp() override {
        fs::remove_all(contentFolder());
        ASSERT_TRUE(server.content().addPackage({"scene-5", "4", true, false}, {{"bg.png", "B"}}));
        ASSERT_TRUE(server.content().addPackage({"world-10001", "2", false, true}, {{"map.png", "M"}}));
        ASSERT_TRUE(server.content().addPackage({"daily-1", "1", true, false}, {{"sale_bg.png", "S"}}));
        ServerFixture::SetUp();
    }
    void TearDown() override { fs::remove_all(contentFolder()); }

    // The checks in here are EXPECT and not ASSERT because GoogleTest's fatal checks work only in
    // functions that return void.
    rapidjson::Document versionReply() {
        wire::Result r =
            post("version", R"({"packageName":"com.brightharbor.lumenvale","appVersion":"1.4.2","resources":[]})");
        rapidjson::Document d;
        EXPECT_EQ(r.status, 200);
        d.Parse(r.body.c_str());
        EXPECT_TRUE(d.IsObject()) << r.body;
        return d;
    }

    // The result points into `d`, so the document must outlive it. Null means that no resource has
    // this name, and callers check for that before they read fields.
    const rapidjson::Value* resource(const rapidjson::Document& d, const std::string& name) {
        for (const auto& res : d["resources"].GetArray()) {
            if (name == res["name"].GetString()) return &res;
        }
        return nullptr;
    }
};

TEST_F(ThreadedContentTest, VersionReplyOffersThePackagesWithTheServerAsMirror) {
    auto d = versionReply();
    EXPECT_STREQ(d["packageName"].GetString(), "com.brightharbor.lumenvale");
    EXPECT_EQ(d["status"].GetInt(), 1);
    ASSERT_EQ(d["entrys"].Size(), 1u);
    EXPECT_EQ(server.root(), d["entrys"][0].GetString());
    ASSERT_EQ(d["resources"].Size(), 3u);
    const auto* scene = resource(d, "scene-5");
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ((*scene)["version"].GetString(), "4");
    EXPECT_TRUE((*scene)["forceUpdate"].GetBool());
    ASSERT_EQ((*scene)["url"].Size(), 1u);
    const std::string url = (*scene)["url"][0].GetString();
    // The path is appended without a separator, so root() has to end with a slash.
    EXPECT_EQ(url, server.root() + "content/scene-5.zip");

    wire::Options get;
    get.method = "GET";
    wire::Result zip = wire::send(url, "", get);
    ASSERT_EQ(zip.status, 200);
    EXPECT_EQ(zip.body, server.content().read("scene-5.zip").value());
    EXPECT_EQ(wire::send(server.root() + "content/missing.zip", "", get).status, 404);
    // The slash is sent as %2F because a plain "../" may be folded away by the HTTP client before
    // the request leaves, and the server would never see it.
    EXPECT_EQ(wire::send(server.root() + "content/..%2Fescape.zip", "", get).status, 404);
}

TEST_F(ThreadedContentTest, ScenarioSetsTheVersionFieldsAndMirrors) {
    testserver::DeadRoot dead;
    testserver::VersionOptions v;
    v.status = 0;
    v.forceUpdate = true;
    v.hasUpdate = true;
    v.appVersion = "2.0.0";
    v.entrys = std::vector<std::string>{dead.root(), server.root()};
    v.downloads = {"https://store.example.invalid/app"};
    // Mirrors are keyed by package name and take the place of the single default address. Their
    // order is kept, which the checks on the first `url` and the first entry rely on. Nothing is
    // fetched from the dead root here.
    v.mirrors["scene-5"] = {dead.root() + "content/scene-5.zip", server.root() + "content/scene-5.zip"};
    server.scenario().setVersion(v);

    auto d = versionReply();
    EXPECT_EQ(d["status"].GetInt(), 0);
    EXPECT_TRUE(d["forceUpdate"].GetBool());
    EXPECT_TRUE(d["hasUpdate"].GetBool());
    EXPECT_STREQ(d["appVersion"].GetString(), "2.0.0");
    ASSERT_EQ(d["entrys"].Size(), 2u);
    EXPECT_EQ(dead.root(), d["entrys"][0].GetString());
    EXPECT_STREQ(d["downloads"][0].GetString(), "https://store.example.invalid/app");
    const auto* scene = resource(d, "scene-5");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ((*scene)["url"].Size(), 2u);
    EXPECT_EQ(dead.root() + "content/scene-5.zip", (*scene)["url"][0].GetString());
}

// Each fault is tied to one try of one path: the first gets 404, the second a cut body, and the
// third finds no fault left. The journal counts all three, failed ones included.
TEST_F(ThreadedContentTest, MirrorFaultsApplyPerTry) {
    server.scenario().fail("content/scene-5.zip", 1, Fault::httpStatus(404));
    server.scenario().fail("content/scene-5.zip", 2, Fault::truncated());
    wire::Options get;
    get.method = "GET";
    const std::string url = server.root() + "content/scene-5.zip";
    const std::string whole = server.content().read("scene-5.zip").value();

    EXPECT_EQ(wire::send(url, "", get).status, 404);
    wire::Result cut = wire::send(url, "", get);
    EXPECT_EQ(cut.status, 200);
    // A truncated reply still has status 200 and carries the first half of the bytes, rounded
    // down: 50 of 101. The status alone does not tell the client that the package is damaged.
    EXPECT_EQ(cut.body, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(wire::send(url, "", get).body, whole);
    EXPECT_EQ(server.journal().count("content/scene-5.zip"), 3u);
}

TEST_F(ThreadedContentTest, HeldDownloadWaitsForItsReleaseAndOnlyIt) {
    server.scenario().hold("content/scene-5.zip", 1);
    wire::Options get;
    get.method = "GET";
    const std::string url = server.root() + "content/scene-5.zip";
    const std::string whole = server.content().read("scene-5.zip").value();
    std::optional<wire::Result> held;
    std::thread client([&] { held = wire::send(url, "", get); });
    // The background request must have arrived as try 1 before the next one is sent. Otherwise the
    // two could swap numbers and the hold would catch the request made on this thread.
    ASSERT_TRUE(server.waitForTry("content/scene-5.zip", 1, std::chrono::seconds(10)));

    // The next try of the same package and another package go at once.
    EXPECT_EQ(wire::send(url, "", get).body, whole);
    EXPECT_EQ(wire::send(server.root() + "content/daily-1.zip", "", get).status, 200);
    auto answered = server.journal().entries("content/scene-5.zip");
    // Try 1 has arrived but is not answered, so the journal holds try 2 alone. After the release,
    // try 1 becomes the second entry: the order is that of the answers, not of arrival.
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].tryNumber, 2);

    EXPECT_TRUE(server.clientWaits("content/scene-5.zip", 1));
    EXPECT_FALSE(server.clientWaits("content/scene-5.zip", 2));  // answered already
    server.scenario().release("content/scene-5.zip");
    // The release comes first, since the client thread ends only when its reply arrives. `held` is
    // written by that thread and read only after the join, so it needs no lock.
    client.join();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->status, 200);
    EXPECT_EQ(held->body, whole);
    answered = server.journal().entries("content/scene-5.zip");
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[1].tryNumber, 1);
    EXPECT_EQ(answered[1].outcome, "held, reply");
}

TEST_F(ThreadedContentTest, HeldTryTellsWhenItsClientGaveUp) {
    server.scenario().hold("content/daily-1.zip", 1);
    // A bare socket is used because wire::send returns only with a result, while this test has to
    // drop the connection in the middle of a request.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const std::string request = "GET /content/daily-1.zip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(::send(socket, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    ASSERT_TRUE(server.waitForTry("content/daily-1.zip", 1, std::chrono::seconds(10)));
    EXPECT_TRUE(server.clientWaits("content/daily-1.zip", 1));
    ::close(socket);
    EXPECT_FALSE(server.clientWaits("content/daily-1.zip", 1));
    // The held try is let go even though its client has left, so it does not stay held after the
    // test.
    server.scenario().release("content/daily-1.zip");
}

TEST_F(ThreadedContentTest, LoginOffersTheSalePackagesOnTheServer) {
    // The log-in reply's daily offer names the sale package, so the sale download road runs for real.
    testserver::RequestHeader h;
    h.token = std::string(32, 'b');
    h.appVersion = kAppVersion;
    // The Thrift setter also marks the optional field as set. A plain assignment would leave it
    // out of the encoded request.
    wire::dao::LogonRequest logon;
    logon.__set_uuid("sale-device");
    auto reply = call<wire::dao::LogonResponse>("login", h, logon);
    EXPECT_TRUE(reply.__isset.dailyOffer);
    EXPECT_EQ(reply.dailyOffer.productName, "daily-1");
    EXPECT_TRUE(reply.specialOfferList.empty());
}

}  // namespace
