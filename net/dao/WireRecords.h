#pragma once

// What a record is to the client.
enum class WireRole { Request, Reply, Nested };

// Every record of the wire schema, in the order of lumenvale.thrift, with its role:
//   Request  - the client encodes it as a request body;
//   Reply    - the client decodes it from a reply body;
//   Nested   - it only travels inside other records.
// Expand with a macro X(Record, Role) to build tables over all records (Role names a WireRole).
#define LV_WIRE_RECORDS(X)            \
    X(SimpleRequest, Request)         \
    X(LogonRequest, Request)          \
    X(RegisterRequest, Request)       \
    X(TakeFriendsRequest, Request)    \
    X(BuyRequest, Request)            \
    X(SimpleResponse, Reply)          \
    X(MissionTask, Nested)            \
    X(MissionStar, Nested)            \
    X(MissionNode, Nested)            \
    X(UserMissionInfo, Nested)        \
    X(JackpotRespInfo, Nested)        \
    X(RefreshLumenvaleResponse, Reply) \
    X(MailReward, Nested)             \
    X(MailMessage, Nested)            \
    X(SystemMessage, Nested)          \
    X(PublicMessage, Nested)          \
    X(MessageResponse, Nested)        \
    X(EnterLumenvaleResponse, Reply)  \
    X(LogonBonusInfo, Nested)         \
    X(ShopItem, Nested)               \
    X(VipInfo, Nested)                \
    X(LogonResponse, Reply)           \
    X(RegisterResponse, Reply)        \
    X(FriendInfo, Nested)             \
    X(TakeFriendsResponse, Reply)     \
    X(BuyResponse, Reply)             \
    X(CodeGiftResponse, Reply)        \
    X(AskOnlineBonusResponse, Reply)  \
    X(RefreshGameResponse, Reply)     \
    X(EnterGameResponse, Reply)       \
    X(SpinResponse, Reply)            \
    X(SpinResponseList, Reply)        \
    X(BonusResponse, Reply)           \
    X(TimeBonusResponse, Reply)       \
    X(TakeMissionResponse, Reply)     \
    X(ScratchCardResponse, Reply)     \
    X(SlotMachineInfo, Nested)        \
    X(SlotMachineAskResponse, Reply)  \
    X(ChampRoomProperty, Nested)      \
    X(SelectChampResponse, Reply)     \
    X(ChampJoinUser, Nested)          \
    X(RefreshChampResponse, Reply)    \
    X(ChampHistoryItem, Nested)       \
    X(InfoChampResponse, Reply)       \
    X(EnterChampResponse, Reply)      \
    X(SpinChampResponse, Reply)       \
    X(ResultChampResponse, Reply)
