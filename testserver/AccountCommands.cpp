// Version check, probe, log-in, account and shop commands.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>

#include "testserver/CommandHandlers.h"
#include "testserver/Records.h"

namespace testserver::commands {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The server's own gift codes: gold and diamonds each pays once per account.
struct GiftCode {
    const char* code;
    int gold;
    int diamond;
};
constexpr GiftCode kGiftCodes[] = {{"LUMEN100K", 100000, 0}, {"GEMS10", 0, 10}};

// An empty list is written as an empty array, so the key is present either way.
void writeStrings(JsonWriter& w, const char* key, const std::vector<std::string>& values) {
    w.Key(key);
    w.StartArray();
    for (const auto& v : values) w.String(v.c_str());
    w.EndArray();
}

// Writes one complete object, so the caller must have an array open. The URLs are passed in
// because the choice between mirrors and this server is made in version.
void writeResource(JsonWriter& w, const Package& p, const std::vector<std::string>& urls) {
    w.StartObject();
    w.Key("name");
    w.String(p.name.c_str());
    w.Key("version");
    w.String(p.version.c_str());
    w.Key("forceUpdate");
    w.Bool(p.forceUpdate);
    w.Key("hasUpdate");
    w.Bool(p.hasUpdate);
    writeStrings(w, "url", urls);
    w.EndObject();
}

// Membership is tested before the lookup because rapidjson asserts on a missing member. A body
// that does not parse, or a name that is absent or not a string, gives an empty name.
std::string packageNameOf(const std::string& body) {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return {};
    return doc.HasMember("packageName") && doc["packageName"].IsString() ? doc["packageName"].GetString() : "";
}

bool isJsonObject(const std::string& body) {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    return !doc.HasParseError() && doc.IsObject();
}

// Reads the bonus that login has just put in pendingConfirm, and shows 0 when none is waiting. The
// account must have logged in at least once, or the table index would be negative.
dao::LogonBonusInfo logonBonus(const Account& account) {
    dao::LogonBonusInfo b;
    b.__set_tableInfo({500, 1000, 2000, 5000, 10000});
    // The index runs through the five table entries and starts over: log-in 1 gives 0, log-in 5
    // gives 4, log-in 6 gives 0 again.
    b.__set_tableIndex((account.logons - 1) % 5);
    b.__set_levelBuff(account.level);
    b.__set_friendsBuff(0);
    b.__set_totalGold(account.pendingConfirm.count("logon_bonus") ? account.pendingConfirm.at("logon_bonus") : 0);
    b.__set_friendsCount(0);
    return b;
}

// Takes a snapshot of the account without changing it, so login has to update the counters and the
// pending bonus before calling this.
dao::LogonResponse logonReply(GameState& state, const Account& account, const Request& request) {
    dao::LogonResponse r;
    r.__set_uid(account.uid);
    r.__set_level(account.level);
    r.__set_experience(account.experience);
    r.__set_gold(account.gold);
    r.__set_diamond(account.diamond);
    r.__set_userTypeID(0);
    r.__set_isPaidUser(!account.purchases.empty());
    r.__set_missionInfo(records::missionInfo(account));
    r.__set_enterLumenvaleResponse(records::worldEntry(state, account));
    r.__set_serverTime(state.now());
    r.__set_todayLogonCount(account.logons);
    r.__set_totalLogonCount(account.logons);
    r.__set_hasLogonBonus(account.pendingConfirm.count("logon_bonus") > 0);
    r.__set_logonBonus(logonBonus(account));
    r.__set_shopList(records::shop());
    r.__set_noviceOfferList(records::shop());
    auto daily = records::saleOffers(request.content, "daily");
    // The daily offer is a single record, so the first match is used, and the field stays unset
    // when the content offers none.
    if (!daily.empty()) r.__set_dailyOffer(daily.front());
    r.__set_specialOfferList(records::saleOffers(request.content, "special"));
    r.__set_scCardLockLevel(3);
    r.__set_missionLockLevel(2);
    r.__set_lumenValeRefreshTime(15.0);
    r.__set_gameSceneRefreshTime(20.0);
    r.__set_connectTimeOut(30);
    r.__set_readTimeOut(60);
    r.__set_keepAliveIdleTime(60);
    r.__set_keepAliveProbesTime(30);
    r.__set_todayHasShared(account.sharedToday);
    r.__set_onlineBonusIntervalMinutes(10);
    r.__set_onlineBonusProbability(0.5);
    r.__set_onlineBonusLeftCount(account.onlineBonusLeft);
    r.__set_hasBindFacebook(account.bound);
    r.__set_facebookUnlockLevel(1);
    r.__set_vipInfo(records::vip(account.vipLevel));
    r.__set_allVips(records::allVips());
    r.__set_betValues(Economy::betValues());
    r.__set_betUnlockLeves(Economy::betUnlockLevels());
    r.__set_newWorldUnlockLevel(20);
    r.__set_levelCulcTypeId(0);
    r.__set_halloweenOpening(0);
    r.__set_halloweenOfferList({});
    r.__set_selfWatchVideoLeftCount(account.videoBonusLeft);
    r.__set_selfWatchVideoIntervalMinutes(30);
    r.__set_christmasOfferTimeLeftMS(0);
    r.__set_christmasOfferList({});
    return r;
}

}  // namespace

// Answers from the scenario's version options and the content packages, with no account involved.
// The body has to be a JSON object, but a missing packageName is tolerated and echoed back as an
// empty string.
Reply version(GameState&, Request& request) {
    if (!isJsonObject(request.body)) return badRequest();
    const VersionOptions& v = request.version;
    rapidjson::StringBuffer out;
    JsonWriter w(out);
    w.StartObject();
    w.Key("packageName");
    w.String(packageNameOf(request.body).c_str());
    w.Key("status");
    w.Int(v.status);
    w.Key("appVersion");
    w.String(v.appVersion.c_str());
    w.Key("forceUpdate");
    w.Bool(v.forceUpdate);
    w.Key("hasUpdate");
    w.Bool(v.hasUpdate);
    w.Key("resources");
    w.StartArray();
    // Without content the resources array is still written, just empty.
    if (request.content != nullptr) {
        for (const auto& p : request.content->packages()) {
            // Mirrors configured under a package's name replace this server's own download URL;
            // they are not added to it.
            auto mirrors = v.mirrors.find(p.name);
            writeResource(w, p,
                          mirrors != v.mirrors.end()
                              ? mirrors->second
                              : std::vector<std::string>{request.root + "content/" + p.zipFile()});
        }
    }
    w.EndArray();
    // Unless the options name entry points, the client is sent back to this server's root.
    writeStrings(w, "entrys", v.entrys.value_or(std::vector<std::string>{request.root}));
    writeStrings(w, "downloads", v.downloads);
    w.EndObject();
    return Reply{200, out.GetString(), "application/json"};
}

Reply hello(GameState&, Request&) { return Reply{200, "hello", "text/plain"}; }

// Records the new session and log-in on the account first and builds the reply last, because the
// reply reports the updated values. The other handlers here that work on an account find it in
// request.account; this one looks it up by uuid and fills that in.
Reply login(GameState& state, Request& request) {
    dao::LogonRequest in;
    if (!request.record(in)) return badRequest();
    Account& account = state.logIn(in.uuid);
    // The login makes this session the account's only one: an older token now gets "another device".
    account.token = request.header->token;
    account.country = in.country;
    account.language = in.language;
    account.logons += 1;
    // The bonus climbs in steps of 500 and restarts after five log-ins: the fifth gives 2500, the
    // sixth 500. It is parked as pending, not added to gold, and a new log-in overwrites an
    // unconfirmed amount instead of adding to it.
    account.pendingConfirm["logon_bonus"] = 500 * ((account.logons - 1) % 5 + 1);
    request.account = &account;
    dao::LogonResponse r = logonReply(state, account, request);
    // A scenario may spoil the bet table the client reads from this reply.
    const auto damage = request.rule ? request.rule->damage : std::nullopt;
    // The change is made on the finished reply and touches its first bet value alone, leaving the
    // account as it was. This needs a bet table that is not empty.
    if (damage == Damage::ZeroBet) r.betValues.front() = 0;
    if (damage == Damage::NegativeBet) r.betValues.front() = -r.betValues.front();
    return encoded(r);
}

// Binds the account and pays 10000 gold the first time. A repeat still succeeds, but reports
// hasBind with a bonus of 0.
Reply registerAccount(GameState&, Request& request) {
    dao::RegisterRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // Must be read before the flag is set, as both the payment and the reply depend on the earlier
    // state.
    const bool first = !a.bound;
    a.bound = true;
    if (first) a.gold += 10000;
    dao::RegisterResponse r;
    r.__set_succeed(true);
    r.__set_switchUser(false);
    r.__set_newBindID(first);
    r.__set_hasBind(!first);
    r.__set_bindBonus(first ? 10000 : 0);
    r.__set_targetUid(a.uid);
    r.__set_targetUuid(a.uuid);
    // The name is echoed from the request and is not stored on the account.
    r.__set_targetName(in.bindName);
    r.__set_targetLevel(a.level);
    // Read after the bonus was added, so the client sees the new balance.
    r.__set_targetGold(a.gold);
    return encoded(r);
}

// Returns the same three made-up friends whatever is asked; the request is decoded merely to
// reject malformed bodies.
Reply friends(GameState&, Request& request) {
    dao::TakeFriendsRequest in;
    if (!request.record(in)) return badRequest();
    dao::TakeFriendsResponse r;
    r.__set_succeed(true);
    std::vector<dao::FriendInfo> list;
    // The values scale with the index, which makes them easy to predict in a test: friend 2 has
    // level 10, node 2 and 200000 gold, and only friend 1 is online.
    for (int i = 1; i <= 3; ++i) {
        dao::FriendInfo f;
        f.__set_bindType(0);
        f.__set_bindID("fb-" + std::to_string(i));
        f.__set_bindName("Friend " + std::to_string(i));
        f.__set_level(5 * i);
        f.__set_currentNodeID(i);
        f.__set_maxMissionNode(i);
        f.__set_trophyCount({i, i});
        f.__set_currGold(100000.0 * i);
        f.__set_isOnline(i == 1);
        list.push_back(f);
    }
    r.__set_friendList(list);
    return encoded(r);
}

Reply share(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // Decided before the flag is set: the first share pays 2000, and while the flag stands further
    // shares succeed with a reward of 0.
    const std::int32_t reward = a.sharedToday ? 0 : 2000;
    a.sharedToday = true;
    a.gold += reward;
    return records::simple(true, reward, a.gold);
}

// Redeems a code once per account. An unknown code is reported as not valid and a spent one as
// valid but already taken; in both cases the amounts are 0 and the account is unchanged.
Reply codeGift(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    dao::CodeGiftResponse r;
    const GiftCode* code = nullptr;
    for (const auto& c : kGiftCodes) {
        // The match is exact, including upper and lower case.
        if (in.msg == c.code) code = &c;
    }
    // Taken before the code is inserted below, so the first redemption does not count as already
    // used.
    const bool used = code != nullptr && a.codes.count(in.msg) > 0;
    r.__set_valid(code != nullptr);
    r.__set_hasGet(used);
    r.__set_hasGetSameType(used);
    // The type is whatever the client sent in inum1, not a property of the code.
    r.__set_giftType(in.inum1);
    r.__set_gold(code != nullptr && !used ? code->gold : 0);
    r.__set_diamond(code != nullptr && !used ? code->diamond : 0);
    if (code != nullptr && !used) {
        a.codes.insert(in.msg);
        a.gold += code->gold;
        a.diamond += code->diamond;
    }
    return encoded(r);
}

// Checks a purchase, credits it at most once and reports the balances. A refused purchase still
// gets a full reply, with the current gold, diamonds and VIP data, so the client can tell the
// reasons apart by verify and hasUsed.
Reply iap(GameState&, Request& request) {
    dao::BuyRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // The purchase text is the store's JSON; its "productId" names the item. A purchase verifies when
    // it is signed (any non-empty signature on this server) and pays once.
    rapidjson::Document doc;
    doc.Parse(in.purchase.c_str(), in.purchase.size());
    // Stays empty when the text is not a JSON object or has no string productId.
    std::string product;
    if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("productId") && doc["productId"].IsString()) {
        product = doc["productId"].GetString();
    }
    const dao::ShopItem* item = records::shopItem(product);
    dao::BuyResponse r;
    r.verify = !in.signature.empty() && item != nullptr;
    // The whole purchase text is the key: sending the same text again is refused, while a
    // different text for the same product is paid again.
    r.hasUsed = a.purchases.count(in.purchase) > 0;
    r.succeed = r.verify && !r.hasUsed;
    if (item != nullptr) {
        r.productID = item->productID;
        r.productName = item->productName;
        r.realPrice = item->realPrice;
    }
    // Success implies verify, and verify requires an item, so item can be dereferenced here
    // without another null test.
    if (r.succeed) {
        a.purchases.insert(in.purchase);
        a.gold += item->realGold;
        a.diamond += item->realDiamond;
        a.vipPoints += item->vipPoints;
        // The level follows from the account's total points, so it must be worked out after this
        // item's points are added and before vipInfo is filled below.
        a.vipLevel = records::vipLevelFor(a.vipPoints);
        r.buyGold = item->realGold;
        r.buyDiamond = item->realDiamond;
        r.expBuff = item->expBuff;
        r.expBuffDuration = item->expBuffDuration;
        // Reports the points this purchase earned, not the account's total.
        r.vipPoints = item->vipPoints;
    }
    r.currGold = a.gold;
    r.currDiamond = a.diamond;
    r.vipInfo = records::vip(a.vipLevel);
    return encoded(r);
}

// Accepts any decodable message without storing it, and echoes inum1 in the place where share
// reports its reward.
Reply feedback(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    return records::simple(true, in.inum1, 0);
}

}  // namespace testserver::commands
