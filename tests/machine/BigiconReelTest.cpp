// The big-icon block of venues 1, 4 and 8: its engine's starts, slow-down plan, bounce and sounds,
// the symbol stream's growth of big squares, and the block landing on the result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/Constant.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel2.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ReelFixture.h"

namespace {

namespace t = engine::testing;
using State = SpeedEngine::ReelMotionState;
using Item = RandomEngine::Item;
using C = Constant;

constexpr float kBrake = 0.00008f;

int stepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int frames = 1; frames <= limit; ++frames) {
        t::stepFrames(1);
        if (done()) return frames;
    }
    return -1;
}

const int* sizesOf(int venue) { return Wheel2::bigIconSizes[SceneType::getType(venue)->bigIconType - 1]; }

// Every covered cell points at a corner below it in column 0 whose square reaches it, and every
// square that may still grow covers all of its cells up to the top of the ring.
void expectSquaresWhole(const RandomEngine& s) {
    const int n = s.cellsPerColumn;
    for (int c = 0; c < s.columns; ++c) {
        for (int p = 0; p < n; ++p) {
            const Item& item = s.itemAt(c, p);
            if (item.drawn || item.cornerRow < 0) continue;
            SCOPED_TRACE("column " + std::to_string(c) + " position " + std::to_string(p));
            const int r = item.cornerRow;
            ASSERT_LE(r, p);
            const Item& corner = s.itemAt(0, r);
            EXPECT_TRUE(corner.drawn);
            EXPECT_EQ(corner.symbol, item.symbol);
            EXPECT_EQ(item.cornerColumn, 0);
            EXPECT_LT(c, corner.size);
            EXPECT_LT(p, r + corner.size);
        }
    }
    for (int a = n - 4; a < n; ++a) {
        const Item& corner = s.itemAt(0, a);
        if (!corner.drawn || corner.size == 1) continue;
        for (int c = 0; c < corner.size; ++c) {
            for (int p = a; p < std::min(a + corner.size, n); ++p) {
                if (c == 0 && p == a) continue;
                EXPECT_FALSE(s.itemAt(c, p).drawn) << "square at " << a << " misses " << c << "," << p;
                EXPECT_EQ(s.itemAt(c, p).cornerRow, a);
            }
        }
    }
}

class BigiconReelTest : public lvtest::ReelFixture {
protected:
    // The venue's block engine, its crossings written down.
    SpeedEngine* makeEngine(int venue) {
        enterVenue(venue);
        motion = SpeedEngine::create(1, kBrake);
        EXPECT_NE(motion.get(), nullptr);
        motion->onChange = [this](int kind, int count) { crossings.emplace_back(kind, count); };
        motion->onMoving = [this](float) { ++moves; };
        return motion.get();
    }
    // The venue's block on a machine screen; the engine's crossings are written down too.
    Wheel2* makeBlock(int venue) {
        makeReelMachine(venue);
        block = Wheel2::create(1, control, [](int) {});
        EXPECT_NE(block.get(), nullptr);
        auto toBlock = block->engine->onChange;
        block->engine->onChange = [this, toBlock](int kind, int count) {
            crossings.emplace_back(kind, count);
            toBlock(kind, count);
        };
        return block.get();
    }
    void landBlock() {
        block->engine->runWithSpeed(0, 0, 0);
        ASSERT_GT(stepUntil([&] { return block->engine->state == State::hold; }), 0);
        crossings.clear();
        block->engine->holdOn(0);
        ASSERT_GT(stepUntil([&] { return block->engine->idle; }), 0);
    }
    // Each cell shows its stream item, at its place.
    void expectCellsShowTheStream() const {
        const RandomEngine& s = *block->stream;
        for (int c = 0; c < 3; ++c) {
            for (int p = 0; p < block->cellsPerColumn; ++p) {
                SCOPED_TRACE("column " + std::to_string(c) + " position " + std::to_string(p));
                const ItemImpl* cell = block->cellAt(c, p);
                const Item& item = s.itemAt(c, p);
                EXPECT_EQ(cell->symbol, item.symbol);
                EXPECT_EQ(cell->size, item.size);
                EXPECT_EQ(cell->isVisible(), item.drawn);
                const engine::Vec2 at = engine::Vec2((c + 1) * block->cellWidth, p * block->cellHeight) +
                                        block->sizeOffsets[static_cast<std::size_t>(item.size)];
                EXPECT_FLOAT_EQ(cell->getPositionX(), at.x);
                EXPECT_FLOAT_EQ(cell->getPositionY(), at.y);
            }
        }
    }
    std::vector<int> countsOfKind(int kind) const {
        std::vector<int> counts;
        for (const auto& [k, n] : crossings) {
            if (k == kind) counts.push_back(n);
        }
        return counts;
    }

    engine::RefPtr<SpeedEngine> motion;
    engine::RefPtr<Wheel2> block;
    std::vector<std::pair<int, int>> crossings;
    int moves = 0;
};

TEST_F(BigiconReelTest, ASwipeStartsAtItsSpeedAndIsBroughtToItsTargetByTheTableAroundMinus1580) {
    makeEngine(1);
    const struct Case {
        float swipe;
        float start;
        std::function<float(float)> time, target;  // of r, the engine's own draw below 0.2
    } cases[] = {
        {-3000, -3000, [](float r) { return r; }, [](float r) { return -3000 + 1000 * r; }},
        {-6000, -5000, [](float r) { return r; }, [](float r) { return -6000 + 1000 * r; }},
        {-1700, -1700, [](float r) { return r; }, [](float r) { return -1700 + 1000 * r; }},
        {-1580, -1580, [](float r) { return r; }, [](float r) { return -1580 - 1000 * r; }},
        {-1000, -1000, [](float r) { return 0.29f + r; }, [](float r) { return -1580 - 1000 * r; }},
        {300, 300, [](float r) { return 0.79f + r; }, [](float r) { return -1580 - 1000 * r; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swipe " + std::to_string(c.swipe));
        RandomUtil::seed(11);
        const float r = static_cast<float>(RandomUtil::nextReal(0.2));
        RandomUtil::seed(11);
        motion->runWithSpeed(1, c.swipe, 40);
        EXPECT_EQ(motion->state, State::speedUp);
        EXPECT_FALSE(motion->idle);
        EXPECT_FLOAT_EQ(motion->speed, c.start);
        EXPECT_FLOAT_EQ(motion->duration, c.time(r));
        const int frames = stepUntil([&] { return motion->state == State::hold; });
        ASSERT_GT(frames, 0);
        EXPECT_NEAR(frames / 60.0, c.time(r), 1.0 / 60 + 1e-4);
        EXPECT_FLOAT_EQ(motion->speed, c.target(r));
        EXPECT_FLOAT_EQ(motion->duration, SpeedEngine::kEndlessHold);
    }
}

TEST_F(BigiconReelTest, AnUpwardSwipeRisesFromWhereTheDragLeftTheCellsThenRunsDown) {
    makeEngine(1);
    motion->offset = 120;
    motion->runWithSpeed(1, 600, 0);
    EXPECT_FLOAT_EQ(motion->offset, 120);
    ASSERT_GT(stepUntil([&] { return motion->state == State::hold; }), 0);
    t::stepFrames(30);
    ASSERT_FALSE(crossings.empty());
    // Up first, then down; the free run reports no cells to pass.
    EXPECT_EQ(crossings.front(), std::make_pair(0, -1));
    const auto firstDown = std::find_if(crossings.begin(), crossings.end(), [](auto& k) { return k.first == 1; });
    ASSERT_NE(firstDown, crossings.end());
    EXPECT_TRUE(std::all_of(crossings.begin(), firstDown, [](auto& k) { return k == std::make_pair(0, -1); }));
    EXPECT_TRUE(std::all_of(firstDown, crossings.end(), [](auto& k) { return k == std::make_pair(1, -1); }));
}

TEST_F(BigiconReelTest, AButtonSpinInVenue1PassesSevenCellsBouncesFor160msAndPlaysLine1Once) {
    makeEngine(1);
    playedPaths();
    motion->runWithSpeed(0, 0, 0);
    const int toFull = stepUntil([&] { return motion->state == State::hold; });
    EXPECT_NEAR(toFull, 0.7 * 60, 1.01);
    EXPECT_FLOAT_EQ(motion->speed, -4000);
    t::stepFrames(20);
    crossings.clear();

    motion->holdOn(0);
    const int movesBefore = moves;
    t::stepFrames(1);
    // The frame in which the hold ends plans the slow-down and moves nothing.
    ASSERT_EQ(motion->state, State::slowDown);
    EXPECT_EQ(moves, movesBefore);
    EXPECT_EQ(motion->cellsToPass, 7);
    EXPECT_FLOAT_EQ(motion->bounceAmplitude, 0.45f * 142);
    ASSERT_GT(stepUntil([&] { return motion->state == State::bounce; }), 0);
    EXPECT_NEAR(motion->duration, 0.160, 0.001);
    EXPECT_FLOAT_EQ(motion->offset, -0.45f * 142);
    // Each crossing of the slow-down says how many cells are left; the last says none.
    EXPECT_EQ(crossings, (std::vector<std::pair<int, int>>{{1, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}));

    const float bounce = motion->duration;
    std::vector<std::string> played;
    int soundFrame = -1;
    const int frames = stepUntil([&] {
        for (const auto& p : playedPaths()) {
            played.push_back(p);
            if (soundFrame < 0) soundFrame = static_cast<int>(motion->elapsed * 60 + 0.5f);
        }
        return motion->idle;
    });
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames / 60.0, bounce, 1.0 / 60);
    EXPECT_NEAR(soundFrame, 0.9 * bounce * 60, 1.01);
    // Venue 1's stop sounds share one file; the key by reel index is shown where they do not.
    EXPECT_EQ(played, std::vector<std::string>{soundPath("line1")});
    EXPECT_EQ(motion->state, State::idle);
    EXPECT_EQ(motion->offset, 0);
    EXPECT_EQ(motion->speed, 0);
    t::stepFrames(30);
    EXPECT_TRUE(playedPaths().empty());

    // Venue 0's reels have a stop sound each: the engine plays its own reel's.
    makeEngine(0);
    engine::RefPtr<SpeedEngine> third = SpeedEngine::create(2, kBrake);
    third->runWithSpeed(0, 0, 0);
    t::stepFrames(50);
    playedPaths();
    third->holdOn(0);
    ASSERT_GT(stepUntil([&] { return third->idle; }), 0);
    EXPECT_EQ(playedPaths(), std::vector<std::string>{soundPath("line2")});
}

TEST_F(BigiconReelTest, TheBlockNeverTicksWhileItRunsLandsOrIsDragged) {
    makeBlock(1);
    cacheReply({{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {7, 3, 4}, {5, 6, 7}});
    EXPECT_EQ(block->engine->index, 1);
    EXPECT_FALSE(block->engine->tickSound);
    playedPaths();
    landBlock();
    block->engine->movedByTouch(-3 * block->cellHeight, 0);
    block->engine->movedByTouch(2 * block->cellHeight, 0);
    const auto played = playedPaths();
    EXPECT_EQ(countOf(played, soundPath("wheel_tick")), 0);
    EXPECT_EQ(countOf(played, soundPath("line1")), 1);
}

TEST_F(BigiconReelTest, ASlowDownFromALowSpeedStillRefillsTheWholeColumn) {
    const struct Case {
        int venue;
        float speed;
        int cells;
    } cases[] = {{1, -1000, 7}, {4, -1000, 9}, {4, -5000, 12}, {8, -200, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("venue " + std::to_string(c.venue) + " at " + std::to_string(c.speed));
        makeEngine(c.venue);
        motion->runWithSpeed(0, 0, 0);
        motion->offset = 0;
        motion->speed = c.speed;
        motion->holdOn(0);
        t::stepFrames(2);
        ASSERT_EQ(motion->state, State::slowDown);
        EXPECT_EQ(motion->cellsToPass, c.cells);
        EXPECT_FLOAT_EQ(motion->slowDistance, c.cells * motion->cellHeight + 0.45f * motion->cellHeight);
        EXPECT_NEAR(motion->duration, 2.0166 * motion->slowDistance / -c.speed, 1e-3);
        ASSERT_GT(stepUntil([&] { return motion->idle; }, 3000), 0);
    }
}

TEST_F(BigiconReelTest, ADragReportsTheNetCellsDraggedBothWays) {
    makeEngine(4);
    const float h = motion->cellHeight;
    motion->movedByTouch(-2 * h - 1, 0);
    motion->movedByTouch(h + 2, 0);
    motion->movedByTouch(h, 0);
    EXPECT_EQ(crossings, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {2, 1}, {2, 0}}));
    EXPECT_FLOAT_EQ(motion->offset, 1);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(motion->state, State::idle);
}

// The size table, one case per venue and symbol kind: a symbol landing in column 0 always becomes
// a square of its size, and symbols that grow never land anywhere else.
TEST_F(BigiconReelTest, EachVenueGrowsItsOwnSymbolsToTheirSquares) {
    const struct Case {
        int venue;
        int symbol;
        int size;
    } cases[] = {
        {4, C::WILD_ITEM, 3}, {4, C::BONUS_ITEM, 2}, {4, C::SCATTER_ITEM, 1}, {4, 0, 1},
        {8, C::WILD_ITEM, 2}, {8, C::BONUS_ITEM, 3}, {8, C::JACKPOT_ITEM, 1}, {8, 1, 1},
        {1, 0, 3}, {1, 1, 2}, {1, 2, 2}, {1, 3, 1}, {1, C::WILD_ITEM, 1}, {1, C::BONUS_ITEM, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("venue " + std::to_string(c.venue) + " symbol " + std::to_string(c.symbol));
        const int cells = SceneType::getType(c.venue)->slotType->rowsPerReel[2] + 4;
        engine::RefPtr<RandomEngine> s = RandomEngine::create(3, cells, sizesOf(c.venue));
        ASSERT_NE(s.get(), nullptr);
        // The first stop's squares have passed out of reach first.
        for (int i = 0; i < 4; ++i) s->next(1);
        const int row[3] = {c.symbol, 3, 4};
        s->next(row);
        for (int i = 0; i < 3; ++i) s->next(1);
        const int a = cells - 4;  // where the corner is now
        const Item& corner = s->itemAt(0, a);
        EXPECT_TRUE(corner.drawn);
        EXPECT_EQ(corner.symbol, c.symbol);
        EXPECT_EQ(corner.size, c.size);
        for (int col = 0; col < 3; ++col) {
            for (int p = a; p < cells; ++p) {
                const bool covered = (col > 0 || p > a) && col < c.size && p < a + c.size;
                EXPECT_EQ(s->itemAt(col, p).drawn, !covered) << col << "," << p;
                if (covered) {
                    EXPECT_EQ(s->itemAt(col, p).symbol, c.symbol);
                }
            }
        }
        expectSquaresWhole(*s);
    }
    // 8, 9, 14 and 15 are never drawn in the block, and only column 0 draws symbols that grow.
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        RandomUtil::seed(static_cast<std::uint32_t>(venue));
        engine::RefPtr<RandomEngine> s = RandomEngine::create(3, 7, sizesOf(venue));
        for (int n = 0; n < 600; ++n) {
            if (n % 3 == 0) {
                s->next();
            } else {
                s->next(n % 3);
            }
            for (int col = 0; col < 3; ++col) {
                const Item& top = s->itemAt(col, s->topPosition());
                EXPECT_TRUE(top.symbol < 8 || (top.symbol >= 10 && top.symbol <= 13)) << top.symbol;
                if (col > 0 && top.drawn) {
                    EXPECT_EQ(sizesOf(venue)[top.symbol], 1) << top.symbol;
                }
            }
        }
    }
}

TEST_F(BigiconReelTest, TheCoveredCellsFollowTheirCornerAsRowsComeInAndNoSquareIsLeftHalf) {
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        RandomUtil::seed(static_cast<std::uint32_t>(30 + venue));
        const int cells = SceneType::getType(venue)->slotType->rowsPerReel[2] + 4;
        engine::RefPtr<RandomEngine> s = RandomEngine::create(3, cells, sizesOf(venue));
        expectSquaresWhole(*s);
        int free = 0;
        int squares = 0;
        for (int n = 0; n < 1500 && !HasFailure(); ++n) {
            s->next();
            const Item& top = s->itemAt(0, s->topPosition());
            free += top.drawn;
            squares += top.drawn && top.size > 1;
            expectSquaresWhole(*s);
        }
        // Column 0 takes the first of up to three draws that grows: of 12 symbols, 3 grow in venue 1
        // (58 in 100 rows start a square where none lies) and 2 in the others (42 in 100).
        const double expected = venue == 1 ? 0.578 : 0.421;
        EXPECT_NEAR(static_cast<double>(squares) / free, expected, 0.06);
    }
}

TEST_F(BigiconReelTest, TheFirstStopKeepsItsSquaresWithinTheirLimitsAndMostlyShowsOneAtTheBottom) {
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        const int cells = SceneType::getType(venue)->slotType->rowsPerReel[2] + 4;
        // 7 cells: 1, 1, 1, 3, 2, 1, 3; 9 cells: 1, 1, 1, 5, 4, 3, 2, 1, 3.
        std::vector<int> limits(static_cast<std::size_t>(cells), 1);
        for (int j = 3; j < cells - 1; ++j) limits[static_cast<std::size_t>(j)] = cells - j - 1;
        limits.back() = 3;
        int squareAtBottom = 0;
        const int stops = 400;
        for (int seed = 0; seed < stops && !HasFailure(); ++seed) {
            RandomUtil::seed(static_cast<std::uint32_t>(seed));
            engine::RefPtr<RandomEngine> s = RandomEngine::create(3, cells, sizesOf(venue));
            for (int j = 0; j < cells; ++j) {
                const Item& item = s->itemAt(0, j);
                if (item.drawn) {
                    EXPECT_LE(item.size, limits[static_cast<std::size_t>(j)]) << "seed " << seed << " position " << j;
                }
            }
            // Nothing but the top row's own square reaches the top row.
            for (int c = 0; c < 3; ++c) {
                const Item& top = s->itemAt(c, cells - 1);
                EXPECT_TRUE(top.drawn || top.cornerRow == cells - 1) << "seed " << seed;
            }
            expectSquaresWhole(*s);
            squareAtBottom += s->itemAt(0, 3).size > 1;
        }
        // Six in ten are made to; others come by themselves.
        EXPECT_GE(squareAtBottom, stops * 57 / 100);
        EXPECT_LE(squareAtBottom, stops * 85 / 100);
    }
}

// The block comes to rest showing the result's rows in its window, row 0 at the bottom.
TEST_F(BigiconReelTest, TheBlockLandsOnTheResultRowsWhichEnterFromTheBottomRowUp) {
    const struct Case {
        int venue;
        int cells;
        std::vector<std::vector<int>> slot;
    } cases[] = {
        {1, 7, {{1, 1, 1}, {3, 4, 5}, {6, 7, 3}, {4, 5, 6}, {1, 1, 1}}},
        {4, 9, {{1, 1, 1}, {3, 4, 5, 6, 7}, {4, 5, 6, 7, 0}, {C::SCATTER_ITEM, 1, 2, 3, 4}, {1, 1, 1}}},
        {8, 7, {{1, 1, 1}, {7, 6, 5}, {C::JACKPOT_ITEM, 4, 3}, {2, 1, 0}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("venue " + std::to_string(c.venue));
        makeBlock(c.venue);
        ASSERT_EQ(block->cellsPerColumn, c.cells);
        EXPECT_EQ(reelView->reelLayers[0]->getChildrenCount(), static_cast<std::size_t>(3 * c.cells));
        cacheReply(c.slot);
        const int rows = c.cells - 4;
        // Many landings, so that the random rows around the result bring squares of every size.
        for (int landing = 0; landing < 25 && !HasFailure(); ++landing) {
            SCOPED_TRACE("landing " + std::to_string(landing));
            landBlock();
            // Two rows that start no square come in below the result, then its rows from the bottom.
            std::vector<int> counts = countsOfKind(1);
            ASSERT_GE(static_cast<int>(counts.size()), c.cells);
            counts.erase(counts.begin(), counts.end() - (rows + 3));
            std::vector<int> expected;
            for (int n = rows + 2; n >= 0; --n) expected.push_back(n);
            EXPECT_EQ(counts, expected);
            for (int col = 0; col < 3; ++col) {
                for (int row = 0; row < rows; ++row) {
                    const Item& item = block->stream->itemAt(col, 3 + row);
                    EXPECT_EQ(item.symbol, c.slot[static_cast<std::size_t>(col + 1)][static_cast<std::size_t>(row)]);
                    EXPECT_TRUE(item.drawn);
                    EXPECT_EQ(item.size, 1);
                }
            }
            // The rows just below the window start no square that could reach into it.
            EXPECT_EQ(block->stream->itemAt(0, 2).size, 1);
            EXPECT_LE(block->stream->itemAt(0, 1).size, 2);
            expectCellsShowTheStream();
        }
        // The screen puts the block's rest rows on the cells of the standard reels' rows.
        const engine::Vec2 layer = reelView->reelLayers[0]->getPosition();
        const engine::Vec2 rowLayer = reelView->reelLayers[static_cast<std::size_t>(rows)]->getPosition();
        EXPECT_FLOAT_EQ(layer.y + 3 * block->cellHeight, rowLayer.y + block->cellHeight);
    }
}

TEST_F(BigiconReelTest, AResultSquareCoversTheResultRowsAboveItAndTheNextColumns) {
    // Venue 4: a wild at row 1 of reel 1 grows 3 x 3 over rows 1-3 of reels 1-3, as the server grew
    // it; a bonus at row 4 grows 2 x 2 but is cut at the top of the window.
    const int W = C::WILD_ITEM;
    const int B = C::BONUS_ITEM;
    makeBlock(4);
    cacheReply({{1, 1, 1}, {3, W, W, W, B}, {4, W, W, W, B}, {5, W, W, W, 6}, {1, 1, 1}});
    landBlock();
    const RandomEngine& s = *block->stream;
    const Item& wild = s.itemAt(0, 4);
    EXPECT_TRUE(wild.drawn);
    EXPECT_EQ(wild.size, 3);
    for (int col = 0; col < 3; ++col) {
        for (int p = 4; p <= 6; ++p) {
            if (col == 0 && p == 4) continue;
            EXPECT_FALSE(s.itemAt(col, p).drawn) << col << "," << p;
            EXPECT_EQ(s.itemAt(col, p).cornerRow, 4);
        }
    }
    EXPECT_EQ(s.itemAt(0, 7).size, 2);
    EXPECT_FALSE(s.itemAt(1, 7).drawn);
    EXPECT_FALSE(s.itemAt(0, 8).drawn);
    EXPECT_TRUE(s.itemAt(2, 7).drawn);
    expectSquaresWhole(s);
    expectCellsShowTheStream();
    // The corner's cell carries the square's picture, moved to its middle.
    const ItemImpl* cell = block->cellAt(0, 4);
    EXPECT_EQ(cell->size, 3);
    EXPECT_FLOAT_EQ(cell->getPositionX(), 2 * block->cellWidth);
    EXPECT_FLOAT_EQ(cell->getPositionY(), 5 * block->cellHeight);
}

TEST_F(BigiconReelTest, RisingTheBlockWrapsItsCellsAndTheNextLandingShowsTheStreamAgain) {
    makeBlock(8);
    cacheReply({{1, 1, 1}, {7, 6, 5}, {4, 3, 2}, {1, 0, 3}, {1, 1, 1}});
    ItemImpl* top[3];
    for (int c = 0; c < 3; ++c) top[c] = block->cellAt(c, block->cellsPerColumn - 1);
    const int before = block->stream->head;
    block->engine->offset = block->cellHeight - 1;
    block->engine->runWithSpeed(1, 900, 0);
    t::stepFrames(1);
    ASSERT_EQ(crossings.front(), std::make_pair(0, -1));
    // The top cells came round to the bottom as they were; the stream did not move.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(block->cellAt(c, 0), top[c]);
    EXPECT_EQ(block->stream->head, before);
    ASSERT_GT(stepUntil([&] { return block->engine->state == State::hold; }), 0);
    block->engine->holdOn(0);
    ASSERT_GT(stepUntil([&] { return block->engine->idle; }), 0);
    expectCellsShowTheStream();
    for (int row = 0; row < 3; ++row) EXPECT_EQ(block->cellAt(1, 3 + row)->symbol, (std::vector<int>{4, 3, 2})[static_cast<std::size_t>(row)]);
}

}  // namespace
