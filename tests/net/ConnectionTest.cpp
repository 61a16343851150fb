// The request road driven step by step on one thread: the test plays the worker (`work_once`) and
// steps the engine, which delivers the hand-backs. The scripted transfer stands in for the network.
#include "net/Connection.h"
#include "net/ProtoQueue.h"
#include "net/Protocol.h"
#include "support/EngineStep.h"
#include "support/RecordingHandler.h"
#include "support/ScriptedTransfer.h"

#include "net/dao/lumenvale_types.h"
#include "platform/base/Ref.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/WorkInFlight.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

using nettest::ScriptedTransfer;
namespace dao = com::brightharbor::lumenvale::dao::thrift;

// An engine object that owns a request, as a scene or a dialog does.
struct Owner : engine::Ref {};

// Keeps just the Error texts of the captured log, in order, so a test can compare whole lines. The
// callers run it before they switch capturing off.
std::vector<std::string> errorLines() {
    std::vector<std::string> lines;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) {
            lines.push_back(record.text);
        }
    }
    return lines;
}

// Reads its reply as a record, as every real handler does.
class DecodingHandler : public net::IHandler {
public:
    DecodingHandler(net::Connection* connection, bool silent, nettest::HandlerLog* log)
        : IHandler("mission/change", connection), silent_(silent), log_(log) {}

    void onRequest(const Request& p) override {
        writeBody(p, dao::SimpleRequest());
        p->silent = silent_;
    }
    // A reply that does not decode gets neither counted nor passed on, so the callback stays
    // silent. With a good one, notice_listener(0, &reply) is what brings status 0 to the callback.
    void onMessage(const Request& p) override {
        dao::SimpleResponse reply;
        if (decodeReply(p, reply)) {
            ++log_->messages;
            p->notice_listener(0, &reply);
        }
    }
    void onError(const Request&, const ErrorType& error) override { log_->errors.push_back(error); }

private:
    bool silent_;
    nettest::HandlerLog* log_;
};

class ConnectionTest : public ::testing::Test {
protected:
    // Builds a new connection on whatever transfer the member holds at that moment. It leaves log,
    // spinner and callbacks as they are, so a test that calls it again must reset those itself.
    void SetUp() override {
        connection = boost::make_shared<net::Connection>(
            "test connection", [this](bool show) { spinner.push_back(show); }, 1);
        connection->set_transfer(transfer);
        connection->set_url_root("http://127.0.0.1:9/");
    }

    // Goes through the recording handler, so error hooks end up in log and callbacks in callbacks.
    // The lambda keeps the command pointer and not a copy: pass a literal, or a string that
    // outlives the request.
    boost::shared_ptr<net::Protocol> send(const char* command, bool silent = false, engine::Ref* owner = nullptr) {
        return nettest::RecordingHandler::send(
            command, connection.get(), [this, command](int status, void*) { callbacks.push_back({command, status}); },
            owner, &log, silent);
    }

    // Plays the worker until the queue is empty, delivering after each transfer.
    void runAll() {
        // The engine step belongs inside the loop: a failed first try is put back in the queue by
        // its delivery, so without the step the next work_once would not find it. The limit of 20
        // turns ends the loop if a request keeps coming back.
        for (int i = 0; i < 20 && connection->work_once(); ++i) {
            nettest::stepEngine();
        }
        // Delivers what a test handed back by its own work_once calls, even if the queue was
        // already empty on entry.
        nettest::stepEngine();
    }

    boost::shared_ptr<ScriptedTransfer> transfer = boost::make_shared<ScriptedTransfer>();
    boost::shared_ptr<net::Connection> connection;
    nettest::HandlerLog log;
    // The show and hide calls in order, so {true, false} means up once and down once.
    std::vector<bool> spinner;
    // Pairs of command and status in the order of delivery.
    std::vector<std::pair<std::string, int>> callbacks;
};

// A command that is already waiting or running swallows a second send of itself. The drop is
// final: the duplicate is not kept back and sent later.
TEST_F(ConnectionTest, DuplicateWhileWaitingOrRunningIsDroppedForGood) {
    struct Case {
        const char* name;
        bool duringTransfer;
    };
    for (const Case c : {Case{"waiting", false}, Case{"running", true}}) {
        // Each case gets its own connection, so no command of the previous case can block this
        // one.
        SetUp();
        boost::shared_ptr<net::Protocol> duplicate;
        if (c.duringTransfer) {
            // The lambda runs inside the transfer, when the first request has left the waiting
            // queue but is not yet delivered.
            transfer->script("a/cmd", {ScriptedTransfer::whileRunning([&] { duplicate = send("a/cmd"); })});
        }
        send("a/cmd");
        if (!c.duringTransfer) {
            duplicate = send("a/cmd");
        }
        runAll();

        EXPECT_EQ(callbacks.size(), 1u) << c.name;
        // A count of 0 after runAll shows that the duplicate was not queued behind the first.
        EXPECT_EQ(duplicate->sendCount, 0) << c.name;
        EXPECT_EQ(transfer->carried().size(), 1u) << c.name;

        // Once the first is delivered the command may go again.
        send("a/cmd");
        runAll();
        EXPECT_EQ(callbacks.size(), 2u) << c.name;
        callbacks.clear();
        // Has to happen before the next SetUp, which gives this member to the new connection. The
        // carried count of the next case then starts from 0 again.
        transfer = boost::make_shared<ScriptedTransfer>();
    }
}

// Cancelling silences the callback but does not free the command while its transfer runs, so two
// transfers of one command cannot overlap.
TEST_F(ConnectionTest, CancelledRequestInTransferBlocksItsCommandUntilTheTransferEnds) {
    boost::shared_ptr<net::Protocol> first;
    boost::shared_ptr<net::Protocol> blocked;
    // The lambda captures first by reference. It is assigned before runAll starts the transfer, so
    // it is set by the time the lambda cancels it.
    transfer->script("game/spin", {ScriptedTransfer::whileRunning([&] {
                         first->cancel();
                         blocked = send("game/spin");
                     })});
    first = send("game/spin");
    runAll();

    EXPECT_EQ(blocked->sendCount, 0);
    EXPECT_TRUE(callbacks.empty()) << "a cancelled request never calls back";

    // The transfer has ended, so the same command goes through now; the one callback below belongs
    // to this request.
    auto later = send("game/spin");
    runAll();
    EXPECT_EQ(later->sendCount, 1);
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(ConnectionTest, SecondTryGoesFirstAndSpinnerCoversItUntilNothingIsPending) {
    // Scripts the first try alone. Transfers without a script succeed, so the second try and
    // world/entry both end with status 0.
    transfer->script("game/spin", {ScriptedTransfer::fails(7, -1)});
    auto spin = send("game/spin");
    auto other = send("world/entry");

    ASSERT_TRUE(connection->work_once());  // game/spin fails
    nettest::stepEngine();
    EXPECT_EQ(spinner, (std::vector<bool>{true}));
    // Already 2 although the second transfer has not run: the count rises when the try is queued.
    EXPECT_EQ(spin->sendCount, 2);

    runAll();
    const auto carried = transfer->carried();
    ASSERT_EQ(carried.size(), 3u);
    EXPECT_EQ(carried[1].url, "http://127.0.0.1:9/game/spin") << "the second try is at the head";
    // The second try is the same request sent again, so it keeps its serial.
    EXPECT_EQ(carried[1].serial, carried[0].serial);
    EXPECT_EQ(carried[2].url, "http://127.0.0.1:9/world/entry");
    // Nothing of the first failure is left once game/spin succeeds, so the spinner went up once
    // and came down once over three transfers.
    EXPECT_EQ(spinner, (std::vector<bool>{true, false}));
    EXPECT_EQ(callbacks, (std::vector<std::pair<std::string, int>>{{"game/spin", 0}, {"world/entry", 0}}));
    EXPECT_TRUE(log.errors.empty());
}

// The spinner depends on the pending second tries as a group: with a and b both failed, the
// success of one must not hide it for the other.
TEST_F(ConnectionTest, SpinnerStaysUpWhileAnyNonSilentSecondTryIsPending) {
    transfer->script("a", {ScriptedTransfer::fails(0, 500)});
    transfer->script("b", {ScriptedTransfer::fails(0, 500)});
    send("a");
    send("b");

    // Both first tries fail before the engine thread sees either.
    connection->work_once();
    connection->work_once();
    nettest::stepEngine();
    EXPECT_FALSE(spinner.empty());
    // Only the latest state matters here; how often the spinner was told to show is left open.
    EXPECT_TRUE(spinner.back());

    connection->work_once();  // one second try succeeds, the other still waits
    nettest::stepEngine();
    EXPECT_TRUE(spinner.back());
    EXPECT_EQ(callbacks.size(), 1u);

    connection->work_once();
    nettest::stepEngine();
    // Both second tries are through, so nothing holds the spinner up any more.
    EXPECT_FALSE(spinner.back());
    EXPECT_EQ(callbacks.size(), 2u);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ConnectionTest, CancellingAWaitingSecondTryTakesTheSpinnerDown) {
    transfer->script("game/spin", {ScriptedTransfer::fails(7, -1)});
    send("game/spin");
    connection->work_once();
    nettest::stepEngine();
    ASSERT_EQ(spinner, (std::vector<bool>{true}));

    // A change of place cancels the second try before the worker reaches it; no delivery follows.
    connection->cancel_all();
    // Checked before the engine steps, so the hide has to come from cancel_all itself. Waiting for
    // a delivery would leave the spinner up for good.
    EXPECT_EQ(spinner, (std::vector<bool>{true, false}));
    runAll();
    // Still the failed first try alone: the cancelled second try is not carried.
    EXPECT_EQ(transfer->carried().size(), 1u);
    EXPECT_TRUE(callbacks.empty());
}

// Silence does not save the second try: two transfers run. What it suppresses is the spinner, the
// error hook and, as after any failure, the callback.
TEST_F(ConnectionTest, SilentRequestFailsTwiceQuietly) {
    transfer->script("game/refresh", {ScriptedTransfer::fails(0, 404), ScriptedTransfer::fails(0, 404)});
    send("game/refresh", true);
    runAll();

    EXPECT_EQ(transfer->carried().size(), 2u);
    EXPECT_TRUE(spinner.empty());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(callbacks.empty());
}

// An empty body is a failure although the transfer itself went well, which is why the hook sees
// curl code 0 with status 200. Asking again is left to the error hook.
TEST_F(ConnectionTest, EmptyReplyGoesToTheErrorHookWithoutASecondTry) {
    transfer->script("login", {ScriptedTransfer::emptyReply()});
    send("login");
    runAll();

    EXPECT_EQ(transfer->carried().size(), 1u);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].curlCode, 0);
    EXPECT_EQ(log.errors[0].httpCode, 200);
    EXPECT_TRUE(spinner.empty());
    EXPECT_TRUE(callbacks.empty());
}

TEST_F(ConnectionTest, RetryGoesAtTheHeadWithTheSameSerialAndFailsAtOnce) {
    // The first two failures use up the automatic second try and reach the hook once. The third is
    // for the retry by hand below.
    transfer->script("login", {ScriptedTransfer::fails(0, 811), ScriptedTransfer::fails(0, 811),
                               ScriptedTransfer::fails(0, 811)});
    auto login = send("login");
    runAll();
    ASSERT_EQ(log.errors.size(), 1u);

    // Queued before the retry, yet carried after it: the order is login, login, login, other.
    send("other");
    login->retry();
    runAll();
    const auto carried = transfer->carried();
    ASSERT_EQ(carried.size(), 4u);
    EXPECT_EQ(carried[2].url, "http://127.0.0.1:9/login");
    EXPECT_EQ(carried[2].serial, login->serial);
    // The count goes on from the two automatic tries and does not restart at 1.
    EXPECT_EQ(carried[2].sendCount, 3);
    // Four transfers in all, three of them login, show that the failed retry got no automatic try
    // of its own.
    EXPECT_EQ(log.errors.size(), 2u) << "a failed retry reaches the error hook at once";
}

// The gate holds back what names the player until its identity is on disk. A request it refuses
// never reaches the transfer: it fails as a local write error, and its retry asks the gate again.
// The version check names nobody and never asks.
TEST_F(ConnectionTest, SendGateHoldsBackOnlyRequestsThatNameThePlayer) {
    int asked = 0;
    bool saved = false;
    connection->set_send_gate([&] {
        ++asked;
        return saved;
    });
    auto version = send("version");
    // Set after send but before the worker runs, which is early enough because the flag is read
    // when the request is taken for transfer.
    version->carriesIdentity = false;
    auto login = send("login");
    engine::SystemLog::setCapturing(true);
    runAll();
    const auto lines = errorLines();
    engine::SystemLog::setCapturing(false);

    auto carried = transfer->carried();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].url, "http://127.0.0.1:9/version");
    EXPECT_EQ(asked, 2) << "the login and its second try";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].curlCode, net::Connection::kIdentityNotSaved);
    // Each refusal writes its own line, so the login and its second try give two.
    EXPECT_EQ(lines, std::vector<std::string>(2, "login not sent: the player's identity could not be saved"));
    EXPECT_EQ(callbacks, (std::vector<std::pair<std::string, int>>{{"version", 0}}));

    // The gate captured saved by reference, so this opens it for the retry.
    saved = true;
    login->retry();
    runAll();
    carried = transfer->carried();
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[1].url, "http://127.0.0.1:9/login");
    // The third question comes from the retry; an earlier refusal is not remembered.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(callbacks.back(), (std::pair<std::string, int>{"login", 0}));
}

// The close comes while game/spin is in transfer and world/entry waits. The finished reply is
// discarded, the waiting request is dropped, and neither calls back.
TEST_F(ConnectionTest, CloseDuringTransferDeliversNothing) {
    transfer->script("game/spin", {ScriptedTransfer::whileRunning([&] { connection->close(); })});
    auto spin = send("game/spin");
    send("world/entry");
    runAll();

    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(transfer->carried().size(), 1u);
    EXPECT_EQ(connection->queue().sendSize() + connection->queue().replySize(), 0u);
    // A closed connection gives the worker nothing more to do.
    EXPECT_FALSE(connection->work_once());
}

TEST_F(ConnectionTest, ReplyForAReleasedOwnerIsDroppedWithTheLogLine) {
    auto* owner = new Owner();
    auto p = send("world/entry", false, owner);
    // One reference from new and one taken by the request. After the release below the count is 1,
    // which is how the delivery can tell that nobody else wants the reply.
    EXPECT_EQ(owner->getReferenceCount(), 2u);
    owner->release();  // the scene went away; only the request still holds it

    engine::SystemLog::setCapturing(true);
    runAll();
    const auto lines = errorLines();
    engine::SystemLog::setCapturing(false);

    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"Protocol's Target has been released."}));
    // Dropping the reply also cancels the request and releases the last reference, so the test
    // must not touch owner after runAll.
    EXPECT_TRUE(p->cancelled);
    EXPECT_EQ(p->owner(), nullptr) << "the request let the owner go";
}

// A body that cannot be read is reported like an empty one, with curl code 0 and status 200.
// Silent requests skip the hook, but both kinds write one line to the log.
TEST_F(ConnectionTest, ReplyThatDoesNotDecodeIsAnEmptyReply) {
    struct Case {
        bool silent;
        std::size_t errors;
    };
    const std::vector<std::uint8_t> garbage(16, 0xFF);
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        // The fixture is shared by both cases, so the errors of the first would otherwise count in
        // the second.
        log = {};
        callbacks.clear();
        transfer->script("mission/change", {ScriptedTransfer::reply(garbage)});
        auto handler = boost::make_shared<DecodingHandler>(connection.get(), c.silent, &log);
        auto p = boost::make_shared<net::Protocol>([this](int s, void*) { callbacks.push_back({"mission/change", s}); },
                                                   nullptr);
        handler->doSend(p, false);
        engine::SystemLog::setCapturing(true);
        runAll();
        const auto lines = errorLines();
        engine::SystemLog::setCapturing(false);

        // Stops the test on a wrong count, because the next lines read errors[0].
        ASSERT_EQ(log.errors.size(), c.errors) << "silent " << c.silent;
        if (c.errors > 0) {
            EXPECT_EQ(log.errors[0].curlCode, 0);
            EXPECT_EQ(log.errors[0].httpCode, 200);
        }
        EXPECT_EQ(lines.size(), 1u) << "silent " << c.silent;
        EXPECT_TRUE(callbacks.empty());
        EXPECT_EQ(log.messages, 0);
    }
    // The same handler with a good reply calls back once.
    dao::SimpleResponse good;
    good.__set_succeed(true);
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(good, bytes, 0);
    transfer->script("mission/change", {ScriptedTransfer::reply(bytes)});
    auto handler = boost::make_shared<DecodingHandler>(connection.get(), false, &log);
    auto p = boost::make_shared<net::Protocol>([this](int s, void*) { callbacks.push_back({"mission/change", s}); }, nullptr);
    handler->doSend(p, false);
    runAll();
    EXPECT_EQ(log.messages, 1);
    EXPECT_EQ(callbacks.size(), 1u);
    // The request side of the last transfer: 77 bytes.
    EXPECT_EQ(transfer->carried().back().body.size(), 48u + 29u) << "header and default record";
}

// The work in flight that a fast headless run waits on: each send until its reply is handed back, or
// until the request is let go.
TEST_F(ConnectionTest, ARequestIsInFlightFromItsSendUntilItsReplyIsHandedBackOrItIsLetGo) {
    // The count is shared by the whole process, so the test measures from where it stands now and
    // not from 0.
    const int idle = engine::WorkInFlight::count();
    send("world/entry");
    EXPECT_EQ(engine::WorkInFlight::count(), idle + 1);
    ASSERT_TRUE(connection->work_once());
    // The count falls when the worker hands the reply back, one step before the callback runs.
    EXPECT_EQ(engine::WorkInFlight::count(), idle) << "handed back, not yet delivered";
    nettest::stepEngine();
    EXPECT_EQ(callbacks.size(), 1u);

    // A second try is in flight again; a cancelled request the worker drops and a close let go.
    transfer->script("game/spin", {ScriptedTransfer::fails(7, -1)});
    send("game/spin");
    connection->work_once();
    nettest::stepEngine();
    // The failed transfer ended its flight, and the delivery that queued the second try started a
    // new one.
    EXPECT_EQ(engine::WorkInFlight::count(), idle + 1);
    connection->cancel_all();
    connection->work_once();
    EXPECT_EQ(engine::WorkInFlight::count(), idle);
    send("a/cmd");
    send("b/cmd");
    EXPECT_EQ(engine::WorkInFlight::count(), idle + 2);
    connection->close();
    // Both waiting requests are let go by close itself, without a worker turn or an engine step.
    EXPECT_EQ(engine::WorkInFlight::count(), idle);
}

// Held, as in a fast headless run, the replies of two connections reach the engine at one frame in
// the order they were sent, whichever transfer ended first.
TEST_F(ConnectionTest, HeldRepliesOfTwoConnectionsArriveInTheOrderTheyWereSent) {
    auto otherTransfer = boost::make_shared<ScriptedTransfer>();
    auto other = boost::make_shared<net::Connection>("other connection", nullptr, 1);
    other->set_transfer(otherTransfer);
    other->set_url_root("http://127.0.0.1:9/");
    auto sendOn = [this](net::Connection* link, const char* command) {
        nettest::RecordingHandler::send(
            command, link, [this, command](int status, void*) { callbacks.push_back({command, status}); }, nullptr, &log);
    };
    // Switched on before the first send, so that all three replies fall under it.
    engine::WorkInFlight::holdHandBacks(true);
    sendOn(connection.get(), "a/first");
    sendOn(other.get(), "b/second");
    sendOn(connection.get(), "a/third");
    // The second request ends first. Its reply must wait for a/first, and both then wait for
    // a/third.
    ASSERT_TRUE(other->work_once());
    ASSERT_TRUE(connection->work_once());
    nettest::stepEngine();
    EXPECT_TRUE(callbacks.empty()) << "a/third is still in flight";
    ASSERT_TRUE(connection->work_once());
    nettest::stepEngine();
    // The switch is static and outlives this test, so it must be turned off for the tests that
    // follow.
    engine::WorkInFlight::holdHandBacks(false);
    EXPECT_EQ(callbacks, (std::vector<std::pair<std::string, int>>{{"a/first", 0}, {"b/second", 0}, {"a/third", 0}}));
}

TEST_F(ConnectionTest, SettingsFollowTheirRules) {
    struct RootCase {
        const char* given;
        const char* stored;
    };
    // A root is stored with exactly one slash at its end, which is added only if missing; an empty
    // root becomes a lone slash.
    for (const auto& c : {RootCase{"http://a/b", "http://a/b/"}, RootCase{"http://a/", "http://a/"}, RootCase{"", "/"}}) {
        connection->set_url_root(c.given);
        EXPECT_EQ(connection->root(), c.stored);
    }
    connection->set_keep_alive(60, 30);
    EXPECT_TRUE(connection->keepAlive());
    // An idle time of 0 turns keep-alive off and clears the interval too: 30 is given and 0 is
    // stored.
    connection->set_keep_alive(0, 30);
    EXPECT_FALSE(connection->keepAlive());
    EXPECT_EQ(connection->keepIdle(), 0);
    EXPECT_EQ(connection->keepInterval(), 0);
}

}  // namespace
