// The arcade cannon game against the test server: the arc, the script check, the menu's live window,
// the cannon's turn and shot, the score's texts and the result dialog that the reply and the board's
// fade open together.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bonus/arcade/ArcadeBallistics.h"
#include "bonus/arcade/ArcadeBonusCannon.h"
#include "bonus/arcade/ArcadeBonusMonster.h"
#include "bonus/arcade/ArcadeBonusView.h"
#include "bonus/over/ArcadeBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
namespace arc = arcadeballistics;

// Checks the cannon's arithmetic alone, then plays whole rounds on the engine's clock against the
// test server. A shot runs from an enabled menu through the tap, the turn and the flight to the
// hit, and it is the hit that reads the next script value and loads the next shell. After the
// fifth hit the board fades while the end request is out, and the dialog waits for both. A round
// the server leaves unconfirmed goes back without a dialog.
TEST(ArcadeBallisticsTest, TheArcReachesItsTargetAtTheSpeedItsDistanceGives) {
    // The horizontal speed c gives the time, 500 / 425 = 1.17647 s, and the angle follows from
    // both speeds: the arctangent of 1137.35 / 425 is 69.51 degrees.
    const arc::Arc shot = arc::aim(engine::Vec2(500, 300));
    EXPECT_FLOAT_EQ(shot.c, 425);
    EXPECT_NEAR(shot.T, 1.17647, 1e-5);
    EXPECT_NEAR(shot.vy, 1137.35, 0.01);
    EXPECT_NEAR(shot.angle, 69.5106, 1e-3);
    // It leaves along its launch angle, is level at its top and lands on the target.
    const engine::Vec2 start(148, 200);
    // Rotation counts clockwise, so a shell that climbs has a negative one. It passes through zero
    // when gravity has used up vy.
    EXPECT_NEAR(arc::rotation(shot, 0), -shot.angle, 1e-4);
    EXPECT_NEAR(arc::rotation(shot, shot.vy / arc::kGravity), 0, 1e-4);
    // The target is relative to the start: 148 + 500 = 648 and 200 + 300 = 500.
    const engine::Vec2 end = arc::position(shot, start, shot.T);
    EXPECT_NEAR(end.x, 648, 1e-3);
    EXPECT_NEAR(end.y, 500, 1e-2);

    // The shot keeps the aim's speed over the distance from the muzzle.
    const arc::Arc fromMuzzle = arc::aim(engine::Vec2(470, 250), shot.c);
    EXPECT_FLOAT_EQ(fromMuzzle.c, 425);
    EXPECT_NEAR(fromMuzzle.T, 470.0 / 425, 1e-5);

    // Far to the right: faster and flatter than near the cannon.
    const arc::Arc near = arc::aim(engine::Vec2(250, 100));
    const arc::Arc far = arc::aim(engine::Vec2(750, 100));
    EXPECT_GT(far.c, near.c);
    EXPECT_LT(far.angle, near.angle);
}

// Carries a round from shot to shot for the tests below. The helpers wait for states of the game
// where they can, so the tests don't depend on how long a particular turn or flight takes.
class ThreadedArcadeBonusTest : public lvtest::VenueRoundFixture<ArcadeBonusView> {
protected:
    // Fires at a monster once the monsters take a tap; back once the shell has hit.
    static void shoot(ArcadeBonusView* view, int monster) {
        // A tap before the shell is in would be ignored, so the helper waits first. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(nettest::stepUntil([&] { return view->isEnabled(); }));
        t::tapNode(view->item(monster));
        // The menu closes within the tap itself, which proves that the tap was accepted before the
        // wait for the hit begins.
        ASSERT_FALSE(view->isEnabled());
        ASSERT_TRUE(nettest::stepUntil([&] { return view->monster(monster)->isShooted(); }));
    }
    // The score a hit reaches once its count-up is over.
    static std::string settledScore(ArcadeBonusView* view) {
        // The pause before the count, the count itself and 0.05 s for frame rounding.
        t::stepSeconds(ArcadeBonusCannon::kScoreDelay + ArcadeBonusView::kCountTime + 0.05);
        return view->scoreLabel()->getString();
    }
    // The round has to exist on the server before it can be marked, so open comes first; the game
    // is started only afterwards.
    void openUnconfirmed(const Script& script, std::int32_t toWin) {
        open(script, toWin);
        server.withState([&](testserver::GameState& s) { s.find(UserData::uid)->bonus->unconfirmed = true; });
    }
};

TEST_F(ThreadedArcadeBonusTest, ScriptsWithFewerThanFiveValuesAreRefusedAndTheOthersPlay) {
    // List 0 needs one value for each of the five shells. A full second list does not make up for
    // an empty first one, and anything beyond the fifth value does no harm. A null text marks a
    // script that plays.
    const std::vector<ScriptCase> cases{
        {"four values", {{100, 200, -2, 300}}, "list 0 holds 4 values, fewer than the 5 shells"},
        {"no lists", {}, "list 0 holds 0 values, fewer than the 5 shells"},
        {"an empty list 0", {{}, {1, 2, 3, 4, 5}}, "list 0 holds 0 values, fewer than the 5 shells"},
        {"five values", {{100, 200, -2, 300, 400}}, nullptr},
        {"six values and a second list", {{1, 2, 3, 4, 5, 6}, {7}}, nullptr},
    };
    expectRefusedOrPlays(cases, 600, [](ArcadeBonusView* view) {
        expectOverTheMachine(view);
        EXPECT_EQ(view->cannon()->shellsLoaded(), 1) << "the first shell loads as the curtain opens";
    });
}

TEST_F(ThreadedArcadeBonusTest, MonstersLoopOutOfStepInTheirKindsAtTheirPlaces) {
    open({{1, 2, 3, 4, 5}}, 15);
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    // The cannon and the monsters' menu share the view's frame.
    EXPECT_EQ(view->menu()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(view->cannon()->getPosition(), engine::Vec2(0, 0));
    // With the menu at the origin, an item's position can be compared directly with the adapted
    // screen position.
    EXPECT_EQ(view->item(3)->getPosition(), ScreenAdapter::getPosition(412, 287));
    std::set<float> times;
    // Four monsters in a row share a kind: 0 to 3 are the first, 4 to 7 the second and 8 to 11 the
    // third.
    const char* kinds[] = {"greenani", "yellowani", "redani"};
    for (int i = 0; i < ArcadeBonusView::kMonsters; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->item(i)->getTag(), 200 + i);
        engine::SkeletonAnimation* skeleton = view->monster(i)->getSkeleton();
        EXPECT_EQ(skeleton->getSkeletonFile(), std::string("game/01SRC/bonus/") + kinds[i / 4] + ".json");
        engine::TrackEntry* track = skeleton->getCurrent(0);
        ASSERT_NE(track, nullptr);
        EXPECT_TRUE(track->getLoop());
        // The starting time has to lie within one run of the loop.
        EXPECT_LT(track->getAnimationTime(), track->getAnimationDuration());
        times.insert(track->getAnimationTime());
        EXPECT_FALSE(view->monster(i)->isShooted());
    }
    // Some monsters may share a starting time, so the test asks for more than six different ones
    // and not for all of them to differ.
    EXPECT_GT(times.size(), 6u) << "each monster starts at a time of its own";
}

TEST_F(ThreadedArcadeBonusTest, TheMonstersTakeATapFromWhenAShellIsInUntilTheTap) {
    open({{100, 200, 300, 400, 500}}, 1500);
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ArcadeBonusCannon* cannon = view->cannon();
    // The curtain has just opened: the first shell is on its way into the barrel.
    EXPECT_EQ(cannon->shellsLoaded(), 1);
    EXPECT_FALSE(view->isEnabled());
    // The steps add up to 0.12, 0.25 and 0.35 s after loading. The rack's shell is gone at the
    // first, and the menu opens between the last two.
    t::stepSeconds(0.12);
    EXPECT_FALSE(cannon->rackShell(0)->isVisible()) << "shrunk into the barrel";
    EXPECT_TRUE(cannon->rackShell(1)->isVisible());
    EXPECT_TRUE(cannon->flyingShell()->isVisible());
    t::stepSeconds(0.13);
    EXPECT_FALSE(view->isEnabled()) << "0.25 s after loading";
    t::stepSeconds(0.1);
    EXPECT_TRUE(view->isEnabled()) << "0.35 s after loading";

    // A tap takes the monsters' taps away until the next shell is in.
    t::tapNode(view->item(5));
    EXPECT_FALSE(view->isEnabled());
    // An accepted tap disables the tapped item too. The checks on item 6 below rely on this: it
    // stays enabled because its taps were ignored.
    EXPECT_FALSE(view->item(5)->isEnabled());
    EXPECT_TRUE(cannon->isTurning());
    t::stepFrames(2);
    t::tapNode(view->item(6));
    EXPECT_TRUE(view->item(6)->isEnabled()) << "no tap while the cannon turns";
    ASSERT_TRUE(nettest::stepUntil([&] { return cannon->isFlying(); }));
    t::tapNode(view->item(6));
    EXPECT_TRUE(view->item(6)->isEnabled()) << "no tap while the shell flies";
    // Neither the tap nor the launch uses up a script value; the cursor moves at the hit.
    EXPECT_EQ(cannon->cursor(), 0u);

    ASSERT_TRUE(nettest::stepUntil([&] { return view->monster(5)->isShooted(); }));
    EXPECT_EQ(cannon->cursor(), 1u);
    EXPECT_EQ(view->monster(5)->getLabel()->getString(), "100");
    EXPECT_EQ(cannon->shellsLoaded(), 2) << "the next shell loads at the hit";
    // The same 0.25 and 0.35 s as for the first shell, now counted from the hit.
    t::stepSeconds(0.25);
    EXPECT_FALSE(view->isEnabled());
    t::stepSeconds(0.1);
    EXPECT_TRUE(view->isEnabled());

    // A monster that was shot takes no tap.
    t::tapNode(view->item(5));
    // An accepted tap would have closed the menu, so an open one means the shot monster ignored
    // it.
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(cannon->isTurning());
    EXPECT_EQ(view->monster(5)->getLabel()->getString(), "100");
}

TEST_F(ThreadedArcadeBonusTest, TheCannonTurnsAtThirtyDegreesASecondAndItsShellLandsOnTheMonster) {
    open({{100, 200, 300, 400, 500}}, 1500);
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ArcadeBonusCannon* cannon = view->cannon();
    // The barrel starts 60 degrees above the horizontal.
    EXPECT_FLOAT_EQ(cannon->rotation(), -60);
    // Two turns: the second starts where the first aimed.
    for (int monster : {0, 2}) {
        SCOPED_TRACE(monster);
        ASSERT_TRUE(nettest::stepUntil([&] { return view->isEnabled(); }));
        // Cannon and menu share a frame, so the barrel's pivot can be subtracted from the item's
        // position without a conversion.
        const engine::Vec2 target = view->item(monster)->getPosition();
        const arc::Arc aim = arc::aim(target - ArcadeBonusCannon::kBarrel);
        const float from = cannon->rotation();
        const float to = -aim.angle;
        // At 30 degrees a second, a turn from -60 to -75 takes 0.5 s. The starting rotation is
        // read before the tap, as the tap sets the cannon moving.
        const double turn = std::fabs(to - from) / 30;
        // The checks at half time and 0.04 s before the end need a turn long enough to keep them
        // apart.
        ASSERT_GT(turn, 0.2);
        t::tapNode(view->item(monster));
        t::stepSeconds(turn / 2);
        EXPECT_TRUE(cannon->isTurning());
        // An even turn is at the mean of its two ends at half time. The 0.6 degrees allowed are
        // 0.02 s of turning.
        EXPECT_NEAR(cannon->rotation(), (from + to) / 2, 0.6);
        EXPECT_NEAR(cannon->barrel()->getRotation(), cannon->rotation(), 1e-4);
        t::stepSeconds(turn / 2 - 0.04);
        EXPECT_TRUE(cannon->isTurning());
        // Goes from 0.04 s before the expected end to 0.04 s after it, so the turn may be neither
        // faster nor slower.
        t::stepSeconds(0.08);
        ASSERT_FALSE(cannon->isTurning());
        EXPECT_TRUE(cannon->isFlying());
        // The turn has to stop on the aim exactly; a last frame that overshot would send the shell
        // off its arc.
        EXPECT_FLOAT_EQ(cannon->rotation(), to);

        // The shell flies from the muzzle for the arc's time and lands on the monster's place.
        const float radians = -to / arc::kDegreesPerRadian;
        // The muzzle is 60 units from the pivot along the barrel: at 60 degrees that is 30 to the
        // right and 52 up.
        const engine::Vec2 muzzle = ArcadeBonusCannon::kBarrel + engine::Vec2(std::cos(radians), std::sin(radians)) * 60;
        // The shell starts nearer to the target than the pivot does but keeps the speed aimed
        // with, so its time must be worked out again from the muzzle.
        const double flight = arc::aim(target - muzzle, aim.c).T;
        // The flight began a little before this step, so stopping 0.1 s short still leaves the
        // shell in the air.
        t::stepSeconds(flight - 0.1);
        EXPECT_TRUE(cannon->isFlying());
        t::stepSeconds(0.1);
        ASSERT_TRUE(nettest::stepUntil([&] { return !cannon->isFlying(); }));
        EXPECT_FALSE(cannon->flyingShell()->isVisible());
        EXPECT_TRUE(cannon->explosion()->isVisible());
        // The explosion and the monsters have different parents, so their places are compared in
        // world coordinates.
        const engine::Vec2 hit = cannon->explosion()->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 place = view->menu()->convertToWorldSpace(target);
        EXPECT_NEAR(hit.x, place.x, 0.05);
        EXPECT_NEAR(hit.y, place.y, 0.05);
        EXPECT_TRUE(view->monster(monster)->isShooted());
    }
}

TEST_F(ThreadedArcadeBonusTest, TheScoreShowsCoinsTimesMultipliersAsTheyArrive) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> values;
        std::vector<std::string> marks;   // what each hit monster shows
        std::vector<std::string> scores;  // the score after each hit
    };
    // A positive value adds coins and a negative one multiplies by its size. In the first case 2 x
    // 3 makes 6 while the coins go from 100 to 107 and 1107. A zero counts as a multiplier and
    // keeps the product at 0: after it, a coin hit shows the coins alone, "20", and a multiplier
    // hit shows "20 x 0".
    const std::vector<Case> cases{
        {"multipliers first", {-2, 100, -3, 7, 1000}, {"x2", "100", "x3", "7", "1,000"},
         {"x2", "100 x 2", "100 x 6", "107 x 6", "1107 x 6"}},
        {"coins only", {50, 100, 1, 2, 1500}, {"50", "100", "1", "2", "1,500"}, {"50", "150", "151", "153", "1653"}},
        {"a zero", {0, 20, -1, 30, -4}, {"x0", "20", "x1", "30", "x4"}, {"x0", "20", "20 x 0", "50", "50 x 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The amount is 640 in every case and none of the scripts comes to that, so the dialog can
        // only have it from the server.
        open({c.values}, 640);
        // This total is static and would otherwise carry the previous case's win into the payment
        // check.
        UserData::totalWin = 0;
        const double gold = serverGold();
        ArcadeBonusView* view = start();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->scoreLabel()->getString(), "");
        // Whatever monster is hit, the k-th shell reads the k-th value.
        const int order[] = {11, 0, 7, 3, 8};
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            shoot(view, order[k]);
            EXPECT_EQ(view->monster(order[k])->getLabel()->getString(), c.marks[static_cast<std::size_t>(k)]);
            EXPECT_EQ(settledScore(view), c.scores[static_cast<std::size_t>(k)]);
        }
        // The dialog shows the server's amount, whatever the shells showed.
        expectPaid(view, 640, gold);
    }
}

TEST_F(ThreadedArcadeBonusTest, TheResultOpensOnceWhenTheReplyComesBeforeTheFadeEnds) {
    open({{-2, 100, 200, 300, 400}}, 2000);
    const double gold = serverGold();
    // Counted before the game starts, so that an end request sent twice would be noticed.
    const std::size_t before = clicks();
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    for (int monster : {0, 1, 2, 3, 4}) shoot(view, monster);
    t::stepSeconds(0.25);
    EXPECT_TRUE(view->isOver());
    ASSERT_TRUE(nettest::stepUntil([&] { return view->isConfirmed(); }));
    EXPECT_EQ(clicks(), before + 1);
    // The request reports what the script makes: (100 + 200 + 300 + 400) x 2 = 2000.
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
              gamecmd::describe(gamecmd::simpleRequest(1, "END", 0, 0, 0, 2000)));
    // This is the order the test is about: the reply is in, the fade is not over, and so the
    // dialog must stay closed.
    EXPECT_FALSE(view->isFaded());
    EXPECT_FALSE(view->dialog()->isShown()) << "the board is still fading";
    ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
    EXPECT_TRUE(view->isFaded());
    // The monsters left fade away; the ones shot keep their values.
    EXPECT_EQ(view->monster(8)->getOpacity(), 0);
    EXPECT_EQ(view->monster(0)->getOpacity(), 255);
    EXPECT_TRUE(view->monster(0)->getLabel()->isVisible());

    // A tap during the count-up shows the amount and returns; the timer adds nothing more.
    t::stepSeconds(0.3);
    EXPECT_NE(view->dialog()->labelText(), "2,000");
    t::tap(ScreenAdapter::detail::s_center);
    EXPECT_EQ(view->dialog()->labelText(), "2,000");
    // The return happens within the tap, before another frame is stepped.
    EXPECT_TRUE(view->isReturned());
    EXPECT_EQ(view->dialog()->timesOpened(), 1);
    // Goes past the dialog's three-second timer, so a second return or payment would show in the
    // checks that follow.
    t::stepSeconds(3.5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    EXPECT_EQ(find(), nullptr);
    EXPECT_EQ(UserData::bonusWin, 2000);
    // A win credited twice would read 4000 here.
    EXPECT_EQ(UserData::totalWin, 2000);
    EXPECT_DOUBLE_EQ(serverGold(), gold + 2000);
}

TEST_F(ThreadedArcadeBonusTest, TheResultOpensOnceWhenTheFadeEndsBeforeTheReply) {
    // The coins make 1000 and the multiplier 3, which gives the 3000 the round pays.
    open({{100, 200, 300, -3, 400}}, 3000);
    const double gold = serverGold();
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    // Set before the first shot, so the reply to the end request is certain to be held back.
    server.scenario().hold("bonus/click", 0);
    for (int monster : {4, 5, 6, 7, 8}) shoot(view, monster);
    // Long enough for the fade to finish. The dialog must still wait, because the amount is not
    // confirmed.
    t::stepSeconds(1.5);
    EXPECT_TRUE(view->isFaded());
    EXPECT_FALSE(view->isConfirmed());
    EXPECT_FALSE(view->dialog()->isShown());
    server.scenario().release("bonus/click");
    ASSERT_TRUE(nettest::stepUntil([&] { return view->isConfirmed(); }));
    EXPECT_TRUE(view->dialog()->isShown()) << "opened by the reply";
    t::stepSeconds(0.5);
    // The fade was over before the reply came, so nothing may open the dialog a second time.
    EXPECT_EQ(view->dialog()->timesOpened(), 1);
    expectPaid(view, 3000, gold);
}

TEST_F(ThreadedArcadeBonusTest, AnUnconfirmedEndGoesBackAtOnceAndTheFadeOpensNothing) {
    openUnconfirmed({{100, 200, 300, 400, 500}}, 1500);
    const double gold = serverGold();
    ArcadeBonusView* view = start();
    ASSERT_NE(view, nullptr);
    for (int monster : {9, 10, 11, 0, 1}) shoot(view, monster);
    // The reply leads straight back to the machine and does not wait for the board.
    ASSERT_TRUE(nettest::stepUntil([&] { return view->isReturned(); }));
    EXPECT_FALSE(view->isFaded()) << "back before the fade ends";
    // Kept past its scene, so that the fade's end is seen to open nothing.
    view->retain();
    // Steps past the point at which the fade would have ended and could have opened the dialog.
    t::stepSeconds(1.5);
    EXPECT_EQ(view->dialog()->timesOpened(), 0);
    EXPECT_FALSE(view->dialog()->isShown());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    // Balances the retain above. The view may be gone after this, so the remaining checks don't
    // touch it.
    view->release();
    // Nothing is credited on either side: the client's wins stay at 0 and the server's gold is
    // what it was before the round.
    EXPECT_EQ(UserData::bonusWin, 0);
    EXPECT_EQ(UserData::totalWin, 0);
    EXPECT_DOUBLE_EQ(serverGold(), gold);
}

}  // namespace
