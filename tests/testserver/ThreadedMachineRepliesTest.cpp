// The spin replies of every venue, read as the client reads them: they fit the venue, are paid as
// the reels show them, and each forced branch shows in them.

#include <functional>
#include <set>
#include <string>

#include "support/ServerFixture.h"
#include "support/SpinChecks.h"
#include "testserver/Venues.h"

namespace {

namespace dao = wire::dao;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;
using testserver::Damage;
using testserver::Forced;
using testserver::RequestHeader;
using testserver::Venue;

// Symbols 0 to 9 are the ordinary ones, and these five lie above them. They have no such meaning
// in venue 6, whose cells are card numbers from 0 to 51.
constexpr int kWild = 10, kScatter = 11, kBonus = 12, kJackpot = 13, kExperience = 14;

// The same name is used to send the spin, to count its tries and to arm a forced result or a
// damage. If it differed from what spin() posts, the armed try would never come.
std::string spinCommand(const Venue& v) {
    return v.id == 9 ? "game/ninja" : v.id >= 1000 ? "champ/spin" : "game/spin";
}

// Bet id 0 everywhere: the first bet of the ordinary table, the first of each tournament row.
std::int64_t betPerLine(const Venue& v) { return v.id == 1001 ? 1000 : 100; }

bool anySpecial(const testserver::Grid& grid) {
    for (const auto& reel : grid)
        for (int s : reel)
            if (s > 9) return true;
    return false;
}

// Logs one account in and gives it enough gold for all spins of a test. The tests arm a result or
// a damage for the next try of a command, send that try with spin(), and then judge the reply.
// Free spins and pending bonuses live in the account, so freshMachines() clears them between cases
// that must not affect each other.
class MachineRepliesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        h = login("machine-device");
        server.withState([this](testserver::GameState& s) { s.find(h.uid)->gold = 1e10; });
    }

    // One spin of the venue as its client sends it; every result of the reply.
    std::vector<dao::SpinResponse> spin(const Venue& v) {
        // Three commands answer with three reply types, and all are brought to one list of
        // results. An ordinary or tournament spin gives exactly one, while the chain venue gives
        // as many as its reply holds, which may be none when the chain is damaged.
        const auto request = wire::simple(v.id, "", 0, 0, static_cast<int>(betPerLine(v)));
        if (v.id == 9) return call<dao::SpinResponseList>("game/ninja", h, request).responseList;
        if (v.id >= 1000) return {call<dao::SpinChampResponse>("champ/spin", h, request).spinResponse};
        return {call<dao::SpinResponse>("game/spin", h, request)};
    }

    // Tries count from 1 per command, not per venue: after three "game/spin" requests in any
    // venues the next is number 4. Take the number only when no other request of that command will
    // come before the one meant.
    int nextTry(const std::string& command) { return static_cast<int>(server.journal().count(command)) + 1; }

    // Free spins and pending bonus games of earlier cases would change what the next spin is.
    void freshMachines() {
        server.withState([this](testserver::GameState& s) {
            auto* a = s.find(h.uid);
            a->freeSpins.clear();
            a->bonus.reset();
        });
    }

    RequestHeader h;
};

// Holds references only, so the results and the venue must outlive it. It is built for a single
// call of `shows`. `totalBet` is the bet per line times the venue's lines.
struct Shown {
    const Venue& venue;
    const dao::SpinResponse& first;
    const std::vector<dao::SpinResponse>& results;
    double totalBet;
};

AssertionResult expect(bool holds, const char* what) {
    // `<<` binds tighter than `?:`, so the text is attached to the failure alone.
    return holds ? AssertionSuccess() : AssertionFailure() << what;
}

// Nothing won that would send the presentation down another road.
bool noOtherBranch(const Shown& s) {
    return s.first.freeSpinTimes == 0 && s.first.bonusTimes == 0 && s.first.jackpotWin == 0;
}

// On the 3x3 venues a result of ordinary symbols alone is a fruit special to the client.
bool notFruitSpecial(const Shown& s) { return s.venue.layout->reelCount != 3 || anySpecial(s.first.slot); }

// One forced result and how to recognise it in a reply. `chain` is the wanted number of results
// and is used by the NinjaChain rows only, 0 elsewhere. A filled `only` decides alone, and
// `except` is then not looked at.
struct Branch {
    Forced kind;
    int chain;
    std::set<int> only;    // the venues that have it; empty: every venue but `except`
    std::set<int> except;
    std::function<AssertionResult(const Shown&)> shows;
};

const std::vector<Branch>& branches() {
    static const std::vector<Branch> table = {
        {Forced::Lose, 0, {}, {},
         [](const Shown& s) {
             // On three reels a loss must contain a special symbol, because ordinary symbols alone
             // would be taken for a fruit special.
             return expect(s.first.lineWinInfo.empty() && s.first.spinWin == 0 && noOtherBranch(s) && notFruitSpecial(s),
                           "a plain loss");
         }},
        {Forced::LineWin, 0, {}, {},
         [](const Shown& s) {
             // The win rows split the range without overlap. At a total bet of 2000, a line win
             // ends at 19999, a big win runs from 20000 to 39999, and a mega win starts at 40000.
             // Five of a kind is kept out of all three, since it has a row of its own.
             return expect(s.first.spinWin > 0 && s.first.spinWin < 10 * s.totalBet &&
                               !spinchecks::fiveOfAKind(s.venue, s.first) && noOtherBranch(s) && notFruitSpecial(s),
                           "a line win below ten times the bet");
         }},
        {Forced::FiveOfAKind, 0, {}, {3, 10},
         [](const Shown& s) {
             return expect(spinchecks::fiveOfAKind(s.venue, s.first) && s.first.spinWin < 10 * s.totalBet &&
                               noOtherBranch(s),
                           "five of a kind below ten times the bet");
         }},
        {Forced::BigWin, 0, {}, {},
         [](const Shown& s) {
             return expect(s.first.spinWin >= 10 * s.totalBet && s.first.spinWin < 20 * s.totalBet &&
                               !spinchecks::fiveOfAKind(s.venue, s.first) && noOtherBranch(s) && notFruitSpecial(s),
                           "ten up to under twenty times the bet");
         }},
        {Forced::MegaWin, 0, {}, {},
         [](const Shown& s) {
             return expect(s.first.spinWin >= 20 * s.totalBet && !spinchecks::fiveOfAKind(s.venue, s.first) &&
                               noOtherBranch(s) && notFruitSpecial(s),
                           "twenty times the bet or more");
         }},
        {Forced::FreeSpins, 0, {}, {6},
         [](const Shown& s) {
             // The number left still equals the number won, because the spin that wins free spins
             // does not use one of them.
             return expect(s.first.freeSpinTimes > 0 && s.first.freeSpinLeft == s.first.freeSpinTimes &&
                               spinchecks::count(s.first.slot, kScatter) >= 3,
                           "free spins won by scatters");
         }},
        {Forced::Bonus, 0, {}, {},
         [](const Shown& s) {
             // Entry field 1 is the symbol that won the line. Venue 6 is the card table, where the
             // bonus comes from aces in the middle column, so no line entry with the bonus symbol
             // is expected there.
             const bool bonusLine =
                 s.venue.id == 6 || std::any_of(s.first.lineWinInfo.begin(), s.first.lineWinInfo.end(),
                                                [](const auto& e) { return e[1] == kBonus; });
             return expect(s.first.bonusTimes > 0 && s.first.bonusSceneID == s.venue.id && bonusLine,
                           "a bonus game of the venue");
         }},
        {Forced::Jackpot, 0, {}, {6, 1000, 1001},
         [](const Shown& s) {
             // The emptiness check must come before back(), which is undefined on an empty list.
             return expect(s.first.jackpotWin > 0 && !s.first.lineWinInfo.empty() &&
                               s.first.lineWinInfo.back()[1] == kJackpot,
                           "the jackpot on the last line entry");
         }},
        {Forced::FruitSpecial, 0, {3, 10}, {},
         [](const Shown& s) {
             return expect(!anySpecial(s.first.slot) && s.first.spinWin > 0, "ordinary symbols alone, paying");
         }},
        {Forced::Anticipation, 0, {}, {1, 3, 4, 6, 8, 10},
         [](const Shown& s) {
             // The client counts scatters reel by reel: the pair is complete on reel 1, so reel 2 on spins on.
             const auto& slot = s.first.slot;
             const auto on = [&](int reel) { return std::count(slot[reel].begin(), slot[reel].end(), kScatter); };
             // One scatter on each of the first two reels and two in total leave none for the
             // later reels.
             return expect(on(0) == 1 && on(1) == 1 && spinchecks::count(slot, kScatter) == 2 &&
                               s.first.lineWinInfo.empty() && noOtherBranch(s),
                           "a scatter pair on reels 0 and 1");
         }},
        {Forced::LevelUp, 0, {}, {},
         [](const Shown& s) {
             return expect(s.first.levelUp > 0 && s.first.levelUpGold > 0 && s.first.levelUpDiamond > 0,
                           "a level up with its gold and diamonds");
         }},
        {Forced::Sink, 0, {11}, {},
         [](const Shown& s) {
             const auto& slot = s.first.slot;
             // The last cell of a reel is its top row. A reel that already shows four wilds has
             // nothing left to sink, so it does not count.
             const bool sinking = std::any_of(slot.begin(), slot.end(), [](const auto& reel) {
                 return reel.back() == kWild && std::count(reel.begin(), reel.end(), kWild) < 4;
             });
             // The sunk column pays more than the wild would where it landed.
             const auto asLanded = testserver::SpinEngine::pay(s.venue, slot, betPerLine(s.venue)).lineWin;
             return expect(sinking && s.first.lineWin > asLanded && noOtherBranch(s), "a wild on top that pays sunk");
         }},
        {Forced::ExpSymbol, 0, {2, 5}, {},
         [](const Shown& s) {
             // The symbol may come together with a line win. Only free spins, a bonus game or a
             // jackpot are ruled out.
             return expect(spinchecks::count(s.first.slot, kExperience) > 0 && noOtherBranch(s), "the experience symbol");
         }},
        {Forced::NinjaChain, 1, {9}, {},
         [](const Shown& s) { return expect(s.results.size() == 1, "one result"); }},
        {Forced::NinjaChain, 2, {9}, {},
         [](const Shown& s) { return expect(s.results.size() == 2, "two results"); }},
        {Forced::NinjaChain, 3, {9}, {},
         [](const Shown& s) { return expect(s.results.size() == 3, "three results"); }},
    };
    return table;
}

bool venueHas(const Branch& b, const Venue& v) {
    return b.only.empty() ? b.except.count(v.id) == 0 : b.only.count(v.id) > 0;
}

// Goes through every pair of venue and branch. force() must accept exactly the pairs the table
// allows, so a branch added to the server for one more venue fails here until its row says so. A
// refused pair sends no spin and uses up no try number.
TEST_F(MachineRepliesTest, EveryBranchAVenueCanHaveShowsInItsReplyAndTheOthersAreRefused) {
    for (const Venue& venue : testserver::allVenues()) {
        for (const Branch& b : branches()) {
            SCOPED_TRACE(std::to_string(venue.id) + " " + std::string(testserver::forcedName(b.kind)) + " " +
                         std::to_string(b.chain));
            const std::string command = spinCommand(venue);
            const bool accepted = server.scenario().force(command, nextTry(command), venue.id, b.kind, b.chain);
            ASSERT_EQ(accepted, venueHas(b, venue));
            if (!accepted) continue;
            // This changes the account directly and sends no command, so the try number just given
            // to force() still fits the coming spin.
            freshMachines();
            const auto results = spin(venue);
            ASSERT_FALSE(results.empty());
            EXPECT_TRUE(spinchecks::wellFormed(venue, results, betPerLine(venue)));
            EXPECT_TRUE(b.shows(Shown{venue, results.front(), results, double(betPerLine(venue) * venue.lines)}));
            // Entering the game proves that the bonus was stored in the account and not merely
            // named in the reply. The bonus is then left pending, and the next freshMachines()
            // drops it.
            if (b.kind == Forced::Bonus) {
                auto bonus = call<dao::BonusResponse>("bonus/enter", h, wire::simple(venue.id));
                EXPECT_TRUE(bonus.succeed);
                EXPECT_EQ(bonus.bonusSceneID, venue.id);
            }
        }
    }
}

// Nothing is forced here, so the replies come from ordinary draws. The counters guard against a
// sample that never meets the rule it should test: without them, a venue whose icons never grew
// would pass unnoticed.
TEST_F(MachineRepliesTest, DrawnSpinsFitTheirVenueAndArePaidAsShown) {
    constexpr int kSpins = 25;
    for (const Venue& venue : testserver::allVenues()) {
        SCOPED_TRACE(venue.id);
        freshMachines();
        int grown = 0, sunk = 0, chained = 0, experience = 0;
        for (int i = 0; i < kSpins; ++i) {
            const auto results = spin(venue);
            ASSERT_FALSE(results.empty());
            ASSERT_TRUE(spinchecks::wellFormed(venue, results, betPerLine(venue)));
            for (const auto& r : results) {
                // Reel 1 is the leftmost reel of the big icon block. Icons spread to the right
                // from their corner, so this reel is where one can be found without looking at the
                // others.
                const auto& block = r.slot[1];
                grown += std::any_of(block.begin(), block.end(),
                                     [&](int s) { return spinchecks::bigIconSize(venue, s) > 1; });
                // The reply carries the grid as drawn. It differs from what the client shows only
                // when a wild sinks, so each such result counts once.
                sunk += venue.id == 11 && spinchecks::shownByClient(venue, r.slot) != r.slot;
                experience += venue.id == 6 ? 0 : spinchecks::count(r.slot, kExperience);  // card 14 is a five
            }
            chained += results.size() > 1;
        }
        // The sample reaches the venue rules it is meant to check.
        EXPECT_TRUE(venue.bigIconType == 0 || grown > 0);
        // The checks with `||` read as "if the venue has the rule, it was seen". The one on symbol
        // 14 below is an equality and works both ways: venues 2 and 5 must draw it, and the others
        // must not.
        EXPECT_TRUE(venue.id != 11 || sunk > 0);
        EXPECT_TRUE(venue.id != 9 || chained > 0);
        EXPECT_EQ(experience > 0, venue.id == 2 || venue.id == 5) << "only the experience venues draw symbol 14";
    }
}

// lineWin is -1 when a spin has no line win while free spins are still left, and 0 when none are
// left. The cases are one continuous story and depend on their order: a paid spin wins the series,
// two free spins use it, the counter is cut to 1 so that the next spin is the last, and a paid
// spin follows.
TEST_F(MachineRepliesTest, FreeSpinsWithoutALineWinSayLineWinMinusOne) {
    const Venue& venue = *testserver::findVenue(0);
    freshMachines();
    // Setting the counter to 1 reaches the last free spin without playing the whole series. It
    // needs a series already running, so it can't come before the first case.
    auto setLeft = [&](int left) {
        server.withState([&](testserver::GameState& s) { s.find(h.uid)->freeSpins[0].left = left; });
    };
    struct Case {
        const char* what;
        Forced kind;
        int leftBefore;  // 0: as the previous spin left it
        std::function<bool(const dao::SpinResponse&)> holds;
    };
    const std::vector<Case> cases = {
        {"the spin that wins them", Forced::FreeSpins, 0,
         [](const auto& r) { return !r.isFreeSpin && r.freeSpinLeft > 0 && r.lineWin == -1; }},
        {"a free spin that wins nothing", Forced::Lose, 0,
         [](const auto& r) { return r.isFreeSpin && r.freeSpinLeft > 0 && r.lineWin == -1; }},
        {"a free spin with a line win", Forced::LineWin, 0,
         [](const auto& r) { return r.isFreeSpin && r.freeSpinLeft > 0 && r.lineWin > 0 && r.lineWin == r.spinWin; }},
        {"the last free spin", Forced::Lose, 1,
         [](const auto& r) { return r.isFreeSpin && r.freeSpinLeft == 0 && r.lineWin == 0; }},
        {"a paid spin after the series", Forced::Lose, 0,
         [](const auto& r) { return !r.isFreeSpin && r.freeSpinLeft == 0 && r.lineWin == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.leftBefore > 0) setLeft(c.leftBefore);
        ASSERT_TRUE(server.scenario().force("game/spin", nextTry("game/spin"), 0, c.kind));
        const auto results = spin(venue);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(spinchecks::fitsEntry(venue, results[0], betPerLine(venue)));
        EXPECT_TRUE(c.holds(results[0]));
    }
}

// For each damage, the armed try must show it and the very next try of the same command must be
// whole again.
TEST_F(MachineRepliesTest, EachDamageSpoilsOneTryOnly) {
    auto logon = [&](const std::string& uuid) {
        // The copy keeps the rest of the fixture's header but clears the uid, so the account is
        // named by the device id in the request.
        RequestHeader lh = h;
        lh.uid = 0;
        dao::LogonRequest request;
        request.__set_uuid(uuid);
        return call<dao::LogonResponse>("login", lh, request);
    };
    auto spinIn = [&](int id) { return spin(*testserver::findVenue(id)); };
    // Card numbers are valid from 0 to 51, so 52 is already foreign in venue 6. Elsewhere the
    // venue itself tells which symbols it owns.
    auto anyForeign = [](const Venue& v, const dao::SpinResponse& r) {
        for (const auto& reel : r.slot)
            for (int s : reel)
                if (v.id == 6 ? (s < 0 || s >= 52) : !v.owns(s)) return true;
        return false;
    };
    struct Case {
        Damage kind;
        std::string command;
        int venue;
        std::function<AssertionResult()> damaged;  // the damaged try, then a clean one
        std::function<AssertionResult()> clean;
    };
    // Builds a case whose two checks run later, after this function has returned. `shows` and `id`
    // are its parameters and would be gone by then, so they are captured by value. The venue is
    // looked up again by id for the same reason, instead of using the local `v`. What remains
    // captured by reference lives in the test body.
    auto spinCase = [&](Damage kind, int id, std::function<bool(const Venue&, const std::vector<dao::SpinResponse>&)> shows) {
        const Venue& v = *testserver::findVenue(id);
        return Case{kind, spinCommand(v), id,
                    [&, shows, id] { return expect(shows(*testserver::findVenue(id), spinIn(id)), "damaged"); },
                    [&, id] {
                        const Venue& venue = *testserver::findVenue(id);
                        return spinchecks::wellFormed(venue, spin(venue), betPerLine(venue));
                    }};
    };
    const std::vector<Case> cases = {
        spinCase(Damage::MissingColumn, 0, [](const Venue& v, const auto& rs) { return rs[0].slot.size() == 4u; }),
        spinCase(Damage::MissingColumn, 1001,
                 [](const Venue&, const auto& rs) { return rs[0].slot.size() == 4u; }),
        spinCase(Damage::ShortColumn, 4,
                 [](const Venue&, const auto& rs) { return rs[0].slot.size() == 5u && rs[0].slot[0].size() == 2u; }),
        spinCase(Damage::ForeignSymbol, 2, [&](const Venue& v, const auto& rs) { return anyForeign(v, rs[0]); }),
        spinCase(Damage::ForeignSymbol, 1000, [&](const Venue& v, const auto& rs) {
            // The jackpot symbol is the foreign one here: tournament rooms have no jackpot, as the
            // table of branches also says.
            return anyForeign(v, rs[0]) && spinchecks::count(rs[0].slot, kJackpot) > 0;
        }),
        spinCase(Damage::ForeignSymbol, 6, [&](const Venue& v, const auto& rs) { return anyForeign(v, rs[0]); }),
        spinCase(Damage::LineOutOfTable, 9,
                 [](const Venue& v, const auto& rs) {
                     // Lines are numbered from 0, so the venue's line count itself is the first
                     // number outside the table. The emptiness check keeps the indexing valid.
                     return !rs[0].lineWinInfo.empty() && rs[0].lineWinInfo[0][0] >= v.lines;
                 }),
        spinCase(Damage::LineOutOfTable, 6,
                 [](const Venue& v, const auto& rs) {
                     // The card table's entry must still have its eight values, so that its line
                     // number is what is wrong and not its length.
                     return !rs[0].lineWinInfo.empty() && rs[0].lineWinInfo[0].size() == 8u &&
                            rs[0].lineWinInfo[0][0] >= v.lines;
                 }),
        spinCase(Damage::JackpotWithoutLines, 5,
                 [](const Venue&, const auto& rs) { return rs[0].jackpotWin > 0 && rs[0].lineWinInfo.empty(); }),
        spinCase(Damage::EmptyChain, 9, [](const Venue&, const auto& rs) { return rs.empty(); }),
        {Damage::ZeroBet, "login", 0,
         [&] {
             auto r = logon("machine-device");
             // Exactly one bet value may be 0 and the rest of the list stays usable. The negative
             // case further down asks only for at least one.
             return expect(std::count(r.betValues.begin(), r.betValues.end(), 0) == 1, "a bet value of 0");
         },
         [&] {
             auto r = logon("machine-device");
             return expect(std::all_of(r.betValues.begin(), r.betValues.end(), [](int b) { return b > 0; }),
                           "positive bets");
         }},
        {Damage::NegativeBet, "login", 0,
         [&] {
             auto r = logon("machine-device");
             return expect(std::any_of(r.betValues.begin(), r.betValues.end(), [](int b) { return b < 0; }),
                           "a negative bet value");
         },
         [&] {
             auto r = logon("machine-device");
             return expect(std::all_of(r.betValues.begin(), r.betValues.end(), [](int b) { return b > 0; }),
                           "positive bets");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(testserver::damageName(c.kind)) + " " + c.command + " " + std::to_string(c.venue));
        freshMachines();
        // The number is taken just before the two checks, which send one request each. With number
        // n armed, damaged() is try n and clean() is try n + 1, so swapping them or sending
        // anything between would break the case.
        ASSERT_TRUE(server.scenario().damage(c.command, nextTry(c.command), c.kind));
        EXPECT_TRUE(c.damaged());
        EXPECT_TRUE(c.clean());
    }
}

// A bonus is tied to the venue that won it. The two calls for venue 3 must be refused without
// using it up, which the successful entry to venue 8 afterwards shows.
TEST_F(MachineRepliesTest, BonusGamesServeOnlyTheBonusWonInTheirVenue) {
    freshMachines();
    ASSERT_TRUE(server.scenario().force("game/spin", nextTry("game/spin"), 8, Forced::Bonus));
    const auto won = spin(*testserver::findVenue(8));
    ASSERT_EQ(won[0].bonusSceneID, 8);
    EXPECT_FALSE(call<dao::BonusResponse>("bonus/enter", h, wire::simple(3)).succeed);
    EXPECT_FALSE(call<dao::SimpleResponse>("bonus/click", h, wire::simple(3, "END")).succeed);
    auto bonus = call<dao::BonusResponse>("bonus/enter", h, wire::simple(8));
    ASSERT_TRUE(bonus.succeed);
    EXPECT_EQ(bonus.bonusSceneID, 8);
    // The Egypt game names its catch.
    auto click = call<dao::SimpleResponse>("bonus/click", h, wire::simple(8, "END", 0, 0, 0, bonus.bonusToWin));
    EXPECT_TRUE(click.succeed);
    EXPECT_EQ(click.inum1, bonus.bonusToWin);
}

}  // namespace
