/*
 * Checks both directions of the link between game code and the Java host, using a headless host
 * that records calls and can be given answers. Going out, a game-side function is called and the
 * recorded class, method, signature and arguments are compared with what is expected. Coming in,
 * native entry points are invoked by their exported JNI names and the static fields or callbacks
 * they touch are inspected. Those statics, the recorder and the entry point table are shared by
 * the whole process, so the fixture resets them before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/host/AndroidControl.h"
#include "core/host/NativeBridge.h"
#include "core/host/NotificationManager.h"
#include "core/host/SlotHelper.h"
#include "core/utils/Version.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/log/SystemLog.h"

namespace {

using engine::JavaValue;

constexpr const char* kMain = "com/brightharbor/lumenvale/j";
constexpr const char* kHelper = "com/brightharbor/lumenvale/SlotHelper";
constexpr const char* kNoti = "com/brightharbor/lumenvale/notification/NotificationManager";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SystemLog::setCapturing(true);
        engine::JniHelper::setHost(nullptr);
        host()->clear();
        AndroidControl::videoEndCallback = nullptr;
        // The table is emptied before registering, so a test sees exactly the entry points that
        // registerEntryPoints puts there.
        engine::NativeEntryPoints::clear();
        NativeBridge::registerEntryPoints();
    }
    void TearDown() override {
        host()->clear();
        engine::NativeEntryPoints::clear();
        // Callbacks given to showVideo may capture a test's locals by reference, so one left
        // pending must not outlive that test.
        AndroidControl::videoEndCallback = nullptr;
        // The entry point tests overwrite these statics, and the version name has its own constant
        // to go back to.
        AndroidControl::versionName = AndroidControl::defaultVersionName;
        AndroidControl::packageName = "com.brightharbor.lumenvale";
        LocalData::initUuid.clear();
        NativeBridge::downloadRoot.clear();
        engine::SystemLog::setCapturing(false);
    }
    static engine::HeadlessJavaHost* host() { return engine::JniHelper::headlessHost(); }
};

// One row pairs a game-side call with the host call it has to produce.
struct HostCase {
    const char* className;
    const char* method;
    const char* signature;
    std::function<void()> call;
    std::vector<JavaValue> arguments;
};

// Signatures use JNI notation: (Ljava/lang/String;F)V takes a String and a float and returns
// nothing. The expected arguments must have the matching C++ type as well as the value, hence
// 0.99f for F, int64_t for J and a bool for Z. A new outgoing call needs a row here to be covered.
std::vector<HostCase> hostCases() {
    return {
        {kMain, "toUrl", "(Ljava/lang/String;)V", [] { AndroidControl::toUrl("https://x.test/a"); },
         {std::string("https://x.test/a")}},
        {kMain, "lcsu", "(Ljava/lang/String;)V", [] { AndroidControl::saveUuidForAndroid("abc"); },
         {std::string("abc")}},
        {kMain, "pr", "()V", [] { AndroidControl::toRate(); }, {}},
        {kMain, "ue", "(Ljava/lang/String;Ljava/lang/String;)V", [] { AndroidControl::sendEmail("id", "msg"); },
         {std::string("id"), std::string("msg")}},
        {kMain, "hb", "()V", [] { AndroidControl::hideNavigationBar(); }, {}},
        {kMain, "vsf", "()Z", [] { AndroidControl::isVideoAvailable(); }, {}},
        {kMain, "vsv", "()V", [] { AndroidControl::showVideo([] {}); }, {}},
        {kHelper, "getCountry", "()Ljava/lang/String;", [] { SlotHelper::getCountry(); }, {}},
        {kHelper, "getLanguage", "()Ljava/lang/String;", [] { SlotHelper::getLanguage(); }, {}},
        {kMain, "afinit", "(Ljava/lang/String;)V", [] { SlotHelper::initDataAnalysis("123"); },
         {std::string("123")}},
        {kMain, "cyiap", "(Ljava/lang/String;F)V", [] { SlotHelper::payData("coins.1", 0.99f); },
         {std::string("coins.1"), 0.99f}},
        {kNoti, "sendNoti", "()V", [] { NotificationManager::sendNotification(); }, {}},
        {kNoti, "setBonusEndTime", "(J)V", [] { NotificationManager::setTimeBonusEndTime(1700000000123LL); },
         {int64_t{1700000000123LL}}},
        {kMain, "pc", "()Z", [] { NotificationManager::checkNoti(); }, {}},
        {kMain, "ps", "(Z)V", [] { NotificationManager::setNotificationEnable(false); }, {false}},
    };
}

TEST_F(HostBridgeTest, EveryCallReachesTheHostByClassNameAndSignature) {
    for (const HostCase& c : hostCases()) {
        // Clearing per row makes the count of one below refer to this row alone.
        host()->clear();
        c.call();
        const auto calls = host()->takeCalls();
        // This has to stop the test on failure, since calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].call.className, c.className) << c.method;
        EXPECT_EQ(calls[0].call.method, c.method);
        EXPECT_EQ(calls[0].call.signature, c.signature) << c.method;
        EXPECT_EQ(calls[0].call.arguments, c.arguments) << c.method;
    }
}

// No answers are set, so the functions fall back on their own. The fallbacks differ: checkNoti
// gives true while isVideoAvailable gives false, so one shared default would break one of them.
TEST_F(HostBridgeTest, MissingMethodsGiveTheirDefaults) {
    EXPECT_FALSE(AndroidControl::isVideoAvailable());
    EXPECT_TRUE(NotificationManager::checkNoti());
    EXPECT_EQ(SlotHelper::getCountry(), "");
    EXPECT_EQ(SlotHelper::getLanguage(), "");
    // Shows that the values above came from the fallbacks and not from an answer left behind.
    for (const auto& record : host()->takeCalls()) EXPECT_FALSE(record.answered) << record.call.method;
}

// The answers are chosen to differ from the fallbacks, for instance true for vsf and false for pc,
// so a function that ignored its answer would fail.
TEST_F(HostBridgeTest, AnswersOfTheHostAreRead) {
    host()->answer(kMain, "vsf", "()Z", JavaValue(true));
    host()->answer(kMain, "pc", "()Z", JavaValue(false));
    host()->answer(kHelper, "getCountry", "()Ljava/lang/String;", JavaValue(std::string("NZ")));
    host()->answer(kHelper, "getLanguage", "()Ljava/lang/String;", JavaValue(std::string("en")));
    EXPECT_TRUE(AndroidControl::isVideoAvailable());
    EXPECT_FALSE(NotificationManager::checkNoti());
    EXPECT_EQ(SlotHelper::getCountry(), "NZ");
    EXPECT_EQ(SlotHelper::getLanguage(), "en");
}

// A second showVideo replaces the pending callback of the first. The first finishing call then
// runs that callback and uses it up, so the repeated call finds nothing, which gives 0 for the
// first counter and 1 for the second.
TEST_F(HostBridgeTest, FinishedVideoPaysTheLatestRequestOnce) {
    int first = 0;
    int second = 0;
    EXPECT_TRUE(engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_nvc"));  // nothing pending
    AndroidControl::showVideo([&] { ++first; });
    AndroidControl::showVideo([&] { ++second; });
    engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_nvc");
    engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_nvc");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HostBridgeTest, EntryPointsStoreWhatTheHostHandsOver) {
    using engine::NativeEntryPoints;
    NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_cachep", {std::string("/sdcard/lv/")});
    NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ldu", {std::string("0123456789abcdef0123456789abcdef")});
    // This entry point takes the version name first and the package name second.
    NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ngv",
                            {std::string("2.10"), std::string("com.brightharbor.other")});
    EXPECT_EQ(NativeBridge::downloadRoot, "/sdcard/lv/");
    EXPECT_EQ(LocalData::initUuid, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(AndroidControl::versionName, "2.10");
    EXPECT_EQ(AndroidControl::packageName, "com.brightharbor.other");

    // A malformed call changes nothing.
    NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ngv", {std::string("3.0")});
    // An integer where a text is expected must leave the stored path alone, just as the missing
    // second argument above must leave the version name.
    NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_cachep", {int32_t{5}});
    EXPECT_EQ(AndroidControl::versionName, "2.10");
    EXPECT_EQ(NativeBridge::downloadRoot, "/sdcard/lv/");
}

TEST_F(HostBridgeTest, AppVersionDefaultsToTheBuiltInVersionName) {
    EXPECT_EQ(UserData::appVersion, Version::parse(std::string("1.1.2")));
    // The version is packed with the first part from bit 16, the second from bit 8 and the third
    // lowest, so 1.1.2 becomes 65536 + 256 + 2 = 65794. Packed versions can then be compared as
    // plain integers as long as the lower parts stay below 256.
    EXPECT_EQ(UserData::appVersion, (1 << 16) | (1 << 8) | 2);
}

TEST_F(HostBridgeTest, FeedbackIdentityNamesTheAccount) {
    UserData::uid = 123;
    UserData::uuid = "u-1";
    EXPECT_EQ(AndroidControl::feedbackIdentity(), "uid: 123\nuuid: u-1\n");
    // The fixture does not restore UserData, so the test puts back the account fields itself.
    UserData::uid = 0;
    UserData::uuid.clear();
}

}  // namespace
