// The purchase service on the engine thread alone: the purchase guard, results that arrive before
// the login, and the online-time tick.
#include <gtest/gtest.h>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/shop/Payment.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

// Each test starts logged out, with its own scratch folder, a reset key-value store and an empty
// host record.
class PaymentTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        engine::JniHelper::headlessHost()->clear();
        UserData::reset();
        UserData::isLogin = false;
    }
    void TearDown() override {
        StaticAutoRelease::purge();
        SceneFixture::TearDown();
    }
    // Counts the matching host calls recorded since the last clear(), so a test that loops over
    // cases has to clear between them.
    static std::size_t storeCalls() { return engine::JniHelper::headlessHost()->callsOf("com/brightharbor/lumenvale/j", "p").size(); }

    lvtest::ScratchFolder device;
};

TEST_F(PaymentTest, SecondPurchaseWithinTheGuardIsIgnored) {
    struct Case {
        double gap;
        std::size_t reachedHost;
    };
    // After 1 s the guard still holds and the second purchase never reaches the host, leaving one
    // call. After 2.5 s it has lapsed, so both calls arrive.
    for (const Case& c : {Case{1.0, 1}, Case{2.5, 2}}) {
        engine::JniHelper::headlessHost()->clear();
        Payment::getInstance()->pay("coins_1", {});
        engine::testing::stepSeconds(c.gap);
        Payment::getInstance()->pay("coins_2", {});
        EXPECT_EQ(storeCalls(), c.reachedHost) << c.gap;
        // Lets the guard of the last accepted purchase run out, so the next case starts unguarded.
        engine::testing::stepSeconds(2.5);
        EXPECT_FALSE(Payment::getInstance()->isPaying());
    }
}

TEST_F(PaymentTest, ResultFreesTheGuardAndWaitsForTheLoginWhenLoggedOut) {
    struct Case {
        const char* hostId;
        const char* purchase;
        const char* signature;
        // A running total, not a count per row: the rows share one Payment instance, and the list
        // goes 1, 2, 2, 2, 2.
        std::size_t waiting;
    };
    const Case cases[] = {
        {"order-1", "{\"productId\":\"coins_1\"}", "sig", 1},
        {"order-2", "{\"productId\":\"coins_2\"}", "", 2},  // an empty signature still goes up
        {"", "{\"productId\":\"coins_3\"}", "sig", 2},      // dropped: no id to consume with
        {"order-4", "", "sig", 2},                           // dropped: nothing to verify
        {"order-1", "{\"productId\":\"coins_1\"}", "sig", 2},  // reported again: kept once
    };
    for (const Case& c : cases) {
        Payment::getInstance()->pay("coins_1", {});
        // Shows that the guard is up before the result arrives. No time is stepped in this loop,
        // so the callback alone can lower it, even for a result that is dropped.
        ASSERT_TRUE(Payment::getInstance()->isPaying());
        Payment::getInstance()->payCallback(c.hostId, c.purchase, c.signature);
        EXPECT_FALSE(Payment::getInstance()->isPaying());
        EXPECT_EQ(Payment::getInstance()->pendingItems().size(), c.waiting) << c.hostId << " " << c.purchase;
    }
    EXPECT_EQ(Payment::getInstance()->pendingItems().front().hostId, "order-1");
}

TEST_F(PaymentTest, StartAddPaymentsWithNothingWaitingIsDoneAtOnce) {
    bool done = false;
    // No frame is stepped before the check, so the callback has to run inside the call itself.
    Payment::getInstance()->startAddPayments([&done] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(PaymentTest, OnlineTickCountsMinutesAndDrawsOnlyAtTheSaleMinutes) {
    struct Case {
        int before;
        bool draws;
    };
    // The draw depends on the minute being reached: 29 becomes 30 and 89 becomes 90, and both
    // draw, while 30 becoming 31 does not.
    const Case cases[] = {{28, false}, {29, true}, {30, false}, {89, true}, {95, false}};
    for (const Case& c : cases) {
        UserData::onlineTime = c.before;
        // Notes the first two values that seed 7 yields, then seeds again so the tick starts from
        // the same point. If the tick draws one value, the next one read below is `second`;
        // otherwise it is still `first`.
        RandomUtil::seed(7);
        const double first = RandomUtil::nextReal();
        const double second = RandomUtil::nextReal();
        RandomUtil::seed(7);
        Payment::getInstance()->startOnlineTime();
        // The tick comes once a minute: nothing has changed at 59.5 s, and the further second
        // carries the clock past 60.
        engine::testing::stepSeconds(59.5);
        EXPECT_EQ(UserData::onlineTime, c.before);
        engine::testing::stepSeconds(1.0);
        // Stops the timer so that the next case begins a full minute of its own.
        Payment::getInstance()->stopOnlineTime();
        EXPECT_EQ(UserData::onlineTime, c.before + 1);
        // The next value of the shared source tells whether the tick drew one.
        EXPECT_EQ(RandomUtil::nextReal(), c.draws ? second : first) << c.before;
        // The new count is also written to the store, under a key made for the user.
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey(LocalData::getInstance().userKey("KEY_ONLINETIME")),
                  c.before + 1);
    }
}

}  // namespace
