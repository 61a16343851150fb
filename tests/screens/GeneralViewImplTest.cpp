// The ordinary machine screen as the machine engine reads it: the reel and presentation layers, the
// nine widgets the venues move, the pay table's layout setters, the buttons handing over to the
// controller, and the overlays it holds, whose closing lets the presentation go on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "core/data/Constant.h"
#include "core/navigation/GameManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueComposition.h"
#include "machine/view/FreeSpinBox.h"
#include "platform/labels/Label.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "screens/AquariumSpecialWin.h"
#include "screens/BigWinDialog.h"
#include "screens/FiveWinDialog.h"
#include "screens/FreeSpinDialog.h"
#include "screens/FruitSpecialWinDialog.h"
#include "screens/GardenViewImpl.h"
#include "screens/GeneralViewImpl.h"
#include "screens/HollowViewImpl.h"
#include "screens/JackpotDialog.h"
#include "screens/LevelUpDialog.h"
#include "screens/MegaWinDialog.h"
#include "screens/PaytableDialog.h"
#include "tests/machine/support/MachineFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

namespace t = engine::testing;
using engine::Vec2;

// Counts the presentation steps the overlays ask for.
class CountingShow : public GameBaseShow {
public:
    static CountingShow* create() { return engine::made(new CountingShow()); }
    // Only counts. The real step is not run, so a test sees the overlay's request and nothing that
    // would follow from it.
    void dispatchCenter() override { ++dispatched; }
    int dispatched = 0;
};

// Records what the screen hands over without acting on it. No spin starts, so the buttons stay as
// the test left them between two taps.
class CountingControl : public AbstractControl {
public:
    void onSpinStart(int touch, float drag) override { ++spins; }
    void stopAutoSpin() override { ++autoStops; }
    int spins = 0;
    int autoStops = 0;
};

class GeneralViewImplTest : public lvtest::MachineFixture {
protected:
    // The venue index is static and would carry over into the next test.
    void TearDown() override {
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }
    // The venue's screen on a machine that is on stage.
    template <class Screen = GeneralViewImpl>
    Screen* screenOf(int venue) {
        // create() receives nothing but the control, so the venue has to be chosen before the
        // screen is built.
        SceneType::setCurrentIndex(venue);
        UserData::placeId = 20000 + venue;
        control = engine::made(new CountingControl());
        presentation = CountingShow::create();
        // The presentation is both the control's show and its child. Overlays reach it through the
        // first when they close.
        control->show = presentation;
        control->addChild(presentation);
        Screen* screen = Screen::create(control);
        // Leaves the control off the scene; callers assert the result before using it.
        if (!screen) return nullptr;
        control->view = screen;
        control->addChild(screen);
        scene->addChild(control);
        // One frame on stage before the test looks at the screen.
        t::stepFrames(1);
        return screen;
    }

    // Both are replaced by each call of screenOf(). Tests that visit several venues remove the old
    // control from the scene first.
    CountingControl* control = nullptr;
    CountingShow* presentation = nullptr;
};

TEST_F(GeneralViewImplTest, ReelLayersStandAtTheVenuesPointsForTheirRowCounts) {
    // Layer k is made when reel k - 3 of the layout shows k rows.
    const std::map<std::string, std::set<int>> layers = {
        {"A3X3", {3}}, {"A3X5", {3}}, {"A4X5", {4}}, {"A5X5", {5}}, {"A34443", {3, 4}}, {"A34543", {3, 4, 5}},
        {"A35553", {3, 5}},
    };
    for (const VenueComposition& venue : VenueComposition::all()) {
        // Venues with other kinds of screen are left out, as only these three are built on
        // GeneralViewImpl.
        if (venue.screen != ScreenKind::general && venue.screen != ScreenKind::garden &&
            venue.screen != ScreenKind::hollow) {
            continue;
        }
        SCOPED_TRACE(venue.id);
        GeneralViewImpl* screen = venue.screen == ScreenKind::garden   ? screenOf<GardenViewImpl>(venue.id)
                                  : venue.screen == ScreenKind::hollow ? screenOf<HollowViewImpl>(venue.id)
                                                                       : screenOf(venue.id);
        ASSERT_NE(screen, nullptr);
        const SceneType& v = *SceneType::getType(venue.id);
        // at() throws for a layout missing from the map, so a new slot type needs its own row
        // there.
        const std::set<int>& rows = layers.at(v.slotType->name);
        // 6 is in none of the sets above, so this also checks that no venue gets a layer for six
        // rows.
        for (int k = 3; k <= 6; ++k) {
            engine::Node* layer = screen->reelLayers[static_cast<std::size_t>(k)];
            ASSERT_EQ(layer != nullptr, rows.count(k) == 1) << k << " rows";
            if (!layer) continue;
            // The points sit one place further on than the row count: three rows take layout[4],
            // five rows layout[6].
            const Vec2 point = v.sourceTable->layout[static_cast<std::size_t>(k + 1)];
            EXPECT_EQ(layer->getPosition(), ScreenAdapter::detail::s_offset + point) << k << " rows";
            EXPECT_EQ(layer->getLocalZOrder(), 10);
        }
        // Layer 0 belongs to the big icon and exists exactly when the venue has one. Its point is
        // layout[1].
        ASSERT_EQ(screen->reelLayers[0] != nullptr, v.bigIconType > 0);
        if (screen->reelLayers[0]) {
            EXPECT_EQ(screen->reelLayers[0]->getPosition(), ScreenAdapter::detail::s_offset + v.sourceTable->layout[1]);
        }
        // The presentation's layers at the origin, the hidden ones until a presentation shows them.
        const struct {
            engine::Node* layer;
            int z;
            bool visible;
        } above[] = {
            {screen->lineLayer, 14, true},     {screen->backdropLayer, 15, false}, {screen->showCellLayer, 16, false},
            {screen->frameLayer, 17, false},   {screen->effectLayer, 18, true},
        };
        // With the reel layers at 10, these orders put the whole presentation in front of the
        // reels.
        for (const auto& a : above) {
            ASSERT_NE(a.layer, nullptr) << a.z;
            EXPECT_EQ(a.layer->getPosition(), Vec2(0, 0)) << a.z;
            EXPECT_EQ(a.layer->getLocalZOrder(), a.z);
            EXPECT_EQ(a.layer->isVisible(), a.visible) << a.z;
        }
        // Clears the scene for the next venue of the loop.
        control->removeFromParent();
    }
}

TEST_F(GeneralViewImplTest, TheNineWidgetsStandWhereTheVenuesMoveThemFrom) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    const struct {
        engine::Node* widget;
        float x, y;
    } widgets[] = {
        {screen->payTableButton, 122, 66}, {screen->subBetButton, 206, 57},  {screen->addBetButton, 305, 57},
        {screen->maxBetButton, 700, 64},   {screen->spinButton, 820, 74},    {screen->autoSpinButton, 820, 74},
        {screen->lineBetLabel, 256, 55},   {screen->totalBetLabel, 409, 55}, {screen->winLabel, 565, 55},
    };
    for (const auto& w : widgets) {
        ASSERT_NE(w.widget, nullptr) << w.x;
        // The table holds design coordinates. ScreenAdapter turns them into the positions expected
        // on the current screen.
        EXPECT_EQ(w.widget->getPosition(), ScreenAdapter::getPosition(w.x, w.y));
    }
    // The auto-spin button shares its place with the spin button, so it starts out both hidden and
    // disabled.
    EXPECT_FALSE(screen->autoSpinButton->isVisible());
    EXPECT_FALSE(screen->autoSpinButton->isEnabled());
    EXPECT_EQ(screen->winLabel->getString(), "0");
    ASSERT_NE(screen->freeSpinBox, nullptr);
    EXPECT_EQ(panel->getParent(), screen);
}

TEST_F(GeneralViewImplTest, ThePayTableTakesTheVenuesLayout) {
    GeneralViewImpl* screen = screenOf(13);
    ASSERT_NE(screen, nullptr);
    auto* dialog = dynamic_cast<PaytableDialog*>(screen->paytableDialog);
    ASSERT_NE(dialog, nullptr);
    // The window is centred on x 0 and y 13: 756 wide starts at -378, and 350 high starts 175
    // below 13, at -162.
    EXPECT_EQ(dialog->getPageWindow(), engine::Rect(-378, 13 - 175, 756, 350));

    // Three different numbers, so a setter that moved the wrong part would be noticed.
    screen->setPaytableButtonsOffsetY(12);
    screen->setPaytablePageClippingSize(780, 350);
    screen->setPaytablePageOffsetY(-10);
    EXPECT_EQ(dialog->getButtonMenu()->getPositionY(), 12);
    // The new width of 780 moves the left edge to -390, keeping the window centred. The page
    // offset of -10 does not enter it.
    EXPECT_EQ(dialog->getPageWindow(), engine::Rect(-390, 13 - 175, 780, 350));
    engine::Node* stencil = dialog->getPageClipping()->getStencil();
    // The stencil has to follow the window, since it is what cuts the pages off.
    EXPECT_EQ(stencil->getPosition(), Vec2(-390, 13 - 175));
    EXPECT_EQ(stencil->getContentSize(), engine::Size(780, 350));
    // The page offset moves the clipping node as a whole.
    EXPECT_EQ(dialog->getPageClipping()->getPositionY(), -10);

    // Without pages in the loaded sheets, neither arrow shows.
    EXPECT_FALSE(dialog->getLeftButton()->isVisible());
    EXPECT_FALSE(dialog->getRightButton()->isVisible());
}

// Three pages: each press slides one page on; a second press during the slide is not taken.
TEST_F(GeneralViewImplTest, ThePayTablePagesOneAtATime) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* name : {"pt_page_0.png", "pt_page_1.png", "pt_page_2.png"}) {
        // The frames must be in the shared cache before the screen is created, because the pay
        // table looks its pages up by these names.
        frames->addSpriteFrame(engine::SpriteFrame::create("pages.png", engine::Rect(0, 0, 700, 300)), name);
    }
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    auto* dialog = dynamic_cast<PaytableDialog*>(screen->paytableDialog);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getPages().size(), 3u);
    dialog->show();
    // Lets the dialog finish opening before its arrows are tapped.
    t::stepSeconds(0.5);
    EXPECT_FALSE(dialog->getLeftButton()->isVisible());
    EXPECT_TRUE(dialog->getRightButton()->isVisible());

    t::tapNode(dialog->getRightButton());
    t::tapNode(dialog->getRightButton());
    // The index moves on at the press, not at the end of the slide. Had the second press been
    // taken, it would be 2 here.
    EXPECT_EQ(dialog->getPageIndex(), 1);
    // Past the slide's end, when the old page is hidden and the arrows take presses again.
    t::stepSeconds(PaytableDialog::kSlideTime + 0.05);
    EXPECT_FALSE(dialog->getPages()[0]->isVisible());
    EXPECT_TRUE(dialog->getPages()[1]->isVisible());
    EXPECT_EQ(dialog->getPages()[1]->getPosition(), Vec2(0, PaytableDialog::kPageRise));
    EXPECT_TRUE(dialog->getLeftButton()->isVisible());

    t::tapNode(dialog->getRightButton());
    t::stepSeconds(PaytableDialog::kSlideTime + 0.05);
    EXPECT_EQ(dialog->getPageIndex(), 2);
    // Page 2 is the last of three, so there is nothing further to the right.
    EXPECT_FALSE(dialog->getRightButton()->isVisible());
    t::tapNode(dialog->getLeftButton());
    t::stepSeconds(PaytableDialog::kSlideTime + 0.05);
    EXPECT_EQ(dialog->getPageIndex(), 1);
    EXPECT_TRUE(dialog->getRightButton()->isVisible());
    // Coming back from the other side must bring the page to the same resting point.
    EXPECT_EQ(dialog->getPages()[1]->getPosition(), Vec2(0, PaytableDialog::kPageRise));
}

TEST_F(GeneralViewImplTest, TheScreenHoldsItsOverlaysAndEachClosingLetsThePresentationGoOn) {
    for (const int venue : {0, 14}) {
        SCOPED_TRACE(venue);
        GeneralViewImpl* screen = venue == 14 ? screenOf<GardenViewImpl>(venue) : screenOf(venue);
        ASSERT_NE(screen, nullptr);
        // An empty reply, so that overlays reading the spin's result find an object there.
        NetworkData::spinResponse = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::SpinResponse>();
        const struct {
            DialogDelegate* dialog;
            bool ofItsKind;
        } overlays[] = {
            {screen->jackpotDialog, dynamic_cast<JackpotDialog*>(screen->jackpotDialog) != nullptr},
            {screen->megaWinDialog, dynamic_cast<MegaWinDialog*>(screen->megaWinDialog) != nullptr},
            {screen->bigWinDialog, dynamic_cast<BigWinDialog*>(screen->bigWinDialog) != nullptr},
            {screen->fruitSpecialDialog, dynamic_cast<FruitSpecialWinDialog*>(screen->fruitSpecialDialog) != nullptr},
            {screen->specialWinDialog, dynamic_cast<AquariumSpecialWin*>(screen->specialWinDialog) != nullptr},
            {screen->fiveOfAKindDialog, dynamic_cast<FiveWinDialog*>(screen->fiveOfAKindDialog) != nullptr},
            {screen->freeSpinDialog, dynamic_cast<FreeSpinDialog*>(screen->freeSpinDialog) != nullptr},
            {screen->levelUpDialog, dynamic_cast<LevelUpDialog*>(screen->levelUpDialog) != nullptr},
        };
        for (const auto& o : overlays) {
            ASSERT_NE(o.dialog, nullptr);
            SCOPED_TRACE(o.dialog->getName());
            EXPECT_TRUE(o.ofItsKind);
            // Parent and order are stored in advance; show() attaches the dialog there without
            // being told where.
            EXPECT_EQ(o.dialog->getStoredParent(), screen);
            EXPECT_EQ(o.dialog->getStoredZOrder(), Constant::dialogzOrder);
            // Set back for each overlay, so the count of one does not hide a missing or doubled
            // request of another.
            presentation->dispatched = 0;
            o.dialog->show();
            EXPECT_EQ(o.dialog->getParent(), screen);
            // Short enough that the celebrations are dismissed while still opening, which must
            // resume the presentation just the same.
            t::stepSeconds(0.2);
            o.dialog->dismiss();
            // Leaves room for the slowest closing, the celebrations' pause of 0.5 s and the
            // animation after it.
            t::stepSeconds(2.0);
            EXPECT_EQ(o.dialog->getParent(), nullptr);
            EXPECT_EQ(presentation->dispatched, 1) << "the closing resumes the presentation once";
        }
        auto* box = dynamic_cast<FreeSpinBox*>(screen->freeSpinBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), screen);
        EXPECT_EQ(box->getLocalZOrder(), FreeSpinBox::kZOrder);
        control->removeFromParent();
        t::stepFrames(1);
    }
}

TEST_F(GeneralViewImplTest, TheLevelUpThatOpensMissionsEndsAutoSpin) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    for (const bool unlock : {false, true}) {
        SCOPED_TRACE(unlock);
        // A fresh reply for each round, with the flag set before the dialog is shown.
        NetworkData::spinResponse = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::SpinResponse>();
        NetworkData::spinResponse->unlockMission = unlock;
        control->autoStops = 0;
        presentation->dispatched = 0;
        screen->levelUpDialog->show();
        t::stepSeconds(0.5);
        screen->levelUpDialog->dismiss();
        // The level-up dialog needs just a few frames to close, unlike the celebrations.
        t::stepFrames(3);
        EXPECT_EQ(presentation->dispatched, 1);
        // Auto-spin ends only when missions are unlocked, while the presentation goes on in both
        // cases.
        EXPECT_EQ(control->autoStops, unlock ? 1 : 0);
    }
}

TEST_F(GeneralViewImplTest, ButtonsHandOverToTheControllerAndGoOffDuringASpin) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    // Exactly the bet is enough for a spin. One coin less, tried below, opens the shop instead and
    // leaves the controller alone.
    UserData::gold = UserData::totalBet;
    t::tapNode(screen->spinButton);
    EXPECT_EQ(control->spins, 1);
    UserData::gold = UserData::totalBet - 1;
    t::tapNode(screen->spinButton);
    EXPECT_EQ(control->spins, 1);
    EXPECT_EQ(shopOpened, 1);

    screen->setButtonEnabled(false);
    for (engine::MenuItem* off : {screen->subBetButton, screen->addBetButton, screen->maxBetButton, screen->spinButton}) {
        EXPECT_FALSE(off->isEnabled());
    }
    EXPECT_FALSE(panel->getOptionButton()->isEnabled());
    // The pay table can still be opened during a spin, so setButtonEnabled() must leave this
    // button out.
    EXPECT_TRUE(screen->payTableButton->isEnabled());
    screen->setButtonEnabled(true);
    EXPECT_TRUE(screen->spinButton->isEnabled());
    EXPECT_TRUE(panel->getOptionButton()->isEnabled());
}

// The back key closes the pay table first; during a spin (buttons off) it does nothing; between spins
// it leaves for the world map.
TEST_F(GeneralViewImplTest, TheBackKeyClosesThePayTableAndLeavesOnlyBetweenSpins) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    // Set by hand, so that the change to LUMENVALE at the end can be seen.
    GameManager::_placeType = GameManager::PlaceKind::GAME_SCENE;
    screen->paytableDialog->show();
    t::stepSeconds(0.5);
    t::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    t::stepSeconds(0.5);
    EXPECT_FALSE(screen->paytableDialog->isShown());
    // The pay table used up the key press: the player is still at venue 0, whose place is 20000.
    EXPECT_EQ(UserData::placeId, 20000);

    screen->setButtonEnabled(false);
    t::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(UserData::placeId, 20000);

    screen->setButtonEnabled(true);
    // Backspace counts as the back key too.
    t::typeKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(GameManager::_placeType, GameManager::PlaceKind::LUMENVALE);
    EXPECT_EQ(UserData::placeId, 0);
}

TEST_F(GeneralViewImplTest, TheGardenFramesItsReels) {
    GardenViewImpl* screen = screenOf<GardenViewImpl>(14);
    ASSERT_NE(screen, nullptr);
    engine::Node* frame = screen->getChildByName("backdropFrame");
    engine::Node* backdrop = screen->getChildByName("backdrop");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(frame->getPosition(), ScreenAdapter::center(0, 0));
    // 12 puts the frame above the reel layers at 10 and below the lines at 14, so it covers the
    // reels' edges but not the presentation.
    EXPECT_EQ(frame->getLocalZOrder(), 12);
    EXPECT_EQ(backdrop->getPosition(), ScreenAdapter::center(0, 10));
    // Below zero, so the backdrop is drawn behind the screen itself and its other children.
    EXPECT_EQ(backdrop->getLocalZOrder(), -1);
}

TEST_F(GeneralViewImplTest, TheHollowScreensSitTheirReelsUnderTheFrameAndTheAnimation) {
    // Venue 2 has a background animation, venue 4 none.
    lvtest::ScratchFolder folder;
    engine::FileUtils::getInstance()->addSearchPath(folder.path(), true);
    // A skeleton cached from an earlier test would otherwise be used in place of the one written
    // here.
    engine::SkeletonAnimation::purgeCache();
    folder.write("game/02SRC/skeleton/bg.json", R"({"animations":{"animation":{"bones":{"a":{"rotate":[{"time":2}]}}}}})");
    folder.write("game/02SRC/skeleton/bg.atlas", "page.png\n");
    for (const int venue : {2, 4}) {
        SCOPED_TRACE(venue);
        HollowViewImpl* screen = screenOf<HollowViewImpl>(venue);
        ASSERT_NE(screen, nullptr);
        engine::Node* backdrop = screen->getChildByName("backdrop");
        engine::Node* frame = screen->getChildByName("backdropFrame");
        ASSERT_NE(backdrop, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(backdrop->getPosition(), ScreenAdapter::center(5, 29));
        EXPECT_EQ(backdrop->getLocalZOrder(), -1);
        EXPECT_EQ(frame->getPosition(), ScreenAdapter::center(0, 0));
        EXPECT_EQ(frame->getLocalZOrder(), 12);
        auto* animation = dynamic_cast<engine::SkeletonAnimation*>(screen->getChildByName("backgroundAnimation"));
        // The animation is left out where its file is missing: venue 4 has none, and its screen
        // must still be created.
        ASSERT_EQ(animation != nullptr, venue == 2);
        if (animation) {
            EXPECT_EQ(animation->getPosition(), ScreenAdapter::center(5, 26));
            // Directly above the frame at 12 and still below the lines at 14.
            EXPECT_EQ(animation->getLocalZOrder(), 13);
            ASSERT_NE(animation->getCurrent(0), nullptr);
            EXPECT_EQ(animation->getCurrent(0)->getAnimationName(), "animation");
            // It is a background and has to go on for as long as the screen is open, far beyond
            // its 2 s.
            EXPECT_TRUE(animation->getCurrent(0)->getLoop());
        }
        control->removeFromParent();
    }
    // Keeps this test's art from staying in the cache for the tests that follow.
    engine::SkeletonAnimation::purgeCache();
}

}  // namespace
