/*
 * Checks what the game keeps on the device between runs: the device identity, the user id,
 * settings, per-user values, day counters and the copied certificate. The usual path is to save
 * through LocalData, call relaunch, which reopens the store and spoils the values in memory, then
 * load and compare. Per-user keys are built from the user id, so that id has to be known before
 * such values are saved or loaded. Writes land in the background, so tests that touch the store
 * file or count flushes wait for them first. LocalData, UserData, MusicPlayer and the store are
 * process-wide.
 */
#include "core/data/LocalData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "platform/base/WallClock.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;

// Both have 32 characters, the length that saveUuid accepts.
constexpr const char* kUuidA = "0123456789abcdef0123456789abcdef";
constexpr const char* kUuidB = "fedcba9876543210fedcba9876543210";

// A device with its own writable folder and bundled assets; relaunch() drops everything held in memory
// and reads the store file again, as a new process would.
class LocalDataTest : public ::testing::Test {
protected:
    // The store file lives in the writable folder, so the paths have to be in place before
    // relaunch makes the store open again.
    void SetUp() override {
        engine::FileUtils::resetInstance();
        assets.write("server.crt", "-----CA-----\n");
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(assets.path());
        engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::SystemLog::setCapturing(true);
        LocalData::initUuid.clear();
        relaunch();
    }
    void TearDown() override {
        // The clock source and the flush hook may refer to locals of the finished test, so both
        // are removed before anything else can call them.
        engine::WallClock::reset();
        KeyValueStore::setFlushHook(nullptr);
        KeyValueStore::resetInstance();
        engine::SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
        LocalData::initUuid.clear();
        // One test switches these off, and no reload would turn them on again for the next.
        MusicPlayer::MusicEnabled = true;
        MusicPlayer::EffectEnabled = true;
    }

    // Tests save and relaunch without waiting, so resetting the store must not lose writes that
    // are still queued.
    void relaunch() {
        KeyValueStore::resetInstance();
        // A new process knows no uuid unless the host hands one over.
        LocalData::initUuid.clear();
        // Only the store is recreated; the LocalData object lives on with its old values, which is
        // why they are overwritten here. A load that skipped a field would then leave -77 or
        // "stale" for the checks to find.
        LocalData& data = local();
        // Scribble over what memory holds, so only the store can bring the values back.
        data.uid = -77;
        data.uuid = "stale";
        data.betId = data.lastSceneId = data.lastWorldId = data.maxReadSysMailId = -77;
        data.rated = false;
        data.casinoGuessRecord = {9, 9};
    }

    static LocalData& local() { return LocalData::getInstance(); }
    static KeyValueStore& store() { return *KeyValueStore::getInstance(); }

    // Counts how many flushes the work causes, taking the "renamed" stage as the mark of one
    // completed flush.
    int countFlushes(const std::function<void()>& work) {
        // Drains earlier writes, which would otherwise be counted as caused by the work.
        store().waitForWrites();
        // Atomic because the hook may run on the thread that writes the store.
        std::atomic<int> flushes{0};
        KeyValueStore::setFlushHook([&](const char* stage) { flushes += std::string(stage) == "renamed"; });
        work();
        // Without this wait the count could be read too early, and the hook could still be using
        // the local counter after the function returned.
        store().waitForWrites();
        KeyValueStore::setFlushHook(nullptr);
        return flushes;
    }

    lvtest::ScratchFolder assets;
    lvtest::ScratchFolder device;
};

// A new device gets a 32-character uuid and the user id -1, which stands for no user. That id
// still takes part in key names, so the bet key becomes KEY_BET_ID-1.
TEST_F(LocalDataTest, FirstLaunchMakesAnIdentityWithoutUser) {
    local().loadAllInitData();
    EXPECT_EQ(local().uuid.size(), 32u);
    EXPECT_EQ(local().uid, -1);
    EXPECT_EQ(local().userKey(KEYS::BET_ID), "KEY_BET_ID-1");
    const std::string first = local().uuid;

    relaunch();
    local().loadAllInitData();
    EXPECT_EQ(local().uuid, first);
    // The fallback of 0 tells a stored -1 apart from a key that was not written.
    EXPECT_EQ(store().getIntegerForKey(KEYS::UID, 0), -1);
}

TEST_F(LocalDataTest, HostUuidWinsWithoutRewritingTheStoredOne) {
    local().saveUuid(kUuidA);
    relaunch();
    // This has to follow relaunch, which clears the host's uuid.
    LocalData::initUuid = kUuidB;
    local().loadUuid();
    EXPECT_EQ(local().uuid, kUuidB);
    // The host's uuid applies to memory only; the next launch without one would go back to the
    // stored value.
    EXPECT_EQ(store().getStringForKey(KEYS::UUID), kUuidA);
}

TEST_F(LocalDataTest, SaveUuidTakesOnlyFullLengthAndDropsTheUser) {
    local().saveUuid(kUuidA);
    local().saveUid(123);
    local().saveUuid(std::string(kUuidB).substr(1));  // 31 characters
    // The short uuid is refused as a whole: neither the identity nor the user id changes.
    EXPECT_EQ(local().uuid, kUuidA);
    EXPECT_EQ(local().uid, 123);
    local().saveUuid(kUuidB);
    // A user id belongs to the identity it was issued under, so accepting a new uuid drops it in
    // memory and in the store.
    EXPECT_EQ(local().uid, -1);
    EXPECT_EQ(store().getIntegerForKey(KEYS::UID, 0), -1);
    // loadUuid prefers initUuid over the store, so it has to follow the saved uuid, or a later
    // load could bring back an older one.
    EXPECT_EQ(LocalData::initUuid, kUuidB);
}

TEST_F(LocalDataTest, EveryKeyReadsBackAfterARelaunch) {
    local().loadAllInitData();
    // The user id comes first, because later saves build their keys from it.
    local().saveUid(123);
    MusicPlayer::MusicEnabled = false;
    MusicPlayer::EffectEnabled = false;
    local().saveMusicData();
    local().setRated();
    local().saveBetId(3);
    local().saveMaxReadSysMailId(88);
    local().saveLastSceneID(7);
    local().saveLastWorldID(10001);
    local().pushCasinoGuessCard(4);
    local().pushCasinoGuessCard(2);
    UserData::onlineTime = 31;
    UserData::specialSaleNum = 2;
    local().saveSalesData();
    UserData::onlineBonusLastShowTime = 17;
    local().saveOnlineBonusLastShowTime();
    UserData::specialSaleProductID = "sale.pack.1";
    UserData::specialSaleProductName = "Sale One";
    local().saveSpecialOfferTime();
    const std::string uuid = local().uuid;

    relaunch();
    // relaunch does not spoil these statics, so they are set here to values unlike the saved ones.
    MusicPlayer::MusicEnabled = true;
    MusicPlayer::EffectEnabled = true;
    UserData::onlineTime = UserData::specialSaleNum = UserData::onlineBonusLastShowTime = 0;
    UserData::specialSaleProductID = UserData::specialSaleProductName = "";
    // This load has to come before loadUserSpecialData, as it restores the user id that the
    // per-user keys need.
    local().loadAllInitData();
    local().loadUserSpecialData();

    EXPECT_EQ(local().uuid, uuid);
    EXPECT_EQ(local().uid, 123);
    EXPECT_FALSE(MusicPlayer::MusicEnabled);
    EXPECT_FALSE(MusicPlayer::EffectEnabled);
    EXPECT_TRUE(local().rated);
    // No prompt was shown in this test, so setRated alone is enough to make this true.
    EXPECT_TRUE(local().isTodayRated());
    EXPECT_EQ(local().betId, 3);
    EXPECT_EQ(local().maxReadSysMailId, 88);
    EXPECT_EQ(local().lastSceneId, 7);
    EXPECT_EQ(local().lastWorldId, 10001);
    // The record keeps its order across a relaunch, oldest card first.
    EXPECT_EQ(local().casinoGuessRecord, (std::vector<int>{4, 2}));
    EXPECT_EQ(UserData::onlineTime, 31);
    EXPECT_EQ(UserData::specialSaleNum, 2);
    EXPECT_EQ(UserData::onlineBonusLastShowTime, 17);
    EXPECT_EQ(UserData::specialSaleProductID, "sale.pack.1");
    EXPECT_EQ(UserData::specialSaleProductName, "Sale One");
}

TEST_F(LocalDataTest, PerUserKeysFollowTheStoredUser) {
    local().loadAllInitData();
    local().saveUid(123);
    local().saveBetId(3);
    local().saveLastWorldID(10001);
    // The key is the base name followed directly by the user id, without a separator.
    EXPECT_EQ(store().getIntegerForKey("KEY_BET_ID123", 0), 3);
    EXPECT_EQ(store().getIntegerForKey("KEY_LAST_WORLD_ID123", 0), 10001);

    // Another account on the device starts from the defaults.
    local().saveUid(456);
    // Nothing is stored under the keys of user 456, so the loads fall back to bet 1 and world
    // 10000 and do not keep the values of user 123.
    local().loadBetId();
    local().loadLastWorldID();
    EXPECT_EQ(local().betId, 1);
    EXPECT_EQ(local().lastWorldId, 10000);

    // The next launch reads the keys of the user stored last.
    local().saveUid(123);
    relaunch();
    local().loadAllInitData();
    local().loadBetId();
    // The values of user 123 are still there after the switch, so changing the account erases
    // nothing.
    EXPECT_EQ(local().lastWorldId, 10001);
    EXPECT_EQ(local().betId, 3);
}

// Saving a value equal to the stored one must cause no flush at all, which spares the device a
// file write whenever callers save without checking first.
TEST_F(LocalDataTest, UnchangedValuesAreNotWrittenAgain) {
    local().loadAllInitData();
    EXPECT_EQ(countFlushes([] { local().saveLastWorldID(10001); }), 1);
    EXPECT_EQ(countFlushes([] { local().saveLastWorldID(10001); }), 0);
    EXPECT_EQ(countFlushes([] { local().saveUid(local().uid); }), 0);
}

// Asking is not a pure query. It stores a counter, and once an update is declined, asking uses up
// one of its three skips, so the code should ask once per launch. Five launches give three times
// true, then false.
TEST_F(LocalDataTest, DeclinedUpdateIsSkippedOnTheNextThreeLaunches) {
    EXPECT_FALSE(local().isSkipVersion("1.3.0"));
    // Dots in the version become underscores in the key. The fallback of -1 shows that the
    // question itself stored the 0.
    EXPECT_EQ(store().getIntegerForKey("KEY_SKIP_VERSION1_3_0", -1), 0);

    local().saveSkipVersion("1.3.0");
    std::vector<bool> skipped;
    for (int launch = 0; launch < 5; ++launch) {
        relaunch();
        skipped.push_back(local().isSkipVersion("1.3.0"));
    }
    EXPECT_EQ(skipped, (std::vector<bool>{true, true, true, false, false}));
    // Another offered version has its own counter.
    EXPECT_FALSE(local().isSkipVersion("1.4.0"));
}

// A store file that fails its check costs only the changes since its previous generation: the
// device identity, the guest account, survives. With both unreadable the device starts afresh.
TEST_F(LocalDataTest, CorruptStoreFallsBackToItsPreviousGenerationAndKeepsTheDevice) {
    const std::string name = KeyValueStore::kFileName;
    local().loadAllInitData();
    const std::string identity = local().uuid;
    // The login that brings the user id leaves only once the new uuid is on disk.
    ASSERT_TRUE(LocalData::identityOnDisk());
    // The file on disk already holds the uuid with user id -1. Flushing this change makes that
    // file the previous generation, which is what the recovery below finds.
    local().saveUid(123);
    // The file is garbled after the save has landed, as between two runs.
    store().waitForWrites();
    device.write(name, "lvkv 1\ngarbage that is no store");

    relaunch();
    local().loadAllInitData();
    EXPECT_EQ(local().uuid, identity);
    EXPECT_EQ(local().uid, -1);  // the previous generation was written before the login
    // Recovering the store does not hold up the rest of the start: the certificate is still
    // copied.
    EXPECT_EQ(lvtest::ScratchFolder::read(device / "server.crt"), "-----CA-----\n");
    // The damaged file is kept under another name, with its contents unchanged.
    EXPECT_EQ(lvtest::ScratchFolder::read(device / (name + ".corrupt")), "lvkv 1\ngarbage that is no store");

    // A write still queued from the recovery would otherwise replace the garbage about to be put
    // there.
    store().waitForWrites();
    device.write(name, "garbage");
    device.write(name + ".bak", "garbage too");
    relaunch();
    local().loadAllInitData();
    EXPECT_EQ(local().uuid.size(), 32u);
    // With neither generation readable the old identity is gone, and a newly made uuid takes its
    // place.
    EXPECT_NE(local().uuid, identity);
    EXPECT_EQ(local().uid, -1);
    // The second failure replaces the file kept from the first, so one damaged copy is held per
    // generation.
    EXPECT_EQ(lvtest::ScratchFolder::read(device / (name + ".corrupt")), "garbage");
    EXPECT_EQ(lvtest::ScratchFolder::read(device / (name + ".bak.corrupt")), "garbage too");

    // The fresh store works again from here on.
    local().saveUid(321);
    relaunch();
    local().loadAllInitData();
    EXPECT_EQ(local().uid, 321);
}

TEST_F(LocalDataTest, CertificateIsCopiedAtEveryStart) {
    local().loadSSLCaFile();
    // The path handed out is that of the copy in the writable folder, not of the bundled file.
    EXPECT_EQ(local().caFilePath, device / "server.crt");
    assets.write("server.crt", "-----NEW CA-----\n");
    local().loadSSLCaFile();
    EXPECT_EQ(lvtest::ScratchFolder::read(device / "server.crt"), "-----NEW CA-----\n");

    // The same bundled bytes again: the copy is not written anew.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(device / "server.crt", old);
    local().loadSSLCaFile();
    EXPECT_EQ(std::filesystem::last_write_time(device / "server.crt"), old);

    // A build without the file trusts no authority rather than the last one copied.
    std::filesystem::remove(assets / "server.crt");
    local().loadSSLCaFile();
    EXPECT_TRUE(std::filesystem::exists(device / "server.crt"));
    EXPECT_EQ(lvtest::ScratchFolder::read(device / "server.crt"), "");
}

// Seven cards go in and six are kept, so card 1, the oldest, falls out. The record is stored as
// JSON text and then loaded again to check both sides.
TEST_F(LocalDataTest, CasinoRecordKeepsTheLastSixCards) {
    for (int card = 1; card <= 7; ++card) local().pushCasinoGuessCard(card);
    EXPECT_EQ(store().getStringForKey(KEYS::CASINO_RECORD), "[2,3,4,5,6,7]");
    local().loadCasinoGueseRecord();
    EXPECT_EQ(local().casinoGuessRecord, (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(LocalDataTest, CasinoRecordFromStoredText) {
    // Only text that cannot be read as a list is logged. A misfit element is dropped silently, and
    // null is simply an empty record.
    const struct { const char* text; std::vector<int> record; bool logged; } cases[] = {
        {"[3,1,2]", {3, 1, 2}, false},
        {"[3,\"x\",2]", {3, 2}, false},
        {"null", {}, false},
        {"{\"a\":1}", {}, true},
        {"[1,2", {}, true},
    };
    for (const auto& c : cases) {
        store().setStringForKey(KEYS::CASINO_RECORD, c.text);
        // Throws away what was logged earlier, so only messages from this load are searched.
        engine::SystemLog::takeCaptured();
        local().loadCasinoGueseRecord();
        EXPECT_EQ(local().casinoGuessRecord, c.record) << c.text;
        bool logged = false;
        for (const auto& record : engine::SystemLog::takeCaptured())
            logged |= record.text.find("read casino guess record error:") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.text;
    }
}

TEST_F(LocalDataTest, RatingPromptStopsAfterThreeShowings) {
    EXPECT_FALSE(local().isTodayRated());
    // One showing already blocks the prompt for the day, so this result alone does not prove the
    // limit of three.
    for (int i = 0; i < 3; ++i) local().showRatedDay();
    EXPECT_TRUE(local().isTodayRated());
    // Even on another day.
    store().setIntegerForKey(KEYS::RATE_LAST_RATED, 1);
    EXPECT_TRUE(local().isTodayRated());
}

TEST_F(LocalDataTest, TournamentAlertOncePerDayThreeTimesInAll) {
    EXPECT_FALSE(local().isChampionAlerted());
    local().championAlerted();
    EXPECT_TRUE(local().isChampionAlerted());
    // Dating the alert to yesterday lifts the daily limit, and one alert so far is below the limit
    // of three.
    store().setIntegerForKey(KEYS::CHAMPION_ALERT_LAST_DAY, LocalData::today() - 1);
    EXPECT_FALSE(local().isChampionAlerted());
    // The last day is still yesterday here, so only the total can block the alert.
    store().setIntegerForKey(KEYS::CHAMPION_ALERT_TIMES, 3);
    EXPECT_TRUE(local().isChampionAlerted());
}

TEST_F(LocalDataTest, DayCountersTurnOverAtMidnight) {
    constexpr long long kDay = 86400000;
    // This is 1727999999999, the last millisecond of day 19999 counted from the epoch; one more
    // starts day 20000. The turn of the day is thus a whole multiple of 86400000, meaning midnight
    // in UTC and not in local time.
    constexpr long long kLastMoment = 20000 * kDay - 1;
    long long now = kLastMoment;
    // The source reads the local variable by reference, so assigning to it moves the clock.
    engine::WallClock::setSource([&now] { return now; });
    local().showRatedDay();
    local().championAlerted();
    EXPECT_TRUE(local().isTodayRated());
    EXPECT_TRUE(local().isChampionAlerted());
    now = kLastMoment + 1;
    // Each counter stands at one, below its limit of three, so the change of day alone decides
    // these results.
    EXPECT_FALSE(local().isTodayRated());
    EXPECT_FALSE(local().isChampionAlerted());
}

}  // namespace
