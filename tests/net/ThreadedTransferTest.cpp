// The request road for real: the connection's worker thread posts over libcurl to the local test
// server on 127.0.0.1; the test thread steps the engine until the road has an answer.
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/Connection.h"
#include "net/IHandler.h"
#include "net/NetworkHelper.h"
#include "net/ProtoQueue.h"
#include "net/Protocol.h"
#include "net/dao/lumenvale_types.h"
#include "platform/scene/MenuItem.h"
#include "support/EngineStep.h"
#include "testserver/DeadRoot.h"
#include "testserver/TestServer.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using testserver::Fault;

// Counts kept by the fixture and written through a plain pointer, by the listener lambda and by
// onError, so they must outlive any request that is still under way.
struct Outcome {
    int callbacks = 0;
    int errors = 0;
};

// "login" framed as the real handler frames it; failures go to the retry dialog.
class LoginLikeHandler : public net::IHandler {
public:
    // Neither pointer is owned. The mode is handed unchanged to NetworkHelper::showError, where it
    // takes part in choosing the second button of the retry dialog.
    LoginLikeHandler(net::Connection* connection, Outcome* outcome, int mode)
        : IHandler("login", connection), outcome_(outcome), mode_(mode) {}

    // The listener ignores its arguments and only counts, so a test sees that a reply came, not
    // what it held. The protocol is returned so that its serial can be compared with what the
    // server received.
    static boost::shared_ptr<net::Protocol> send(net::Connection* connection, Outcome* outcome, int mode) {
        auto handler = boost::make_shared<LoginLikeHandler>(connection, outcome, mode);
        auto p = boost::make_shared<net::Protocol>([outcome](int, void*) { ++outcome->callbacks; }, nullptr);
        handler->doSend(p, false);
        return p;
    }

    void onRequest(const Request& p) override {
        dao::LogonRequest request;
        // In Thrift's generated C++ the __set_ call also marks an optional field as present; a
        // plain assignment would leave such a field out of the written body.
        request.__set_uuid("uuid-of-the-threaded-test");
        writeBody(p, request);
    }

    // The listener hears of a reply only once it has decoded; an empty or garbage body therefore
    // leaves the callback count at 0. The reply lives on the stack, so its pointer is good for the
    // length of the call and no longer.
    void onMessage(const Request& p) override {
        dao::LogonResponse reply;
        if (decodeReply(p, reply)) {
            p->notice_listener(0, &reply);
        }
    }

    // Runs once per failed request, not once per try: two 811 answers in a row leave errors at 1.
    void onError(const Request& p, const ErrorType& error) override {
        ++outcome_->errors;
        NetworkHelper::showError(p, error, mode_);
    }

private:
    Outcome* outcome_;
    int mode_;
};

// "world/refresh" posts an empty body.
class EmptyBodyHandler : public net::IHandler {
public:
    explicit EmptyBodyHandler(net::Connection* connection) : IHandler("world/refresh", connection) {}
    // Fills in the protocol directly instead of going through writeBody, so that requestBytes
    // really has length zero.
    void onRequest(const Request& p) override {
        p->urlPath = command_;
        p->requestBytes.clear();
        p->silent = true;
    }
    void onMessage(const Request& p) override {
        dao::RefreshLumenvaleResponse reply;
        if (decodeReply(p, reply)) {
            p->notice_listener(0, &reply);
        }
    }
};

// Standard input replaced by a pipe holding some bytes, for as long as the object lives.
class StdinWithBytes {
public:
    // Puts the read end of a pipe in place of descriptor 0. The write end is closed after the
    // bytes are in, so a reader gets them and then end of file instead of waiting for more. Nobody
    // reads during the write, so the bytes must fit in the pipe's buffer.
    explicit StdinWithBytes(const std::string& bytes) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        // The real standard input has to be duplicated before dup2 replaces it, or there would be
        // nothing to restore.
        saved_ = ::dup(0);
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        ok_ = ::write(fds[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fds[1]);
    }
    ~StdinWithBytes() {
        // When the pipe could not be made, saved_ is still -1 and standard input was never
        // touched.
        if (saved_ >= 0) {
            ::dup2(saved_, 0);
            ::close(saved_);
        }
    }
    bool ok() const { return ok_; }

private:
    int saved_ = -1;
    bool ok_ = false;
};

class ThreadedTransferTest : public ::testing::Test {
protected:
    // The engine comes first because the dialogs need its running scene as their parent. The user
    // data is fixed here so that the header on the wire can be compared with known values.
    void SetUp() override {
        nettest::startEngine();
        GeneralDialogManager::setParent(nettest::runningScene());
        GeneralDialogManager::updateDialog();
        UserData::uid = 77;
        UserData::sessionToken = "0123456789abcdef0123456789abcdef";
        // Packs 1, 4 and 2 into one number, a byte for each of the lower two: 65536 + 1024 + 2 =
        // 66562.
        UserData::appVersion = (1 << 16) | (4 << 8) | 2;
    }

    // Workers are ended before the dialogs, the scene and the engine go away, since the spinner
    // callback and the listeners still point into this fixture. A test may have closed its
    // connection already, so close is called twice on some of them.
    void TearDown() override {
        for (auto& c : connections) {
            c->close();
            nettest::stepUntil([&] { return c->runningWorkers() == 0; });
        }
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        nettest::stopEngine();
    }

    // Timeouts are in seconds and are set before connect. The connection is also stored in the
    // fixture, which is how TearDown finds it, and its spinner callback records each show or hide
    // in order.
    boost::shared_ptr<net::Connection> connect(const std::string& root, std::int32_t readTimeout = 5) {
        auto c = boost::make_shared<net::Connection>("threaded test", [this](bool show) { spinner.push_back(show); }, 1);
        c->set_read_timeout(readTimeout);
        c->set_connect_timeout(5);
        c->connect(root);
        connections.push_back(c);
        return c;
    }

    // Null means that no retry dialog is up yet, which is what the stepUntil conditions wait on.
    // The pointer is borrowed from the manager and must be fetched again after updateDialog.
    static GeneralDialog* retryDialog() {
        for (DialogDelegate* d : GeneralDialogManager::dialogs()) {
            auto* g = dynamic_cast<GeneralDialog*>(d);
            if (g != nullptr && g->getMode() == GeneralDialog::NETWORK_ERROR) {
                return g;
            }
        }
        return nullptr;
    }

    // Reports the first visible button besides RETRY, which the tests check separately. With none
    // visible it gives BUTTON_COUNT, a value that no case expects, so the comparison fails.
    static GeneralDialog::Button secondButton(GeneralDialog* dialog) {
        for (auto b : {GeneralDialog::CLOSE, GeneralDialog::RELOGIN, GeneralDialog::QUIT_BUTTON, GeneralDialog::TO_WORLD}) {
            if (dialog->getButton(b)->isVisible()) {
                return b;
            }
        }
        return GeneralDialog::BUTTON_COUNT;
    }

    // Members are destroyed from last to first: outcome and spinner go before the connections, and
    // the server goes last.
    testserver::TestServer server;
    std::vector<boost::shared_ptr<net::Connection>> connections;
    std::vector<bool> spinner;
    Outcome outcome;
};

// Stops at the open bracket so that a test can add the two codes, libcurl's first and the HTTP
// status second, as in "28, -1).".
const std::string kUnstable = "Your internet connection\nis unstable (";

// Takes the wording from ErrorType itself, so a comparison with it pins the two codes; the literal
// wording is pinned where kUnstable is used. An HTTP code of -1 stands for a transfer that failed
// without a status.
std::string unstable(int curlCode, int httpCode) {
    return ErrorType(curlCode, httpCode).toString();
}

// A connection cut by the peer shows whichever of these libcurl met first: nothing came back (52),
// sending failed (55), receiving failed (56).
bool isCutConnectionText(const std::string& text) {
    for (int code : {52, 55, 56}) {
        if (text == unstable(code, -1)) {
            return true;
        }
    }
    return false;
}

TEST_F(ThreadedTransferTest, EveryServerFaultReachesTheRetryDialog) {
    ASSERT_TRUE(server.start());
    struct Case {
        const char* name;
        Fault fault;
        int mode;
        std::string text;
        GeneralDialog::Button second;
        // Requests the server must have seen by the time the dialog is up. An error status is
        // tried a second time; a 200 whose body cannot be decoded is a finished transfer and is
        // not repeated.
        std::size_t tries;
    };
    // In the rows that show codes the first is 0, because libcurl itself succeeded. The mode does
    // not decide the button alone: mode 0 gives CLOSE for 404 but RELOGIN for 823.
    const Case cases[] = {
        {"404", Fault::httpStatus(404), 0, "The server is undergoing maintenance. Please try again later.",
         GeneralDialog::CLOSE, 2},
        {"810", Fault::httpStatus(810), 2, "Please update to the latest version to play the game.",
         GeneralDialog::QUIT_BUTTON, 2},
        {"811", Fault::httpStatus(811), 3, "The server's very busy. Please try again later.", GeneralDialog::TO_WORLD, 2},
        {"823", Fault::httpStatus(823), 0, "This account is currently logged in on another device.",
         GeneralDialog::RELOGIN, 2},
        {"824", Fault::httpStatus(824), 1, "Data inconsistency, please log in again.", GeneralDialog::RELOGIN, 2},
        {"500", Fault::httpStatus(500), 0, kUnstable + "0, 500).\nPlease check your network.", GeneralDialog::CLOSE, 2},
        {"empty", Fault::emptyBody(), 0, kUnstable + "0, 200).\nPlease check your network.", GeneralDialog::CLOSE, 1},
        {"garbage", Fault::garbage(), 0, kUnstable + "0, 200).\nPlease check your network.", GeneralDialog::CLOSE, 1},
    };
    // One connection serves all the cases, so the scenario, the journal and the counters are reset
    // in each round.
    auto c = connect(server.root());
    for (const Case& k : cases) {
        server.scenario().clear();
        server.journal().clear();
        server.scenario().failAlways("login", k.fault);
        outcome = {};
        auto p = LoginLikeHandler::send(c.get(), &outcome, k.mode);

        ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; })) << k.name;
        GeneralDialog* dialog = retryDialog();
        EXPECT_EQ(dialog->getText(), k.text) << k.name;
        EXPECT_EQ(secondButton(dialog), k.second) << k.name;
        EXPECT_TRUE(dialog->getButton(GeneralDialog::RETRY)->isVisible()) << k.name;
        EXPECT_EQ(server.journal().count("login"), k.tries) << k.name;
        EXPECT_EQ(outcome.callbacks, 0) << k.name;
        // Takes this case's dialog away; otherwise the next wait would end at once on the old one.
        GeneralDialogManager::updateDialog();
    }

    // A reply cut off after its headers is a failed transfer, tried twice.
    server.scenario().clear();
    server.journal().clear();
    server.scenario().failAlways("login", Fault::dropped());
    LoginLikeHandler::send(c.get(), &outcome, 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; }));
    EXPECT_TRUE(isCutConnectionText(retryDialog()->getText())) << retryDialog()->getText();
    EXPECT_EQ(server.journal().count("login"), 2u);
}

TEST_F(ThreadedTransferTest, TimeOutAndRefusedReachTheRetryDialog) {
    ASSERT_TRUE(server.start());
    server.scenario().failAlways("login", Fault::delayed(std::chrono::milliseconds(2500)));
    // The 1 second limit runs out well before the 2500 ms delay, which libcurl reports as 28,
    // operation timed out.
    auto slow = connect(server.root(), 1);
    LoginLikeHandler::send(slow.get(), &outcome, 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; }));
    EXPECT_EQ(retryDialog()->getText(), kUnstable + "28, -1).\nPlease check your network.");
    GeneralDialogManager::updateDialog();

    // The check is a function because a refused connection has one exact text, code 7, while a
    // hang-up may show several.
    struct DeadCase {
        testserver::DeadRoot::Mode mode;
        std::function<bool(const std::string&)> expected;
    };
    const DeadCase dead[] = {
        {testserver::DeadRoot::Mode::Refuse, [](const std::string& t) { return t == unstable(7, -1); }},
        {testserver::DeadRoot::Mode::HangUp, &isCutConnectionText},
    };
    for (const DeadCase& d : dead) {
        testserver::DeadRoot root(d.mode);
        ASSERT_TRUE(root.ok());
        auto c = connect(root.root());
        LoginLikeHandler::send(c.get(), &outcome, 0);
        ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; }));
        EXPECT_TRUE(d.expected(retryDialog()->getText())) << retryDialog()->getText();
        GeneralDialogManager::updateDialog();
        // The worker has to end before the dead root leaves scope at the end of the round.
        c->close();
        ASSERT_TRUE(nettest::stepUntil([&] { return c->runningWorkers() == 0; }));
    }
    // One time-out plus two dead roots; the counters are not reset in between.
    EXPECT_EQ(outcome.errors, 3);
}

TEST_F(ThreadedTransferTest, HeaderOnTheWireAndRetryKeepsTheSerial) {
    ASSERT_TRUE(server.start());
    // Faults 1 and 2 use up the first send and its automatic second try, so the third request,
    // made by the retry button, is answered.
    server.scenario().fail("login", 1, Fault::httpStatus(811));
    server.scenario().fail("login", 2, Fault::httpStatus(811));
    auto c = connect(server.root());
    auto p = LoginLikeHandler::send(c.get(), &outcome, 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; }));
    // The second try does not touch the spinner: it goes on once and off once before the dialog
    // appears.
    EXPECT_EQ(spinner, (std::vector<bool>{true, false}));

    retryDialog()->onClickOkButton(nullptr);
    ASSERT_TRUE(nettest::stepUntil([&] { return outcome.callbacks == 1; }));

    const auto entries = server.journal().entries("login");
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& e : entries) {
        ASSERT_TRUE(e.header.has_value());
        EXPECT_EQ(e.header->uid, 77);
        EXPECT_EQ(e.header->token, UserData::sessionToken);
        EXPECT_EQ(e.header->serial, p->serial) << "every try of a request carries its serial";
        EXPECT_EQ(e.header->appVersion, UserData::appVersion);
        dao::LogonRequest sent;
        ASSERT_TRUE(e.decode(sent));
        EXPECT_EQ(sent.uuid, "uuid-of-the-threaded-test");
    }
    EXPECT_EQ(outcome.errors, 1);
}

TEST_F(ThreadedTransferTest, CloseDuringATransferDeliversNothingAndTheWorkerEnds) {
    ASSERT_TRUE(server.start());
    server.scenario().failAlways("login", Fault::delayed(std::chrono::milliseconds(1000)));
    auto c = connect(server.root());
    LoginLikeHandler::send(c.get(), &outcome, 0);
    // The worker has taken the request; the server holds the reply back for a second.
    ASSERT_TRUE(nettest::stepUntil([&] { return c->queue().sendSize() == 0 && c->queue().replySize() == 1; }));
    // The journal gets its entry after the delay, so a count of 0 shows that the reply is still
    // held back.
    EXPECT_EQ(server.journal().count("login"), 0u) << "still in transfer";

    // No engine step lies between this call and the worker count, so close itself has to see the
    // worker out.
    c->close();
    // The held transfer was cut short: the worker is gone before the server answers.
    EXPECT_EQ(c->runningWorkers(), 0);
    // One step gives anything left in the queue its chance to be delivered, which makes the zeros
    // below meaningful.
    nettest::stepEngine();
    EXPECT_EQ(outcome.callbacks, 0);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(retryDialog(), nullptr);
    // Whether the server has recorded the cut request by now depends on timing, so 0 and 1 both
    // pass; 2 would mean a retry.
    EXPECT_LE(server.journal().count("login"), 1u) << "no second try after close";
}

TEST_F(ThreadedTransferTest, EmptyBodyIsAPostOfZeroLength) {
    ASSERT_TRUE(server.start());
    // Were the body left to libcurl's defaults, it would be read from standard input.
    StdinWithBytes stdinBytes("not the body");
    // These 12 bytes must be waiting before the request is sent; had the body come from standard
    // input, they would show up in its size.
    ASSERT_TRUE(stdinBytes.ok());
    auto c = connect(server.root());
    auto handler = boost::make_shared<EmptyBodyHandler>(c.get());
    auto p = boost::make_shared<net::Protocol>([this](int, void*) { ++outcome.callbacks; }, nullptr);
    handler->doSend(p, false);
    ASSERT_TRUE(nettest::stepUntil([&] { return outcome.callbacks == 1; }));

    const auto entry = server.journal().last("world/refresh");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->method, "POST");
    EXPECT_EQ(entry->bodySize(), 0u);
}

TEST_F(ThreadedTransferTest, HttpsPeerIsCheckedAgainstTheConnectionsAuthority) {
    // A second server with its own root and authority file; the fixture's server is not started in
    // this test.
    testserver::TestServer secure(testserver::ServerOptions{0, true, 1, {}});
    ASSERT_TRUE(secure.start());
    testserver::Certificates stranger;
    ASSERT_TRUE(stranger.ok());

    auto c = connect(secure.root());
    c->set_ca_file(secure.caFile());
    LoginLikeHandler::send(c.get(), &outcome, 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return outcome.callbacks == 1; }));

    // Server and connection stay the same and only the authority changes, so the failure can come
    // from nothing else. The new file has to apply to the next request.
    c->set_ca_file(stranger.caFile());
    LoginLikeHandler::send(c.get(), &outcome, 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return retryDialog() != nullptr; }));
    // Code 60 is libcurl's failed check of the peer's certificate. It ends the handshake before
    // any HTTP status, hence -1.
    EXPECT_EQ(retryDialog()->getText(), kUnstable + "60, -1).\nPlease check your network.");
    EXPECT_EQ(outcome.callbacks, 1);
}

}  // namespace
