// World map, time bonus, online and video bonus, mission and mail commands.

#include <algorithm>

#include "testserver/CommandHandlers.h"
#include "testserver/Records.h"

namespace testserver::commands {
namespace {

constexpr std::int32_t kOnlineBonusGold = 1000;
constexpr std::int32_t kVideoBonusGold = 3000;

MissionNodeState* nodeAt(Account& a, int id) {
    return id >= 0 && id < static_cast<int>(a.nodes.size()) ? &a.nodes[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

Reply worldEntry(GameState& state, Request& request) { return encoded(records::worldEntry(state, *request.account)); }

Reply worldRefresh(GameState& state, Request&) { return encoded(records::worldPools(state)); }

Reply worldBonus(GameState& state, Request& request) {
    Account& a = *request.account;
    const bool ready = state.now() >= a.timeBonusAt;
    // Built before the index and the ready time move on, so the reply describes the bonus being
    // granted now.
    dao::TimeBonusResponse r = records::timeBonus(state, a, ready);
    if (ready) {
        // Paid when the client confirms "time_bonus"; the next one is a period away.
        a.pendingConfirm["time_bonus"] = r.totalGold;
        a.timeBonusAt = state.now() + Economy::kTimeBonusPeriodMs;
        // Cycles through 0, 1, 2, 3 and back to 0.
        a.timeBonusIndex = (a.timeBonusIndex + 1) % 4;
        r.__set_timeLeft(Economy::kTimeBonusPeriodMs);
    }
    return encoded(r);
}

Reply onlineBonus(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    const bool video = in.inum3 == 1;
    // A reference, so the decrement below lands on the counter of the kind asked for.
    int& left = video ? a.videoBonusLeft : a.onlineBonusLeft;
    const std::int32_t award = video ? kVideoBonusGold : kOnlineBonusGold;
    if (in.msg == "ask") {
        dao::AskOnlineBonusResponse r;
        r.__set_hasGift(left > 0);
        r.__set_giftType(video ? 1 : 0);
        r.__set_awardType(0);
        r.__set_awardValue(award);
        r.__set_todayLeftCount(a.onlineBonusLeft);
        r.__set_todaySelfWatchVideoLeft(a.videoBonusLeft);
        return encoded(r);
    }
    // "get": inum2 1 takes the gift, 0 lets it go (a video that was not watched).
    if (in.inum2 == 0 || left <= 0) return records::simple(left > 0 && in.inum2 == 0, 0, a.gold);
    // Only a taken gift gets here. Letting one go answers success with no gold and keeps the
    // count; having none left answers failure.
    left -= 1;
    a.gold += award;
    return records::simple(true, award, a.gold);
}

Reply missionChange(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // A node can be made current once every node before it has been taken.
    int reachable = 0;
    while (reachable + 1 < static_cast<int>(a.nodes.size()) && a.nodes[static_cast<std::size_t>(reachable)].taken)
        ++reachable;
    // With nodes 0 and 1 taken, reachable is 2, so a request for node 4 selects node 2. The reply
    // names the node really chosen.
    const int node = std::clamp(in.inum1, 0, reachable);
    a.currentNode = node;
    return records::simple(true, node, 0);
}

Reply missionTake(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    dao::TakeMissionResponse r;
    MissionNodeState* node = nodeAt(a, in.inum1);
    if (node == nullptr) {
        r.__set_ready(false);
        return encoded(r);
    }
    // The star in progress is collected once its tasks are done; the node's last one moves the player
    // on to the next node.
    const auto current = static_cast<std::size_t>(node->currentStar());
    // currentStar gives the star count once all are collected, so the bound is tested before the
    // star is read.
    const bool ready = current < node->stars.size() && node->stars[current].completed();
    r.__set_ready(ready);
    if (ready) {
        MissionStarState& star = node->stars[current];
        star.taken = true;
        a.gold += star.gold;
        a.diamond += star.diamond;
        // The level is not raised here; addExperience does that on the player's next spin, even
        // one that earns nothing.
        a.experience += star.exp;
        r.__set_gold(star.gold);
        r.__set_diamond(star.diamond);
        r.__set_exp(star.exp);
        // Reads the taken flags of the stars, so it has to follow the one set above.
        if (node->completed()) {
            node->taken = true;
            // The last node has no successor, so the player stays on it: with five nodes, node 4
            // gives min(5, 4) = 4.
            const int next = std::min(node->id + 1, static_cast<int>(a.nodes.size()) - 1);
            // Comes after this node's own flag is set, else the last node would not count as
            // taken.
            a.missionsCompleted =
                std::all_of(a.nodes.begin(), a.nodes.end(), [](const MissionNodeState& n) { return n.taken; });
            a.currentNode = next;
            r.__set_nextNode(records::missionNode(a.nodes[static_cast<std::size_t>(next)]));
        }
        r.__set_allCompleted(a.missionsCompleted);
    }
    // Encoded last, so a star just collected already shows as taken; a request that was not ready
    // gets the node unchanged.
    r.__set_takeNode(records::missionNode(*node));
    return encoded(r);
}

Reply mailTake(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // Both the id and the key must match, or nothing is paid.
    auto it = std::find_if(a.mails.begin(), a.mails.end(),
                           [&](const Mail& m) { return m.id == in.inum1 && m.key == in.inum2; });
    if (it == a.mails.end()) return records::simple(false, 0, a.gold);
    // Copied because erasing ends the iterator's life. With the mail gone, a repeated request
    // finds nothing and cannot pay twice.
    const Mail mail = *it;
    a.mails.erase(it);
    a.gold += mail.gold;
    a.diamond += mail.diamond;
    return records::simple(true, mail.gold, a.gold, a.diamond, mail.diamond);
}

}  // namespace testserver::commands
