// What the launch hands the machines, which sit below the screens: the screens of the assembled
// venues, and navigation's way into a venue.
#include <gtest/gtest.h>

#include "core/navigation/GameManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"
#include "screens/GardenViewImpl.h"
#include "screens/GeneralViewImpl.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

class MachineServicesTest : public lvtest::MachineFixture {
protected:
    void TearDown() override {
        // The current venue is static, so it goes back to 0 for the tests that follow.
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }
};

TEST_F(MachineServicesTest, TheLaunchHandsTheMachinesTheScreensOfTheirVenues) {
    EXPECT_TRUE(GameManager::scenes.venueAssembled);
    EXPECT_TRUE(GameManager::scenes.venueLoading);
    struct Case {
        int venue;
        // A reference to the maker held by VenueAssembly, so the test calls the very one the
        // launch installed.
        const VenueAssembly::ScreenMaker& maker;
        bool garden;
    };
    for (const Case& c : {Case{0, VenueAssembly::screens.general, false}, Case{14, VenueAssembly::screens.garden, true}}) {
        SCOPED_TRACE(c.venue);
        // Calling an empty maker would throw, so the row stops here first.
        ASSERT_TRUE(c.maker);
        // The venue is chosen before the machine and its screen are made, so both are built under
        // it.
        SceneType::setCurrentIndex(c.venue);
        AbstractControl* control = makeMachine();
        GameBaseView* screen = c.maker(control);
        ASSERT_NE(dynamic_cast<GeneralViewImpl*>(screen), nullptr);
        // A garden screen passes the general cast above as well, so this second cast is what tells
        // the two apart.
        EXPECT_EQ(dynamic_cast<GardenViewImpl*>(screen) != nullptr, c.garden);
        EXPECT_EQ(screen->control, control);
    }
}

}  // namespace
