// The gymnasium cup game against the test server: three picks poured into the tube under a total
// whose multiplier grows at each quarter mark, the left shelf's fallback, the refused scripts and the
// server's scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/gymnasium/GymnasiumBonusCup.h"
#include "bonus/gymnasium/GymnasiumBonusView.h"
#include "bonus/over/GymnasiumBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/TextureCache.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = GymnasiumBonusView;
constexpr int kVenue = 5;

// List 0 holds the three amounts in pick order, list 1 the capacity of a cup and then of the tube.
// A tube of 3000 has its marks at 750, 1500 and 2250; the amounts add up to 2300, past all three,
// so the round is worth 2300 x 4 = 9200.
const Script kExample{{1000, 500, 800}, {1000, 3000}};

class ThreadedGymnasiumBonusTest : public lvtest::ShopBonusFixture {
protected:
    // The game over the machine, stepped until the curtain has gone (or the game did).
    View* start(const Script& script, std::int32_t toWin) {
        // The lambda tells startIn when the view is built: cup item 8 is the last one these tests
        // use.
        return startIn<View>(kVenue, script, toWin, [](View* v) { return v->cupItem(8) != nullptr; });
    }
};

TEST_F(ThreadedGymnasiumBonusTest, TheExamplePoursThreeCupsAndRaisesTheMultiplierAtEachQuarter) {
    View* view = start(kExample, 9200);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(view->markLabel(0)->getString(), "750");
    EXPECT_EQ(view->markLabel(1)->getString(), "1500");
    EXPECT_EQ(view->markLabel(2)->getString(), "2250");
    EXPECT_EQ(view->totalLabel()->getString(), "");
    for (int i = 0; i < View::kCups; ++i) {
        // The cups stand in rows of three, filled from the left and downwards. Cup 4 is in column
        // 1 and row 1, at (130 + 172, 567.5 - 178) = (302, 389.5).
        EXPECT_EQ(view->cupItem(i)->getPosition(), engine::Vec2(130.0f + 172.0f * (i % 3), 567.5f - 178.0f * (i / 3))) << i;
        EXPECT_EQ(view->cupItem(i)->getTag(), i);
        EXPECT_TRUE(view->cup(i)->cover()->isVisible());
    }
    EXPECT_EQ(view->tubeLiquid()->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(view->tubeLiquid()->getBarChangeRate(), engine::Vec2(0, 1)) << "a vertical bar";
    EXPECT_EQ(view->tubeLiquid()->getMidpoint().y, 0) << "filling from the bottom";
    // What one pick must show: pour is in seconds and tube is the tube's level in percent after
    // the pour. A full cup of 1000 takes 4.5 s and smaller amounts take their share, so 500 takes
    // 2.25 s and 800 takes 3.6 s.
    struct Pick {
        int cup;
        int amount;
        double pour;
        std::string total;
        float tube;
    };
    // The multiplier is one more than the number of marks the total has passed. 1000 is past 750
    // and gives x 2; 1500 lies exactly on the second mark, which does not count yet, so it stays x
    // 2; 2300 is past 2250 and gives x 4.
    const std::vector<Pick> picks{{4, 1000, 4.5, "1000 x 2", 100.0f / 3}, {0, 500, 2.25, "1500 x 2", 50},
                                  {8, 800, 3.6, "2300 x 4", 2300.0f / 30}};
    for (std::size_t n = 0; n < picks.size(); ++n) {
        const Pick& p = picks[n];
        SCOPED_TRACE(p.amount);
        GymnasiumBonusCup* cup = view->cup(p.cup);
        t::tapNode(view->cupItem(p.cup));
        t::stepFrames(1);
        EXPECT_FALSE(view->cupMenu()->isEnabled()) << "no second pick while it pours";
        EXPECT_FALSE(cup->cover()->isVisible());
        EXPECT_TRUE(cup->valueLabel()->isVisible());
        EXPECT_EQ(cup->valueLabel()->getString(), std::to_string(p.amount));
        // The cup starts at its amount's share of 1000 and drains from there. One frame after the
        // tap the 500 cup must therefore read between 48 and 50 percent.
        EXPECT_LE(cup->liquid()->getPercentage(), p.amount / 10.0f);
        EXPECT_GT(cup->liquid()->getPercentage(), p.amount / 10.0f - 2);
        // This step and the 0.12 s one below bracket the end of the pour: the total must still be
        // the old one 0.1 s before it and the new one just after it.
        t::stepSeconds(p.pour - 0.1);
        EXPECT_FALSE(view->cupMenu()->isEnabled()) << "still pouring";
        EXPECT_NE(view->totalLabel()->getString(), p.total);
        EXPECT_GT(cup->liquid()->getPercentage(), 0);
        t::stepSeconds(0.12);
        EXPECT_EQ(view->totalLabel()->getString(), p.total);
        EXPECT_FLOAT_EQ(cup->liquid()->getPercentage(), 0);
        EXPECT_NEAR(view->tubeLiquid()->getPercentage(), p.tube, 1e-3);
        EXPECT_EQ(view->cupMenu()->isEnabled(), n + 1 < picks.size()) << "the menu is back for the next pick only";
        EXPECT_FALSE(view->cupItem(p.cup)->isEnabled()) << "a picked cup stays out of play";
    }
    EXPECT_EQ(view->totalPoured(), 2300);
    // The third pour has only just ended, so these 0.85 s stay within the 1 s pause before the end
    // exchange.
    t::stepSeconds(0.85);
    EXPECT_EQ(clicks(), clicksBefore) << "the end waits 1 s after the last pour";
    expectEndPaid(kVenue, view, 9200, "9,200");
}

TEST_F(ThreadedGymnasiumBonusTest, APickedCupTakesNoSecondTapAndAnEmptyCupPoursAtOnce) {
    // The tube of 4000 has its first mark at 1000, so these amounts, 600 in all, earn no
    // multiplier and the win equals their plain sum.
    View* view = start({{0, 300, 300}, {600, 4000}}, 600);
    ASSERT_NE(view, nullptr);
    t::tapNode(view->cupItem(2));
    t::stepFrames(2);
    EXPECT_EQ(view->totalLabel()->getString(), "0") << "nothing poured, plain total";
    EXPECT_TRUE(view->cupMenu()->isEnabled());
    t::tapNode(view->cupItem(2));
    t::stepFrames(1);
    EXPECT_EQ(view->pickIndex(), 1) << "the empty cup takes no second pick";
    t::tapNode(view->cupItem(3));
    // 300 is half of a cup of 600, so it pours for half of 4.5 s, which is 2.25 s.
    t::stepSeconds(2.3);
    EXPECT_EQ(view->totalLabel()->getString(), "300") << "below a quarter of the tube";
    // One pick is still open, so the round cannot end by itself and the test leaves it through
    // returnGame. The second stepped afterwards gives the view time to go.
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedGymnasiumBonusTest, TheLeftShelfFallsBackToItsFrameWhenItsPictureCannotBeLoaded) {
    View* view = start(kExample, 9200);
    ASSERT_NE(view, nullptr);
    const auto& textures = view->getData().textures;
    // The round's file list names the new picture even when it cannot be loaded; the fallback is
    // decided when the shelf sprite is made.
    EXPECT_NE(std::find(textures.begin(), textures.end(), "game/05SRC/bonus/shief_left_new.png"), textures.end());
    EXPECT_EQ(view->shelfLeft()->getSourceName(), "shief_left.png") << "the package has no new shelf here";
    view->returnGame();
    t::stepSeconds(1);

    // With the picture in the package, it is the shelf.
    lvtest::ScratchFolder folder;
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit lengths 4 and 13 keep the zero bytes, at which a plain literal would be cut
    // off. The file stops after this header and holds no pixels, which is enough for leftShelf to
    // take it instead of a placeholder.
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 13);
    folder.write("game/05SRC/bonus/shief_left_new.png", png);
    auto* files = engine::FileUtils::getInstance();
    // The search paths are shared by all tests in the process, so they are kept here and put back
    // at the end. The texture is dropped from the cache for the same reason: left there, the
    // picture could still be found once the folder is off the path.
    const std::vector<std::string> paths = files->getSearchPaths();
    files->addSearchPath(folder.path(), true);
    engine::Sprite* shelf = View::leftShelf("game/05SRC/bonus/shief_left_new.png");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getSourceName(), "game/05SRC/bonus/shief_left_new.png");
    EXPECT_FALSE(shelf->isPlaceholder());
    engine::TextureCache::getInstance()->removeTextureForKey("game/05SRC/bonus/shief_left_new.png");
    files->setSearchPaths(paths);
}

TEST_F(ThreadedGymnasiumBonusTest, ScriptsWithAZeroCapacityOrTooFewValuesOrANegativeAmountAreRefusedAtBuild) {
    // The last field says whether the script must play. Capacities must be above zero and amounts
    // must not be negative, while values beyond the three amounts and two capacities are ignored.
    const std::vector<ScriptCase> cases{
        {"a cup of 0", {{100, 100, 100}, {0, 3000}}, false},
        {"a tube of 0", {{100, 100, 100}, {1000, 0}}, false},
        {"a negative cup", {{100, 100, 100}, {-1000, 3000}}, false},
        {"two amounts", {{100, 100}, {1000, 3000}}, false},
        {"one capacity", {{100, 100, 100}, {1000}}, false},
        {"one list", {{100, 100, 100}}, false},
        {"a negative amount", {{100, -2, 100}, {1000, 3000}}, false},
        {"more values than read", {{100, 100, 100, 100}, {1000, 3000, 5}}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); });
}

TEST_F(ThreadedGymnasiumBonusTest, TheRoundsFilesLeaveTheCachesWithTheGame) {
    // A whole round is opened and left before anything is counted, so whatever stays loaded after
    // a first game is already part of the baseline.
    View* first = start(kExample, 500);
    ASSERT_NE(first, nullptr);
    first->returnGame();
    t::stepSeconds(1);
    auto* textures = engine::TextureCache::getInstance();
    const std::size_t texturesBefore = textures->getTextureCount();
    const std::size_t soundsBefore = MusicPlayer::getInstance()->getSounds().size();
    View* view = start(kExample, 500);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore + 2);
    EXPECT_TRUE(MusicPlayer::getInstance()->hasEffect("bonus_water"));
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().at("bonus_water").path, "game/05SRC//music/bonus_water.mp3");
    view->returnGame();
    t::stepSeconds(1);
    // The counts below mean something only once the view is gone, since a game still on stage
    // would hold its files.
    ASSERT_EQ(findView<View>(), nullptr);
    EXPECT_EQ(textures->getTextureCount(), texturesBefore);
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore);
}

// 4 x 1500000000 is 6000000000, more than 32 bits hold. Counted in 64 bits, the level is
// (6000000000 - 1) / 2000000000 = 2, hence x 3.
TEST(GymnasiumBonusTotalTest, TheLevelIsCountedIn64Bits) {
    struct Case {
        std::int64_t poured;
        std::int32_t tube;
        const char* text;
    };
    for (const Case& c : {Case{750, 3000, "750"}, {751, 3000, "751 x 2"}, {2300, 3000, "2300 x 4"},
                          {1500000000, 2000000000, "1500000000 x 3"}, {0, 3000, "0"}}) {
        EXPECT_EQ(View::totalText(c.poured, c.tube), c.text) << c.poured;
    }
}

TEST(GymnasiumScriptMakerTest, EveryRoundFitsTheGameAndItsLastTotalIsTheWin) {
    int multiplied = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        // Every eleventh seed gives a tiny win from 0 to 4, the others 120 times the seed: seed 10
        // asks for 1200, seed 11 for 1. The tiny wins reach rounds too small to be split three
        // ways.
        const auto toWin = static_cast<std::int32_t>(seed % 11 == 0 ? seed % 5 : 120 * seed);
        const Script script = engine.gymnasiumScript(toWin);
        ASSERT_EQ(View::checkScript(script), std::nullopt);
        ASSERT_EQ(script.size(), 2u);
        ASSERT_EQ(script[0].size(), 3u);
        const std::int32_t cup = script[1][0];
        const std::int32_t tube = script[1][1];
        std::int64_t poured = 0;
        for (std::int32_t amount : script[0]) {
            EXPECT_LE(amount, cup);
            // A win of 2 cannot be split into three whole amounts above zero, so empty cups are
            // accepted for the tiny wins.
            if (toWin >= 12) {
                EXPECT_GT(amount, 0);
            }
            poured += amount;
        }
        // The number of quarter marks passed. Taking 1 off keeps a total that lies exactly on a
        // mark below it: for a tube of 3000, 750 gives 2999 / 3000 = 0 and 751 gives 3003 / 3000 =
        // 1. With nothing poured, -1 / 3000 is cut to 0.
        const std::int64_t level = (4 * poured - 1) / tube;
        EXPECT_EQ(level > 0 ? poured * (level + 1) : poured, toWin);
        multiplied += level > 0;
        const std::string text = View::totalText(poured, tube);
        EXPECT_EQ(text, level > 0 ? std::to_string(poured) + " x " + std::to_string(level + 1) : std::to_string(poured));
    }
    // Both kinds of round must turn up over the seeds, or one branch of the checks above would
    // pass without having been tried.
    EXPECT_GT(multiplied, 0);
    EXPECT_LT(multiplied, 300) << "some rounds stay below a quarter";
}

}  // namespace
