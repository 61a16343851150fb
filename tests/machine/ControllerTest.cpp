// The reel machine's controller: the gestures on the reel area, the bet charge and experience, auto
// spin, the idle music fade, and the entry checks around a bonus game left open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/actions/DelayFrame.h"
#include "core/data/VipManager.h"
#include "core/navigation/GameManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractCasinoControl.h"
#include "machine/loading/GameBaseLoading.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

using engine::Vec2;
namespace t = engine::testing;

// Adds nothing to the fixture. It keeps these tests apart from the entry tests below, which need a
// bonus scene hook of their own.
class ControllerTest : public lvtest::MachineFixture {};

TEST_F(ControllerTest, GesturesOnTheReelArea) {
    struct Case {
        const char* name;
        double gold;   // the balance before the touch (the bet is 100)
        bool busy;     // the reels of an earlier spin still turn
        // Receives a point on the reel area and one outside it.
        std::function<void(Vec2 in, Vec2 out)> gesture;
        size_t spins;
        int swipe;
        // An empty string means that no call is looked for.
        const char* seen;  // a call the screen must have had
    };
    // The inner lambda copies the distance, because it runs long after dragBy has returned. The
    // way is split into two moves with a frame after each, so the controller's update sees the
    // finger travel before it is lifted.
    auto dragBy = [](float points) {
        return [points](Vec2 in, Vec2) {
            t::touchDown(in);
            t::stepFrames(1);
            t::touchMove(in + Vec2(0, points / 2));
            t::stepFrames(1);
            t::touchMove(in + Vec2(0, points));
            t::stepFrames(1);
            t::touchUp(in + Vec2(0, points));
        };
    };
    // A drag counts as a swipe from 5 points on, in either direction; 4 points are still a tap.
    // Leaving the area starts a plain spin without any release.
    const Case cases[] = {
        {"tap", 10000, false, [](Vec2 in, Vec2) { t::tap(in); }, 1, 0, "onSpinStart"},
        {"drag of 4 points", 10000, false, dragBy(4), 1, 0, "onSpinStart"},
        {"drag of 5 points", 10000, false, dragBy(5), 1, 1, "onSpinStart"},
        {"drag of 5 points down", 10000, false, dragBy(-5), 1, 1, "onSpinStart"},
        {"leaving the area", 10000, false,
         [](Vec2 in, Vec2 out) {
             t::touchDown(in);
             t::touchMove(out);
         },
         1, 0, "onSpinStart"},
        {"outside", 10000, false, [](Vec2, Vec2 out) { t::tap(out); }, 0, 0, ""},
        {"while spinning", 10000, true,
         [](Vec2 in, Vec2) {
             t::touchDown(in);
             t::touchMove(in + Vec2(0, 30));
             t::touchUp(in + Vec2(0, 30));
         },
         0, 0, "showParticle"},
        {"gold short", 99, false, [](Vec2 in, Vec2) { t::drag(in, in + Vec2(0, 40), 4); }, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::gold = c.gold;
        auto* control = makeMachine();
        scene->addChild(control);
        t::stepFrames(1);
        // Set after the first frame, and the recorded calls are cleared after that, so only what
        // the gesture causes is checked below.
        control->idle = !c.busy;
        view->calls.clear();
        shopOpened = 0;

        c.gesture(inside(), outside());
        // An ASSERT, since the lines below read the first spin and would run past the end of an
        // empty list.
        ASSERT_EQ(spin->spins.size(), c.spins);
        if (c.spins) {
            EXPECT_EQ(spin->spins[0].swipe, c.swipe);
            EXPECT_FLOAT_EQ(UserData::gold, c.gold - 100);
            EXPECT_FALSE(control->idle);
            // The touch is let go when the spin starts, with -1 for none. That is why the late
            // release further down finds nothing to act on.
            EXPECT_EQ(control->touchId, -1);
            if (c.swipe) {
                ASSERT_FALSE(spin->moves.empty());
                // The moves carry points per frame while the spin takes points per second, so the
                // last move is multiplied by 60.
                EXPECT_FLOAT_EQ(spin->spins[0].speed, spin->moves.back().speed * 60);
            }
        } else {
            EXPECT_FLOAT_EQ(UserData::gold, c.gold);
        }
        // With 99 gold against a bet of 100 the gesture is refused: no spin, no charge and no
        // button switched off, only the offer.
        EXPECT_EQ(shopOpened, c.gold < 100 ? 1 : 0) << "too little gold opens the coin offer";
        if (*c.seen) { EXPECT_TRUE(view->saw(c.seen)); }
        if (c.busy) { EXPECT_TRUE(control->particleShown); }
        if (!c.spins && !c.busy) { EXPECT_FALSE(view->saw("buttons off")); }
        // The release after the spin started changes nothing else.
        t::touchUp(inside());
        EXPECT_EQ(spin->spins.size(), c.spins);
        control->removeFromParent();
        t::stepFrames(1);
    }
}

TEST_F(ControllerTest, ACancelledTouchGivesTheButtonsBack) {
    auto* control = makeMachine();
    scene->addChild(control);
    t::stepFrames(1);
    t::touchDown(inside());
    t::touchMove(inside() + Vec2(0, 10));
    ASSERT_FALSE(view->buttonEnabled);
    t::touchCancel();
    EXPECT_TRUE(view->buttonEnabled);
    EXPECT_EQ(control->touchId, -1);
    // The count is taken after the cancel. Each frame of a followed finger would add a move, so an
    // equal count after three frames shows that the following has ended.
    const size_t moves = spin->moves.size();
    t::stepFrames(3);
    EXPECT_EQ(spin->moves.size(), moves) << "the reels stop following a cancelled finger";
    t::tap(inside());
    EXPECT_EQ(spin->spins.size(), 1u);
}

TEST_F(ControllerTest, DragSpeedIsFilteredAndHeldAt125) {
    struct Case {
        float last, velocity, frame, expected;
    };
    // The cases fit weights of 0.2 for the last drag, 0.3 for the old velocity and 0.5 for the new
    // drag: 0.2 * 10 + 0.3 * 20 + 0.5 * 30 = 23. A single drag of 248 from rest gives 124.
    for (const Case c : {Case{0, 0, 250, 125}, Case{0, 0, -250, -125}, Case{125, 125, 125, 125},
                         Case{0, 0, 248, 124}, Case{10, 20, 30, 23}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.frame);
        auto* control = makeMachine();
        control->swipeState = 9;
        control->lastFrameDrag = c.last;
        control->dragVelocity = c.velocity;
        control->frameDrag = c.frame;
        control->dragTotal = 7;
        // Called directly on a control that is in no scene, so exactly one update runs and exactly
        // one move is expected.
        control->update(1.0f / 60);
        EXPECT_FLOAT_EQ(control->dragVelocity, c.expected);
        ASSERT_EQ(spin->moves.size(), 1u);
        EXPECT_FLOAT_EQ(spin->moves[0].speed, c.expected);
        // The total drag is passed on as it is; only the speed is filtered.
        EXPECT_FLOAT_EQ(spin->moves[0].drag, 7);
        // The raw drag, not the filtered speed, is kept for the next frame. The current drag
        // returns to 0 so that the same distance is not counted twice.
        EXPECT_FLOAT_EQ(control->lastFrameDrag, c.frame);
        EXPECT_FLOAT_EQ(control->frameDrag, 0);
    }
}

TEST_F(ControllerTest, ChargeFollowsTheLastReply) {
    struct Case {
        const char* name;
        int freeSpinLeft;  // -1: no reply yet
        bool freeSpinStart;
        bool charged;
    };
    for (const Case c : {Case{"first spin after init", -1, false, true}, Case{"free spins left", 2, false, false},
                         Case{"none left", 0, false, true}, Case{"free spin at entry", -1, true, false}}) {
        SCOPED_TRACE(c.name);
        NetworkData::resetAll();
        auto* control = makeMachine();
        EXPECT_FALSE(NetworkData::spinResponse) << "init drops the last reply";
        // The reply is made after the machine because init has just dropped any earlier one.
        // Without a reply the spin is charged, unless the entry flag marks it as free.
        if (c.freeSpinLeft >= 0) {
            NetworkData::spinResponse.reset(new com::brightharbor::lumenvale::dao::thrift::SpinResponse());
            NetworkData::spinResponse->freeSpinLeft = c.freeSpinLeft;
        }
        control->freeSpinStart = c.freeSpinStart;
        UserData::gold = 10000;
        control->onSpinStart(0, 0);
        EXPECT_FLOAT_EQ(UserData::gold, c.charged ? 9900 : 10000);
        // The flag covers one spin only and is cleared by it, whether or not it was set.
        EXPECT_FALSE(control->freeSpinStart);
    }
}

TEST_F(ControllerTest, ABetOfZeroOrLessChargesNothing) {
    // Subtracting a bet of -50 would raise the balance to 10050, so negative bets are tested along
    // with zero.
    for (int bet : {0, -50}) {
        UserData::totalBet = bet;
        UserData::gold = 10000;
        makeMachine()->onSpinStart(0, 0);
        EXPECT_FLOAT_EQ(UserData::gold, 10000) << bet;
    }
}

TEST_F(ControllerTest, ExperienceCountsBuffAndVipAndStartsFromTheReply) {
    VipManager::destroyInstance();
    // The 20 in the second row is the bonus in per cent that the sums below rely on.
    VipManager::setLogonTable({VipData{}, VipData{100, 0, 0, 20, 0, 0}}, 150, 1);
    UserData::totalBet = 1000;
    UserData::expBuff = 2;
    UserData::gold = 1e6;
    UserData::experience = 100;
    auto* control = makeMachine();
    control->onSpinStart(0, 0);
    // The bet of 1000 doubled by the buff and raised by 20 per cent gives 2400, on top of the 100
    // there before.
    EXPECT_DOUBLE_EQ(UserData::experience, 2500);

    NetworkData::spinResponse.reset(new com::brightharbor::lumenvale::dao::thrift::SpinResponse());
    NetworkData::spinResponse->experience = 5000;
    control->onSpinStart(0, 0);
    // The same 2400 is added to the 5000 of the reply. The 2500 left by the first spin is no
    // longer the base.
    EXPECT_DOUBLE_EQ(UserData::experience, 7400);
}

TEST_F(ControllerTest, ABuffChangeInTheReplyIsSettledAndAnnounced) {
    UserData::totalBet = 1000;
    UserData::expBuff = 2;
    UserData::experience = 5000;
    auto* control = makeMachine();
    NetworkData::spinResponse.reset(new com::brightharbor::lumenvale::dao::thrift::SpinResponse());
    NetworkData::spinResponse->expBuff = 1;
    buffEvents = 0;
    control->onSpinFinished();
    // The spin counted the bet of 1000 twice under a buff of 2. The reply says 1, so (2 - 1) *
    // 1000 is taken off the 5000.
    EXPECT_DOUBLE_EQ(UserData::experience, 4000) << "the spin's doubled part is taken back";
    EXPECT_EQ(UserData::expBuff, 1);
    EXPECT_EQ(buffEvents, 1);
    // The order matters here: the view hears of the end of the spin before the show begins.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"onSpinFinished", "beginShow"}));

    // The stored buff now equals that of the reply, so a second call with the same reply neither
    // takes experience off again nor sends the event.
    control->onSpinFinished();
    EXPECT_EQ(buffEvents, 1) << "an unchanged buff is no news";
    EXPECT_DOUBLE_EQ(UserData::experience, 4000);
}

TEST_F(ControllerTest, AutoSpinFollowsAfterItsPauseUnlessSwitchedOff) {
    for (bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff);
        auto* control = makeMachine();
        scene->addChild(control);
        t::stepFrames(1);
        view->autoSpin = true;
        // With auto spin on, the machine stays busy through the pause and its buttons stay off, so
        // nothing else can start a spin in between.
        control->onShowFinished();
        EXPECT_FALSE(control->idle);
        EXPECT_FALSE(view->buttonEnabled);
        t::stepSeconds(1.0);
        if (switchedOff) {
            control->stopAutoSpin();
            EXPECT_TRUE(control->idle);
            EXPECT_TRUE(view->buttonEnabled);
        }
        // The start must still be missing after 1.15 s and be there after 1.25 s, which brackets
        // the pause. Switching off at 1.0 s falls inside it.
        t::stepSeconds(0.15);
        EXPECT_FALSE(view->saw("autoSpinStart"));
        t::stepSeconds(0.1);
        EXPECT_EQ(view->saw("autoSpinStart"), !switchedOff);
        // Holds in both passes, whether the pause ran out or was cut short.
        EXPECT_TRUE(control->idle);
        EXPECT_TRUE(view->buttonEnabled);
        control->removeFromParent();
        t::stepFrames(1);
    }
}

TEST_F(ControllerTest, IdleMusicFadesAndPausesUntilTheNextSpin) {
    auto* control = makeMachine();
    scene->addChild(control);
    t::stepFrames(1);
    engine::BackgroundMusicPlayer::getInstance()->playBackgroundMusic("venue.mp3", true);
    control->onShowFinished();
    // Just before the fade, which runs from about 4 s to 6.5 s after the show: full volume at 3.95
    // s, half at 5.25 s and silence with the music paused by 6.55 s.
    t::stepSeconds(3.95);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
    t::stepSeconds(1.3);  // 5.25 s: half way
    EXPECT_NEAR(musicVolume(), 0.5, 0.02);
    EXPECT_FALSE(musicPaused());
    t::stepSeconds(1.3);
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    EXPECT_TRUE(musicPaused());

    // A spin in the middle of the fade restores the music and cancels the rest.
    control->onShowFinished();
    t::stepSeconds(5.0);
    EXPECT_LT(musicVolume(), 1);
    control->onSpinStart(0, 0);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
    EXPECT_FALSE(musicPaused());
    // Together with the 5 s before the spin this passes the point where the fade would have ended,
    // so a timer left running would show up as silence or a pause.
    t::stepSeconds(3);
    EXPECT_FLOAT_EQ(musicVolume(), 1);
    EXPECT_FALSE(musicPaused());
}

TEST_F(ControllerTest, CardTableBeginsOnePresentationPerTurn) {
    auto* control = makeMachine<AbstractCasinoControl>();
    scene->addChild(control);
    t::stepFrames(2);
    EXPECT_EQ(show->begun, 0);
    view->cardShowPending = true;
    // The flag is looked at in every frame and cleared when it is used. Three frames with one
    // request therefore begin one presentation, not three.
    t::stepFrames(3);
    EXPECT_EQ(show->begun, 1);
    EXPECT_FALSE(view->cardShowPending);
    view->cardShowPending = true;
    t::stepFrames(1);
    EXPECT_EQ(show->begun, 2);
}

TEST_F(ControllerTest, CardTableIsBusyFromASpinsStartToItsPresentationsEnd) {
    auto* control = makeMachine<AbstractCasinoControl>();
    scene->addChild(control);
    t::stepFrames(1);
    ASSERT_TRUE(control->idle);
    control->onSpinStart(0, 0);
    EXPECT_FALSE(control->idle);
    // Starting a spin also stops the presentation, before the next reply can bring a new one.
    EXPECT_EQ(show->stopped, 1);
    EXPECT_EQ(UserData::gold, 9900);
    // On the card table the end of the presentation is what frees the machine for the next spin.
    control->onShowFinished();
    EXPECT_TRUE(control->idle);
}

// Entry: what the entry reply leaves open runs once the machine is on screen.
class EntryTest : public lvtest::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        SceneType::setCurrentIndex(3);
        // Stands in for the bonus game: it notes the id it was asked for and pushes an empty
        // scene, which a test pops to play the return. The id is the scene index set above.
        GameManager::scenes.bonusGame = [this](int id) {
            bonusIds.push_back(id);
            bonusScene = engine::Scene::create();
            engine::Director::getInstance()->pushScene(bonusScene);
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        GameManager::scenes.bonusGame = nullptr;
        MachineFixture::TearDown();
    }
    std::vector<int> bonusIds;
    engine::Scene* bonusScene = nullptr;
};

TEST_F(EntryTest, APendingBonusRunsFirstAndItsReturnPaysUnlessFreeSpinsWait) {
    for (int freeSpins : {0, 3}) {
        SCOPED_TRACE(freeSpins);
        bonusIds.clear();
        // The entry reply is filled in before the machine is entered, because the checks read it
        // soon afterwards.
        NetworkData::enterGameResponse->hasBonus = true;
        NetworkData::enterGameResponse->hasFreeSpin = freeSpins;
        UserData::gold = 10000;
        auto* control = enterMachine();
        EXPECT_TRUE(bonusIds.empty()) << "not in the frame of the entry";
        // The entry checks run from a timer, so the bonus game opens a few frames after the entry.
        // The pushed scene becomes the running one a frame later still.
        t::stepSeconds(0.05);
        ASSERT_EQ(bonusIds, std::vector<int>{3});
        EXPECT_TRUE(control->bonusAtEntry);
        EXPECT_TRUE(spin->spins.empty()) << "free spins wait for the bonus game";
        t::stepFrames(1);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), bonusScene);

        t::tap(inside());
        EXPECT_TRUE(spin->spins.empty()) << "touches are off under the bonus game";

        // Plays the part of the bonus game, which leaves its win here for the machine to pick up
        // on return.
        UserData::bonusWin = 4321;
        engine::Director::getInstance()->popScene();
        t::stepFrames(2);
        EXPECT_FALSE(control->bonusAtEntry);
        EXPECT_FALSE(NetworkData::enterGameResponse->hasBonus);
        if (freeSpins == 0) {
            // Without free spins the win is paid on return, 14321 in all, and no spin starts. With
            // three waiting, the first one starts instead and the gold stays at 10000.
            EXPECT_FLOAT_EQ(UserData::gold, 10000 + 4321);
            EXPECT_EQ(view->winLabel->getString(), "4,321");
            EXPECT_TRUE(spin->spins.empty());
        } else {
            EXPECT_FLOAT_EQ(UserData::gold, 10000) << "the free spin is not charged and the win waits";
            EXPECT_EQ(spin->spins.size(), 1u);
            EXPECT_TRUE(view->box.isShown());
            EXPECT_EQ(view->box.getSpinsLeft(), 3);
        }
        // The return runs the checks again, and only the cleared hasBonus keeps them from opening
        // the bonus game a second time.
        EXPECT_EQ(bonusIds.size(), 1u);
        NetworkData::resetAll();
    }
}

TEST_F(EntryTest, FreeSpinsContinueAtOnceAndBonusNotGetIsPaid) {
    struct Case {
        int freeSpins;
        double notGet;
        double gold;
        size_t spins;
    };
    // An unpaid bonus has to be above 0.5 to be paid: 0.5 itself leaves the gold alone, while 0.6
    // is added in full without rounding. Free spins cost nothing, so they do not change the
    // expected gold.
    for (const Case c : {Case{3, 0, 10000, 1}, Case{0, 0.6, 10000.6, 0}, Case{3, 0.6, 10000.6, 1},
                         Case{0, 0.5, 10000, 0}}) {
        SCOPED_TRACE(testing::Message() << c.freeSpins << " " << c.notGet);
        NetworkData::resetAll();
        NetworkData::enterGameResponse->hasFreeSpin = c.freeSpins;
        NetworkData::enterGameResponse->bonusNotGet = c.notGet;
        NetworkData::refreshGameResponse->jackpot.jackpotPool = 777;
        UserData::gold = 10000;
        enterMachine();
        EXPECT_TRUE(spin->spins.empty()) << "the checks wait for the first timer";
        t::stepFrames(2);
        EXPECT_EQ(spin->spins.size(), c.spins);
        EXPECT_DOUBLE_EQ(UserData::gold, c.gold);
        EXPECT_EQ(view->box.isShown(), c.freeSpins > 0);
        EXPECT_DOUBLE_EQ(view->jackpotValue, 777);
        // Cleared once paid, so that the same amount cannot be paid twice.
        if (c.notGet > 0.5) { EXPECT_DOUBLE_EQ(NetworkData::enterGameResponse->bonusNotGet, 0); }
        t::stepFrames(3);
        EXPECT_EQ(spin->spins.size(), c.spins) << "the checks run once per visit";
    }
}

TEST_F(EntryTest, TheOldMachineIsGoneBeforeTheNextSceneRuns) {
    enterMachine();
    ASSERT_NE(GameBaseControl::getInstance(), nullptr);
    GameBaseLoading::images = {"a.png"};
    GameBaseLoading::plists = {"a.plist"};

    // The values start out wrong on purpose, with one list entry and ran false, so the checks pass
    // only if the callback has really run and found everything cleared.
    struct Seen {
        bool ran = false;
        GameBaseControl* instance = nullptr;
        size_t plists = 1;
    } seen;
    auto* next = engine::Scene::create();
    // Runs inside the new scene one frame after it starts, the earliest point at which leftovers
    // of the old machine could do harm there.
    next->runAction(DelayFrame::create(1, [&seen] {
        seen.ran = true;
        seen.instance = GameBaseControl::getInstance();
        // A sum of 0 needs both lists to be empty.
        seen.plists = GameBaseLoading::plists.size() + GameBaseLoading::images.size();
    }));
    engine::Director::getInstance()->replaceScene(next);
    t::stepFrames(3);
    ASSERT_TRUE(seen.ran);
    EXPECT_EQ(seen.instance, nullptr);
    EXPECT_EQ(seen.plists, 0u);
}

TEST_F(ControllerTest, TheMachineAsksForItsTutorialStepOnce) {
    UserData::experience = 0;
    auto* first = makeMachine();
    (void)first;
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("tmdb"), "010000");
    // With the manager gone, the second machine has to learn from the key-value store that the
    // step was already asked for. The stored value must come out unchanged.
    TutorialManager::destroyInstance();
    makeMachine();
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("tmdb"), "010000");
}

}  // namespace
