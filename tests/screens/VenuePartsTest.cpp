// The machine's own spin objects on the real screens, as the venue controllers assemble them: the
// experience words of the experience venues and the stacked symbols of venues 13 and 15.
#include <gtest/gtest.h>

#include <string>

#include "core/data/Constant.h"
#include "machine/catalog/SceneType.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/venues/VenueAssembly.h"
#include "screens/GardenViewImpl.h"
#include "screens/GeneralViewImpl.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

// Assembles whole venue controllers through VenueAssembly, with real screens and this empty
// presentation in place of the real shows, and then inspects the cells on their reels. The
// assembly reads static tables of screens and shows, which the fixture replaces and later
// restores. The venue number travels through statics as well, so it must be set before a
// controller is created.
class StandInShow : public GameBaseShow {
public:
    static StandInShow* create(GameBaseControl* control) {
        return engine::made(new StandInShow(), [control](StandInShow* s) { return s->initWithControl(control); });
    }
};

// A reel venue's controller as the venue controllers are written.
class VenueControl : public AbstractControl {
public:
    // init() takes no arguments and the factory passes none, so the venue to build is handed over
    // here and read during creation.
    static int venue;
    // The base is set up first, and a failure there skips the assembly; either failure makes
    // init() return false.
    bool init() override { return AbstractControl::init() && VenueAssembly::assemble(*this, venue); }
};
int VenueControl::venue = 0;

class VenuePartsTest : public lvtest::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        // The tables are static and outlive the test, so they are copied before the first entry is
        // overwritten.
        saved = VenueAssembly::screens;
        savedShows = VenueAssembly::shows;
        // Venue 5's screen and both presentations stand in for those still to come.
        VenueAssembly::screens.general = &GeneralViewImpl::create;
        VenueAssembly::screens.garden = &GardenViewImpl::create;
        VenueAssembly::shows[ShowKind::general] = {&StandInShow::create, nullptr};
        VenueAssembly::shows[ShowKind::hasexp] = {&StandInShow::create, nullptr};
    }
    void TearDown() override {
        VenueAssembly::screens = saved;
        VenueAssembly::shows = savedShows;
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }
    VenueAssembly::Screens saved;
    std::map<ShowKind, VenueAssembly::ShowPart> savedShows;
};

TEST_F(VenuePartsTest, TheStandardReelsTakeTheVenuesWordsAndStacks) {
    struct Case {
        int venue;
        bool words;
        bool stacked;
    };
    // Venue 14 sits between the two stacked venues and has plain reels, so stacking cannot be
    // decided by a range from 13 to 15. Venue 0 is the plain case and 5 the one with words.
    for (const Case& c : {Case{0, false, false}, Case{5, true, false}, Case{13, false, true}, Case{14, false, false},
                          Case{15, false, true}}) {
        SCOPED_TRACE(c.venue);
        // Scene index, place id and VenueControl::venue must all name the same venue before
        // create() runs; venue 13, for example, gets place 20013.
        SceneType::setCurrentIndex(c.venue);
        UserData::placeId = 20000 + c.venue;
        VenueControl::venue = c.venue;
        VenueControl* control = VenueAssembly::create<VenueControl>();
        ASSERT_NE(control, nullptr);
        // The cast gives null unless the assembly picked the standard reel type, so this also
        // checks which spin object was chosen.
        auto* reels = dynamic_cast<GeneralSpinImpl*>(control->spin);
        ASSERT_NE(reels, nullptr);
        EXPECT_EQ(reels->view, control->view);
        int cells = 0;
        for (int i = 0; i < reels->reelCount; ++i) {
            Wheel1* wheel = reels->wheelAt(i);
            ASSERT_NE(wheel, nullptr);
            EXPECT_EQ(wheel->multiIcon, c.stacked) << "reel " << i;
            for (const auto& cell : wheel->cells) {
                // A wheel may hold empty places. They are skipped and not counted.
                if (!cell) continue;
                ++cells;
                // Tested in both directions: with words each cell has an overlay, without them
                // none may have one.
                EXPECT_EQ(cell->overlay != nullptr, c.words) << "reel " << i;
                if (c.words) {
                    EXPECT_EQ(cell->overlayIndex, Constant::EXP_ADD_ITEM);
                }
            }
        }
        // Without this a venue whose wheels hold no cells would pass, since the checks inside the
        // loop would never run.
        EXPECT_GT(cells, 0);
    }
}

}  // namespace
