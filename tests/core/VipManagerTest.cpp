#include "core/data/VipManager.h"

#include <gtest/gtest.h>

#include "core/utils/StaticAutoRelease.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

namespace {

VipData level(int points, int extraExperience = 0, int extraTimeBonus = 0) {
    VipData data;
    data.vipPoints = points;
    data.extraExperience = extraExperience;
    data.extraTimeBonus = extraTimeBonus;
    return data;
}

// A manager built from a login reply's table; every test starts from a fresh one.
class VipManagerTest : public ::testing::Test {
protected:
    void SetUp() override { logon({level(0), level(1000, 20, 5), level(3000, 50, 10), level(6000, 80, 15)}, 0, 0); }
    void TearDown() override {
        VipManager::destroyInstance();
        VipManager::setLogonTable({}, 0, -1);
    }

    static VipManager* logon(std::vector<VipData> table, int points, int vipLevel) {
        VipManager::destroyInstance();
        VipManager::setLogonTable(std::move(table), points, vipLevel);
        return VipManager::getInstance();
    }
};

TEST_F(VipManagerTest, TableFromTheLogonReply) {
    VipManager* vip = logon({level(0), level(1000, 20, 5)}, 1500, 1);
    EXPECT_EQ(vip->levelCount(), 2u);
    EXPECT_EQ(vip->getVipPoints(), 1500);
    EXPECT_EQ(vip->getVipLevel(), 1);
    EXPECT_FLOAT_EQ(vip->getCurExpBuff(), 1.2f);
    EXPECT_EQ(vip->getCurExpEtr(), 20);
    EXPECT_EQ(vip->getCurTimeBonusEtr(), 5);
    EXPECT_EQ(vip->getVipDataAtLevel(2), nullptr);
    EXPECT_EQ(vip->getVipDataAtLevel(-1), nullptr);
}

TEST_F(VipManagerTest, WithoutARecordTheExtrasAreNeutral) {
    VipManager* vip = logon({}, 0, -1);
    EXPECT_EQ(vip->getCurVipData(), nullptr);
    EXPECT_FLOAT_EQ(vip->getCurExpBuff(), 1.0f);
    EXPECT_EQ(vip->getCurExpEtr(), 0);
    EXPECT_EQ(vip->getCurTimeBonusEtr(), 0);
    EXPECT_EQ(vip->getCurProgress(), 0);
}

TEST_F(VipManagerTest, ProgressBetweenThresholds) {
    const struct {
        std::vector<VipData> table;
        int points;
        int level;
        int progress;
    } cases[] = {
        {{level(0), level(1000), level(3000)}, 2000, 1, 50},
        {{level(0), level(1000), level(3000)}, 2999, 1, 99},
        {{level(0), level(1000), level(3000)}, 5000, 1, 100},   // clamped
        {{level(0), level(1000), level(3000)}, 500, 1, 0},      // below its own threshold: clamped
        {{level(0), level(1000), level(3000)}, 9000, 2, 0},     // last level
        // A new player has no level yet and counts from zero towards the first threshold.
        {{level(400), level(1000)}, 100, -1, 25},
        // Two equal thresholds from the server must not divide by zero.
        {{level(0), level(1000), level(1000)}, 1000, 1, 100},
        {{level(0), level(1000), level(1000)}, 999, 1, 0},
    };
    for (const auto& c : cases) {
        VipManager* vip = logon(c.table, c.points, c.level);
        EXPECT_EQ(vip->getCurProgress(), c.progress) << "points " << c.points << " level " << c.level;
    }
}

TEST_F(VipManagerTest, PointsRaiseAtMostOneLevelPerCall) {
    VipManager* vip = VipManager::getInstance();
    vip->addVipPoints(5000);  // enough for levels 1 and 2
    EXPECT_EQ(vip->getVipLevel(), 1);
    EXPECT_EQ(vip->getVipPoints(), 5000);
    vip->addVipPoints(0);
    EXPECT_EQ(vip->getVipLevel(), 2);
    vip->addVipPoints(2000);
    EXPECT_EQ(vip->getVipLevel(), 3);
    vip->addVipPoints(100000);  // no level above the table
    EXPECT_EQ(vip->getVipLevel(), 3);
}

TEST_F(VipManagerTest, ChangesAreAnnounced) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int heard = 0;
    auto* listener = dispatcher->addCustomEventListener("vipDataRefresh", [&](engine::EventCustom*) {
        ++heard;
        // Listeners re-read the manager when they hear it.
        EXPECT_EQ(VipManager::getInstance()->getVipLevel(), 2);
    });
    VipManager::getInstance()->resetCurVipData(2, 3500);
    VipManager::getInstance()->addVipPoints(10);
    dispatcher->removeEventListener(listener);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(VipManager::getInstance()->getVipPoints(), 3510);
}

TEST_F(VipManagerTest, PurgeActsOnTheCurrentInstanceAfterARelogin) {
    // What other tests left registered is purged first, so that only the manager's release counts below.
    StaticAutoRelease::purge();
    VipManager::getInstance();
    const long before = engine::Ref::liveObjectCount();
    // A re-login releases the manager and the next login builds a new one.
    logon({level(0)}, 10, 0);
    EXPECT_TRUE(StaticAutoRelease::isRegistered("VipManager"));
    StaticAutoRelease::purge();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before - 1);
    // Built again after the purge, it registers again.
    VipManager::getInstance();
    EXPECT_TRUE(StaticAutoRelease::isRegistered("VipManager"));
}

}  // namespace
