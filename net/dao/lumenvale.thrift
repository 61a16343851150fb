// Wire records exchanged with the game server. Every body is one of these structs in the compact
// protocol without a message envelope.
//
// Requiredness: a field with no qualifier is written on every encoding; an `optional` field only
// while its set flag is true. A field with a default value starts with its set flag true, so an
// optional field with a default is written even when nobody assigns it. No field is `required`:
// decoding never fails because a field is missing.

// The records stand in the order of their commands: requests, account and shop replies, game
// replies, tournament replies, then the mission, VIP and mail records. A record nested in another
// comes just before the first record that holds it, since members are held by value and C++ needs
// the complete type.

namespace cpp com.brightharbor.lumenvale.dao.thrift

struct SimpleRequest {
  1: i32 sceneID = 0,
  2: string msg = "",
  3: i32 inum1 = 0,
  4: i32 inum2 = 0,
  5: double dnum1 = 0.0,
  6: double dnum2 = 0.0,
  7: i32 inum3 = 0,
}

struct LogonRequest {
  1: optional string uuid = "",
  2: optional string country = "",
  3: optional string language = "",
}

struct RegisterRequest {
  1: i32 bindType = 0,
  2: string bindID = "",
  3: string bindName = "",
  4: bool newCreate = false,
  5: string newUUID = "",
  6: string country = "",
  7: string luaguage = "",
}

struct TakeFriendsRequest {
  1: bool takeFacebook = false,
  2: string fbJsonData = "",
  3: bool takeGooglePlus = false,
  4: string gpJsonData = "",
}

struct BuyRequest {
  1: string purchase = "",
  2: string signature = "",
}

struct SimpleResponse {
  1: optional bool succeed = false,
  2: optional i32 inum1 = 0,
  3: optional i32 inum2 = 0,
  4: optional double dnum1 = 0.0,
  5: optional double dnum2 = 0.0,
}

struct MissionTask {
  1: bool completed = false,
  2: i32 sceneID = 0,
  3: i32 taskType = 0,
  4: i32 taskItem = 0,
  5: i32 total = 0,
  6: i32 count = 0,
}

struct MissionStar {
  1: bool completed = false,
  2: i32 starID = 0,
  3: i32 relation = 0,
  4: i32 gold = 0,
  5: i32 diamond = 0,
  6: i32 exp = 0,
  7: list<MissionTask> taskList,
}

struct MissionNode {
  1: i32 nodeID = 0,
  2: bool completed = false,
  3: i32 currentStar = 0,
  4: list<MissionStar> starList,
}

struct UserMissionInfo {
  1: i64 uid = 0,
  2: bool completed = false,
  3: i32 currentNode = 0,
  4: list<i32> trophyCount,
  5: list<MissionNode> nodeList,
}

struct JackpotRespInfo {
  1: optional i32 sceneID = 0,
  2: optional double jackpotPool = 0.0,
  3: optional double lastWnGold = 0.0,
  4: optional string lastWnName = "",
  5: optional i64 lastWnTime = 0,
}

struct RefreshLumenvaleResponse {
  1: optional list<JackpotRespInfo> jackpotList,
}

struct MailReward {
  1: i16 type = 0,
  2: i32 intValue = 0,
}

struct MailMessage {
  1: i32 mailId = 0,
  2: string message = "",
  3: list<MailReward> rewards,
  4: i32 mailKey = 0,
  5: i64 date = 0,
  6: bool belongControl = false,
  7: i32 bets = 0,
}

struct SystemMessage {
  1: i32 mailId = 0,
  2: string title = "",
  3: string message = "",
  4: i64 date = 0,
}

struct PublicMessage {
  1: i32 mailId = 0,
  2: string title = "",
  3: i16 eventType = 0,
  4: string reflink = "",
  5: string gotolink = "",
  6: i64 date = 0,
}

struct MessageResponse {
  1: list<MailMessage> mailMessages,
  2: list<SystemMessage> systemMessages,
  3: list<PublicMessage> publicMessages,
  4: i16 publicNoticeShowIndex = 0,
}

struct EnterLumenvaleResponse {
  1: optional RefreshLumenvaleResponse refresh,
  2: optional i32 level = 0,
  3: optional double gold = 0.0,
  4: optional double diamond = 0.0,
  5: optional double exp = 0.0,
  6: optional i32 tbIndex = 0,
  7: optional i64 tbTimeLeft = 0,
  8: optional i64 tbTotalTime = 0,
  9: optional i32 tbBaseGold = 0,
  10: optional list<i16> sceneLockLevel,
  11: optional i64 noviceGiftTimeLeft = 0,
  12: optional i32 expBuff,
  13: optional i64 expBuffTimeLeft,
  14: optional bool isSecondDay = false,
  15: MessageResponse messageResponse,
}

struct LogonBonusInfo {
  1: optional list<i32> tableInfo,
  2: optional i32 tableIndex = 0,
  3: optional i32 levelBuff = 0,
  4: optional i32 friendsBuff = 0,
  5: optional i32 totalGold = 0,
  6: optional i32 friendsCount = 0,
}

struct ShopItem {
  1: i32 itemID = 0,
  2: string productID = "",
  3: string productName = "",
  4: double realPrice = 0.0,
  5: double nominalPrice = 0.0,
  6: i32 nominalGold = 0,
  7: i32 realGold = 0,
  8: i32 realDiamond = 0,
  9: i32 expBuff = 0,
  10: i32 expBuffDuration = 0,
  11: i32 showDuration = 0,
  12: i32 vipPoints = 0,
}

struct VipInfo {
  1: i16 vipLevel = 0,
  2: i32 vipPoints = 0,
  3: i16 extraLogonBonus = 0,
  4: i16 extraTimeBonus = 0,
  5: i16 extraExperience = 0,
  6: i16 extraLevelUpAwards = 0,
  7: i16 extraMissionAwards = 0,
}

// Id 47 is not used.
struct LogonResponse {
  1: optional i64 uid = 0,
  2: optional i32 level = 0,
  3: optional double experience = 0.0,
  4: optional double gold = 0.0,
  5: optional double diamond = 0.0,
  6: optional i32 userTypeID = 0,
  7: optional bool isPaidUser = false,
  8: optional UserMissionInfo missionInfo,
  9: optional EnterLumenvaleResponse enterLumenvaleResponse,
  10: optional i64 serverTime = 0,
  11: optional i32 todayLogonCount = 0,
  12: optional i32 totalLogonCount = 0,
  13: optional bool hasLogonBonus = false,
  14: LogonBonusInfo logonBonus,
  15: optional list<ShopItem> shopList,
  16: optional list<ShopItem> noviceOfferList,
  17: optional ShopItem dailyOffer,
  18: optional list<ShopItem> specialOfferList,
  19: optional i32 scCardLockLevel = 0,
  20: optional i32 missionLockLevel = 0,
  21: optional double lumenValeRefreshTime = 0.0,
  22: optional double gameSceneRefreshTime = 0.0,
  23: optional i32 connectTimeOut = 0,
  24: optional i32 readTimeOut = 0,
  25: optional i32 keepAliveIdleTime = 0,
  26: optional i32 keepAliveProbesTime = 0,
  27: optional double ungetGold = 0.0,
  28: optional double ungetDiamond = 0.0,
  29: optional i32 serviceWideGiftType = 0,
  30: optional i32 servWideGiftGold = 0,
  31: optional i32 servWideGiftDiamond = 0,
  32: optional i32 mediaGiftType = 0,
  33: optional bool todayHasShared = false,
  34: optional i32 onlineBonusIntervalMinutes = 0,
  35: optional double onlineBonusProbability = 0.0,
  36: optional i32 onlineBonusLeftCount = 0,
  37: optional bool hasBindFacebook = false,
  38: optional i32 facebookUnlockLevel = 0,
  39: VipInfo vipInfo,
  40: list<VipInfo> allVips,
  41: list<i32> betValues,
  42: list<i32> betUnlockLeves,
  43: i32 newWorldUnlockLevel,
  44: i16 levelCulcTypeId = 0,
  45: i16 halloweenOpening = 0,
  46: list<ShopItem> halloweenOfferList,
  48: i32 selfWatchVideoLeftCount = 0,
  49: i32 selfWatchVideoIntervalMinutes = 0,
  50: i64 christmasOfferTimeLeftMS = 0,
  51: list<ShopItem> christmasOfferList,
}

struct RegisterResponse {
  1: optional bool succeed = false,
  2: optional bool switchUser = false,
  3: optional bool newBindID = false,
  4: optional bool hasBind = false,
  5: optional i32 bindBonus = 0,
  6: optional i64 targetUid = 0,
  7: optional string targetUuid = "",
  8: optional string targetName = "",
  9: optional i32 targetLevel = 0,
  10: optional double targetGold = 0.0,
}

struct FriendInfo {
  1: optional i32 bindType = 0,
  2: optional string bindID = "",
  3: optional string bindName = "",
  4: optional i32 level = 0,
  5: optional i32 currentNodeID = 0,
  6: optional i32 maxMissionNode = 0,
  7: optional list<i32> trophyCount,
  8: optional double currGold = 0.0,
  9: optional bool isOnline = false,
}

struct TakeFriendsResponse {
  1: optional bool succeed = false,
  2: optional list<FriendInfo> friendList,
}

struct BuyResponse {
  1: bool succeed = false,
  2: bool verify = false,
  3: bool hasUsed = false,
  4: string productID = "",
  5: string productName = "",
  6: i32 buyGold = 0,
  7: i32 buyDiamond = 0,
  8: double currGold = 0.0,
  9: double currDiamond = 0.0,
  10: i32 expBuff = 0,
  11: i64 expBuffDuration = 0,
  12: double realPrice = 0.0,
  13: VipInfo vipInfo,
  14: i32 vipPoints = 0,
}

struct CodeGiftResponse {
  1: optional bool valid = false,
  2: optional bool hasGet = false,
  3: optional bool hasGetSameType = false,
  4: optional i32 giftType = 0,
  5: optional i32 gold = 0,
  6: optional i32 diamond = 0,
}

struct AskOnlineBonusResponse {
  1: optional bool hasGift = false,
  2: optional i32 giftType = 0,
  3: optional i32 awardType = 0,
  4: optional i32 awardValue = 0,
  5: optional i32 todayLeftCount = 0,
  6: optional i32 todaySelfWatchVideoLeft = 0,
}

struct RefreshGameResponse {
  1: JackpotRespInfo jackpot,
}

struct EnterGameResponse {
  1: optional RefreshGameResponse refresh,
  2: optional i32 level = 0,
  3: optional double gold = 0.0,
  4: optional double diamond = 0.0,
  5: optional double exp = 0.0,
  6: optional bool hasBonus = false,
  7: optional double bonusNotGet = 0.0,
  8: optional i32 hasFreeSpin = 0,
  9: optional i32 freeSpinBets = 0,
  10: optional double expValueRate,
  11: optional i32 expBuff,
  12: optional i64 expBuffTimeLeft,
  13: list<i32> recommondJackpotBetIds,
  14: i32 minJackpotBetId,
}

struct SpinResponse {
  1: optional i32 code = 0,
  2: optional i32 level = 0,
  3: optional double gold = 0.0,
  4: optional double diamond = 0.0,
  5: optional double experience = 0.0,
  6: optional list<list<i32>> slot,
  7: optional list<list<i32>> lineWinInfo,
  8: optional bool isFreeSpin = false,
  9: optional i32 freeSpinTimes = 0,
  10: optional i32 freeSpinLeft = 0,
  11: optional double freeSpinTotalWin = 0.0,
  12: optional i32 bonusTimes = 0,
  13: optional i32 bonusSceneID = 0,
  14: optional i32 expValue = 0,
  15: optional i32 expBuff = 0,
  16: optional i32 lineWin = 0,
  17: optional double jackpotWin = 0.0,
  18: optional double specialWin = 0.0,
  19: optional i32 spinWin = 0,
  20: optional i32 totalWin = 0,
  21: optional MissionNode nodeInfo,
  22: optional i32 levelUp = 0,
  23: optional i32 levelUpGold = 0,
  24: optional i32 levelUpDiamond = 0,
  25: optional i32 unlockedNewGame = 0,
  26: optional bool unlockMission = false,
  27: optional list<i32> controlInfo,
}

struct SpinResponseList {
  1: optional i32 code = 0,
  2: optional list<SpinResponse> responseList,
}

struct BonusResponse {
  1: optional bool succeed = true,
  2: optional i32 bonusSceneID = 0,
  3: optional i32 bonusTimes = 0,
  4: optional i32 bonusToWin = 0,
  5: optional list<list<i32>> bonusInfo,
}

struct TimeBonusResponse {
  1: optional bool ready = false,
  2: optional i32 bonusIndex = 0,
  3: optional i64 totalTime = 0,
  4: optional bool hasTableBonus = false,
  5: optional list<i32> tableInfo,
  6: optional i32 tableIndex = 0,
  7: optional double bonusTimes = 0.0,
  8: optional i32 totalGold = 0,
  9: optional i64 timeLeft = 0,
}

struct TakeMissionResponse {
  1: optional bool ready = false,
  2: optional MissionNode takeNode,
  3: optional MissionNode nextNode,
  4: optional bool allCompleted = false,
  5: optional i32 gold = 0,
  6: optional i32 diamond = 0,
  7: optional i32 exp = 0,
}

// It has no field 1.
struct ScratchCardResponse {
  2: optional map<i32, i32> priceMap,
  3: optional list<i32> payList,
  4: optional list<list<i32>> itemInfo,
  5: optional i32 cardCount = 0,
  6: optional i32 winLines = 0,
  7: optional i32 winItem = 0,
  8: optional i32 goldToWin = 0,
  9: optional i32 diamondToWin = 0,
}

// Only playedCount has a default.
struct SlotMachineInfo {
  1: optional i16 machineId,
  2: optional i16 playedCount = 0,
  3: optional list<i32> golds,
  4: optional i32 diamondPrice,
  5: optional i32 freeSplit,
  6: optional i32 extraGold,
}

struct SlotMachineAskResponse {
  1: optional map<i16, SlotMachineInfo> machineInfos,
  2: optional bool todayHasPlayFirstSlotMachine = false,
}

struct ChampRoomProperty {
  1: i32 roomId = 0,
  2: i32 serialId = 0,
  3: i64 startTime = 0,
  4: i64 endTime = 0,
  5: i32 durationMinutes = 0,
  6: i32 intervalMinutes = 0,
  7: i32 levelLimit = 0,
  8: i32 levelUpper = 0,
  9: double prizePool = 0.0,
  10: list<i32> awardRank,
  11: list<double> awardPercent,
  12: double poolWeight = 0.0,
}

struct SelectChampResponse {
  1: list<ChampRoomProperty> properties,
  2: i64 serverTime = 0,
}

struct ChampJoinUser {
  1: i64 userId = 0,
  2: string userName = "",
  3: bool bindFacebook = false,
  4: string facebookCode = "",
  5: i32 rank = 0,
  6: double score = 0.0,
  7: i64 prize = 0,
  8: double totalPay = 0.0,
}

struct RefreshChampResponse {
  1: bool jumpChamp = false,
  2: double prizePool = 0.0,
  3: list<ChampJoinUser> nearbyUsers,
  4: i32 selfIndex = 0,
  5: list<ChampJoinUser> topThreeUsers,
  6: i32 totalUsers = 0,
  7: i64 serverTime = 0,
}

struct ChampHistoryItem {
  1: i32 roomId = 0,
  2: i32 serialId = 0,
  3: i32 rank = 0,
  4: double score = 0.0,
  5: i64 prize = 0,
  6: i64 closeTime = 0,
  7: bool hasGetPrize = false,
}

struct InfoChampResponse {
  1: ChampRoomProperty property,
  2: RefreshChampResponse refresh,
  3: list<ChampHistoryItem> histories,
}

struct EnterChampResponse {
  1: InfoChampResponse champInfo,
  2: EnterGameResponse enterGameResponse,
}

struct SpinChampResponse {
  1: SpinResponse spinResponse,
  2: RefreshChampResponse refresh,
}

struct ResultChampResponse {
  1: bool roomClosed = false,
  2: i64 serverTime = 0,
  3: ChampHistoryItem lastRecord,
}
