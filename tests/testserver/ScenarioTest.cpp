/*
 * Checks which rules a Scenario accepts for a command and a numbered try of it. Each table row
 * gets a new Scenario, asks for a forced outcome or a damage, and then looks the rule up with
 * ruleFor, so the returned answer and the stored state must agree. A refused request has to leave
 * nothing behind.
 */
#include "testserver/Scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testserver::Damage;
using testserver::Forced;
using testserver::Scenario;

TEST(ScenarioTest, RefusesBranchesTheCommandOrTheVenueCannotHave) {
    struct Case {
        std::string command;
        int venue;
        Forced kind;
        int chain;
        bool accepted;
    };
    // Several refused rows have an accepted partner that differs in one value, which shows what
    // decides: Sink is refused for venue 7 but taken for venue 11, and a chain of 4 is refused
    // where 3 is taken.
    const Case cases[] = {
        {"game/spin", 0, Forced::LineWin, 0, true},
        {"game/spin", 9, Forced::LineWin, 0, false},    // venue 9 spins with "game/ninja"
        {"game/ninja", 5, Forced::LineWin, 0, false},
        {"champ/spin", 3, Forced::Lose, 0, false},
        {"game/spin", 1000, Forced::Lose, 0, false},    // the tournament venues spin with "champ/spin"
        {"champ/spin", 1000, Forced::Jackpot, 0, false},  // no jackpot symbol
        {"game/spin", 3, Forced::FiveOfAKind, 0, false},  // three reels
        {"game/spin", 0, Forced::FruitSpecial, 0, false},
        {"game/spin", 4, Forced::Anticipation, 0, false},  // the big-icon block never spins on longer
        {"game/spin", 6, Forced::FreeSpins, 0, false},     // the card table
        {"game/spin", 7, Forced::Sink, 0, false},
        {"game/spin", 11, Forced::Sink, 0, true},
        {"game/spin", 0, Forced::ExpSymbol, 0, false},
        {"game/ninja", 9, Forced::NinjaChain, 0, false},  // a chain needs its length
        {"game/ninja", 9, Forced::NinjaChain, 4, false},
        {"game/ninja", 9, Forced::NinjaChain, 3, true},
        {"game/ninja", 9, Forced::Lose, 2, false},  // a length belongs to chains only
        {"game/spin", 77, Forced::Lose, 0, false},
        {"world/entry", 0, Forced::Lose, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + std::to_string(c.venue) + " " + std::string(testserver::forcedName(c.kind)));
        // Made anew for each row, so that a rule accepted earlier cannot be found by a later
        // lookup.
        Scenario scenario;
        EXPECT_EQ(scenario.force(c.command, 1, c.venue, c.kind, c.chain), c.accepted);
        auto rule = scenario.ruleFor(c.command, 1);
        ASSERT_EQ(rule.has_value(), c.accepted) << "a refused branch leaves no rule behind";
        if (rule) {
            // Must hold before the lines below look inside the forced outcome.
            ASSERT_TRUE(rule->forced);
            EXPECT_EQ(rule->forced->kind, c.kind);
            EXPECT_EQ(rule->forced->venue, c.venue);
            EXPECT_EQ(rule->forced->chainLength, c.chain);
        }
    }
}

TEST(ScenarioTest, TakesOnlyTheDamagesOfTheCommand) {
    struct Case {
        std::string command;
        Damage kind;
        bool accepted;
    };
    // The same damage can pass for one command and fail for another: NegativeBet fits "login" but
    // not "game/spin", and EmptyChain fits "game/ninja" but not "game/spin".
    const Case cases[] = {
        {"game/spin", Damage::MissingColumn, true},     {"champ/spin", Damage::ShortColumn, true},
        {"game/ninja", Damage::ForeignSymbol, true},    {"game/ninja", Damage::EmptyChain, true},
        {"game/spin", Damage::EmptyChain, false},       {"login", Damage::ZeroBet, true},
        {"login", Damage::NegativeBet, true},           {"login", Damage::LineOutOfTable, false},
        {"game/spin", Damage::NegativeBet, false},      {"game/entry", Damage::JackpotWithoutLines, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + std::string(testserver::damageName(c.kind)));
        Scenario scenario;
        // The rule is set for try 2, so the lookup for try 2 must find it and the one for try 3
        // must not.
        EXPECT_EQ(scenario.damage(c.command, 2, c.kind), c.accepted);
        auto rule = scenario.ruleFor(c.command, 2);
        ASSERT_EQ(rule.has_value(), c.accepted);
        if (rule) {
            EXPECT_EQ(rule->damage, c.kind);
        }
        EXPECT_FALSE(scenario.ruleFor(c.command, 3)) << "one try only";
    }
}

}  // namespace
