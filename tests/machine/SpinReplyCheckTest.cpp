/*
 * Checks SpinReplyCheck::fit, which makes a spin result match the current venue before the game
 * uses it. It fills, cuts or replaces cells of the slot, drops line entries that do not fit,
 * returns the faults in the order found and logs one error for each result it had to change. The
 * tests choose the venue with SceneType::setCurrentIndex, spoil a result, call fit, then compare
 * the result, the faults and the log. Venue, log capture and random seed are global state, so the
 * fixture sets them before each test and puts the venue and the capture back afterwards.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "machine/reel/Wheel2.h"
#include "net/MessageFactory.h"
#include "platform/log/SystemLog.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using engine::SystemLog;
using Kind = ReplyFault::Kind;
using Grid = std::vector<std::vector<std::int32_t>>;

// Takes the captured records out of the log, so a second call sees only what was logged since the
// first. Records of other priorities are discarded along the way.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const SystemLog::Record& r : SystemLog::takeCaptured()) {
        if (r.priority == SystemLog::Priority::Error) out.push_back(r.text);
    }
    return out;
}

// Comparing encoded bytes covers every field the encoding carries in one go, without listing them
// in each test.
std::vector<std::uint8_t> wire(const dao::SpinResponse& r) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(r, bytes, 0);
    return bytes;
}

// A result that fits venue 0 (five reels of three, symbols 0-7 and 10-13), with balances and wins
// that the check must leave alone.
dao::SpinResponse fittingResult() {
    dao::SpinResponse r;
    r.__set_code(0);
    r.__set_level(12);
    r.__set_gold(123456.5);
    r.__set_diamond(42);
    r.__set_experience(9999);
    // Uses each of venue 0's twelve symbols at least once, so a check that wrongly rejected one
    // would show up as an extra change.
    r.__set_slot({{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}});
    // In an entry the first value is the line, 0 to 19 here, and the third the reel count, 1 to 5.
    // The last values, 150 and 900, add up to the 1050 set as the spin win.
    r.__set_lineWinInfo({{0, 3, 3, 150}, {19, 10, 5, 900}});
    r.__set_freeSpinLeft(2);
    r.__set_spinWin(1050);
    r.__set_totalWin(1050);
    r.__set_jackpotWin(5000);
    return r;
}

class SpinReplyCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemLog::setCapturing(true);
        // Discards records left from before the test, since the tests count errors exactly.
        SystemLog::takeCaptured();
        // The symbols that fill gaps are drawn at random; a fixed seed makes a failing run
        // repeatable.
        RandomUtil::seed(7);
        SceneType::setCurrentIndex(0);
    }
    void TearDown() override {
        // The current venue outlives the test, so it goes back to 0 for whatever runs next in the
        // process.
        SceneType::setCurrentIndex(0);
        SystemLog::takeCaptured();
        SystemLog::setCapturing(false);
    }
};

TEST_F(SpinReplyCheckTest, AFittingResultStaysAsItCameAndLogsNothing) {
    for (int venue : {0, 2, 3, 6, 1000}) {
        SCOPED_TRACE(venue);
        SceneType::setCurrentIndex(venue);
        dao::SpinResponse r;
        // Every venue's own shape, with its last own symbol in each cell.
        const SceneType& v = *SceneType::_currentPtr;
        // Special symbols start at 10, so a venue with four of them ends at 10 + 4 - 1 = 13. Venue
        // 6 holds cards instead, numbered 0 to 51.
        const int top = venue == 6 ? 51 : 10 + v.specialItemCount - 1;
        for (int reel = 0; reel < v.slotType->reelCount; ++reel) {
            r.slot.emplace_back(static_cast<std::size_t>(v.slotType->rowsPerReel[static_cast<std::size_t>(reel)]), top);
        }
        // Filling the vector directly does not mark the field as present, as __set_slot would, so
        // the flag is set by hand.
        r.__isset.slot = true;
        // Takes the largest values still allowed: the last line and a count of all reels. Venue 6
        // needs entries of eight values, and its third value is not held to the reel count, so
        // 1500 passes there.
        r.__set_lineWinInfo(venue == 6 ? Grid{{19, 0, 1500, 1, 1, 1, 1, 1}} : Grid{{v.lines - 1, 0, v.slotType->reelCount, 50}});
        const auto before = wire(r);
        EXPECT_TRUE(SpinReplyCheck::fit(r).empty());
        // Byte equality shows that fit neither reorders nor rewrites anything when there is
        // nothing to correct.
        EXPECT_EQ(wire(r), before);
        EXPECT_TRUE(errors().empty());
    }
}

// Each way a result can come spoilt, alone, with what the check must say and make of it.
TEST_F(SpinReplyCheckTest, EachMalformedKindIsFittedAndNamed) {
    // One row per fault. Each starts from fittingResult(), so a case for a venue with another
    // shape, such as the three reels of venue 3, has to replace or clear the slot and the lines
    // itself.
    const struct Case {
        const char* name;
        int venue;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*spoil)(dao::SpinResponse&);
        // Compared as a whole with the first fault returned. Fields a row does not name keep their
        // defaults, so a position reported where none belongs fails too.
        ReplyFault fault;
        Grid slot;  // the slot after the check; -1 marks a filled cell
        // How many line entries remain: of the two in fittingResult(), a dropped one leaves 1.
        std::size_t lines;
    } cases[] = {
        {"last reel missing", 0, [](auto& r) { r.slot.pop_back(); },
         {.kind = Kind::MissingReel, .reel = 4},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {-1, -1, -1}}, 2},
        {"slot absent", 3, [](auto& r) { r.slot.clear(); r.__isset.slot = false; r.lineWinInfo.clear(); },
         {.kind = Kind::MissingReel, .reel = 0},
         {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}, 0},
        {"reel short", 0, [](auto& r) { r.slot[0].pop_back(); },
         {.kind = Kind::MissingCells, .reel = 0, .value = 2, .limit = 3},
         {{0, 1, -1}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 2},
        {"reel long", 0, [](auto& r) { r.slot[2].push_back(13); },
         {.kind = Kind::ExtraCells, .reel = 2, .value = 4, .limit = 3},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 2},
        {"reels past the layout", 0, [](auto& r) { r.slot.push_back({1, 1, 1}); r.slot.push_back({}); },
         {.kind = Kind::ExtraReels, .value = 7, .limit = 5},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 2},
        {"symbol past the venue's specials", 0, [](auto& r) { r.slot[1][2] = 14; },
         {.kind = Kind::ForeignSymbol, .reel = 1, .row = 2, .value = 14},
         {{0, 1, 2}, {3, 4, -1}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 2},
        {"ordinary symbol the venue does not have", 3, [](auto& r) { r.slot = {{6, 0, 0}, {0, 0, 0}, {0, 0, 0}}; r.lineWinInfo.clear(); },
         {.kind = Kind::ForeignSymbol, .reel = 0, .row = 0, .value = 6},
         {{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        {"jackpot symbol in a tournament venue", 1000, [](auto& r) { r.slot[3][2] = 13; },
         {.kind = Kind::ForeignSymbol, .reel = 3, .row = 2, .value = 13},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, -1}, {0, 0, 0}}, 2},
        {"negative symbol", 0, [](auto& r) { r.slot[4][0] = -1; },
         {.kind = Kind::ForeignSymbol, .reel = 4, .row = 0, .value = -1},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {-1, 0, 0}}, 2},
        {"card past the deck", 6, [](auto& r) { r.slot[0][0] = 52; r.lineWinInfo.clear(); },
         {.kind = Kind::ForeignSymbol, .reel = 0, .row = 0, .value = 52},
         {{-1, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 0},
        {"line entry of three values", 0, [](auto& r) { r.lineWinInfo[1].pop_back(); },
         {.kind = Kind::ShortLine, .entry = 1, .value = 3, .limit = 4},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"card line entry of seven values", 6, [](auto& r) { r.lineWinInfo = {{0, 0, 1500, 1, 1, 1, 0}, {1, 0, 20, 1, 1, 1, 0, 0}}; },
         {.kind = Kind::ShortLine, .entry = 0, .value = 7, .limit = 8},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"line the venue does not play", 0, [](auto& r) { r.lineWinInfo[0][0] = 20; },
         {.kind = Kind::LineOutOfRange, .entry = 0, .value = 20, .limit = 20},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"negative line", 0, [](auto& r) { r.lineWinInfo[1][0] = -1; },
         {.kind = Kind::LineOutOfRange, .entry = 1, .value = -1, .limit = 20},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"card line the venue does not play", 6, [](auto& r) { r.lineWinInfo = {{20, 0, 1500, 1, 1, 1, 1, 1}}; },
         {.kind = Kind::LineOutOfRange, .entry = 0, .value = 20, .limit = 20},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 0},
        {"count of no reel", 0, [](auto& r) { r.lineWinInfo[0][2] = 0; },
         {.kind = Kind::CountOutOfRange, .entry = 0, .value = 0, .limit = 5},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"count past the reels", 0, [](auto& r) { r.lineWinInfo[1][2] = 6; },
         {.kind = Kind::CountOutOfRange, .entry = 1, .value = 6, .limit = 5},
         {{0, 1, 2}, {3, 4, 5}, {6, 7, 10}, {11, 12, 13}, {0, 0, 0}}, 1},
        {"count past the 3x3 reels", 3, [](auto& r) { r.slot = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}; r.lineWinInfo = {{17, 0, 4, 10}}; },
         {.kind = Kind::CountOutOfRange, .entry = 0, .value = 4, .limit = 3},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before fit, which reads the layout, symbols and line count from the current
        // venue.
        SceneType::setCurrentIndex(c.venue);
        dao::SpinResponse r = fittingResult();
        c.spoil(r);
        const auto faults = SpinReplyCheck::fit(r);
        // front() on an empty vector is undefined, so the test stops here if nothing was found.
        ASSERT_FALSE(faults.empty());
        // Only the first fault is compared, because one spoiling can cause several: an absent slot
        // in venue 3 lacks all three reels, and reel 0 is reported first.
        EXPECT_EQ(faults.front(), c.fault) << faults.front().text();
        // Holds for the absent slot as well: once filled, the field must also be marked as
        // present.
        ASSERT_TRUE(r.__isset.slot);
        ASSERT_EQ(r.slot.size(), c.slot.size());
        for (std::size_t reel = 0; reel < c.slot.size(); ++reel) {
            // Sizes are asserted before the cells are indexed, here for the rows and above for the
            // reels.
            ASSERT_EQ(r.slot[reel].size(), c.slot[reel].size()) << "reel " << reel;
            for (std::size_t row = 0; row < c.slot[reel].size(); ++row) {
                const int cell = r.slot[reel][row];
                if (c.slot[reel][row] >= 0) {
                    EXPECT_EQ(cell, c.slot[reel][row]) << "reel " << reel << " row " << row;
                } else if (c.venue == 6) {
                    // Any card of the deck will do, since the replacement is random.
                    EXPECT_TRUE(cell >= 0 && cell < 52) << cell;
                } else {
                    // A stand-in is an ordinary symbol of the venue, never a special one.
                    EXPECT_TRUE(cell >= 0 && cell < SceneType::_currentPtr->normalItemCount) << cell;
                }
            }
        }
        EXPECT_EQ(r.lineWinInfo.size(), c.lines);
        // Empties the log too, so the next case again starts from zero and can expect exactly one
        // record.
        const auto logged = errors();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "spin reply fitted to venue " + std::to_string(c.venue) + ": " + SpinReplyCheck::describe(faults));
        // Looks for the fault's own wording besides the full text, so the record must name what
        // was spoilt even if describe() changes its layout.
        EXPECT_NE(logged[0].find(c.fault.text()), std::string::npos) << logged[0];
    }
}

// The limit reads differently by kind: for a line it is exclusive, so 20 is already too high when
// the limit is 20, while for a count it is inclusive, so 5 of 5 is accepted.
TEST_F(SpinReplyCheckTest, FaultTextsSayWhatChanged) {
    const struct {
        ReplyFault fault;
        const char* text;
    } cases[] = {
        {{.kind = Kind::MissingReel, .reel = 4}, "reel 4 missing, filled"},
        {{.kind = Kind::ExtraReels, .value = 7, .limit = 5}, "7 reels for a layout of 5, the rest cut"},
        {{.kind = Kind::MissingCells, .reel = 0, .value = 2, .limit = 3}, "reel 0 with 2 of its 3 rows, filled"},
        {{.kind = Kind::ExtraCells, .reel = 2, .value = 4, .limit = 3}, "reel 2 with 4 rows for its 3, the rest cut"},
        {{.kind = Kind::ForeignSymbol, .reel = 1, .row = 2, .value = 14}, "reel 1 row 2 symbol 14 not the venue's, replaced"},
        {{.kind = Kind::ShortLine, .entry = 1, .value = 3, .limit = 4}, "line entry 1 with 3 values of 4, dropped"},
        {{.kind = Kind::LineOutOfRange, .entry = 0, .value = 20, .limit = 20}, "line entry 0 line 20 not below 20, dropped"},
        {{.kind = Kind::CountOutOfRange, .entry = 0, .value = 0, .limit = 5}, "line entry 0 count 0 outside 1..5, dropped"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fault.text(), c.text);
}

TEST_F(SpinReplyCheckTest, OnlyTheShapeAndTheLinesChange) {
    dao::SpinResponse r = fittingResult();
    // Gives eight faults in venue 0: two short reels, three foreign symbols (14, 14 and 15) and
    // three missing reels.
    r.slot = {{14, 14}, {15}};
    r.lineWinInfo = {{0, 1, 2}, {25, 1, 3, 10}, {2, 1, 0, 10}, {3, 1, 5, 10, 77}};
    const auto faults = SpinReplyCheck::fit(r);
    EXPECT_EQ(faults.size(), 11u);
    // Everything but the two fitted fields encodes as it came.
    dao::SpinResponse expected = fittingResult();
    // Copying the two fitted fields over leaves every other field to be compared against the
    // untouched original.
    expected.slot = r.slot;
    expected.lineWinInfo = r.lineWinInfo;
    EXPECT_EQ(wire(r), wire(expected));
    // An entry with more values than it needs is kept whole.
    EXPECT_EQ(r.lineWinInfo, (Grid{{3, 1, 5, 10, 77}}));
    // One record for the reply, naming the first faults and counting the rest.
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    // Eight of the eleven faults are spelled out, and 11 - 8 = 3 are only counted.
    EXPECT_NE(logged[0].find("; and 3 more"), std::string::npos) << logged[0];
}

TEST_F(SpinReplyCheckTest, TheStandInsComeFromTheGameRandomNumbers) {
    // Seeds anew on every call and passes an empty result, so all fifteen cells of venue 0 must
    // come from the generator.
    auto fill = [] {
        RandomUtil::seed(11);
        dao::SpinResponse r;
        SpinReplyCheck::fit(r);
        return r.slot;
    };
    const Grid first = fill();
    // The same seed has to give the same grid; a draw from any other source of randomness would
    // break this.
    EXPECT_EQ(fill(), first);
    // Fifteen draws over eight symbols show more than one of them.
    std::vector<int> seen;
    for (const auto& reel : first) seen.insert(seen.end(), reel.begin(), reel.end());
    // std::unique collapses only neighbouring equals, so the values must be sorted before the
    // distinct ones can be counted.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1);
}

TEST_F(SpinReplyCheckTest, EveryResultOfAChainIsFittedAndLoggedOnItsOwn) {
    SceneType::setCurrentIndex(9);
    dao::SpinResponseList chain;
    dao::SpinResponse fits;
    // Venue 9 has five reels of four rows; 10 is its first special symbol.
    fits.__set_slot(Grid(5, std::vector<std::int32_t>(4, 10)));
    dao::SpinResponse spoilt = fits;
    // The copy keeps its slot marked as present, so only the last reel is at fault here.
    spoilt.slot.pop_back();
    spoilt.__set_lineWinInfo({{35, 1, 3, 10}});
    chain.__set_responseList({fits, spoilt, fits});
    const auto faults = SpinReplyCheck::fit(chain);
    // The list overload returns one fault list per reply, in the order of the chain, with an empty
    // list for a reply that fits.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_TRUE(faults[0].empty());
    EXPECT_EQ(faults[1].size(), 2u);
    EXPECT_TRUE(faults[2].empty());
    EXPECT_EQ(chain.responseList[1].slot.size(), 5u);
    EXPECT_TRUE(chain.responseList[1].lineWinInfo.empty());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    // Replies are counted from 1 in the text, but reels and line entries from 0: the second reply
    // lost its fifth reel, shown as reel 4.
    EXPECT_EQ(logged[0], "spin reply 2 of 3 fitted to venue 9: reel 4 missing, filled; line entry 0 line 35 not below 35, dropped");
}

// The big-icon block grows what reels 1-3 of the result hold by its size table: after the check
// each of those cells is a symbol the table draws (the block would index past it otherwise).
TEST_F(SpinReplyCheckTest, TheBigIconReelsHoldOnlySymbolsTheBlockDraws) {
    // Values between the ordinary and special symbols, values around the upper end of the
    // specials, a negative one, and the extremes of the type.
    const std::vector<std::int32_t> spoilers = {8, 9, 14, 15, 16, 17, 18, 19, -1, 99, INT32_MIN, INT32_MAX};
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE(venue);
        SceneType::setCurrentIndex(venue);
        const SceneType& v = *SceneType::_currentPtr;
        // Big-icon types count from 1 while the rows of the table count from 0, so the venues used
        // here must have a type of at least 1.
        const int* sizes = Wheel2::bigIconSizes[v.bigIconType - 1];
        // Each round shifts the values by one place. With twelve of them, twenty rounds bring
        // every value to every cell at least once.
        for (int round = 0; round < 20; ++round) {
            dao::SpinResponse r;
            // Of the reels checked below, 1 and 3 come short and 2 comes long, so both filling and
            // cutting are exercised.
            for (int reel = 0; reel < 5; ++reel) {
                // Every other reel comes a row short, the others a row long.
                const int rows = v.slotType->rowsPerReel[static_cast<std::size_t>(reel)] + (reel % 2 ? -1 : 1);
                auto& column = r.slot.emplace_back();
                for (int row = 0; row < rows; ++row) column.push_back(spoilers[static_cast<std::size_t>(round + reel + row) % spoilers.size()]);
            }
            r.__isset.slot = true;
            SpinReplyCheck::fit(r);
            for (int reel = 1; reel <= 3; ++reel) {
                const auto& column = r.slot[static_cast<std::size_t>(reel)];
                // The exact row count matters as much as the symbols: the short reels must have
                // been filled up and the long one cut back.
                ASSERT_EQ(static_cast<int>(column.size()), v.slotType->rowsPerReel[static_cast<std::size_t>(reel)]);
                for (const std::int32_t cell : column) {
                    // An ASSERT, because the cell is used as an index into the size table on the
                    // next line.
                    ASSERT_TRUE(cell >= 0 && cell < 16) << cell;
                    EXPECT_GE(sizes[cell], 1) << cell;
                }
            }
        }
        // Throws away the errors of this venue's rounds, which are expected and not examined here,
        // so that they do not pile up.
        errors();
    }
}

}  // namespace
