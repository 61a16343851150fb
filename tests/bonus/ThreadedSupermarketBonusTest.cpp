// The supermarket scissors game against the test server: the boards, the cuts in script order, the
// labels, the end exchange, the refused scripts and the test server's own scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bonus/over/SupermarketBonusOver.h"
#include "bonus/supermarket/ScissorCountNode.h"
#include "bonus/supermarket/ScissorTable.h"
#include "bonus/supermarket/SupermarketBonusView.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = SupermarketBonusView;
constexpr int kVenue = 13;

// The first list holds the scissor counts: the first number goes to whichever board is picked, the
// others to the remaining boards in order. The second list is read one value per cut, a plain
// value adding to the score and a negative one multiplying. Three scissors therefore use 500, -2
// and 800, which gives (500 + 800) x 2, and the sevens are not reached.
const Script kExample{{3, 5, 1}, {500, -2, 800, 7, 7, 7, 7, 7, 7}};

// Drives the game the way a player would, by taps and stepped time: start opens it, pick chooses a
// board and waits for the boxes, and cut opens one box. They must run in that order, because the
// boxes take no taps before the counter has settled.
class ThreadedSupermarketBonusTest : public lvtest::ShopBonusFixture {
protected:
    // The game over the machine, stepped until its boards have risen (or it went).
    View* start(const Script& script, std::int32_t toWin) {
        // The third board is the sign that the scene is built. A refused script yields a view that
        // has already returned, or none, so the wait for the rise is skipped then and the caller
        // has to check both.
        View* view = startIn<View>(kVenue, script, toWin, [](View* v) { return v->board(2) != nullptr; });
        if (view && !view->isReturned()) t::stepSeconds(0.6);
        return view;
    }
    // Picks a board and waits until the boxes take taps.
    void pick(View* view, int board) {
        t::tapNode(view->board(board));
        // The boxes open between 2.4 and 2.55 s after the pick, as the first test measures, so 2.6
        // s is just past it.
        t::stepSeconds(2.6);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on after the failure.
        ASSERT_TRUE(view->boxMenu()->isEnabled());
    }
    void cut(View* view, int box) {
        // A box that has been cut reads as null, so cutting the same box twice fails here instead
        // of tapping a null node.
        ASSERT_NE(view->box(box), nullptr) << box;
        t::tapNode(view->box(box));
        t::stepFrames(1);
    }
    static std::string cutText(View* view, int n) {
        auto* label = dynamic_cast<TextSprite*>(view->background()->getChildByName("cut" + std::to_string(n)));
        return label ? label->getString() : "<none>";
    }
    static std::string countText(ScissorCountNode* node) { return node->label()->getString(); }

};

// The win of 4321 differs from the 2600 that the cuts make on screen, so the payment check at the
// end shows that the paid amount is the server's.
TEST_F(ThreadedSupermarketBonusTest, TheExampleShowsItsBoardsCutsAndLabelsAndPaysTheServersWin) {
    View* view = start(kExample, 4321);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_FALSE(view->boxMenu()->isEnabled());
    EXPECT_EQ(view->dimLayer()->getOpacity(), 140);
    // Board positions are compared with boardPos as it stands, while the counter's position
    // includes the screen centre, so the centre is added for the counter alone.
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->board(i)->getPosition(), View::boardPos[static_cast<std::size_t>(i)]) << "risen " << i;
        EXPECT_FALSE(view->table(i)->count()->isVisible()) << i;
    }

    // The middle board is picked so that the script's order and the board order differ: board 1
    // must take the first count, 3, leaving 5 for board 0 and 1 for board 2.
    t::tapNode(view->board(1));
    t::stepFrames(1);
    EXPECT_TRUE(view->table(1)->count()->isVisible());
    EXPECT_EQ(countText(view->table(1)->count()), "x3");
    EXPECT_FALSE(view->table(0)->count()->isVisible()) << "the others follow later";
    EXPECT_FALSE(view->board(0)->isEnabled());
    t::stepSeconds(0.5);
    EXPECT_EQ(countText(view->table(0)->count()), "x5");
    EXPECT_EQ(countText(view->table(2)->count()), "x1");
    EXPECT_TRUE(view->table(2)->count()->isVisible());
    // The counter already sits on the picked board, still hidden, so that it can set off from
    // there.
    EXPECT_EQ(view->counter()->getPosition(), centre + View::boardPos[1]);
    EXPECT_FALSE(view->counter()->isVisible());
    t::stepSeconds(1.55);
    EXPECT_TRUE(view->counter()->isVisible()) << "2 s after the pick the counter moves";
    EXPECT_FALSE(view->boxMenu()->isEnabled());
    // This makes 2.4 s since the pick, with the counter still on its way; the next step reaches
    // 2.55 s, when it has arrived and the boxes are open.
    t::stepSeconds(0.35);
    EXPECT_FALSE(view->boxMenu()->isEnabled()) << "boxes wait for the counter";
    t::stepSeconds(0.15);
    EXPECT_TRUE(view->boxMenu()->isEnabled());
    EXPECT_EQ(view->dimLayer()->getOpacity(), 0);
    EXPECT_EQ(view->counter()->getPosition(), centre + engine::Vec2(255, -240));
    EXPECT_EQ(view->board(0)->getPositionY(), View::boardPos[0].y - 768) << "the boards left";

    // The boxes tapped are 0, 4 and 8, but the values shown are the first three of the script: the
    // order of the cuts decides, not the box.
    const std::vector<std::pair<int, std::string>> cuts{{0, "500"}, {4, "x2"}, {8, "800"}};
    // The label shows the running sum with the multiplier behind it. A multiplier of 1 is left
    // out, and the 800 cut after the x2 joins the sum, 500 + 800 = 1,300, before the doubling.
    const std::vector<std::string> labels{"500", "500x2", "1,300x2"};
    const std::vector<std::string> counts{"x2", "x1", "x0"};
    for (std::size_t n = 0; n < cuts.size(); ++n) {
        SCOPED_TRACE(n);
        cut(view, cuts[n].first);
        EXPECT_EQ(view->box(cuts[n].first), nullptr) << "a cut box is gone and cannot be cut again";
        EXPECT_EQ(cutText(view, static_cast<int>(n)), cuts[n].second);
        // The text of the cut is there after one frame, while the score label and the counter are
        // read only after this wait.
        t::stepSeconds(0.55);
        EXPECT_EQ(view->scoreLabel()->getString(), labels[n]);
        EXPECT_EQ(countText(view->counter()), counts[n]);
    }
    // The last scissors lock the view at once, although the end request goes out later.
    EXPECT_TRUE(view->isLocked());
    EXPECT_FALSE(view->boxMenu()->isEnabled());
    t::stepSeconds(0.9);
    EXPECT_EQ(clicks(), clicksBefore) << "1.4 s after the third cut";
    expectEndPaid(kVenue, view, 4321, "4,321");
}

// Each case plays a whole round on board 0, cutting boxes from 0 upwards, and then compares score,
// multiplier and label with the script's arithmetic. The payment is 600 in each case, whatever the
// cuts add up to.
TEST_F(ThreadedSupermarketBonusTest, CutsMultiplyAndScissorsOfZeroOrLessEndAtTheFirstTap) {
    struct Case {
        const char* name;
        Script script;
        int taps;
        int score;
        int multiplier;
        std::string label;
    };
    // In the int range case 65536 x 65536 is 4294967296, which does not fit a 32-bit int, so the
    // multiplier must stay at 2147483647 rather than wrap round to 0. Without a cut the label
    // stays empty, whereas multipliers alone show a score of 0.
    const std::vector<Case> cases{
        {"x2 then x3 give 6", {{3, 1, 1}, {-2, -3, 40, 1, 1, 1, 1, 1, 1}}, 3, 40, 6, "40x6"},
        {"a single x1 keeps plain digits", {{2, 1, 1}, {-1, 1500, 1, 1, 1, 1, 1, 1, 1}}, 2, 1500, 1, "1,500"},
        {"huge multipliers stop at the int range", {{2, 1, 1}, {-65536, -65536, 1, 1, 1, 1, 1, 1, 1}}, 2, 0,
         2147483647, "0x2147483647"},
        {"nine scissors cut every box", {{9, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, 9, 45, 1, "45"},
        {"no scissors", {{0, 4, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, 1, 0, 1, ""},
        {"fewer than none", {{-2, 4, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, 1, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View* view = start(c.script, 600);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isReturned());
        pick(view, 0);
        for (int i = 0; i < c.taps; ++i) {
            // No end request may go out while there are scissors left, so the count of clicks is
            // checked before each tap.
            EXPECT_EQ(clicks(), clicksBefore);
            cut(view, i);
        }
        if (c.script[0][0] <= 0) {
            // Nothing cut: the end exchange starts on the tap.
            EXPECT_NE(view->box(0), nullptr);
            EXPECT_TRUE(view->isLocked());
            ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == clicksBefore + 1; }));
        }
        // Gives the label time to take in the last cut; the view must still be open when score and
        // multiplier are read.
        t::stepSeconds(0.6);
        EXPECT_EQ(view->score(), c.score);
        EXPECT_EQ(view->multiplier(), c.multiplier);
        EXPECT_EQ(view->scoreLabel()->getString(), c.label);
        ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
        t::stepSeconds(1);
        // The extra second would let a repeated end request show up; exactly one is allowed per
        // round.
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(UserData::bonusWin, 600);
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore + 600);
        // The total win is static and outlives the round, so it is cleared before the next case
        // opens.
        UserData::totalWin = 0;
    }
}

TEST_F(ThreadedSupermarketBonusTest, ScriptsOfAnotherShapeOrMoreScissorsThanBoxesAreRefusedAtBuild) {
    const std::vector<std::int32_t> nine(9, 5);
    // The flag says whether the script plays. There must be exactly two lists, with at least three
    // board values and at least nine cut values, and longer lists are fine. Ten scissors are
    // refused even with ten cut values, since there are only nine boxes to cut.
    const std::vector<ScriptCase> cases{
        {"eight cut values", {{3, 5, 1}, {5, 5, 5, 5, 5, 5, 5, 5}}, false},
        {"two board values", {{3, 5}, nine}, false},
        {"three lists", {{3, 5, 1}, nine, {1}}, false},
        {"one list", {{3, 5, 1}}, false},
        {"no lists", {}, false},
        {"ten scissors for nine boxes", {{10, 5, 1}, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}, false},
        {"nine scissors and longer lists fit", {{9, 5, 1, 4}, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); },
                               [](View* view, const ScriptCase& c) { EXPECT_EQ(view->scissors(), c.script[0][0]); });
}

TEST_F(ThreadedSupermarketBonusTest, TheBoxHalvesComeFromTheFramesOwnRectangle) {
    // A turned, trimmed frame in the sheet: its top half lies on the right of its rectangle.
    View* view = start(kExample, 500);
    ASSERT_NE(view, nullptr);
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* original = cache->getSpriteFrameByName("gift_box.png");
    ASSERT_NE(original, nullptr);
    // Putting another frame under the same name drops the cache's own reference, so this one keeps
    // the original alive until it is put back.
    engine::RefPtr<engine::SpriteFrame> kept(original);
    struct Case {
        bool rotated;
        engine::Rect upper;
        engine::Rect lower;
    };
    const engine::Rect rect(10, 20, 80, 60);
    const engine::Vec2 offset(3, -4);
    // The rectangle keeps its unturned size, 80 by 60, so each half is 80 by 30. Upright, the
    // lower half starts 30 further down, at y 50. Turned, the frame lies 60 wide in the sheet, and
    // the upper half starts 30 further right, at x 40.
    const std::vector<Case> cases{
        {false, engine::Rect(10, 20, 80, 30), engine::Rect(10, 50, 80, 30)},
        {true, engine::Rect(40, 20, 80, 30), engine::Rect(10, 20, 80, 30)},
    };
    pick(view, 2);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].rotated ? "turned" : "upright");
        // The frame is swapped after the boxes are built, so the halves match only if the cut
        // looks the frame up by name at that moment.
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(original->getTexture(), rect, cases[n].rotated,
                                                                      offset, engine::Size(90, 70)),
                              "gift_box.png");
        const int box = static_cast<int>(n);
        const engine::Vec2 at = View::boxPos[n];
        cut(view, box);
        auto* upper = dynamic_cast<engine::Sprite*>(view->background()->getChildByName("upperHalf"));
        auto* lower = dynamic_cast<engine::Sprite*>(view->background()->getChildByName("lowerHalf"));
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->getTextureRect(), cases[n].upper);
        EXPECT_EQ(lower->getTextureRect(), cases[n].lower);
        EXPECT_EQ(upper->isTextureRectRotated(), cases[n].rotated);
        // Each half is 30 high, so its centre lies 15 above or below the middle of the box,
        // shifted by the frame's trim offset.
        EXPECT_EQ(upper->getPosition(), at + offset + engine::Vec2(0, 15));
        EXPECT_EQ(lower->getPosition(), at + offset - engine::Vec2(0, 15));
        // The halves of the first case must be gone before the second, because both cases look
        // them up by the same names.
        t::stepSeconds(1.4);
        EXPECT_EQ(view->background()->getChildByName("upperHalf"), nullptr) << "the halves leave";
    }
    // The cache is shared by the whole process, so later tests need the original frame back.
    cache->addSpriteFrame(original, "gift_box.png");
    // Two of the three scissors are used, so the round would not end by itself and is left from
    // here.
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedSupermarketBonusTest, TheRoundsFilesLeaveTheCachesWithTheGame) {
    expectFilesLeaveWithTheGame<View>(
        [this](const Script& script, std::int32_t toWin) { return start(script, toWin); }, kExample, [](View*) {},
        kExample, 3, [this](View* view) {
            pick(view, 0);
            cut(view, 3);
        });
}

// Replays the script's arithmetic without a view, for 200 wins from 500 to 7863, and expects the
// cuts to give the win exactly.
TEST_F(ThreadedSupermarketBonusTest, TheServersScriptsFitAndTheirCutsMakeTheWin) {
    testserver::SpinEngine engine(31);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::int32_t toWin = static_cast<std::int32_t>(500 + 37 * round);
        const Script script = engine.supermarketScript(toWin);
        // The message is evaluated only when the assertion fails, which is when the optional holds
        // a text, so the dereference is valid.
        ASSERT_FALSE(View::checkScript(script).has_value()) << *View::checkScript(script);
        const int scissors = script[0][0];
        ASSERT_GE(scissors, 1);
        long long score = 0;
        long long multiplier = 1;
        // Only the values that will be cut count towards the win. The check above has limited the
        // scissors to nine and ensured nine values, so the index stays in range.
        for (int i = 0; i < scissors; ++i) {
            const std::int32_t v = script[1][static_cast<std::size_t>(i)];
            if (v < 0) {
                multiplier *= std::abs(v);
            } else {
                score += v;
            }
        }
        EXPECT_EQ(score * multiplier, toWin);
    }
}

}  // namespace
