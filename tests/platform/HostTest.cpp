/*
 * Checks the bridge between the core and its Java host without a Java runtime. Calls made through
 * JniHelper reach a headless host, which looks up class, method and signature in a table of
 * answers and records each call it receives. The tests follow a call through that table, through
 * the defaults used when no answer exists, and through the signature check that comes before the
 * host. Calls in the other direction go through NativeEntryPoints, a registry of functions by
 * name. Host, registry and log capture are shared by all tests, so the fixture clears them on both
 * sides.
 */
#include <gtest/gtest.h>

#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/log/SystemLog.h"

namespace {

using engine::JavaValue;
using engine::JniHelper;
using engine::NativeEntryPoints;
using engine::SystemLog;

const char* const kHost = "com/example/app/Host";

// Gives each test an empty answer table, call record and entry point registry. Answers must be
// registered before the call that needs them.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = JniHelper::headlessHost();
        host->clear();
        NativeEntryPoints::clear();
        SystemLog::setCapturing(true);
    }
    void TearDown() override {
        host->clear();
        NativeEntryPoints::clear();
        // Passing null puts the headless host back, in case a test installed its own.
        JniHelper::setHost(nullptr);
        SystemLog::setCapturing(false);
    }

    engine::HeadlessJavaHost* host = nullptr;
};

TEST_F(HostTest, AnsweredCallsGetTheTableValueAndAreRecordedWithTheirArguments) {
    host->answer(kHost, "country", "()Ljava/lang/String;", JavaValue(std::string("DE")));
    host->answer(kHost, "videoReady", "()Z", JavaValue(true));
    // An answer may be a function of the call instead of a fixed value: the argument 21 comes back
    // as 42.
    host->answer(kHost, "count", "(I)I", [](const engine::JavaCall& call) {
        return JavaValue(std::get<int32_t>(call.arguments[0]) * 2);
    });
    host->answer(kHost, "now", "()J", JavaValue(int64_t{1700000000123}));
    host->answer(kHost, "price", "(Ljava/lang/String;)F", JavaValue(1.99f));
    host->answer(kHost, "open", "(Ljava/lang/String;Z)V", JavaValue());

    EXPECT_EQ(JniHelper::callStaticStringMethod(kHost, "country", "()Ljava/lang/String;"), "DE");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kHost, "videoReady", "()Z"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kHost, "count", "(I)I", 21), 42);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kHost, "now", "()J"), 1700000000123);
    // A string literal is accepted where the signature asks for a String, just as the std::string
    // in the next call is.
    EXPECT_FLOAT_EQ(JniHelper::callStaticFloatMethod(kHost, "price", "(Ljava/lang/String;)F", "coins"), 1.99f);
    JniHelper::callStaticVoidMethod(kHost, "open", "(Ljava/lang/String;Z)V", std::string("http://x/"), false);

    std::vector<std::string> described;
    for (const auto& record : host->takeCalls()) {
        EXPECT_TRUE(record.answered);
        described.push_back(record.call.describe() + " -> " + engine::javaValueText(record.result));
    }
    // The text form shows the kind of each value: strings are quoted, longs end in L, and a call
    // without a result reads void. Records keep the order of the calls.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "com/example/app/Host.country()Ljava/lang/String; -> \"DE\"",
                             "com/example/app/Host.videoReady()Z -> true",
                             "com/example/app/Host.count(I)I 21 -> 42",
                             "com/example/app/Host.now()J -> 1700000000123L",
                             "com/example/app/Host.price(Ljava/lang/String;)F \"coins\" -> 1.99",
                             "com/example/app/Host.open(Ljava/lang/String;Z)V \"http://x/\" false -> void",
                         }));
    EXPECT_TRUE(SystemLog::takeCaptured().empty());
}

TEST_F(HostTest, AMethodTheHostLacksDoesNothingAndGivesTheDefault) {
    // Same name, other signature: still a method the host lacks.
    host->answer(kHost, "videoReady", "(I)Z", JavaValue(true));

    // The signature is part of the lookup, so the (I)Z answer does not serve a ()Z call and the
    // result is the default, false.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kHost, "videoReady", "()Z"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kHost, "level", "()I"), 0);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kHost, "time", "(J)J", 5L), 0);
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kHost, "price", "()F"), 0.0f);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kHost, "language", "()Ljava/lang/String;"), "");
    JniHelper::callStaticVoidMethod("com/example/app/Other", "notify", "()V");

    // Unanswered calls are recorded too, which lets a test see what the core asked for.
    auto records = host->takeCalls();
    ASSERT_EQ(records.size(), 6u);
    for (const auto& record : records) {
        EXPECT_FALSE(record.answered) << record.call.describe();
    }
    EXPECT_EQ(records[2].call.describe(), "com/example/app/Host.time(J)J 5L");
    // A missing method is normal for a host, not an error.
    EXPECT_TRUE(SystemLog::takeCaptured().empty());
}

// A mismatch is caught before the host is asked, so it leaves one log record and no call record.
// This differs from a method the host lacks, which is recorded but not logged.
TEST_F(HostTest, ACallThatDoesNotMatchItsSignatureCallsNothing) {
    bool called = false;
    auto handler = [&called](const engine::JavaCall&) {
        called = true;
        return JavaValue(int32_t{7});
    };
    // These answers exist so that a call let through by mistake would find a handler and set the
    // flag.
    host->answer(kHost, "f", "(I)I", handler);
    host->answer(kHost, "f", "(D)I", handler);
    host->answer(kHost, "f", "(I)Z", handler);
    // Here the call itself is well formed and only the answer has the wrong kind, so this one does
    // reach the host.
    host->answer(kHost, "g", "()I", JavaValue(std::string("not an int")));

    // Each row is wrong in its own way and must log exactly one record; taking the records in the
    // loop resets the count for the next row.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"argument of another kind", [] { JniHelper::callStaticIntMethod(kHost, "f", "(I)I", 1.5f); }},
        {"too few arguments", [] { JniHelper::callStaticIntMethod(kHost, "f", "(I)I"); }},
        {"long for int", [] { JniHelper::callStaticIntMethod(kHost, "f", "(I)I", 1L); }},
        {"result of another kind", [] { JniHelper::callStaticIntMethod(kHost, "f", "(I)Z", 1); }},
        {"unsupported double", [] { JniHelper::callStaticIntMethod(kHost, "f", "(D)I", 1.5f); }},
        {"malformed", [] { JniHelper::callStaticIntMethod(kHost, "f", "(I", 1); }},
        {"object other than a string", [] { JniHelper::callStaticVoidMethod(kHost, "f", "(Ljava/lang/Object;)V", ""); }},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(SystemLog::takeCaptured().size(), 1u) << c.name;
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(host->takeCalls().empty());

    // A host answering with the wrong kind gives the caller the default.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kHost, "g", "()I"), 0);
    EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);
}

TEST_F(HostTest, TheHostCallsTheCoreBackThroughItsNativeEntryPoints) {
    std::vector<std::string> received;
    // The key follows the JNI naming rule: Java_, then the class path with underscores for
    // slashes, then the method name.
    NativeEntryPoints::add("Java_com_example_app_Host_videoEnded", [&](const std::vector<JavaValue>& arguments) {
        received.push_back("video ended, arguments " + std::to_string(arguments.size()));
    });
    NativeEntryPoints::add("Java_com_example_app_Host_purchase", [&](const std::vector<JavaValue>& arguments) {
        // Arguments arrive in the order they were passed: the int first, then the string.
        received.push_back("purchase " + engine::javaValueText(arguments.at(0)) + " " +
                           engine::javaValueText(arguments.at(1)));
    });
    // Playing a video ends at once headless; the host reports it as a device host would.
    host->answer(kHost, "showVideo", "()V", [](const engine::JavaCall&) {
        // The core is called back while its own call to showVideo is still running, so "video
        // ended" is received before that call returns.
        NativeEntryPoints::call("Java_com_example_app_Host_videoEnded");
        return JavaValue();
    });

    JniHelper::callStaticVoidMethod(kHost, "showVideo", "()V");
    EXPECT_TRUE(NativeEntryPoints::call("Java_com_example_app_Host_purchase", {int32_t{0}, std::string("{\"id\":1}")}));
    // An entry point nobody registered gives false and one log record, but does not stop the
    // caller.
    EXPECT_FALSE(NativeEntryPoints::call("Java_com_example_app_Host_missing"));

    // Quotes inside a string are not escaped in the text form, so the JSON appears as it was
    // passed.
    EXPECT_EQ(received, (std::vector<std::string>{"video ended, arguments 0", "purchase 0 \"{\"id\":1}\""}));
    EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);  // the missing entry point
}

TEST_F(HostTest, AnotherHostCanTakeOver) {
    // Answers true to any call, whatever its class, name or signature, so a true result can only
    // come from this host.
    struct FixedHost : engine::JavaHost {
        std::optional<JavaValue> callStatic(const engine::JavaCall&) override { return JavaValue(true); }
    };
    JniHelper::setHost(std::make_shared<FixedHost>());
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kHost, "anything", "()Z"));
    // The headless host saw nothing, so the call went to the new host alone.
    EXPECT_TRUE(host->calls().empty());
    JniHelper::setHost(nullptr);
    // The headless host has no answer for this method, so the default false shows that it is in
    // charge again.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kHost, "anything", "()Z"));
}

}  // namespace
