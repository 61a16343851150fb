#pragma once

#include <string>
#include <vector>

#include "core/utils/Version.h"

// Names of the persisted keys. Per-user keys get the stored user id appended.
struct KEYS {
    static const char* const UUID;
    static const char* const UID;
    static const char* const MUSICENABLED;
    static const char* const EFFECTENABLED;
    static const char* const RATE_IS_RATED;
    static const char* const RATE_SHOW_TIMES;
    static const char* const RATE_LAST_RATED;
    static const char* const CHAMPION_ALERT_TIMES;
    static const char* const CHAMPION_ALERT_LAST_DAY;
    static const char* const CASINO_RECORD;
    static const char* const SKIP_VERSION;
    static const char* const ONLINETIME;
    static const char* const SPECIALSALENUM;
    static const char* const ONLINE_LAST_BONUS;
    static const char* const BET_ID;
    static const char* const MAX_SYS_MAIL_ID;
    static const char* const SPECIALSALEID;
    static const char* const SPECIALSALENAME;
    static const char* const LAST_SCENE_ID;
    static const char* const LAST_WORLD_ID;
};

// The player's state on the device, over the engine's key-value store. Every save is handed to the
// store's writer thread at once, so the engine thread does not wait for the disk.
// A new device uuid is durable before any request carrying it leaves: the connections ask
// `identityOnDisk()` before each request that names the player and it waits for that save, while
// the version check, which names nobody, goes out at once. A crash before the save is durable thus
// loses only a uuid no server has seen. The user id is saved at once the same way but holds no
// request back: the server hands it out for the uuid, and the next login from that uuid gives it
// back if a crash took it.
// Engine thread only, but for `identityOnDisk()`; the store outlives the connections' workers.
class LocalData {
public:
    static LocalData& getInstance();

    // Blocks until the device uuid saved last is on disk, writing the store on the calling thread
    // when the writer thread's write failed; false when it still cannot be written (the store logs
    // why), and the request must not go out. True at once when no uuid waits. Any thread.
    static bool identityOnDisk();

    // The device uuid the host keeps; a 32-character one wins over the stored uuid.
    static std::string initUuid;

    bool rated = false;
    long uid = -1;
    int betId = 0;
    std::string uuid;
    std::string caFilePath;
    Version version;
    int lastSceneId = 0;
    int lastWorldId = 10000;
    int maxReadSysMailId = 0;
    std::vector<int> casinoGuessRecord;

    static constexpr std::size_t kCasinoRecordSize = 6;

    void loadAllInitData();
    void loadUserSpecialData();

    void loadUuid();
    void saveUuid(const std::string& text);
    void saveUid(long value);

    void loadSSLCaFile();

    void loadOtherInitData();
    void loadMusicData();
    void saveMusicData();

    bool isTodayRated();
    void setRated();
    void showRatedDay();
    bool isChampionAlerted();
    void championAlerted();

    void loadSalesData();
    void saveSalesData();
    void loadOnlineBonusLastShowTime();
    void saveOnlineBonusLastShowTime();
    void loadSpecialOfferTime();
    void saveSpecialOfferTime();

    void loadBetId();
    void saveBetId(int value);
    void loadMaxReadSysMailID();
    void saveMaxReadSysMailId(int value);
    void loadLastSceneID();
    void saveLastSceneID(int value);
    void loadLastWorldID();
    void saveLastWorldID(int value);

    // True while a declined update offer is still to be skipped; counts the skip down.
    bool isSkipVersion(const std::string& offeredVersion);
    void saveSkipVersion(const std::string& offeredVersion);

    void pushCasinoGuessCard(int card);
    void loadCasinoGueseRecord();

    // Key name followed by the stored user id.
    std::string userKey(const char* name) const;
    static std::string skipVersionKey(const std::string& offeredVersion);
    // Whole days since 1970-01-01 UTC by the engine's wall clock.
    static int today();

private:
    LocalData() = default;
    void saveUserInt(const char* name, int& field, int value);
};
