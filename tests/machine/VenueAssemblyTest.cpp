// How the venue controllers build their machines from their composition rows, with stand-in parts:
// the order of the parts, what each finds ready, the venue's touches, a part that cannot be made, and
// the controller factory.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "core/tutorial/TutorialManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/venues/AquariumControl.h"
#include "machine/venues/ArcadeGameControl.h"
#include "machine/venues/BlackmarketControl.h"
#include "machine/venues/CarnieControl.h"
#include "machine/venues/CinemaControl.h"
#include "machine/venues/CircusTroupeControl.h"
#include "machine/venues/ControlFactory.h"
#include "machine/venues/CruiseShipControl.h"
#include "machine/venues/EgyptControl.h"
#include "machine/venues/FruitMachineControl.h"
#include "machine/venues/Champion00Control.h"
#include "machine/venues/Champion01Control.h"
#include "machine/venues/GardenControl.h"
#include "machine/venues/GymnasiumControl.h"
#include "machine/venues/NightClubControl.h"
#include "machine/venues/NinjaControl.h"
#include "machine/venues/SupermarketControl.h"
#include "machine/venues/VenueAssembly.h"
#include "machine/venues/WineBarControl.h"
#include "machine/view/GameBaseView.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/base/Create.h"
#include "platform/base/Ref.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/MenuItem.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

std::vector<std::string> journal;

// A screen with the nine widgets; the line-bet counter starts at (100, 100).
class StandInScreen : public GameBaseView {
public:
    static StandInScreen* create(GameBaseControl* control) {
        // Records whether the controller already held a screen when this maker was called. The
        // expected word is "unset", since the controller can only store its screen once the maker
        // has returned it.
        journal.push_back("screen made, view " + std::string(control->view ? "set" : "unset"));
        return engine::made(new StandInScreen(), [control](StandInScreen* s) { return s->initWithControl(control); });
    }
    bool initWithControl(GameBaseControl* owner) override {
        if (!Node::init()) return false;
        GameBaseView::initWithControl(owner);
        // The loop runs over the addresses of the pointer members, so each new button is stored in
        // its own field as well as added as a child.
        for (engine::MenuItem** button :
             {&payTableButton, &subBetButton, &addBetButton, &maxBetButton, &spinButton, &autoSpinButton}) {
            *button = engine::MenuItem::create();
            addChild(*button);
        }
        lineBetLabel = engine::Node::create();
        // A known starting point makes the venue's shift readable in the journal: a row that moves
        // the counter by -1 shows up as 99 when the spin object is made.
        lineBetLabel->setPosition(engine::Vec2(100, 100));
        totalBetLabel = engine::Node::create();
        winLabel = engine::Label::create();
        // The cast gives the braced list a single element type; with mixed pointer types it could
        // not be deduced.
        for (engine::Node* label : {lineBetLabel, totalBetLabel, static_cast<engine::Node*>(winLabel)}) addChild(label);
        return true;
    }
    void showExpChangeHint() override {
        // The parent is read at the moment of the call, so the entry shows whether the hint came
        // before or after the screen was added to the controller.
        journal.push_back(std::string("experience hint, screen ") + (getParent() ? "added" : "not added yet"));
    }
};

class StandInSpin : public GameBaseSpin {
public:
    // Falls back to 0 when the controller holds no screen or the screen has no line counter. A
    // spin object made too early would therefore journal 0 instead of a position near 100.
    static StandInSpin* create(GameBaseControl* control) {
        // The spin object reads the screen while it initialises.
        const float x = control->view && control->view->lineBetLabel ? control->view->lineBetLabel->getPositionX() : 0;
        // The cast to int keeps the entry short: 99 rather than 99.000000.
        journal.push_back("spin made, line counter at " + std::to_string(static_cast<int>(x)));
        // The object starts with one reference, which autorelease hands to the pool. The caller
        // has to retain it to keep it beyond the pool's next drain.
        auto* spin = new StandInSpin();
        spin->autorelease();
        return spin;
    }
};

class StandInShow : public GameBaseShow {
public:
    static StandInShow* create(GameBaseControl* control) {
        // Reads the controller's own field, so "held" proves that the spin object was stored
        // before the show was asked for.
        journal.push_back(std::string("show made, spin ") + (control->spin ? "held" : "missing"));
        return engine::made(new StandInShow(), [control](StandInShow* s) { return s->initWithControl(control); });
    }
    // Starts false and is written only by the show's touch, so a true value proves that the
    // venue's row reached this object.
    bool champBonusDisplay = false;
};

// A reel venue's controller as the venue controllers are written: its base's init, then the assembly.
class StandInControl : public AbstractControl {
public:
    // Static because init takes no arguments and runs inside the creation call; build sets it just
    // beforehand.
    static int venue;
    // The short circuit keeps the assembly from starting on a controller whose base init failed.
    bool init() override { return AbstractControl::init() && VenueAssembly::assemble(*this, venue); }
    void update(float dt) override {
        ++updates;
        AbstractControl::update(dt);
    }
    int updates = 0;
};
int StandInControl::venue = 0;

class VenueAssemblyTest : public lvtest::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        // The tutorial and the music player live on between machines; they are there before any count.
        TutorialManager::getInstance();
        MusicPlayer::getInstance();
        // The part tables are static and outlive a test, so they are copied before standIns
        // overwrites them and put back in TearDown.
        savedScreens = VenueAssembly::screens;
        savedSpins = VenueAssembly::spins;
        savedShows = VenueAssembly::shows;
        standIns();
        journal.clear();
    }
    void TearDown() override {
        VenueAssembly::screens = savedScreens;
        VenueAssembly::spins = savedSpins;
        VenueAssembly::shows = savedShows;
        MachineFixture::TearDown();
    }
    // Every part of the venues under test made by a stand-in.
    static void standIns() {
        // Empties the whole screen table, so a screen kind not assigned below has no maker. The
        // spin and show tables are not emptied; only the kinds named here are replaced. Calling
        // this again in the middle of a test undoes that test's changes to those entries.
        VenueAssembly::screens = {};
        VenueAssembly::screens.general = &StandInScreen::create;
        VenueAssembly::screens.hollow = &StandInScreen::create;
        VenueAssembly::screens.garden = &StandInScreen::create;
        // Each part pairs a maker with a touch. The touch receives the finished object and the
        // venue's composition row, and journals which of the row's options it saw.
        VenueAssembly::spins[SpinKind::general] = {
            &StandInSpin::create,
            [](GameBaseSpin&, const VenueComposition& v) {
                journal.push_back(std::string("spin touched") + (v.experience ? ", experience words" : "") +
                                  (v.stackedSymbols ? ", stacked symbols" : ""));
            }};
        VenueAssembly::shows[ShowKind::general] = {
            &StandInShow::create,
            [](GameBaseShow& show, const VenueComposition& v) {
                // The downcast holds because the maker in this same entry creates nothing but
                // StandInShow. Replacing the maker with one for another type would break it.
                static_cast<StandInShow&>(show).champBonusDisplay = v.champBonusDisplay;
                journal.push_back(std::string("show touched, ") + (show.getParent() ? "a child" : "no child"));
            }};
        VenueAssembly::shows[ShowKind::hasexp] = VenueAssembly::shows[ShowKind::general];
        VenueAssembly::shows[ShowKind::ninja] = VenueAssembly::shows[ShowKind::general];
        VenueAssembly::shows[ShowKind::champion] = VenueAssembly::shows[ShowKind::general];
        VenueAssembly::spins[SpinKind::ninja] = VenueAssembly::spins[SpinKind::general];
        VenueAssembly::screens.champion = &StandInScreen::create;
        VenueAssembly::spins[SpinKind::bigicon] = VenueAssembly::spins[SpinKind::general];
        VenueAssembly::shows[ShowKind::bigicon] = VenueAssembly::shows[ShowKind::general];
    }
    // The venue must be set before create, because init reads it during that call.
    static StandInControl* build(int venue) {
        StandInControl::venue = venue;
        return VenueAssembly::create<StandInControl>();
    }
    // Volume and factor are read from the platform player, while the test sets them through
    // MusicPlayer, so the checks see what reached the platform.
    static float volume() { return engine::BackgroundMusicPlayer::getInstance()->getBackgroundMusicVolume(); }
    static float factor() { return engine::BackgroundMusicPlayer::getInstance()->getBackgroundMusicVolumeFactor(); }

    VenueAssembly::Screens savedScreens;
    std::map<SpinKind, VenueAssembly::SpinPart> savedSpins;
    std::map<ShowKind, VenueAssembly::ShowPart> savedShows;
};

TEST_F(VenueAssemblyTest, PartsAreMadeInOrderEachFindingWhatItNeeds) {
    struct Case {
        int venue;
        std::vector<std::string> journal;
        bool champBonusDisplay;
    };
    // From the start at 100, the expected counters of 99, 100, 94 and 93 mean shifts of -1, 0, -6
    // and -7 for venues 0, 7, 5 and 13. Each shift has to be applied before the spin object is
    // made.
    const Case cases[] = {
        // Set A has moved the line counter by -1 before the spin object reads the screen.
        {0,
         {"screen made, view unset", "spin made, line counter at 99", "spin touched", "show made, spin held",
          "show touched, a child"},
         false},
        {7,
         {"screen made, view unset", "spin made, line counter at 100", "spin touched", "show made, spin held",
          "show touched, a child"},
         false},
        // The experience hint comes before the screen joins the controller.
        {5,
         {"screen made, view unset", "experience hint, screen not added yet", "spin made, line counter at 94",
          "spin touched, experience words", "show made, spin held", "show touched, a child"},
         false},
        {13,
         {"screen made, view unset", "spin made, line counter at 93", "spin touched, stacked symbols",
          "show made, spin held", "show touched, a child"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.venue);
        journal.clear();
        StandInControl* control = build(c.venue);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(journal, c.journal);
        ASSERT_NE(control->view, nullptr);
        EXPECT_EQ(control->view->getParent(), control);
        EXPECT_EQ(control->view->control, control);
        ASSERT_NE(control->show, nullptr);
        EXPECT_EQ(control->show->getParent(), control);
        EXPECT_EQ(static_cast<StandInShow*>(control->show)->champBonusDisplay, c.champBonusDisplay);
        // The controller keeps the spin object; the autorelease pool drops the other reference.
        ASSERT_NE(control->spin, nullptr);
        // Checked before any frame is stepped, while the pool's reference still counts: one for
        // the pool and one for the controller.
        EXPECT_EQ(control->spin->getReferenceCount(), 2u);

        // The per-frame update runs once the machine is on stage.
        scene->addChild(control);
        engine::testing::stepFrames(2);
        // Asks only for at least one update, so the test does not depend on which of the two
        // frames delivers the first.
        EXPECT_GT(control->updates, 0);
        control->removeFromParent();
    }
}

TEST_F(VenueAssemblyTest, OnlyTheFirstAndTheFirstTournamentVenueTurnTheMusicUp) {
    for (const int venue : {0, 3}) {
        SCOPED_TRACE(venue);
        MusicPlayer* music = MusicPlayer::getInstance();
        // Neither starting value is 1, so a change is visible. Venue 0 must raise the volume from
        // 0.4 to 1, venue 3 must leave it at 0.4, and both must bring the factor from 0.5 to 1.
        music->setBackgroundMusicVolume(0.4f);
        music->setBackgroundMusicVolumeFactor(0.5f);
        ASSERT_NE(build(venue), nullptr);
        EXPECT_FLOAT_EQ(volume(), venue == 0 ? 1.0f : 0.4f);
        EXPECT_FLOAT_EQ(factor(), 1.0f);
    }
}

// A part that cannot be made ends the build there; the controller and what it made go away.
TEST_F(VenueAssemblyTest, APartThatCannotBeMadeDestroysTheController) {
    struct Case {
        const char* missing;
        std::vector<std::string> journal;
    };
    // Each journal ends with the refusal. The missing "touched" entry after it shows that no touch
    // is applied to a part that was not made.
    const Case cases[] = {
        {"screen", {"screen refused"}},
        {"spin", {"screen made, view unset", "spin refused"}},
        {"show", {"screen made, view unset", "spin made, line counter at 99", "spin touched", "show refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Puts back the maker that the previous case replaced, so only one part is missing at a
        // time.
        standIns();
        const std::string missing = c.missing;
        if (missing == "screen") {
            VenueAssembly::screens.general = [](GameBaseControl*) -> GameBaseView* {
                journal.push_back("screen refused");
                return nullptr;
            };
        } else if (missing == "spin") {
            VenueAssembly::spins[SpinKind::general].make = [](GameBaseControl*) -> GameBaseSpin* {
                journal.push_back("spin refused");
                return nullptr;
            };
        } else {
            VenueAssembly::shows[ShowKind::general].make = [](GameBaseControl*) -> GameBaseShow* {
                journal.push_back("show refused");
                return nullptr;
            };
        }
        journal.clear();
        const long before = engine::Ref::liveObjectCount();
        EXPECT_EQ(build(0), nullptr);
        EXPECT_EQ(journal, c.journal);
        // One frame lets the autorelease pool drain; until then the abandoned objects could still
        // be counted as live.
        engine::testing::stepFrames(1);
        EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    }
}

// Gives a plain function for each controller type, so the table below can hold the type checks as
// values. A null controller yields false.
template <class Control>
bool is(GameBaseControl* control) {
    return dynamic_cast<Control*>(control) != nullptr;
}

TEST_F(VenueAssemblyTest, EachAssembledVenueHasItsOwnControllerAndTheOthersNone) {
    const struct {
        int venue;
        std::function<bool(GameBaseControl*)> is;
    } assembled[] = {
        {0, &is<CircusTroupeControl>}, {3, &is<FruitMachineControl>}, {7, &is<WineBarControl>},
        {10, &is<AquariumControl>},    {11, &is<CruiseShipControl>},  {12, &is<CarnieControl>},
        {13, &is<SupermarketControl>}, {14, &is<GardenControl>},      {15, &is<BlackmarketControl>},
        {2, &is<CinemaControl>},       {5, &is<GymnasiumControl>},    {9, &is<NinjaControl>},
        {1, &is<ArcadeGameControl>},   {4, &is<NightClubControl>},    {8, &is<EgyptControl>},
        {1000, &is<Champion00Control>}, {1001, &is<Champion01Control>},
    };
    for (const auto& a : assembled) {
        SCOPED_TRACE(a.venue);
        SceneType::setCurrentIndex(a.venue);
        EXPECT_TRUE(ControlFactory::isAssembled(a.venue));
        GameBaseControl* control = ControlFactory::create(a.venue);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(a.is(control));
        EXPECT_NE(control->view, nullptr);
    }
    // Drops what the successful builds logged, so the messages read below come from the refused
    // venue.
    engine::SystemLog::takeCaptured();
    for (const int venue : {6}) {
        SCOPED_TRACE(venue);
        SceneType::setCurrentIndex(venue);
        EXPECT_FALSE(ControlFactory::isAssembled(venue));
        EXPECT_EQ(ControlFactory::create(venue), nullptr);
        const auto logged = engine::SystemLog::takeCaptured();
        // Stops the test here if nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back().text, "null control while creating, sceneId:" + std::to_string(venue));
    }
    // The scene index is static state that outlives this test, so it goes back to 0.
    SceneType::setCurrentIndex(0);
}

// Navigation enters a venue only when its machine can be made whole.
TEST_F(VenueAssemblyTest, AVenueIsAssembledOnlyWhileEachOfItsPartsHasAMaker) {
    EXPECT_TRUE(ControlFactory::isAssembled(14));
    // Venue 14 depends on this screen and venue 13 does not, so only the first stops counting as
    // assembled.
    VenueAssembly::screens.garden = nullptr;
    EXPECT_FALSE(ControlFactory::isAssembled(14));
    EXPECT_TRUE(ControlFactory::isAssembled(13));
    // Removes the whole entry, whereas the spin case below keeps the entry with a null maker. Both
    // must count as having no maker.
    VenueAssembly::shows.erase(ShowKind::general);
    EXPECT_FALSE(ControlFactory::isAssembled(13));
    standIns();
    VenueAssembly::spins[SpinKind::general].make = nullptr;
    EXPECT_FALSE(ControlFactory::isAssembled(0));
}

TEST_F(VenueAssemblyTest, ASpinObjectThatCannotBeMadeTakesItsControllerWithItAndIsLogged) {
    VenueAssembly::spins[SpinKind::general].make = [](GameBaseControl*) -> GameBaseSpin* { return nullptr; };
    engine::SystemLog::takeCaptured();
    const long before = engine::Ref::liveObjectCount();
    EXPECT_EQ(ControlFactory::create(0), nullptr);
    engine::testing::stepFrames(1);
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    // Once the controller is destroyed, the global instance must no longer point to it.
    EXPECT_EQ(GameBaseControl::getInstance(), nullptr);
    const auto logged = engine::SystemLog::takeCaptured();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().text, "null control while creating, sceneId:0");
}

}  // namespace
