// The bonus games' curtain and result dialogs on the engine's clock, without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bonus/BonusLoading.h"
#include "platform/base/Create.h"
#include "bonus/over/CircusBonusOver.h"
#include "bonus/over/ArcadeBonusOver.h"
#include "bonus/over/CinemaBonusOver.h"
#include "bonus/over/FruitBonusOver.h"
#include "bonus/over/NightClubBonusOver.h"
#include "bonus/over/GymnasiumBonusOver.h"
#include "bonus/over/CasinoBonusOver.h"
#include "bonus/over/WineBarBonusOver.h"
#include "bonus/over/EgyptBonusOver.h"
#include "bonus/over/NinjaBonusOver.h"
#include "bonus/over/AquariumBonusOver.h"
#include "bonus/over/CruiseShipBonusOver.h"
#include "bonus/over/CarnieBonusOver.h"
#include "bonus/over/SupermarketBonusOver.h"
#include "bonus/over/GardenBonusOver.h"
#include "bonus/over/BlackmarketBonusOver.h"
#include "bonus/over/Champion00Over.h"
#include "core/screen/ScreenAdapter.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/testing/EngineDriver.h"
#include "tests/platform/EngineFixture.h"

namespace {

namespace t = engine::testing;

// A curtain whose last loading stage waits for the test.
class HeldCurtain : public BonusLoading {
public:
    // Gives the curtain out the way the engine's own factories do: init runs once the constructor
    // is done, then autorelease gives up the creating reference. The test therefore hangs the
    // curtain on its holder straight away, which keeps it alive.
    static HeldCurtain* create(BonusData& data) {
        auto* curtain = new HeldCurtain(data);
        curtain->init();
        curtain->autorelease();
        return curtain;
    }
    // Records that loading got this far and does nothing else, so the "loaded" event cannot happen
    // until finishLoading runs the stage skipped here.
    void loadLeft() override { held = true; }
    // The qualified call goes past the override to the real stage. A plain loadLeft() would come
    // back to the override and just set held again.
    void finishLoading() { BonusLoading::loadLeft(); }
    bool held = false;

private:
    explicit HeldCurtain(BonusData& data) : BonusLoading(data) {}
};

// Gives the tests a 960 x 640 window and a way to step to a point on the director's clock.
// Stepping to points instead of by lengths keeps small frame errors from adding up across several
// events.
class BonusCurtainTest : public lvtest::EngineFixture {
protected:
    // Frame and design size are equal, so a world point such as (480, 320) is also the middle of
    // the window. The adaptation runs last because it is worked out for the view just installed.
    void SetUp() override {
        EngineFixture::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        ScreenAdapter::InitAdaptingResolution();
    }
    double now() const { return engine::Director::getInstance()->getTotalTime(); }
    // Steps whole frames until the clock has reached the time, so it may stop up to a frame late.
    // The 1e-9 keeps rounding in the summed frame times from costing one frame more, and a time
    // already past steps nothing.
    void stepTo(double at) {
        while (now() < at - 1e-9) t::stepFrames(1);
    }
};

// Goes through every order of the three events. The first two must build nothing, the third must
// call onLoaded, and onOpened must follow once the doors have had their opening time.
TEST_F(BonusCurtainTest, TheGameIsBuiltOnceOnTheLastOfItsThreeEventsInAnyOrder) {
    enum Event { LOADED, CLOSED, ANSWERED };
    // The array has to start in ascending order: next_permutation returns false when it wraps
    // round to the sorted order, so any other start would leave some orders out.
    std::array<Event, 3> order{LOADED, CLOSED, ANSWERED};
    int orders = 0;
    do {
        std::string name;
        for (Event e : order) name += e == LOADED ? "loaded " : e == CLOSED ? "closed " : "answered ";
        SCOPED_TRACE(name);
        ++orders;
        // The curtain comes down in 1.3 s; the other two events fall before or after it.
        const std::size_t closedAt = static_cast<std::size_t>(std::find(order.begin(), order.end(), CLOSED) - order.begin());
        const double start = now();
        std::array<double, 3> at{};
        // A row is chosen by where CLOSED stands in the order, and that row holds 1.3 in the same
        // column, since the curtain closes by itself and the test must fit around it. For loaded,
        // closed, answered the row is the second: loading ends at 0.5 s, the curtain is down at
        // 1.3 s, and the answer at 1.8 s builds the game.
        const std::array<std::array<double, 3>, 3> times{{{1.3, 1.6, 2.0}, {0.5, 1.3, 1.8}, {0.4, 0.8, 1.3}}};
        for (std::size_t i = 0; i < 3; ++i) at[i] = start + times[closedAt][i];

        BonusData data;
        int loaded = 0;
        int opened = 0;
        double loadedAt = 0;
        double openedAt = 0;
        // Both callbacks write to locals of this pass by reference, so the curtain has to be gone
        // before the pass ends. The empty holder checked below shows that it is.
        data.onLoaded = [&] {
            ++loaded;
            loadedAt = now();
        };
        data.onOpened = [&] {
            ++opened;
            openedAt = now();
        };
        auto* holder = engine::Node::create();
        scene->addChild(holder, 10);
        HeldCurtain* curtain = HeldCurtain::create(data);
        holder->addChild(curtain, 999);
        for (std::size_t i = 0; i < 3; ++i) {
            // The curtain's own event falls at 1.3 s, inside this step.
            stepTo(order[i] == CLOSED ? at[i] - 0.05 : at[i]);
            // The clock already stands at the time of a loaded or answered event here, but the
            // test has not delivered it yet. In the last pass this proves that two events are not
            // enough.
            EXPECT_EQ(loaded, 0) << "before event " << i;
            // This moves the clock only for CLOSED, across the last 0.05 s in which the curtain
            // comes down. That event therefore needs no branch below.
            stepTo(at[i]);
            if (order[i] == LOADED) {
                // The earliest loading time in the table is 0.4 s, so the curtain must have
                // reached its last stage by then. Finishing a stage that has not been reached
                // would test an order that cannot occur.
                ASSERT_TRUE(curtain->held);
                curtain->finishLoading();
            } else if (order[i] == ANSWERED) {
                curtain->onNetworkFinished(0, nullptr);
            }
        }
        // A tenth of a second is enough to see the build but too short for the doors to open, so
        // loaded is 1 while opened is still 0.
        t::stepSeconds(0.1);
        EXPECT_EQ(loaded, 1);
        EXPECT_NEAR(loadedAt, at[2], 0.05);
        EXPECT_EQ(opened, 0);
        t::stepSeconds(1.0);
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(opened, 1);
        // Measured from the recorded build and not from the planned time, so a frame lost before
        // the build does not count against the opening.
        EXPECT_NEAR(openedAt - loadedAt, BonusLoading::kOpenTime, 0.02);
        EXPECT_TRUE(holder->getChildren().empty()) << "the curtain is gone";
        // The scene is shared by the six passes, so the holder is taken out and a frame stepped
        // before the next one begins.
        holder->removeFromParent();
        t::stepFrames(1);
    } while (std::next_permutation(order.begin(), order.end()));
    // Three events have 3! = 6 orders. A wrong starting order would show up here as a smaller
    // number.
    EXPECT_EQ(orders, 6);
}

// Puts one listener below the bonus view and one on a board inside it, with the curtain at 999 in
// front of both, and taps while the curtain falls and while it is shut.
TEST_F(BonusCurtainTest, NoTouchReachesTheMachineOrTheBoardWhileTheCurtainExists) {
    int machineTouches = 0;
    int boardTouches = 0;
    // The listener counts a touch without asking where it fell, so a single touch that gets past
    // the curtain is enough to fail the test. The counters are held by reference and must outlive
    // the nodes' listeners.
    auto listen = [](engine::Node* node, int& count) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&count](engine::Touch*, engine::Event*) {
            ++count;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    auto* machine = engine::Node::create();
    machine->setContentSize(engine::Size(960, 640));
    scene->addChild(machine, 0);
    listen(machine, machineTouches);
    auto* view = engine::Node::create();
    scene->addChild(view, 10);
    auto* board = engine::Node::create();
    board->setContentSize(engine::Size(960, 640));
    view->addChild(board, 100);
    listen(board, boardTouches);

    BonusData data;
    BonusLoading* curtain = BonusLoading::create(data);
    ASSERT_NE(curtain, nullptr);
    view->addChild(curtain, 999);
    const engine::Vec2 middle(480, 320);
    for (double at : {0.1, 1.0, 1.5}) {
        stepTo(at);
        t::tap(middle);
        // The answer is withheld until the tap at 1.5 s has been made, so that tap meets a closed
        // curtain. Only after this can the doors open and the curtain leave.
        if (at > 1.3 && !curtain->isDoorsOpen()) curtain->onNetworkFinished(0, nullptr);
    }
    EXPECT_EQ(machineTouches + boardTouches, 0);
    // The view held the board and the curtain, so one child left means the curtain has removed
    // itself.
    ASSERT_TRUE(t::stepUntil([&] { return view->getChildren().size() == 1; }));
    t::tap(middle);
    // This also shows that the zero above was the curtain's doing and not the result of listeners
    // that never worked.
    EXPECT_EQ(boardTouches, 1) << "the board is played once the curtain has gone";
}

// Stands in for a game view: counts the returns the dialog asks for.
class FakeView : public engine::Node {
public:
    static FakeView* create() { return engine::made(new FakeView()); }
    // Only counts and leaves nothing, so a dialog that asks twice is seen to do so.
    void returnGame() { ++returns; }
    int returns = 0;
};

// Builds the dialog over a fresh fake view and hands that view back through the reference. The
// view is set before showMsg because showMsg starts the count that ends in a call to it.
template <class Over>
Over* openDialog(engine::Scene* scene, FakeView*& view, int value) {
    view = FakeView::create();
    scene->addChild(view, 10);
    Over* dialog = Over::create(view, 900);
    dialog->setView(view);
    dialog->showMsg(value);
    return dialog;
}

TEST_F(BonusCurtainTest, TheResultCountsUpInOneSecondAndReturnsAfterThree) {
    FakeView* view = nullptr;
    auto* dialog = openDialog<CinemaBonusOver>(scene, view, 1234567);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), view);
    EXPECT_EQ(dialog->getLocalZOrder(), 900);
    // The steps add up from the opening: 0.5 s is inside the count, 1.05 s just after it, 2.95 s
    // just before the return and 3.05 s just after.
    t::stepSeconds(0.5);
    EXPECT_NE(dialog->labelText(), "1,234,567");
    t::stepSeconds(0.55);
    EXPECT_EQ(dialog->labelText(), "1,234,567");
    t::stepSeconds(1.9);
    EXPECT_EQ(view->returns, 0);
    t::stepSeconds(0.1);
    EXPECT_EQ(view->returns, 1);
    // At about 8 s there is still one return, so the timer fires once and does not repeat.
    t::stepSeconds(5);
    EXPECT_EQ(view->returns, 1);
}

TEST_F(BonusCurtainTest, ATapDuringTheCountShowsTheValueAndReturnsAtOnce) {
    struct Case {
        const char* name;
        // True when a tap leaves the dialog's own timer going, which brings a second return at the
        // 3 s mark.
        bool keepsRunning;
    };
    for (const Case c : {Case{"CinemaBonusOver", false}, Case{"CircusBonusOver", true}}) {
        SCOPED_TRACE(c.name);
        FakeView* view = nullptr;
        BonusOver* dialog = std::string(c.name) == "CircusBonusOver"
                                ? static_cast<BonusOver*>(openDialog<CircusBonusOver>(scene, view, 1234567))
                                : static_cast<BonusOver*>(openDialog<CinemaBonusOver>(scene, view, 1234567));
        t::stepSeconds(0.3);
        t::tap(engine::Vec2(480, 320));
        EXPECT_EQ(dialog->labelText(), "1,234,567");
        // Checked without stepping a frame: the tap itself makes the call.
        EXPECT_EQ(view->returns, 1);
        // With the 0.3 s before the tap this reaches 4.3 s, well past the moment at which a timer
        // still running would fire.
        t::stepSeconds(4);
        // The circus dialog's timer runs on and asks again, which the view's return ignores.
        EXPECT_EQ(view->returns, c.keepsRunning ? 2 : 1);
        EXPECT_EQ(dialog->labelText(), "1,234,567");
        t::tap(engine::Vec2(480, 320));
        EXPECT_EQ(view->returns, c.keepsRunning ? 2 : 1) << "the listener is gone";
        // The dialog goes with its parent view, so the next case starts without a leftover dialog
        // that could take its tap.
        view->removeFromParent();
        t::stepFrames(1);
    }
}

TEST_F(BonusCurtainTest, EachGamesDialogTakesItsOwnRowOfTheTable) {
    using Make = BonusOver* (*)(engine::Node*);
    // The lambdas capture nothing, so they convert to plain function pointers, and each one widens
    // its dialog to the common base.
    const std::vector<std::pair<std::string, Make>> dialogs{
        {"CircusBonusOver", [](engine::Node* v) -> BonusOver* { return CircusBonusOver::create(v, 900); }},
        {"ArcadeBonusOver", [](engine::Node* v) -> BonusOver* { return ArcadeBonusOver::create(v, 900); }},
        {"CinemaBonusOver", [](engine::Node* v) -> BonusOver* { return CinemaBonusOver::create(v, 900); }},
        {"FruitBonusOver", [](engine::Node* v) -> BonusOver* { return FruitBonusOver::create(v, 900); }},
        {"NightClubBonusOver", [](engine::Node* v) -> BonusOver* { return NightClubBonusOver::create(v, 900); }},
        {"GymnasiumBonusOver", [](engine::Node* v) -> BonusOver* { return GymnasiumBonusOver::create(v, 900); }},
        {"CasinoBonusOver", [](engine::Node* v) -> BonusOver* { return CasinoBonusOver::create(v, 900); }},
        {"WineBarBonusOver", [](engine::Node* v) -> BonusOver* { return WineBarBonusOver::create(v, 900); }},
        {"EgyptBonusOver", [](engine::Node* v) -> BonusOver* { return EgyptBonusOver::create(v, 900); }},
        {"NinjaBonusOver", [](engine::Node* v) -> BonusOver* { return NinjaBonusOver::create(v, 900); }},
        {"AquariumBonusOver", [](engine::Node* v) -> BonusOver* { return AquariumBonusOver::create(v, 900); }},
        {"CruiseShipBonusOver", [](engine::Node* v) -> BonusOver* { return CruiseShipBonusOver::create(v, 900); }},
        {"CarnieBonusOver", [](engine::Node* v) -> BonusOver* { return CarnieBonusOver::create(v, 900); }},
        {"SupermarketBonusOver", [](engine::Node* v) -> BonusOver* { return SupermarketBonusOver::create(v, 900); }},
        {"GardenBonusOver", [](engine::Node* v) -> BonusOver* { return GardenBonusOver::create(v, 900); }},
        {"BlackmarketBonusOver", [](engine::Node* v) -> BonusOver* { return BlackmarketBonusOver::create(v, 900); }},
        {"Champion00Over", [](engine::Node* v) -> BonusOver* { return Champion00Over::create(v, 900); }},
    };
    // A row added to the table without a dialog here, or the reverse, stops the test before the
    // comparison.
    ASSERT_EQ(dialogs.size(), kBonusOverLooks.size());
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        BonusOver* dialog = make(scene);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), name);
        EXPECT_EQ(std::string(dialog->look().name), name);
        // The names show which row the dialog looked up; this shows that the row's place was
        // really applied to the label.
        EXPECT_EQ(dialog->getLabel()->getPosition(), engine::Vec2(dialog->look().x, dialog->look().y));
    }
}

}  // namespace
