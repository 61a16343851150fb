// Playing road lines against a machine built as the venue controllers build theirs, with a spin and a
// presentation that take their time on the engine's clock: what each line does, how long its waits
// last, and the failure line of each line that cannot be done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "app/RoadObserver.h"
#include "app/RoadPlayer.h"
#include "app/RoadScript.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/widgets/HoldMenuItem.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "screens/LevelUpDialog.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

// Roads are parsed and played against a machine whose reels and presentation end by timers, so the
// length of a line can be checked to a fraction of a second. A play call runs the engine's loop
// frame by frame, lets one observer look after each frame and collects the output of player and
// observer in one list. Within a machine the spin reports its stop to the control, the show then
// reports its end, and that settles the spin or leads to the next auto spin. A spin thus takes 2 +
// 1 = 3 seconds, the unit of the expected durations.
constexpr float kSpinTime = 2.0f;
constexpr float kShowTime = 1.0f;

// Reels that stop kSpinTime after they start, as the machine's spin objects report it.
class TimedSpin : public lvtest::FakeSpin {
public:
    explicit TimedSpin(GameBaseControl* control) : control_(control) {}
    // The base call records the spin in the list that the tests count. The stop is scheduled on
    // the control, not on the spin, and stopped turns true before the control is told, so that the
    // control already finds the reels at rest.
    void beginSpin(int swipe, float speed, float drag) override {
        FakeSpin::beginSpin(swipe, speed, drag);
        stopped = false;
        control_->scheduleOnce(
            [this](float) {
                stopped = true;
                control_->onSpinFinished();
            },
            kSpinTime, "reels");
    }

private:
    GameBaseControl* control_;
};

// A presentation of kShowTime; the one that ends spin `stopAutoAt` switches auto spin off, as a
// level-up does.
class TimedShow : public GameBaseShow {
public:
    void beginShow() override {
        ++shows;
        scheduleOnce(
            [this](float) {
                // Auto spin goes off before the end of the presentation is reported, so it is
                // already off when the control goes on from this spin.
                if (shows == stopAutoAt) control->view->stopAutoSpin();
                control->onShowFinished();
            },
            kShowTime, "show");
    }
    int shows = 0;
    // Zero never matches, as at least one show has been counted by the time the two are compared.
    int stopAutoAt = 0;
};

// A celebration of the screen, open from its show until its dismissal.
class Overlay : public DialogDelegate {
public:
    static Overlay* create() { return engine::made(new Overlay()); }
    void setParentAndzOrder(engine::Node*, int) override {}
    void resetParentAndzOrder() override {}
    void show() override { shown = true; }
    void dismiss() override { shown = false; }
    void onShowActionFinished() override {}
    void onDismissActionFinished() override {}
};

// The screen's auto spin as the machine screens make it: the spin only when the gold covers the bet.
class AutoView : public lvtest::RecordingView {
public:
    // The base call records the start even when the gold is short, so the recorded calls are
    // attempts, not spins. Gold equal to the bet still spins; with 50 against a bet of 100 the
    // flag goes off again and the control is not called.
    void autoSpinStart() override {
        RecordingView::autoSpinStart();
        if (UserData::gold < UserData::totalBet) {
            autoSpin = false;
            return;
        }
        control->onSpinStart(0, 0);
    }
    // Both steps are needed: the flag says whether auto spin is on, and the control's own call
    // takes back a next spin that already waits on its timer.
    void stopAutoSpin() override {
        autoSpin = false;
        control->stopAutoSpin();
    }
};

class RoadPlayerTest : public lvtest::MachineFixture {
protected:
    // Enters a machine whose spins and presentations take their time.
    AbstractControl* enterTimedMachine() {
        auto* control = engine::made(new AbstractControl());
        control->setName("GameScene");
        view = engine::made(new AutoView(), [control](AutoView* v) { return v->initWithControl(control); });
        control->view = view;
        control->addChild(view);
        timedSpin = new TimedSpin(control);
        control->setSpin(timedSpin);
        // The control keeps its own reference, so the one that came from new is given up here. The
        // pointer stays usable only as long as the control holds the spin.
        timedSpin->release();
        timedShow = engine::made(new TimedShow());
        timedShow->initWithControl(control);
        control->show = timedShow;
        control->addChild(timedShow);
        control->run();
        engine::testing::stepFrames(1);
        return control;
    }

    // Plays the road with the frame step the app takes, the observer watching after each frame.
    RoadPlayer::Result play(const std::string& text, std::function<bool()> goOn = [] { return true; }) {
        std::string error;
        const auto road = RoadScript::parse(text, error);
        EXPECT_TRUE(road) << error;
        // A parse error has already failed the test above; returning here keeps the player from
        // being handed a road that does not exist.
        if (!road) return RoadPlayer::Result::Failed;
        if (!observer) {
            observer = std::make_unique<RoadObserver>([this](const std::string& line) { lines.push_back(line); });
            // The first look comes before the first frame, so the observer knows the starting
            // screen before the road changes it. Later play calls in the same test keep this
            // observer and what it has seen.
            observer->poll();
        }
        RoadPlayer player(
            [&] {
                if (!goOn()) return false;
                engine::Director::getInstance()->mainLoop();
                observer->poll();
                return true;
            },
            [this](const std::string& line) { lines.push_back(line); }, nullptr);
        const double start = now();
        const RoadPlayer::Result result = player.play(*road);
        took = now() - start;
        return result;
    }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }
    bool printed(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::unique_ptr<RoadObserver> observer;  // one for the test, as one watches a whole run
    std::vector<std::string> lines;
    double took = 0;
    AutoView* view = nullptr;
    TimedSpin* timedSpin = nullptr;
    TimedShow* timedShow = nullptr;
};

TEST_F(RoadPlayerTest, ALineThatCannotBeDoneEndsTheRoadWithItsReasonOnceItsWaitIsOver) {
    struct Case {
        const char* road;
        const char* failure;
        double waited;  // seconds of the game's clock
    };
    const Case cases[] = {
        {"spin", "road line 1 (`spin`): no machine on screen (the scene is Scene)", RoadPlayer::kMachineLimit},
        {"auto 3", "road line 1 (`auto 3`): no machine on screen (the scene is Scene)", RoadPlayer::kMachineLimit},
        {"scene Nowhere", "road line 1 (`scene Nowhere`): no scene Nowhere within 60 s (the scene is Scene)",
         RoadPlayer::kSceneLimit},
        {"expect \"Collect\"", "road line 1 (`expect \"Collect\"`): no visible text holds it within 10 s (the scene is Scene)",
         RoadPlayer::kExpectLimit},
        {"tap Collect", "road line 1 (`tap Collect`): nothing to tap there (the scene is Scene)", 0},
        {"expect-balance", "road line 1 (`expect-balance`): only the embedded test server's balance can be compared", 0},
        {"server clock 60", "road line 1 (`server clock 60`): only the embedded test server takes this", 0},
        {"server force LineWin", "road line 1 (`server force LineWin`): only the embedded test server takes this", 0},
        // The lines before the one that fails are played.
        {"wait 1\n# then\nspin", "road line 3 (`spin`): no machine on screen (the scene is Scene)", 1 + RoadPlayer::kMachineLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // The list grows from one play call to the next, so it is emptied to keep an earlier row's
        // failure from being taken for this one's.
        lines.clear();
        EXPECT_EQ(play(c.road), RoadPlayer::Result::Failed);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.failure);
        EXPECT_NEAR(took, c.waited, 0.02);
    }
}

TEST_F(RoadPlayerTest, WaitsTakeTheirTimeOfTheGamesClockAndEndAsSoonAsWhatTheyWaitForIsThere) {
    auto* label = engine::Label::createWithSystemFont("Collect 1,000", "Arial", 20);
    scene->addChild(label);
    auto* hidden = engine::Label::createWithSystemFont("Secret", "Arial", 20);
    hidden->setVisible(false);
    scene->addChild(hidden);
    // The timer starts now. After wait 2.5 the change is still 0.5 seconds away, so the first
    // expect is met at once and the one for Collected takes those 0.5 seconds. The old text does
    // not contain Collected, so it cannot end that wait early.
    label->scheduleOnce([label](float) { label->setString("Collected"); }, 3.0f, "later");

    EXPECT_EQ(play("wait 2.5"), RoadPlayer::Result::Played);
    EXPECT_NEAR(took, 2.5, 1e-6);
    EXPECT_EQ(play("expect \"Collect 1,000\""), RoadPlayer::Result::Played);
    EXPECT_NEAR(took, 0, 1e-6);
    EXPECT_EQ(play("expect \"Collected\""), RoadPlayer::Result::Played);
    EXPECT_NEAR(took, 0.5, 0.02);
    EXPECT_EQ(play("scene Scene"), RoadPlayer::Result::Played);
    EXPECT_EQ(play("expect \"Secret\""), RoadPlayer::Result::Failed);
}

TEST_F(RoadPlayerTest, ATapFindsADialogButtonByItsTranscriptNameANodePathOrAVisibleName) {
    std::vector<std::string> tapped;
    auto* play1 = engine::MenuItemLabel::create(engine::Label::createWithSystemFont("Play", "Arial", 20),
                                               [&tapped](engine::Ref*) { tapped.push_back("play"); });
    play1->setName("play");
    play1->setPosition(200, 200);
    auto* shy = engine::MenuItemLabel::create(engine::Label::createWithSystemFont("Shy", "Arial", 20),
                                             [&tapped](engine::Ref*) { tapped.push_back("shy"); });
    shy->setName("shy");
    shy->setPosition(600, 200);
    shy->setVisible(false);
    auto* menu = engine::Menu::create(play1, shy);
    menu->setName("menu");
    menu->setPosition(0, 0);
    scene->addChild(menu);

    EXPECT_EQ(play("tap play\ntap menu/play"), RoadPlayer::Result::Played);
    EXPECT_EQ(tapped, (std::vector<std::string>{"play", "play"}));
    // A path that leads to a hidden button fails with a reason of its own, not as a missing
    // target.
    EXPECT_EQ(play("tap menu/shy"), RoadPlayer::Result::Failed);
    EXPECT_EQ(lines.back(), "road line 1 (`tap menu/shy`): it is not visible");

    GeneralDialogManager::setParent(scene);
    bool retried = false;
    GeneralDialogManager::showRetry("Try again?", [&retried](engine::Ref*) { retried = true; }, 0);
    // The half second gives the dialog time to open before the tap, and the second after it gives
    // the dialog time to act on the press.
    EXPECT_EQ(play("wait 0.5\ntap Retry\nwait 1"), RoadPlayer::Result::Played);
    EXPECT_TRUE(retried);
    EXPECT_EQ(tapped.size(), 2u);
    GeneralDialogManager::updateDialog();
    // The manager's parent is static and outlives this test, so it must not keep pointing at this
    // test's scene.
    GeneralDialogManager::setParent(nullptr);
}

// The screen's own buttons, as the machine screens make them: a click spins after the gold check,
// a hold of a second switches auto spin on, the stop button switches it off.
struct ScreenButtons {
    // The callbacks keep a pointer to this object and to the view, so both must stay alive as long
    // as the buttons can be pressed. The counters tell apart the ways the road can act: a click, a
    // hold or the stop button.
    void addTo(lvtest::RecordingView* view) {
        auto* spinButton = HoldMenuItem::create(
            engine::Sprite::create(), engine::Sprite::create(), nullptr,
            [this, view](engine::Ref*) {
                ++clicks;
                if (UserData::gold < UserData::totalBet) {
                    TopPanel::getInstance()->showNotNotEnoughMoney();
                    return;
                }
                view->control->onSpinStart(0, 0);
            },
            [this, view](engine::Ref*) {
                ++holds;
                // The flag goes on first, because autoSpinStart switches it off again when the
                // gold is short.
                view->autoSpin = true;
                view->autoSpinStart();
            });
        auto* stopButton = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create(),
                                                          [this, view](engine::Ref*) {
                                                              ++stops;
                                                              view->stopAutoSpin();
                                                          });
        view->addChild(engine::Menu::create(spinButton, stopButton));
        view->spinButton = spinButton;
        view->autoSpinButton = stopButton;
    }
    int clicks = 0;
    int holds = 0;
    int stops = 0;
};

TEST_F(RoadPlayerTest, OnAScreenWithButtonsTheRoadPressesHoldsAndStopsThroughThem) {
    AbstractControl* machine = enterTimedMachine();
    ScreenButtons buttons;
    buttons.addTo(view);

    EXPECT_EQ(play("spin"), RoadPlayer::Result::Played);
    EXPECT_EQ(buttons.clicks, 1);
    EXPECT_EQ(timedSpin->spins.size(), 1u);

    EXPECT_EQ(play("auto 2"), RoadPlayer::Result::Played);
    EXPECT_EQ(buttons.clicks, 1) << "a hold is no click";
    EXPECT_EQ(buttons.holds, 1);
    EXPECT_EQ(buttons.stops, 1);
    EXPECT_EQ(timedSpin->spins.size(), 3u);
    EXPECT_FALSE(view->autoSpin);
    EXPECT_TRUE(machine->idle);
    // The time is the hold, two spins of 3 seconds and the one pause between them. No pause
    // follows the last spin, as the stop button ends auto spin first.
    EXPECT_NEAR(took, HoldMenuItem::kHoldTime + 2 * (kSpinTime + kShowTime) + GameBaseControl::kAutoSpinDelay, 0.1);

    UserData::gold = 50;
    EXPECT_EQ(play("spin"), RoadPlayer::Result::Failed);
    EXPECT_EQ(lines.back(), "road line 1 (`spin`): too little gold (50) for the bet of 100; the game offers coins");
    EXPECT_EQ(shopOpened, 1);
    // The gold is still 50, yet the expected reason names the button: its state is looked at
    // before the gold matters.
    view->spinButton->setEnabled(false);
    EXPECT_EQ(play("spin"), RoadPlayer::Result::Failed);
    EXPECT_EQ(lines.back(), "road line 1 (`spin`): the spin button is hidden or disabled");
}

TEST_F(RoadPlayerTest, ASpinIsAPressOfTheSpinButtonAndTheLineEndsWhenTheSpinHasSettled) {
    AbstractControl* machine = enterTimedMachine();
    EXPECT_EQ(play("spin"), RoadPlayer::Result::Played);
    EXPECT_EQ(timedSpin->spins.size(), 1u);
    EXPECT_EQ(timedSpin->spins.front().swipe, 0);
    EXPECT_EQ(UserData::gold, 10000 - 100);
    EXPECT_TRUE(machine->idle);
    EXPECT_NEAR(took, kSpinTime + kShowTime, 0.05);
    EXPECT_TRUE(printed("reels: "));
}

TEST_F(RoadPlayerTest, ASpinWithTooLittleGoldOffersCoinsSpinsNothingAndFailsTheLine) {
    enterTimedMachine();
    UserData::gold = 50;
    EXPECT_EQ(play("spin"), RoadPlayer::Result::Failed);
    EXPECT_EQ(lines.back(), "road line 1 (`spin`): too little gold (50) for the bet of 100; the game offers coins");
    EXPECT_EQ(shopOpened, 1);
    EXPECT_TRUE(timedSpin->spins.empty());
}

TEST_F(RoadPlayerTest, AutoHoldsTheSpinButtonForASecondLetsTheSpinsSettleAndStopsAutoSpin) {
    AbstractControl* machine = enterTimedMachine();
    EXPECT_EQ(play("auto 3"), RoadPlayer::Result::Played);
    EXPECT_EQ(timedSpin->spins.size(), 3u);
    EXPECT_EQ(timedShow->shows, 3);
    // No fourth spin waits on the auto spin's timer.
    EXPECT_FALSE(view->autoSpin);
    EXPECT_FALSE(machine->isScheduled(GameBaseControl::kAutoSpinKey));
    EXPECT_TRUE(machine->idle);
    // The hold, three spins with their presentations and the pauses between them.
    EXPECT_NEAR(took, RoadPlayer::kHoldForAuto + 3 * (kSpinTime + kShowTime) + 2 * GameBaseControl::kAutoSpinDelay, 0.1);
    engine::testing::stepSeconds(5);
    EXPECT_EQ(timedSpin->spins.size(), 3u);
}

TEST_F(RoadPlayerTest, WhenTheGameEndsAutoSpinItselfThePlayerHoldsTheButtonAgain) {
    enterTimedMachine();
    // The end of the second presentation switches auto spin off, so the button is held again for
    // the one spin left. The three recorded starts are the first hold, the automatic start of spin
    // 2 and the second hold.
    timedShow->stopAutoAt = 2;
    EXPECT_EQ(play("auto 3"), RoadPlayer::Result::Played);
    EXPECT_TRUE(printed("auto spin stopped after 2 of 3 spins"));
    EXPECT_EQ(timedSpin->spins.size(), 3u);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "autoSpinStart"), 3);
}

TEST_F(RoadPlayerTest, AutoSpinThatRunsOutOfGoldFailsTheLineAtTheNextHold) {
    enterTimedMachine();
    // Two bets of 100 leave 50. The third automatic start finds too little and switches auto spin
    // off, which prints the 2 of 5 line, and the hold after it fails with those 50 in its reason.
    UserData::gold = 250;  // two spins
    EXPECT_EQ(play("auto 5"), RoadPlayer::Result::Failed);
    EXPECT_EQ(timedSpin->spins.size(), 2u);
    EXPECT_TRUE(printed("auto spin stopped after 2 of 5 spins"));
    EXPECT_EQ(lines.back(), "road line 1 (`auto 5`): too little gold (50) for the bet of 100; the game offers coins");
}

TEST_F(RoadPlayerTest, AGameThatGoesNoFurtherStopsTheRoadWithoutAFailureLine) {
    int frames = 0;
    // The callback agrees five times and refuses the sixth, long before 10 seconds have passed. A
    // road line is printed when it starts, so the wait is the last output and the spin is missing.
    EXPECT_EQ(play("wait 10\nspin", [&frames] { return ++frames <= 5; }), RoadPlayer::Result::Stopped);
    EXPECT_EQ(lines.back(), "road: wait 10");
    EXPECT_FALSE(printed("road: spin"));
}

// What the road prints of a machine screen as it changes.
TEST_F(RoadPlayerTest, TheObserverPrintsTheReelsAtRestTheCountersTheLinesAndTheOverlays) {
    enterTimedMachine();
    auto* reels = engine::Node::create();
    view->addChild(reels);
    view->reelLayers[3] = reels;
    // Each inner list is one reel from top to bottom: its first symbol sits at height 300 and its
    // last at 100. The printed line keeps that order, with bars between the reels.
    const char* symbols[3][3] = {{"7", "bar", "cherry"}, {"7", "7", "bell"}, {"wild", "bar", "7"}};
    for (int reel = 0; reel < 3; ++reel) {
        for (int row = 0; row < 3; ++row) {
            auto* cell = engine::Sprite::create();
            cell->setName(symbols[reel][row]);
            cell->setPosition(100.0f * reel, 300.0f - 100.0f * row);
            reels->addChild(cell);
        }
    }
    auto* lineLayer = engine::Node::create();
    view->addChild(lineLayer);
    view->lineLayer = lineLayer;
    auto* bet = engine::Label::createWithSystemFont("5", "Arial", 20);
    auto* total = engine::Label::createWithSystemFont("100", "Arial", 20);
    view->addChild(bet);
    view->addChild(total);
    view->lineBetLabel = bet;
    view->totalBetLabel = total;
    auto* bigWin = Overlay::create();
    auto* collect = engine::MenuItemLabel::create(engine::Label::createWithSystemFont("Collect", "Arial", 20));
    bigWin->addChild(engine::Menu::create(collect));
    view->addChild(bigWin);
    view->bigWinDialog = bigWin;

    EXPECT_EQ(play("spin"), RoadPlayer::Result::Played);
    // The timed show sets none of these values, so they are set by hand between two play calls.
    // The short waits only give the observer frames in which to notice the changes.
    view->winLabel->setString("250");
    lineLayer->addChild(engine::Node::create());
    lineLayer->addChild(engine::Node::create());
    view->box.setSpinLeft(5, 0);
    bigWin->show();
    EXPECT_EQ(play("wait 0.1"), RoadPlayer::Result::Played);
    bigWin->dismiss();
    view->box.forceCloseBox();
    EXPECT_EQ(play("wait 0.1"), RoadPlayer::Result::Played);

    EXPECT_TRUE(printed("bets: 5 a line, 100 in all"));
    EXPECT_TRUE(printed("reels: 7 bar cherry | 7 7 bell | wild bar 7"));
    EXPECT_TRUE(printed("win: 250"));
    EXPECT_TRUE(printed("lines drawn: 2"));
    EXPECT_TRUE(printed("free spins: 5 left, win 0"));
    EXPECT_TRUE(printed("overlay: big win [Collect]"));
    EXPECT_TRUE(printed("overlay closed: big win"));
    EXPECT_TRUE(printed("free spins: closed"));
}

// A presentation whose spin `levelUpAt` opens the screen's level-up dialog, which ends it once it
// has closed, as the level-up step of the real presentation waits for it.
class LevelUpShow : public TimedShow {
public:
    // Takes the place of the timed show's own version, so stopAutoAt has no effect here. On the
    // chosen spin nothing reports the end: the machine stays busy until the dialog's dismissal
    // callback, set by the fixture, calls onShowFinished. With levelUpAt at 0 the dialog is not
    // opened by any spin.
    void beginShow() override {
        ++shows;
        scheduleOnce(
            [this](float) {
                if (shows == levelUpAt) {
                    control->view->levelUpDialog->show();
                } else {
                    control->onShowFinished();
                }
            },
            kShowTime, "show");
    }
    int levelUpAt = 0;
};

class RoadOverlayTest : public RoadPlayerTest {
protected:
    // The timed machine with a real level-up dialog on its screen, opened by spin `levelUpAt`.
    void enterLevelUpMachine(int levelUpAt) {
        AbstractControl* control = enterTimedMachine();
        // The control lets go of the old show before its node is removed, so it is not left
        // pointing at it. From here on the fixture's timedShow must not be used.
        control->show = nullptr;
        timedShow->removeFromParent();
        auto* levelUpShow = engine::made(new LevelUpShow());
        levelUpShow->initWithControl(control);
        levelUpShow->levelUpAt = levelUpAt;
        control->show = levelUpShow;
        control->addChild(levelUpShow);
        dialog = LevelUpDialog::create(view, 600);
        ASSERT_NE(dialog, nullptr);
        // This is the test's own reference, which keeps the dialog valid whatever becomes of the
        // screen; TearDown gives it back.
        dialog->retain();
        dialog->afterDismissCallback = [control](engine::Node*) { control->onShowFinished(); };
        view->levelUpDialog = dialog;
        // The dialog's figures come from this reply and return in the printed overlay line as
        // level 6, coins 1,200 and diamonds 2.
        auto reply = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::SpinResponse>();
        reply->level = 6;
        reply->levelUpGold = 1200;
        reply->levelUpDiamond = 2;
        NetworkData::spinResponse = reply;
    }
    void TearDown() override {
        if (dialog) {
            // The view's pointer is cleared before the reference is given up, and the base
            // tear-down comes last because the view must still exist here.
            view->levelUpDialog = nullptr;
            dialog->release();
        }
        RoadPlayerTest::TearDown();
    }
    LevelUpDialog* dialog = nullptr;
};

TEST_F(RoadOverlayTest, ASpinEndsWhenTheLevelUpWaitsForItsButtonAndTheRoadCollects) {
    enterLevelUpMachine(1);
    // The line counts as played although the presentation has not ended, because the next move is
    // the road's: only a tap on the button lets the machine go on.
    EXPECT_EQ(play("spin"), RoadPlayer::Result::Played);
    EXPECT_TRUE(dialog->waitsForButton());
    EXPECT_FALSE(static_cast<AbstractControl*>(view->control)->idle) << "the presentation waits";
    EXPECT_TRUE(printed("overlay: level up"));
    EXPECT_TRUE(printed("overlay: level up level 6, coins 1,200, diamonds 2 [collect]"));

    EXPECT_EQ(play("tap collect\nspin"), RoadPlayer::Result::Played);
    EXPECT_TRUE(printed("overlay closed: level up"));
    EXPECT_EQ(timedSpin->spins.size(), 2u) << "the next spin waited for the machine to be idle again";
}

TEST_F(RoadOverlayTest, AnAutoRunEndsWhenTheLevelUpWaitsForItsButton) {
    enterLevelUpMachine(2);
    // Ample gold rules out a shortage as the reason for the early end. Spin 1 settles and spin 2
    // opens the dialog without settling, so the output says 1 of 5 while the spin object has
    // recorded 2.
    UserData::gold = 100000;
    EXPECT_EQ(play("auto 5"), RoadPlayer::Result::Played);
    EXPECT_TRUE(printed("auto spin waits for a button after 1 of 5 spins"));
    EXPECT_TRUE(dialog->waitsForButton());
    EXPECT_EQ(timedSpin->spins.size(), 2u);
}

}  // namespace
