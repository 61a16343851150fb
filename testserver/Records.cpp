/*
 * Turns the server's game state and an account into the response records sent to the client. State
 * and account are read through const references, and small builders feed larger ones: a venue's
 * jackpot goes into the world's pools, which go into the world entry together with the messages.
 * Tournament standings are not stored but rebuilt on each call from the round's serial and the
 * account's own entry, so the live table and the history rank and pay by the same rules. Shop, VIP
 * and sale records come from fixed values and the content store.
 */
#include "testserver/Records.h"

#include <algorithm>
#include <array>

namespace testserver::records {
namespace {

// The index is the VIP level and the value the points it starts at. Keep the list ascending and
// its first value 0, since the level search relies on both.
constexpr std::array<int, 6> kVipThresholds{0, 100, 500, 2000, 10000, 50000};
constexpr int kOrdinaryVenues = 16;

// Rivals in every tournament room: fixed names, scores that follow the room's serial id.
constexpr std::array<const char*, 5> kRivals{"Avery", "Blake", "Casey", "Devon", "Emery"};

// The nominal values are the "before" side of an offer: twice the price and half the gold. A price
// of 0.99 with 100000 gold shows 1.98 and 50000.
dao::ShopItem item(int id, const std::string& productID, const std::string& name, double price, int gold, int diamond,
                   int vipPoints) {
    dao::ShopItem s;
    s.itemID = id;
    s.productID = productID;
    s.productName = name;
    s.realPrice = price;
    s.nominalPrice = price * 2;
    s.nominalGold = gold / 2;
    s.realGold = gold;
    s.realDiamond = diamond;
    s.expBuff = 2;
    s.expBuffDuration = 3600;
    s.showDuration = 86400;
    s.vipPoints = vipPoints;
    return s;
}

dao::ChampJoinUser joinUser(std::int64_t id, const std::string& name, int rank, double score, std::int64_t prize) {
    dao::ChampJoinUser u;
    u.userId = id;
    u.userName = name;
    u.bindFacebook = false;
    u.rank = rank;
    u.score = score;
    u.prize = prize;
    u.totalPay = 0;
    return u;
}

}  // namespace

dao::MissionNode missionNode(const MissionNodeState& node) {
    dao::MissionNode out;
    out.nodeID = node.id;
    out.completed = node.completed();
    out.currentStar = node.currentStar();
    // The star in progress first: the collected ones are history.
    for (std::size_t s = static_cast<std::size_t>(node.currentStar()); s < node.stars.size(); ++s) {
        const auto& star = node.stars[s];
        dao::MissionStar ds;
        ds.completed = star.completed();
        // This is the position among all the node's stars, not in starList, so the first star sent
        // may have ID 2.
        ds.starID = static_cast<std::int32_t>(s);
        ds.relation = 0;
        ds.gold = star.gold;
        ds.diamond = star.diamond;
        ds.exp = star.exp;
        for (const auto& task : star.tasks) {
            dao::MissionTask dt;
            dt.completed = task.completed();
            dt.sceneID = task.sceneID;
            dt.taskType = 1;  // spins
            dt.taskItem = 0;
            dt.total = task.total;
            // Progress past the goal is capped, so the client never sees 12 of 10.
            dt.count = std::min(task.count, task.total);
            ds.taskList.push_back(dt);
        }
        out.starList.push_back(ds);
    }
    return out;
}

dao::UserMissionInfo missionInfo(const Account& account) {
    dao::UserMissionInfo info;
    info.uid = account.uid;
    info.completed = account.missionsCompleted;
    info.currentNode = account.currentNode;
    for (const auto& node : account.nodes) {
        // Stopping here relies on the nodes being in ascending id order; a lower id after a higher
        // one would be dropped.
        if (node.id > account.currentNode) break;
        info.nodeList.push_back(missionNode(node));
        // Grows in step with nodeList, so equal indexes speak of the same node.
        info.trophyCount.push_back(node.currentStar());
    }
    return info;
}

dao::MessageResponse messages(const Account& account) {
    dao::MessageResponse out;
    for (const auto& mail : account.mails) {
        dao::MailMessage m;
        m.mailId = mail.id;
        m.message = mail.message;
        m.mailKey = mail.key;
        m.date = mail.date;
        m.belongControl = false;
        m.bets = 0;
        // Gold is reward type 0 and diamonds type 1. A mail with both carries two rewards, gold
        // first; one with neither has an empty list.
        if (mail.gold > 0) {
            dao::MailReward r;
            r.type = 0;
            r.intValue = mail.gold;
            m.rewards.push_back(r);
        }
        if (mail.diamond > 0) {
            dao::MailReward r;
            r.type = 1;
            r.intValue = mail.diamond;
            m.rewards.push_back(r);
        }
        out.mailMessages.push_back(m);
    }
    dao::SystemMessage sys;
    sys.mailId = 1;
    sys.title = "Maintenance";
    sys.message = "The servers rest on Tuesday at 03:00.";
    // The date is a fixed epoch rather than the current time, so repeated calls give the same
    // message.
    sys.date = GameState::kEpochMs;
    out.systemMessages.push_back(sys);
    dao::PublicMessage pub;
    pub.mailId = 1;
    pub.title = "New venue";
    pub.eventType = 0;
    pub.date = GameState::kEpochMs;
    out.publicMessages.push_back(pub);
    out.publicNoticeShowIndex = 0;
    return out;
}

dao::JackpotRespInfo jackpot(const GameState& state, int venue) {
    dao::JackpotRespInfo j;
    // Thrift's generated setters also mark an optional field as present; a plain assignment would
    // leave it out of the encoded record.
    j.__set_sceneID(venue);
    j.__set_jackpotPool(state.jackpotPool(venue));
    j.__set_lastWnGold(Economy::kJackpotOrigin);
    j.__set_lastWnName("Avery");
    j.__set_lastWnTime(GameState::kEpochMs - 3600 * 1000);
    return j;
}

dao::RefreshLumenvaleResponse worldPools(const GameState& state) {
    dao::RefreshLumenvaleResponse out;
    std::vector<dao::JackpotRespInfo> pools;
    // Pools are added in venue order, so a pool's index equals its venue number.
    for (int venue = 0; venue < kOrdinaryVenues; ++venue) pools.push_back(jackpot(state, venue));
    out.__set_jackpotList(pools);
    return out;
}

dao::EnterLumenvaleResponse worldEntry(const GameState& state, const Account& account) {
    dao::EnterLumenvaleResponse out;
    out.__set_refresh(worldPools(state));
    out.__set_level(account.level);
    out.__set_gold(account.gold);
    out.__set_diamond(account.diamond);
    out.__set_exp(account.experience);
    out.__set_tbIndex(account.timeBonusIndex);
    // Once the due time has passed the difference is negative and 0 is sent: due at 5000 with now
    // at 7000 gives 0, not -2000.
    out.__set_tbTimeLeft(std::max<std::int64_t>(0, account.timeBonusAt - state.now()));
    out.__set_tbTotalTime(Economy::kTimeBonusPeriodMs);
    out.__set_tbBaseGold(500);
    std::vector<std::int16_t> locks;
    for (int venue = 0; venue < kOrdinaryVenues; ++venue)
        locks.push_back(static_cast<std::int16_t>(Economy::unlockLevel(venue)));
    out.__set_sceneLockLevel(locks);
    out.__set_noviceGiftTimeLeft(0);
    out.__set_expBuff(1);
    out.__set_expBuffTimeLeft(0);
    // Depends on the logon count, not on the calendar: true at exactly 2 and false again from 3.
    out.__set_isSecondDay(account.logons == 2);
    out.__set_messageResponse(messages(account));
    return out;
}

dao::EnterGameResponse gameEntry(const GameState& state, const Account& account, int venue) {
    dao::EnterGameResponse out;
    dao::RefreshGameResponse refresh;
    refresh.jackpot = jackpot(state, venue);
    out.__set_refresh(refresh);
    out.__set_level(account.level);
    out.__set_gold(account.gold);
    out.__set_diamond(account.diamond);
    out.__set_exp(account.experience);
    // The optional is tested before it is read. A bonus open in another venue is not offered here.
    const bool bonusHere = account.bonus && account.bonus->venue == venue;
    out.__set_hasBonus(bonusHere);
    // The open round is offered by hasBonus and paid by its "bonus/click"; nothing is owed besides.
    out.__set_bonusNotGet(0);
    // The lookup leaves the const account as it is; a venue without an entry reports 0 spins and 0
    // bet.
    auto fs = account.freeSpins.find(venue);
    out.__set_hasFreeSpin(fs == account.freeSpins.end() ? 0 : fs->second.left);
    out.__set_freeSpinBets(fs == account.freeSpins.end() ? 0 : fs->second.betPerLine);
    out.__set_expValueRate(1.0);
    out.__set_expBuff(1);
    out.__set_expBuffTimeLeft(0);
    out.__set_recommondJackpotBetIds({3, 4, 5});
    // Matches the lowest id in the list above; change the two together.
    out.__set_minJackpotBetId(3);
    return out;
}

// Mind the argument order: inum2 comes last, after the doubles, and numbers convert silently if
// swapped.
Reply simple(bool succeed, std::int32_t inum1, double dnum1, double dnum2, std::int32_t inum2) {
    dao::SimpleResponse r;
    r.__set_succeed(succeed);
    r.__set_inum1(inum1);
    r.__set_inum2(inum2);
    r.__set_dnum1(dnum1);
    r.__set_dnum2(dnum2);
    return encoded(r);
}

// Keeps the last threshold reached: 600 points pass 0, 100 and 500, giving level 2. Exactly 100
// gives level 1, negative points stay at 0, and anything from 50000 up gives 5.
int vipLevelFor(int points) {
    int level = 0;
    for (std::size_t i = 0; i < kVipThresholds.size(); ++i) {
        if (points >= kVipThresholds[i]) level = static_cast<int>(i);
    }
    return level;
}

dao::VipInfo vip(int level) {
    // Out-of-range levels are pulled to 0 or 5, which keeps the threshold lookup below in bounds.
    level = std::clamp(level, 0, static_cast<int>(kVipThresholds.size()) - 1);
    dao::VipInfo v;
    v.vipLevel = static_cast<std::int16_t>(level);
    // This is the level's entry threshold, not what an account has collected: level 3 gives 2000.
    v.vipPoints = kVipThresholds[static_cast<std::size_t>(level)];
    v.extraLogonBonus = static_cast<std::int16_t>(10 * level);
    v.extraTimeBonus = static_cast<std::int16_t>(10 * level);
    v.extraExperience = static_cast<std::int16_t>(5 * level);
    v.extraLevelUpAwards = static_cast<std::int16_t>(10 * level);
    v.extraMissionAwards = static_cast<std::int16_t>(10 * level);
    return v;
}

std::vector<dao::VipInfo> allVips() {
    std::vector<dao::VipInfo> out;
    for (std::size_t i = 0; i < kVipThresholds.size(); ++i) out.push_back(vip(static_cast<int>(i)));
    return out;
}

std::vector<dao::ShopItem> shop() {
    return {item(1, "coins_1", "Pile of coins", 0.99, 100000, 0, 10),
            item(2, "coins_2", "Bag of coins", 4.99, 600000, 5, 50),
            item(3, "coins_3", "Chest of coins", 19.99, 3000000, 30, 200)};
}

const dao::ShopItem* shopItem(const std::string& productID) {
    // Built once and kept for the whole run, so the returned pointer stays valid. Sale offers are
    // not in this list, and their product ids give nullptr.
    static const std::vector<dao::ShopItem> items = shop();
    auto it =
        std::find_if(items.begin(), items.end(), [&](const dao::ShopItem& s) { return s.productID == productID; });
    return it == items.end() ? nullptr : &*it;
}

std::vector<dao::ShopItem> saleOffers(const ContentStore* content, std::string_view type) {
    std::vector<dao::ShopItem> out;
    if (content == nullptr) return out;
    int id = 100;
    for (const auto& package : content->packages()) {
        // Searching from position 0 backwards tests the start of the name only. The dash is part
        // of the prefix, so type "sale" takes "sale-summer" but not "sales-summer".
        if (package.name.rfind(std::string(type) + "-", 0) != 0) continue;
        // Ids start at 100, clear of the shop's 1 to 3, and advance only for matching packages, so
        // they have no gaps.
        out.push_back(item(id++, "sale_" + package.name, package.name, 2.99, 400000, 10, 30));
    }
    return out;
}

dao::TimeBonusResponse timeBonus(const GameState& state, const Account& account, bool ready) {
    dao::TimeBonusResponse out;
    out.__set_ready(ready);
    out.__set_bonusIndex(account.timeBonusIndex);
    out.__set_totalTime(Economy::kTimeBonusPeriodMs);
    out.__set_hasTableBonus(false);
    out.__set_tableInfo({500, 1000, 2000, 5000});
    out.__set_tableIndex(account.timeBonusIndex);
    out.__set_bonusTimes(1.0);
    // Index 0 pays 500 and index 2 pays 1500. The caller decides ready; it is not worked out from
    // the time left.
    out.__set_totalGold(ready ? 500 * (account.timeBonusIndex + 1) : 0);
    out.__set_timeLeft(std::max<std::int64_t>(0, account.timeBonusAt - state.now()));
    return out;
}

dao::ChampRoomProperty champRoom(const GameState& state, int room) {
    dao::ChampRoomProperty p;
    p.roomId = room;
    p.serialId = state.champSerial(room);
    p.startTime = state.champStart(room);
    p.endTime = p.startTime + Economy::kChampDurationMs;
    p.durationMinutes = static_cast<std::int32_t>(Economy::kChampDurationMs / 60000);
    p.intervalMinutes = 0;
    // Room 1001 takes levels 10 to 999 and any other room 1 to 9, so the ranges do not overlap.
    p.levelLimit = room == 1001 ? 10 : 1;
    p.levelUpper = room == 1001 ? 999 : 9;
    p.prizePool = state.champPool(room);
    // Each rank closes a band and pairs with the percent at the same index: rank 3 gets 0.15 of
    // the pool, and ranks 4 to 10 get 0.02 each.
    p.awardRank = {1, 2, 3, 10};
    p.awardPercent = {0.4, 0.25, 0.15, 0.02};
    p.poolWeight = 1.0;
    return p;
}

namespace {

struct ChampRow {
    std::int64_t id;
    std::string name;
    double score;
};

// The players of one round, best first: the rivals' scores are fixed by the round's serial; the
// account plays beside them with what it scored (a rival with the same score stays ahead).
std::vector<ChampRow> champRows(const Account& account, int serial, double own) {
    std::vector<ChampRow> rows;
    for (std::size_t i = 0; i < kRivals.size(); ++i) {
        // Scores fall by 20000 per rival: with serial 7 the first has 100007 and the last 20007.
        // Rivals take ids 1 to 5; the account's row is later found by uid, which relies on the uid
        // being none of these.
        rows.push_back(
            {static_cast<std::int64_t>(i + 1), kRivals[i], 20000.0 * static_cast<double>(kRivals.size() - i) + serial});
    }
    rows.push_back({account.uid, "Player " + std::to_string(account.uid), own});
    // The account's row was added last, and the stable sort is what keeps it behind a rival with
    // an equal score.
    std::stable_sort(rows.begin(), rows.end(), [](const ChampRow& a, const ChampRow& b) { return a.score > b.score; });
    return rows;
}

// Finds the account's entry for one round, or nullptr if it has none in that room or serial. The
// pointer leads into the account's own map, so it is good only while that entry exists.
const ChampEntry* entryIn(const Account& account, int room, int serial) {
    auto r = account.champ.find(room);
    if (r == account.champ.end()) return nullptr;
    auto e = r->second.find(serial);
    return e == r->second.end() ? nullptr : &e->second;
}

}  // namespace

std::int64_t champPrize(const dao::ChampRoomProperty& room, double pool, int rank) {
    if (rank < 1) return 0;
    // The shorter list sets the limit, so lists of unequal length are not read past their end.
    const std::size_t bands = std::min(room.awardRank.size(), room.awardPercent.size());
    for (std::size_t b = 0; b < bands; ++b) {
        // The first band that holds the rank wins, and fractions round up: a pool of 1010 at rank
        // 5 gives 20.2, paid as 21. Ranks past the last band get 0.
        if (rank <= room.awardRank[b]) return static_cast<std::int64_t>(0.99999999 + pool * room.awardPercent[b]);
    }
    return 0;
}

dao::RefreshChampResponse champStandings(const GameState& state, const Account& account, int room) {
    const int serial = state.champSerial(room);
    const ChampEntry* entry = entryIn(account, room, serial);
    // An account without an entry is still listed, with score 0.
    const std::vector<ChampRow> rows = champRows(account, serial, entry ? entry->score : 0);
    const dao::ChampRoomProperty property = champRoom(state, room);
    dao::RefreshChampResponse out;
    out.jumpChamp = false;
    out.prizePool = state.champPool(room);
    out.totalUsers = static_cast<std::int32_t>(rows.size());
    out.serverTime = state.now();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int rank = static_cast<int>(i + 1);
        auto user = joinUser(rows[i].id, rows[i].name, rank, rows[i].score, champPrize(property, out.prizePool, rank));
        if (i < 3) out.topThreeUsers.push_back(user);
        out.nearbyUsers.push_back(user);
        // selfIndex counts from 0 while rank counts from 1: rank 3 is selfIndex 2.
        if (rows[i].id == account.uid) out.selfIndex = static_cast<std::int32_t>(i);
    }
    return out;
}

dao::ChampHistoryItem champRecord(const GameState& state, const Account& account, int room, int serial) {
    dao::ChampHistoryItem h;
    h.roomId = room;
    h.serialId = serial;
    h.closeTime = state.champStartOf(room, serial) + Economy::kChampDurationMs;
    h.rank = 0;
    h.score = 0;
    h.prize = 0;
    h.hasGetPrize = false;
    const ChampEntry* entry = entryIn(account, room, serial);
    // Without an entry the zeros set above stand, and rank 0 means the account did not take part.
    if (!entry) return h;
    const std::vector<ChampRow> rows = champRows(account, serial, entry->score);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == account.uid) h.rank = static_cast<std::int32_t>(i + 1);
    }
    h.score = entry->score;
    // The award bands are the same for each round, but the pool must be that of the given serial;
    // the room's current pool would pay a past round wrongly.
    h.prize = champPrize(champRoom(state, room), state.champPoolOf(room, serial), h.rank);
    h.hasGetPrize = entry->prizeTaken;
    return h;
}

dao::InfoChampResponse champInfo(const GameState& state, const Account& account, int room) {
    dao::InfoChampResponse out;
    out.property = champRoom(state, room);
    out.refresh = champStandings(state, account, room);
    // Every finished round the account played in the room, oldest first.
    if (auto r = account.champ.find(room); r != account.champ.end()) {
        for (const auto& [serial, entry] : r->second) {
            // The running round is left out because the standings above already show it and its
            // rank can still change.
            if (serial != state.champSerial(room)) out.histories.push_back(champRecord(state, account, room, serial));
        }
    }
    return out;
}

}  // namespace testserver::records
