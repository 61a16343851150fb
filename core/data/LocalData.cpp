/*
 * Loads and saves the small persistent state of the device and its player through the key-value
 * store. Loads copy stored values into LocalData's members, UserData's statics and MusicPlayer's
 * switches; saves write them to the store and start a background flush. Per-user keys contain uid,
 * so loadUuid has to run before anything that reads them, and after a change of user the values in
 * memory stay those of the former one until they are loaded again. Saves of the uuid are also
 * tracked in pendingUuid, which identityOnDisk waits on.
 */
#include "core/data/LocalData.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/host/AndroidControl.h"
#include "core/log/logx.h"
#include "core/utils/GeneralUtils.h"
#include "core/utils/JsonUtil.h"
#include "core/utils/Utils.h"
#include "platform/files/FileUtils.h"
#include "platform/store/KeyValueStore.h"

// These strings are the names under which values already lie on devices, irregular spellings
// included. Changing one makes the old value unreachable, and its load falls back to the default.
const char* const KEYS::UUID = "KEY_UUID";
const char* const KEYS::UID = "KEY_UID";
const char* const KEYS::MUSICENABLED = "KEY_MUSICENABLED";
const char* const KEYS::EFFECTENABLED = "KEY_EFFECTENABLED";
const char* const KEYS::RATE_IS_RATED = "KEY_RATE";
const char* const KEYS::RATE_SHOW_TIMES = "KEY_RATE_SHOW_TIMES";
const char* const KEYS::RATE_LAST_RATED = "KEY_LAST_RATE";
const char* const KEYS::CHAMPION_ALERT_TIMES = "KEY_CHAMPION_ALERT_TIMES";
const char* const KEYS::CHAMPION_ALERT_LAST_DAY = "KEY_CHAMPION_ALERT_LAST_DAY";
const char* const KEYS::CASINO_RECORD = "KEY_CASINO_RECORD";
const char* const KEYS::SKIP_VERSION = "KEY_SKIP_VERSION";
const char* const KEYS::ONLINETIME = "KEY_ONLINETIME";
const char* const KEYS::SPECIALSALENUM = "KEY_SPECIALSALENUM";
const char* const KEYS::ONLINE_LAST_BONUS = "KEY_ONLINE_LAST_BONUS";
const char* const KEYS::BET_ID = "KEY_BET_ID";
const char* const KEYS::MAX_SYS_MAIL_ID = "KEY_MAX_SYS_MAIL_ID";
const char* const KEYS::SPECIALSALEID = "KEY_SPECIALSALEID";
const char* const KEYS::SPECIALSALENAME = "KEY_SPECIALSALETNAME";
const char* const KEYS::LAST_SCENE_ID = "LAST_SCENE_ID";
const char* const KEYS::LAST_WORLD_ID = "KEY_LAST_WORLD_ID";

std::string LocalData::initUuid;

namespace {

constexpr std::size_t kUuidLength = 32;
constexpr int kSkipLaunches = 4;

engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

std::string readText(const std::string& key, const std::string& fallback) {
    return store().getStringForKey(key, fallback);
}
int readInt(const std::string& key, int fallback) { return store().getIntegerForKey(key, fallback); }
bool readBool(const std::string& key, bool fallback) { return store().getBoolForKey(key, fallback); }
void writeText(const std::string& key, const std::string& value) { store().setStringForKey(key, value); }
void writeInt(const std::string& key, int value) { store().setIntegerForKey(key, value); }
void writeBool(const std::string& key, bool value) { store().setBoolForKey(key, value); }
// Saved on the store's writer thread: the engine thread never waits for the disk.
void flush() { store().flushInBackground(); }

// The store's change number of the latest uuid not yet known to be on disk; 0: none.
std::atomic<std::uint64_t> pendingUuid{0};

// Saved like the rest, and no request naming the player leaves before it is on disk.
void flushUuid() { pendingUuid.store(store().flushInBackground()); }

// Copies a bundled file into the writable folder and gives the copy's path.
std::string copyCertificate(const std::string& name) {
    auto* files = engine::FileUtils::getInstance();
    const std::string target = files->getWritablePath() + name;
    const engine::Data bytes = files->getDataFromFile(name);
    // Without the bundled file the copy is emptied: no authority is trusted rather than a stale one.
    if (bytes.empty()) logx::error("bundled %s is missing or empty", name.c_str());
    // A copy that already holds these bytes stays as it is.
    const bool same = files->isFileExist(target) && files->getDataFromFile(target) == bytes;
    if (!same && !files->writeDataToFile(bytes, target)) logx::error("cannot write %s", target.c_str());
    return target;
}

}  // namespace

LocalData& LocalData::getInstance() {
    static LocalData instance;
    return instance;
}

bool LocalData::identityOnDisk() {
    // Works on a snapshot: if this reads 5 and saveUuid stores 7 during the wait, the exchange
    // below finds 7, leaves it there, and the next call waits for that one.
    std::uint64_t change = pendingUuid.load();
    if (change == 0) return true;
    // On failure the number stays pending, so the next request tries the write again.
    if (!store().waitUntilWritten(change)) return false;
    // A newer uuid saved meanwhile still waits for its own write.
    pendingUuid.compare_exchange_strong(change, 0);
    return true;
}

std::string LocalData::userKey(const char* name) const {
    // With uid 42, KEY_BET_ID becomes KEY_BET_ID42; while no user is known, uid is -1 and the key
    // is KEY_BET_ID-1. snprintf would cut a key at 199 characters, far more than the names above
    // need.
    char key[200];
    std::snprintf(key, sizeof key, "%s%ld", name, uid);
    return key;
}

std::string LocalData::skipVersionKey(const std::string& offeredVersion) {
    // Version 1.2.3 gives KEY_SKIP_VERSION1_2_3, so each offered version has a countdown of its
    // own.
    return KEYS::SKIP_VERSION + Utils::replaceAll(offeredVersion, ".", "_");
}

// The clock value is taken as milliseconds: 172800000 / 1000 / 86400 gives day 2. The day
// therefore changes at midnight UTC, not at local midnight.
int LocalData::today() { return static_cast<int>(Utils::getCurrentTime() / 1000 / 86400); }

void LocalData::loadAllInitData() {
    // Has to come first: the scene and world ids at the end are read under keys that contain the
    // uid loaded here.
    loadUuid();
    loadSSLCaFile();
    loadOtherInitData();
    loadMusicData();
    loadCasinoGueseRecord();
    loadLastSceneID();
    loadLastWorldID();
}

// All five loads read per-user keys, so uid must already be that of the player logging in.
void LocalData::loadUserSpecialData() {
    loadSalesData();
    loadBetId();
    loadMaxReadSysMailID();
    loadSpecialOfferTime();
    loadOnlineBonusLastShowTime();
}

void LocalData::loadUuid() {
    // There are three outcomes: a host uuid of the right length is used without being written to
    // the store here, a stored one is passed on to the host, and failing both a new one is
    // generated.
    if (initUuid.size() == kUuidLength) {
        uuid = initUuid;
    } else {
        uuid = readText(KEYS::UUID, "");
        initUuid = uuid;
        if (uuid.size() == kUuidLength) {
            AndroidControl::saveUuidForAndroid(uuid);
        } else {
            // saveUuid also stores -1 as the user id, so the read below finds no user. It ignores
            // text of any other length than 32, so the generator has to return exactly that many
            // characters.
            saveUuid(GeneralUtils::generateUUID());
        }
    }
    uid = readInt(KEYS::UID, -1);
    if (uid == -1) {
        // No user is nothing a server knows of: an ordinary save.
        writeInt(KEYS::UID, -1);
        flush();
    }
}

void LocalData::saveUuid(const std::string& text) {
    // Text of the wrong length is dropped without a log line, and the current uuid and user stay
    // in place.
    if (text.size() != kUuidLength) return;
    uuid = text;
    writeText(KEYS::UUID, text);
    // A new device identity starts without a user.
    uid = -1;
    writeInt(KEYS::UID, -1);
    initUuid = text;
    AndroidControl::saveUuidForAndroid(text);
    // Comes after both writes, so the new uuid and the cleared user id are handed over in the same
    // flush.
    flushUuid();
}

void LocalData::saveUid(long value) {
    if (value == uid) return;
    uid = value;
    writeInt(KEYS::UID, static_cast<int>(value));
    // Not waited for: the server gives the same user back at the next login from this uuid.
    flush();
}

void LocalData::loadSSLCaFile() {
    caFilePath = copyCertificate("server.crt");
}

void LocalData::loadOtherInitData() {
    version = Version(AndroidControl::versionName);
    rated = readBool(KEYS::RATE_IS_RATED, false);
}

void LocalData::loadMusicData() {
    // On a fresh install neither key exists, so music and effects both start switched on.
    MusicPlayer::MusicEnabled = readBool(KEYS::MUSICENABLED, true);
    MusicPlayer::EffectEnabled = readBool(KEYS::EFFECTENABLED, true);
}

void LocalData::saveMusicData() {
    writeBool(KEYS::MUSICENABLED, MusicPlayer::MusicEnabled);
    writeBool(KEYS::EFFECTENABLED, MusicPlayer::EffectEnabled);
    flush();
}

// True not only after a rating: three calls of showRatedDay in total, or one today, also suffice.
bool LocalData::isTodayRated() {
    if (rated) return true;
    if (readInt(KEYS::RATE_SHOW_TIMES, 0) > 2) return true;
    return readInt(KEYS::RATE_LAST_RATED, 0) == today();
}

void LocalData::setRated() {
    rated = true;
    writeBool(KEYS::RATE_IS_RATED, true);
    flush();
}

void LocalData::showRatedDay() {
    writeInt(KEYS::RATE_LAST_RATED, today());
    writeInt(KEYS::RATE_SHOW_TIMES, readInt(KEYS::RATE_SHOW_TIMES, 0) + 1);
    flush();
}

bool LocalData::isChampionAlerted() {
    // The third championAlerted call brings the count to 3, and from then on the answer is true
    // whatever the day.
    if (readInt(KEYS::CHAMPION_ALERT_TIMES, 0) > 2) return true;
    // Comparing with >= also covers a clock that was set back: a stored day of 20000 still counts
    // when today gives 19998.
    return readInt(KEYS::CHAMPION_ALERT_LAST_DAY, 0) >= today();
}

void LocalData::championAlerted() {
    writeInt(KEYS::CHAMPION_ALERT_TIMES, readInt(KEYS::CHAMPION_ALERT_TIMES, 0) + 1);
    writeInt(KEYS::CHAMPION_ALERT_LAST_DAY, today());
    flush();
}

void LocalData::loadSalesData() {
    UserData::onlineTime = readInt(userKey(KEYS::ONLINETIME), 0);
    UserData::specialSaleNum = readInt(userKey(KEYS::SPECIALSALENUM), 0);
}

void LocalData::saveSalesData() {
    writeInt(userKey(KEYS::ONLINETIME), UserData::onlineTime);
    writeInt(userKey(KEYS::SPECIALSALENUM), UserData::specialSaleNum);
    flush();
}

void LocalData::loadOnlineBonusLastShowTime() {
    UserData::onlineBonusLastShowTime = readInt(userKey(KEYS::ONLINE_LAST_BONUS), 0);
}

void LocalData::saveOnlineBonusLastShowTime() {
    writeInt(userKey(KEYS::ONLINE_LAST_BONUS), UserData::onlineBonusLastShowTime);
    flush();
}

void LocalData::loadSpecialOfferTime() {
    UserData::specialSaleProductID = readText(userKey(KEYS::SPECIALSALEID), "");
    UserData::specialSaleProductName = readText(userKey(KEYS::SPECIALSALENAME), "");
}

void LocalData::saveSpecialOfferTime() {
    writeText(userKey(KEYS::SPECIALSALEID), UserData::specialSaleProductID);
    writeText(userKey(KEYS::SPECIALSALENAME), UserData::specialSaleProductName);
    flush();
}

void LocalData::saveUserInt(const char* name, int& field, int value) {
    // The comparison is with the value in memory, not the stored one. After a change of user the
    // matching load has to run first, or a value equal to the former user's would not be written
    // under the new key.
    if (value == field) return;
    field = value;
    writeInt(userKey(name), value);
    flush();
}

// A user with nothing stored gets 1, while the member holds 0 until this load has run.
void LocalData::loadBetId() { betId = readInt(userKey(KEYS::BET_ID), 1); }
void LocalData::saveBetId(int value) { saveUserInt(KEYS::BET_ID, betId, value); }

void LocalData::loadMaxReadSysMailID() { maxReadSysMailId = readInt(userKey(KEYS::MAX_SYS_MAIL_ID), 0); }
void LocalData::saveMaxReadSysMailId(int value) { saveUserInt(KEYS::MAX_SYS_MAIL_ID, maxReadSysMailId, value); }

void LocalData::loadLastSceneID() { lastSceneId = readInt(userKey(KEYS::LAST_SCENE_ID), 0); }
void LocalData::saveLastSceneID(int value) { saveUserInt(KEYS::LAST_SCENE_ID, lastSceneId, value); }

void LocalData::loadLastWorldID() { lastWorldId = readInt(userKey(KEYS::LAST_WORLD_ID), 10000); }
void LocalData::saveLastWorldID(int value) { saveUserInt(KEYS::LAST_WORLD_ID, lastWorldId, value); }

bool LocalData::isSkipVersion(const std::string& offeredVersion) {
    const std::string key = skipVersionKey(offeredVersion);
    // saveSkipVersion stores 4, so the next calls read 4, 3, 2 and 1 and return true three times,
    // then false. A version that was never declined reads 0 and is not skipped.
    const int left = readInt(key, 0);
    writeInt(key, left > 1 ? left - 1 : 0);
    flush();
    return left >= 2;
}

void LocalData::saveSkipVersion(const std::string& offeredVersion) {
    writeInt(skipVersionKey(offeredVersion), kSkipLaunches);
    flush();
}

// Keeps the newest six cards: pushing 7 onto 1 to 6 leaves 2 to 7. Trimming in a loop also
// shortens a longer list that came from the store.
void LocalData::pushCasinoGuessCard(int card) {
    while (casinoGuessRecord.size() >= kCasinoRecordSize) casinoGuessRecord.erase(casinoGuessRecord.begin());
    casinoGuessRecord.push_back(card);
    writeText(KEYS::CASINO_RECORD, JsonUtil::toJson(casinoGuessRecord));
    flush();
}

void LocalData::loadCasinoGueseRecord() {
    casinoGuessRecord.clear();
    const std::string text = readText(KEYS::CASINO_RECORD, "[]");
    if (!JsonUtil::read(casinoGuessRecord, text)) {
        // A failed read may have added some cards already, so the list is emptied again and play
        // goes on without a record.
        casinoGuessRecord.clear();
        logx::error("read casino guess record error:%s", text.c_str());
    }
}
