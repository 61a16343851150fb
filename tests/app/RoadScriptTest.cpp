// Reading road scripts: every action with its arguments, skipped lines, and the failure line of each
// way a line can be wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoadScript.h"

namespace {

using Action = RoadStep::Action;
using testserver::Forced;

// Road text goes into one parse call, and the tests check both results: a road whose steps carry
// the action, its arguments, the line number and the trimmed text, or no road and an error that
// names the line. This helper reduces a road of one line to its single step. When the count is
// wrong it reports a failure and returns an empty step, so the remaining rows of the calling table
// still run. Error texts are compared word for word, so rewording a message means changing its
// rows too.
RoadStep only(const std::string& text) {
    std::string error;
    const auto road = RoadScript::parse(text, error);
    EXPECT_TRUE(road) << error;
    if (!road || road->steps().size() != 1) {
        ADD_FAILURE() << "one step expected from " << text;
        return {};
    }
    return road->steps().front();
}

TEST(RoadScriptTest, EachActionReadsItsArguments) {
    struct Case {
        const char* line;
        Action action;
        int number;
        double seconds;
        const char* argument;
        Forced branch;
    };
    // A row spells out every field, so one that its line does not set must keep its default: 0, an
    // empty text or Forced::Lose. Counts go to number and times to seconds, which is why
    // NinjaChain 3 fills the first and server clock 86400 the second. For expect only the outer
    // quotes are removed, and tap keeps all the words after it as one argument. The last row drops
    // tabs, extra spaces and a carriage return.
    const Case cases[] = {
        {"enter 0", Action::Enter, 0, 0, "", Forced::Lose},
        {"enter 15", Action::Enter, 15, 0, "", Forced::Lose},
        {"spin", Action::Spin, 0, 0, "", Forced::Lose},
        {"auto 20", Action::Auto, 20, 0, "", Forced::Lose},
        {"tap Retry", Action::Tap, 0, 0, "Retry", Forced::Lose},
        {"tap Log in again", Action::Tap, 0, 0, "Log in again", Forced::Lose},
        {"tap LumenvaleControl/menu/#7", Action::Tap, 0, 0, "LumenvaleControl/menu/#7", Forced::Lose},
        {"back", Action::Back, 0, 0, "", Forced::Lose},
        {"wait 2.5", Action::Wait, 0, 2.5, "", Forced::Lose},
        {"wait 3600", Action::Wait, 0, 3600, "", Forced::Lose},
        {"scene LumenvaleControl", Action::Scene, 0, 0, "LumenvaleControl", Forced::Lose},
        {"expect \"Collect\"", Action::Expect, 0, 0, "Collect", Forced::Lose},
        {"expect \"say \"hi\" twice\"", Action::Expect, 0, 0, "say \"hi\" twice", Forced::Lose},
        {"expect-balance", Action::ExpectBalance, 0, 0, "", Forced::Lose},
        {"server force FreeSpins", Action::ServerForce, 0, 0, "", Forced::FreeSpins},
        {"server force NinjaChain 3", Action::ServerForce, 3, 0, "", Forced::NinjaChain},
        {"server clock 86400", Action::ServerClock, 0, 86400, "", Forced::Lose},
        {"server clock 0", Action::ServerClock, 0, 0, "", Forced::Lose},
        {"  \tauto   3  \r", Action::Auto, 3, 0, "", Forced::Lose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RoadStep step = only(c.line);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.number, c.number);
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
        EXPECT_EQ(step.argument, c.argument);
        EXPECT_EQ(step.branch, c.branch);
    }
}

TEST(RoadScriptTest, LinesKeepTheirNumbersAndTextPastCommentsAndBlankLines) {
    std::string error;
    const auto road = RoadScript::parse("# the start-up comes first\n\nenter 0\n   \n  # a note\n  auto 2  \nback", error);
    ASSERT_TRUE(road) << error;
    ASSERT_EQ(road->steps().size(), 3u);
    EXPECT_EQ(road->steps()[0].line, 3);
    EXPECT_EQ(road->steps()[1].line, 6);
    EXPECT_EQ(road->steps()[1].text, "auto 2");
    EXPECT_EQ(road->steps()[2].line, 7);
    EXPECT_EQ(road->steps()[2].action, Action::Back);
}

TEST(RoadScriptTest, AnEmptyOrCommentOnlyRoadHasNoSteps) {
    for (const char* text : {"", "\n\n", "# nothing\n  # more nothing\n"}) {
        std::string error;
        const auto road = RoadScript::parse(text, error);
        // A road without steps is valid, not an error: the result must exist and be empty, and the
        // error text stays empty as well.
        ASSERT_TRUE(road) << text;
        EXPECT_TRUE(road->empty());
        EXPECT_EQ(error, "");
    }
}

// Which reason a bonus line gets depends on its words being taken from the left. In "server bonus
// times 5" the 5 is the count, so the win and the lists are missing; in "server bonus times x 5 1"
// the count itself is no number.
TEST(RoadScriptTest, AWrongLineIsReportedWithItsNumberTextAndReason) {
    struct Case {
        const char* road;
        const char* error;
    };
    // The rows sit at the edges of the rules. Action names are matched with their case, so Spin is
    // unknown. A number must fill its whole word, which refuses 1s and, for spins, 2.5, and nan
    // does not pass as a time. Ranges are tried just outside their ends, as with auto 0 and auto
    // 10001 or wait 3601. Surplus words fail as missing ones do.
    const Case cases[] = {
        {"jump", "road line 1 (`jump`): no such action; a line is one of enter, spin, auto, tap, back, wait, scene, "
                 "expect, expect-balance, bonus, server"},
        {"Spin", "road line 1 (`Spin`): no such action; a line is one of enter, spin, auto, tap, back, wait, scene, "
                 "expect, expect-balance, bonus, server"},
        {"enter", "road line 1 (`enter`): wants a venue number"},
        {"enter x", "road line 1 (`enter x`): wants a venue number"},
        {"enter -1", "road line 1 (`enter -1`): wants a venue number"},
        {"enter 99", "road line 1 (`enter 99`): there is no venue 99"},
        {"spin 2", "road line 1 (`spin 2`): takes nothing after it"},
        {"back now", "road line 1 (`back now`): takes nothing after it"},
        {"expect-balance 5", "road line 1 (`expect-balance 5`): takes nothing after it"},
        {"auto", "road line 1 (`auto`): wants a number of spins from 1 to 10000"},
        {"auto 0", "road line 1 (`auto 0`): wants a number of spins from 1 to 10000"},
        {"auto 10001", "road line 1 (`auto 10001`): wants a number of spins from 1 to 10000"},
        {"auto 2.5", "road line 1 (`auto 2.5`): wants a number of spins from 1 to 10000"},
        {"tap", "road line 1 (`tap`): wants a path or a name"},
        {"wait", "road line 1 (`wait`): wants a number of seconds above 0, up to 3600"},
        {"wait 0", "road line 1 (`wait 0`): wants a number of seconds above 0, up to 3600"},
        {"wait -1", "road line 1 (`wait -1`): wants a number of seconds above 0, up to 3600"},
        {"wait 3601", "road line 1 (`wait 3601`): wants a number of seconds above 0, up to 3600"},
        {"wait 1s", "road line 1 (`wait 1s`): wants a number of seconds above 0, up to 3600"},
        {"wait nan", "road line 1 (`wait nan`): wants a number of seconds above 0, up to 3600"},
        {"scene", "road line 1 (`scene`): wants one scene name"},
        {"scene A B", "road line 1 (`scene A B`): wants one scene name"},
        {"expect Collect", "road line 1 (`expect Collect`): wants a text in double quotes"},
        {"expect \"\"", "road line 1 (`expect \"\"`): wants a text in double quotes"},
        {"expect \"open", "road line 1 (`expect \"open`): wants a text in double quotes"},
        {"server", "road line 1 (`server`): the server takes \"force <branch>\", \"clock <seconds>\", \"bonus ...\", \"mission <spins>\" or \"fail <command>\""},
        {"server reset",
         "road line 1 (`server reset`): the server takes \"force <branch>\", \"clock <seconds>\", \"bonus ...\", \"mission <spins>\" or \"fail <command>\""},
        {"bonus", "road line 1 (`bonus`): wants first or last"},
        {"bonus middle", "road line 1 (`bonus middle`): wants first or last"},
        {"server bonus 500", "road line 1 (`server bonus 500`): server bonus wants [open] [unconfirmed] [times <N>], the win and the lists "
                             "(\"10,-2,5/...\")"},
        {"server bonus open x 1,2", "road line 1 (`server bonus open x 1,2`): server bonus wants [open] [unconfirmed] [times <N>], the win and "
                                    "the lists (\"10,-2,5/...\")"},
        {"server bonus 5 1,,2", "road line 1 (`server bonus 5 1,,2`): a list holds whole numbers split by \",\" "
                                "(\"-\" for an empty one)"},
        {"server force", "road line 1 (`server force`): server force wants one of Lose, LineWin, FiveOfAKind, BigWin, "
                         "MegaWin, FreeSpins, Bonus, Jackpot, FruitSpecial, Anticipation, LevelUp, Sink, ExpSymbol, "
                         "NinjaChain"},
        {"server force freespins", "road line 1 (`server force freespins`): server force wants one of Lose, LineWin, "
                                   "FiveOfAKind, BigWin, MegaWin, FreeSpins, Bonus, Jackpot, FruitSpecial, "
                                   "Anticipation, LevelUp, Sink, ExpSymbol, NinjaChain"},
        {"server force BigWin 2", "road line 1 (`server force BigWin 2`): only NinjaChain takes a length, from 1 to 3"},
        {"server force NinjaChain 4", "road line 1 (`server force NinjaChain 4`): only NinjaChain takes a length, from 1 to 3"},
        {"server mission", "road line 1 (`server mission`): server mission wants the spins the current star still wants"},
        {"server mission -1", "road line 1 (`server mission -1`): server mission wants the spins the current star still wants"},
        {"server bonus times 5", "road line 1 (`server bonus times 5`): server bonus wants [open] [unconfirmed] [times <N>], "
                                 "the win and the lists (\"10,-2,5/...\")"},
        {"server bonus times x 5 1", "road line 1 (`server bonus times x 5 1`): server bonus times wants a whole number"},
        {"server fail", "road line 1 (`server fail`): server fail wants a command and, after it, x and the number of tries"},
        {"server fail game/spin 2", "road line 1 (`server fail game/spin 2`): x wants a number of tries from 1 to 1000"},
        {"server fail game/spin x0", "road line 1 (`server fail game/spin x0`): x wants a number of tries from 1 to 1000"},
        {"server clock", "road line 1 (`server clock`): server clock wants the seconds its clock moves on, up to a year"},
        {"server clock -5", "road line 1 (`server clock -5`): server clock wants the seconds its clock moves on, up to a year"},
        {"server clock 31708801", "road line 1 (`server clock 31708801`): server clock wants the seconds its clock moves "
                                  "on, up to a year"},
        // The first wrong line is the one reported, with its own number.
        {"enter 0\n\n# fine so far\nauto x\njump", "road line 4 (`auto x`): wants a number of spins from 1 to 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        std::string error;
        EXPECT_FALSE(RoadScript::parse(c.road, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(RoadScriptTest, AForceLineMayTakeARunOfSpins) {
    struct Case {
        const char* text;
        Forced branch;
        int chain, spins;
    };
    // Two numbers can follow the branch: a bare one is the length of the chain, one behind an x is
    // the run of spins. Left out, the length is 0 and the run is 1, so NinjaChain 3 x2 gives
    // number 3 and spins 2.
    for (const Case& c : {Case{"server force Lose x15", Forced::Lose, 0, 15}, Case{"server force FreeSpins", Forced::FreeSpins, 0, 1},
                          Case{"server force NinjaChain 3 x2", Forced::NinjaChain, 3, 2},
                          Case{"server force LineWin x1000", Forced::LineWin, 0, 1000}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto road = RoadScript::parse(c.text, error);
        ASSERT_TRUE(road) << error;
        const RoadStep& step = road->steps().front();
        EXPECT_EQ(step.action, Action::ServerForce);
        EXPECT_EQ(step.branch, c.branch);
        EXPECT_EQ(step.number, c.chain);
        EXPECT_EQ(step.spins, c.spins);
    }
    // The first two miss the range from 1 to 1000 by one at either end, a lone x has no number,
    // and xx2 has x2 where the number belongs. All four get the message about the run, not the one
    // about the length.
    for (const char* bad : {"server force Lose x0", "server force Lose x1001", "server force Lose x", "server force Lose xx2"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(RoadScript::parse(bad, error));
        EXPECT_EQ(error, "road line 1 (`" + std::string(bad) + "`): x wants a number of spins from 1 to 1000");
    }
    std::string error;
    // The run x3 is valid by itself; the line fails because BigWin takes no length.
    EXPECT_FALSE(RoadScript::parse("server force BigWin 2 x3", error));
    EXPECT_EQ(error, "road line 1 (`server force BigWin 2 x3`): only NinjaChain takes a length, from 1 to 3");
}

TEST(RoadScriptTest, BonusLinesReadTheTappingSideAndTheRoundTheServerHolds) {
    std::string error;
    // In the lists a slash separates one list from the next and a comma one number from the next.
    // A minus before digits is a sign, while a lone one stands for an empty list. So
    // 10,-2/-/5,-1,0 becomes three lists: 10 and -2, then nothing, then 5, -1 and 0. The number
    // before the lists is the win.
    const auto road = RoadScript::parse("bonus first\nbonus last\nserver bonus 1500 10,-2/-/5,-1,0\n"
                                        "server bonus open 0 -3,-3,-3\nserver bonus unconfirmed 9 1",
                                        error);
    ASSERT_TRUE(road) << error;
    const auto& steps = road->steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].action, Action::Bonus);
    EXPECT_FALSE(steps[0].last);
    EXPECT_TRUE(steps[1].last);
    EXPECT_EQ(steps[2].action, Action::ServerBonus);
    EXPECT_FALSE(steps[2].openNow);
    EXPECT_EQ(steps[2].toWin, 1500);
    EXPECT_EQ(steps[2].script, (std::vector<std::vector<std::int32_t>>{{10, -2}, {}, {5, -1, 0}}));
    // The words open and unconfirmed set separate flags: this step has only the first, the one
    // after it only the second. A win of 0 is accepted.
    EXPECT_TRUE(steps[3].openNow);
    EXPECT_EQ(steps[3].toWin, 0);
    EXPECT_EQ(steps[3].script, (std::vector<std::vector<std::int32_t>>{{-3, -3, -3}}));
    EXPECT_FALSE(steps[3].unconfirmed);
    EXPECT_TRUE(steps[4].unconfirmed);
    EXPECT_FALSE(steps[4].openNow);
    EXPECT_EQ(steps[4].times, 1);

    // Once open and times 4 are read, the next number, 2000, is the win. The lone minus gives one
    // list that is empty, which differs from having no lists. For server fail the x word counts
    // tries and is kept in spins, 2 in the first of the two lines and 1 where it is left out.
    const auto card = RoadScript::parse("server bonus open times 4 2000 -\nserver fail game/spin x2\nserver fail bonus/click", error);
    ASSERT_TRUE(card) << error;
    ASSERT_EQ(card->steps().size(), 3u);
    EXPECT_TRUE(card->steps()[0].openNow);
    EXPECT_EQ(card->steps()[0].times, 4);
    EXPECT_EQ(card->steps()[0].toWin, 2000);
    EXPECT_EQ(card->steps()[0].script, (std::vector<std::vector<std::int32_t>>{{}}));
    EXPECT_EQ(card->steps()[1].action, Action::ServerFail);
    EXPECT_EQ(card->steps()[1].argument, "game/spin");
    EXPECT_EQ(card->steps()[1].spins, 2);
    EXPECT_EQ(card->steps()[2].spins, 1);
}

TEST(RoadScriptTest, TheDefaultRoadSpinsTwentyTimesInVenueZeroCollectingEachLevelAndComesBackToTheWorldMap) {
    std::string error;
    const auto road = RoadScript::parse(RoadScript::defaultText(), error);
    ASSERT_TRUE(road) << error;
    std::vector<std::string> lines;
    // Only the texts of the steps are compared, so comments and blank lines in the default road
    // may change freely, but its actions, counts and order may not. An auto count is an upper
    // limit: the line ends early when a level-up waits for its button, and the tap on collect
    // closes that dialog before the next auto starts.
    for (const RoadStep& step : road->steps()) lines.push_back(step.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter 0", "auto 20", "tap collect", "auto 20", "tap collect", "auto 19",
                                               "tap collect", "auto 18", "tap collect", "auto 14", "tap collect", "auto 7",
                                               "back", "scene LumenvaleControl", "expect-balance"}));
}

}  // namespace
