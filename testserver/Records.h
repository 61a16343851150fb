#pragma once

// Reply records built from the server's state, shared by several commands.

#include "testserver/Commands.h"

namespace testserver::records {

dao::MissionNode missionNode(const MissionNodeState& node);
// The nodes reached so far (0 to the current one) with their progress.
dao::UserMissionInfo missionInfo(const Account& account);
dao::MessageResponse messages(const Account& account);
dao::JackpotRespInfo jackpot(const GameState& state, int venue);
// One pool per ordinary venue, 0 to 15.
dao::RefreshLumenvaleResponse worldPools(const GameState& state);
dao::EnterLumenvaleResponse worldEntry(const GameState& state, const Account& account);
dao::EnterGameResponse gameEntry(const GameState& state, const Account& account, int venue);
dao::VipInfo vip(int level);
std::vector<dao::VipInfo> allVips();
std::vector<dao::ShopItem> shop();
// The shop item of a product id, or null.
const dao::ShopItem* shopItem(const std::string& productID);
// Sale offers named after the sale packages in the content folder ("daily-*", "special-*").
std::vector<dao::ShopItem> saleOffers(const ContentStore* content, std::string_view type);
dao::TimeBonusResponse timeBonus(const GameState& state, const Account& account, bool ready);

dao::ChampRoomProperty champRoom(const GameState& state, int room);
dao::RefreshChampResponse champStandings(const GameState& state, const Account& account, int room);
dao::InfoChampResponse champInfo(const GameState& state, const Account& account, int room);
// The prize of a rank in a pool: the share of the first award band that reaches the rank, in whole
// coins rounded up (int(0.99999999 + pool x share)); 0 past the last band or for rank 0.
std::int64_t champPrize(const dao::ChampRoomProperty& room, double pool, int rank);
// The account's record of one round of a room: its rank among the round's players (0 when it did
// not play), its score, prize and claim state.
dao::ChampHistoryItem champRecord(const GameState& state, const Account& account, int room, int serial);

// A SimpleResponse with every field set.
Reply simple(bool succeed, std::int32_t inum1, double dnum1, double dnum2 = 0, std::int32_t inum2 = 0);

// VIP level for a number of points.
int vipLevelFor(int points);

}  // namespace testserver::records
