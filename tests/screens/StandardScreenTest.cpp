// The standard machine screen's whole build per venue and window, its bet, spin and auto-spin rules,
// the refresh timer, the venues' decorations and their spin reactions, the mission wiring and the
// experience hint.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <limits>
#include <string>
#include <vector>

#include "core/data/LocalData.h"
#include "core/data/SlotConfig.h"
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionPage.h"
#include "core/data/VipManager.h"
#include "core/tutorial/TutorialManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/venues/VenueComposition.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "core/text/TextSprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/testing/EngineDriver.h"
#include "screens/ExpChangeHint.h"
#include "screens/GardenViewImpl.h"
#include "screens/GeneralViewImpl.h"
#include "screens/ScreenSetup.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

namespace t = engine::testing;
using engine::Vec2;

// Takes the screen's requests in place of a real machine and counts them. A test can so tell
// whether a button started a spin or ended auto spin, without reels that turn or a server that
// answers.
class CountingControl : public AbstractControl {
public:
    void onSpinStart(int, float) override { ++spins; }
    void stopAutoSpin() override { ++autoStops; }
    int spins = 0;
    int autoStops = 0;
};

// Builds a standard screen for a chosen venue under a counting control. Window size and current
// venue are global, so a test may change them freely and TearDown returns them to 960 x 640 and
// venue 0.
class StandardScreenTest : public lvtest::MachineFixture {
protected:
    void TearDown() override {
        // Requests still under way are cancelled before the rest is torn down, so that no answer
        // arrives for a screen that has gone. Either client may not have been made, hence the
        // checks for null.
        if (NetworkHelper::BgClient) NetworkHelper::BgClient->cancel_all();
        if (NetworkHelper::Impl) NetworkHelper::Impl->cancel_all();
        useWindow(960, 640);
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }
    static void useWindow(float width, float height) {
        // The frame size comes first, because the adapted resolution is worked out from it. A
        // screen built earlier keeps its old positions, so a test calls this before screenOf().
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(width, height);
        ScreenAdapter::InitAdaptingResolution();
    }
    // Returns null if the screen cannot be made. On success the scene holds the control and the
    // control holds the screen, so removing the control takes both away. A test that builds
    // several screens removes each one before the next, since the control member knows only the
    // latest.
    GeneralViewImpl* screenOf(int venue) {
        // Set before the screen is created, because the build takes its venue from the current
        // index.
        SceneType::setCurrentIndex(venue);
        UserData::placeId = 20000 + venue;
        control = engine::made(new CountingControl());
        GeneralViewImpl* screen = venue == 14 ? GardenViewImpl::create(control) : GeneralViewImpl::create(control);
        if (!screen) return nullptr;
        control->view = screen;
        control->addChild(screen);
        scene->addChild(control);
        // One frame lets the new nodes enter the running scene; tests that measure movement have
        // to count it.
        t::stepFrames(1);
        return screen;
    }
    static bool isStandard(const VenueComposition& venue) {
        return venue.screen == ScreenKind::general || venue.screen == ScreenKind::garden;
    }

    CountingControl* control = nullptr;
};

TEST_F(StandardScreenTest, EveryStandardVenueBuildsItsBackdropBadgeMissionsAndDecorationsOnBothWindows) {
    // The two window shapes lead to different adapted sizes, so positions are compared with
    // ScreenAdapter's results and not with fixed numbers.
    for (const Vec2 window : {Vec2(960, 640), Vec2(1136, 640)}) {
        useWindow(window.x, window.y);
        for (const VenueComposition& composition : VenueComposition::all()) {
            if (!isStandard(composition)) continue;
            SCOPED_TRACE(std::to_string(composition.id) + " on " + std::to_string(static_cast<int>(window.x)));
            GeneralViewImpl* screen = screenOf(composition.id);
            ASSERT_NE(screen, nullptr);
            const SceneType& venue = *SceneType::getType(composition.id);
            // Venue 14 is built by its own screen class and is left out of the checks on the cut
            // backdrop; the badge, menu and trail checks below still apply to it.
            if (composition.id != 14) {
                // The reel window and the pieces round it, cut from the 1024 x 768 backdrop.
                Vec2 o(148, 145);
                engine::Size s(729, 420);
                if (venue.id == 7) o = Vec2(135, 145), s = engine::Size(754, 420);
                if (venue.id == 8) o = Vec2(141, 145), s = engine::Size(739, 420);
                // Comes last, so a venue with three reels gets this window whatever the lines
                // above chose.
                if (venue.slotType->reelCount == 3) o = Vec2(277, 145), s = engine::Size(470, 422);
                // The rectangle counts y downwards from the top of the image and the screen counts
                // it upwards, hence the subtraction from 768. For the usual window the arguments
                // are 148 + 364.5 - 32 = 480.5 and 768 - 145 - 210 - 64 = 349.
                const Vec2 c = ScreenAdapter::getPosition(o.x + s.width / 2 - 32, 768 - o.y - s.height / 2 - 64);
                const float h = ScreenAdapter::detail::s_win.height;
                // The five rectangles tile the image without gap or overlap: across, 148 + 729 +
                // 147 = 1024; down, 145 + 420 + 203 = 768. Each outer piece is placed half its own
                // size beyond the window's edge, so the seams close on screen too. The upper and
                // lower pieces lie above the window piece, the side pieces below it.
                const struct {
                    const char* name;
                    engine::Rect rect;
                    Vec2 at;
                    int z;
                } pieces[] = {
                    {"backdropWindow", {o.x, o.y, s.width, s.height}, c, 5},
                    {"backdropLeft", {0, 0, o.x, 768}, Vec2(c.x - s.width / 2 - o.x / 2, h / 2), -1},
                    {"backdropRight", {o.x + s.width, 0, 1024 - o.x - s.width, 768},
                     Vec2(c.x + s.width / 2 + (1024 - o.x - s.width) / 2, h / 2), -1},
                    {"backdropAbove", {o.x, 0, s.width, o.y}, Vec2(c.x, c.y + s.height / 2 + o.y / 2), 12},
                    {"backdropBelow", {o.x, o.y + s.height, s.width, 768 - o.y - s.height},
                     Vec2(c.x, c.y - s.height / 2 - (768 - o.y - s.height) / 2), 12},
                };
                for (const auto& p : pieces) {
                    // The cast gives null both for a missing child and for one that is not a
                    // sprite, so the assertion below covers the two.
                    auto* piece = dynamic_cast<engine::Sprite*>(screen->getChildByName(p.name));
                    ASSERT_NE(piece, nullptr) << p.name;
                    EXPECT_EQ(piece->getTextureRect().origin, p.rect.origin) << p.name;
                    EXPECT_EQ(piece->getTextureRect().size, p.rect.size) << p.name;
                    EXPECT_EQ(piece->getPosition(), p.at) << p.name;
                    EXPECT_EQ(piece->getLocalZOrder(), p.z) << p.name;
                }
                // The second image's strips only on a window wider than the backdrop.
                const bool wide = ScreenAdapter::detail::s_win.width > 1024.5f;
                engine::Node* left = screen->getChildByName("backdropStripLeft");
                engine::Node* right = screen->getChildByName("backdropStripRight");
                // Checks both directions: strips must be there on a wide window and must be absent
                // on a narrow one.
                ASSERT_EQ(left != nullptr, wide);
                ASSERT_EQ(right != nullptr, wide);
                if (wide) {
                    const Vec2 centre = ScreenAdapter::center(0, 0);
                    // 512 is half the backdrop's width and 77.5 half of 155, so a strip 155 wide
                    // touches the backdrop's edge. The right strip is cut from x = 155, where the
                    // left one ends in the image.
                    EXPECT_EQ(left->getPosition(), Vec2(centre.x - 512 - 77.5f, centre.y));
                    EXPECT_EQ(right->getPosition(), Vec2(centre.x + 512 + 77.5f, centre.y));
                    EXPECT_EQ(dynamic_cast<engine::Sprite*>(right)->getTextureRect().origin.x, 155);
                }
            }
            // The lines badge left of the first reel's top.
            engine::Node* badge = screen->getChildByName("linesBadge");
            ASSERT_NE(badge, nullptr);
            // Entry 0 of the layout is the size of a cell, and positions follow it. With three
            // rows the test reads entry 4 and goes up 0.5 + 0.5 x 3 = 2 cell heights from there.
            const int rows = venue.slotType->rowsPerReel[0];
            const Vec2 p = venue.sourceTable->layout[static_cast<std::size_t>(1 + rows)];
            const Vec2 cell = venue.sourceTable->layout[0];
            // Venues 3 and 7 need a gap 10 wider than the others between the badge and the reel.
            const float k = venue.id == 3 || venue.id == 7 ? 52 : 42;
            EXPECT_EQ(badge->getPosition(), ScreenAdapter::getPosition(p.x - cell.x / 2 - k, p.y + cell.y * (0.5f + 0.5f * rows)));
            EXPECT_EQ(badge->getLocalZOrder(), 89);
            // Missions only below venue 12; the mission button last in the play menu.
            const bool missions = venue.id < 12;
            EXPECT_EQ(screen->missionButton != nullptr, missions);
            EXPECT_EQ(screen->missionProgress != nullptr, missions);
            engine::Node* menu = screen->getChildByName("buttons");
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->getLocalZOrder(), 100);
            EXPECT_EQ(menu->getChildrenCount(), missions ? 6u : 5u);
            if (missions) {
                // The last place matters as well as the count, since children of equal order are
                // drawn in the order in which they were added.
                EXPECT_EQ(menu->getChildren().back(), screen->missionButton);
            }
            // The stack above: counters, free-spin box, trail.
            EXPECT_EQ(screen->winLabel->getLocalZOrder(), 101);
            ASSERT_NE(screen->trailParticle, nullptr);
            EXPECT_EQ(screen->trailParticle->getLocalZOrder(), 999);
            EXPECT_FLOAT_EQ(screen->trailParticle->getLife(), 2.0f);
            // Showing and pausing work through the emission rate alone: the particle node stays in
            // place, and particles already out can live to their end.
            screen->showParticle(Vec2(100, 100));
            EXPECT_FLOAT_EQ(screen->trailParticle->getEmissionRate(), 62.5f);
            screen->pauseParticle();
            EXPECT_FLOAT_EQ(screen->trailParticle->getEmissionRate(), 0);
            // The reacting decorations, as many as the venue's reactions read.
            const std::size_t spines = venue.id == 1 ? 2 : venue.id == 7 ? 3 : (venue.id == 4 || venue.id == 8 || venue.id == 11) ? 1 : 0;
            // The reactions read bgSpines by index, so a venue with fewer entries than its
            // reaction expects would read past the end.
            EXPECT_EQ(screen->bgSpines.size(), spines);
            // Each venue's screen goes before the next is built; otherwise they would pile up in
            // the scene.
            control->removeFromParent();
        }
    }
}

// The bet buttons wrap round the open bets and say so; the bet is kept for the venue, not for a
// tournament venue.
TEST_F(StandardScreenTest, BetButtonsWrapAndRaiseBetChange) {
    // Level 1 fixes how many bets are open before the screen picks one.
    UserData::level = 1;
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    int changes = 0;
    // A listener with a fixed priority is tied to no node and stays until it is removed. It writes
    // to a local variable, so it has to be removed before the test ends.
    auto* listener = engine::EventListenerCustom::create("betChange", [&changes](engine::EventCustom*) { ++changes; });
    screen->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const int first = UserData::betId;
    // Bet ids count from 0, so the number of open bets is one more than the highest id. That many
    // clicks upwards lead back to the first.
    const int open = SceneType::getMaxBetId(UserData::level) + 1;
    for (int i = 0; i < open; ++i) screen->clickAddBetButton(nullptr);
    EXPECT_EQ(UserData::betId, first);
    screen->clickSubBetButton(nullptr);
    // Adding the number of open bets before subtracting keeps the remainder from going negative:
    // from bet 0 of 3 the step down gives (0 + 3 - 1) % 3 = 2.
    EXPECT_EQ(UserData::betId, (first + open - 1) % open);
    // Each click raises one event, the wrapping ones included: the clicks upwards and the one
    // down.
    EXPECT_EQ(changes, open + 1);
    EXPECT_EQ(LocalData::getInstance().betId, UserData::betId);
    screen->getEventDispatcher()->removeEventListener(listener);

    // A tournament venue's bets are its own: the venue's saved bet stays.
    const int saved = LocalData::getInstance().betId;
    // Only the current venue changes and the screen stays, so the rule has to be looked up at the
    // click and not when the screen is built.
    SceneType::setCurrentIndex(1000);
    screen->clickAddBetButton(nullptr);
    EXPECT_NE(UserData::betId, saved);
    EXPECT_EQ(LocalData::getInstance().betId, saved);
}

// Too little gold for the bet: spin, max bet and hold each offer coins and start nothing; the hold
// leaves auto spin off with the spin button back.
TEST_F(StandardScreenTest, TooLittleGoldOffersCoinsAndSpinsNothing) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    // One coin short is the closest case that must still be refused.
    UserData::gold = UserData::totalBet - 1;
    screen->clickSpinButton(nullptr);
    screen->clickMaxBetButton(nullptr);
    screen->holdSpineButton(nullptr);
    t::stepSeconds(1);
    EXPECT_EQ(control->spins, 0);
    // One offer for each of the three buttons, so a refused action must not ask twice.
    EXPECT_EQ(shopOpened, 3);
    EXPECT_FALSE(screen->autoSpin);
    EXPECT_TRUE(screen->spinButton->isVisible());
    EXPECT_FALSE(screen->autoSpinButton->isVisible());
    UserData::gold = 1e9;
    screen->holdSpineButton(nullptr);
    // With enough gold the hold starts the first spin at once, without waiting for another press.
    EXPECT_EQ(control->spins, 1);
    EXPECT_TRUE(screen->autoSpin);
    screen->clickAutoSpinButton(nullptr);
    EXPECT_FALSE(screen->autoSpin);
    // A total of one also shows that the refused hold above did not ask the control to stop
    // anything.
    EXPECT_EQ(control->autoStops, 1);
    EXPECT_TRUE(screen->spinButton->isVisible());
}

// The decorations that react: started by the spin start, left at rest by the reels' stop.
TEST_F(StandardScreenTest, TheVenuesDecorationsReactToTheSpin) {
    {
        GeneralViewImpl* screen = screenOf(1);
        // Entry 0 is in view already and only has its animation started, while entry 1 is hidden
        // at rest and fades in and out.
        ASSERT_EQ(screen->bgSpines.size(), 2u);
        engine::SkeletonAnimation* edge = screen->bgSpines[1];
        EXPECT_FALSE(edge->isVisible());
        screen->onSpinStart();
        EXPECT_TRUE(edge->isVisible());
        EXPECT_NE(edge->getCurrent(0), nullptr);
        EXPECT_NE(screen->bgSpines[0]->getCurrent(0), nullptr);
        t::stepSeconds(0.6);
        EXPECT_EQ(edge->getOpacity(), 255);
        screen->onSpinFinished();
        // The first decoration stops at once. The edge still has to fade, so it is checked 0.6 s
        // later, when it must be hidden and its animation cleared.
        EXPECT_EQ(screen->bgSpines[0]->getCurrent(0), nullptr);
        t::stepSeconds(0.6);
        EXPECT_FALSE(edge->isVisible());
        EXPECT_EQ(edge->getCurrent(0), nullptr);
        control->removeFromParent();
    }
    for (int venue : {4, 8}) {
        SCOPED_TRACE(venue);
        GeneralViewImpl* screen = screenOf(venue);
        ASSERT_EQ(screen->bgSpines.size(), 1u);
        engine::SkeletonAnimation* edge = screen->bgSpines[0];
        screen->onSpinStart();
        EXPECT_TRUE(edge->isVisible());
        // Visible but fully transparent at first: the fade begins from zero, so the edge does not
        // flash up for a frame.
        EXPECT_EQ(edge->getOpacity(), 0);
        t::stepSeconds(0.6);
        EXPECT_EQ(edge->getOpacity(), 255);
        screen->onSpinFinished();
        t::stepSeconds(0.6);
        EXPECT_FALSE(edge->isVisible());
        control->removeFromParent();
    }
    {
        GeneralViewImpl* screen = screenOf(7);
        ASSERT_EQ(screen->bgSpines.size(), 3u);
        engine::SkeletonAnimation* rest = screen->bgSpines[0];
        engine::SkeletonAnimation* play = screen->bgSpines[1];
        engine::SkeletonAnimation* loop = screen->bgSpines[2];
        // The second round shows that the stop has brought the three animations back to where a
        // new spin can begin.
        for (int spin = 0; spin < 2; ++spin) {
            SCOPED_TRACE(spin);
            screen->onSpinStart();
            // One of the three is visible at a time, so each change has to hide the previous one
            // as it shows the next.
            EXPECT_FALSE(rest->isVisible());
            EXPECT_TRUE(play->isVisible());
            EXPECT_FALSE(loop->isVisible());
            // Played to its end, the second animation hands over to the looping third.
            t::stepSeconds(1.5);
            EXPECT_FALSE(play->isVisible());
            EXPECT_TRUE(loop->isVisible());
            screen->onSpinFinished();
            EXPECT_TRUE(rest->isVisible());
            EXPECT_FALSE(play->isVisible());
            EXPECT_FALSE(loop->isVisible());
        }
        control->removeFromParent();
    }
    {
        GeneralViewImpl* screen = screenOf(11);
        ASSERT_EQ(screen->bgSpines.size(), 1u);
        engine::SkeletonAnimation* ship = screen->bgSpines[0];
        // This decoration is hidden by its opacity, not by its visible flag, so the checks read
        // the opacity throughout.
        EXPECT_EQ(ship->getOpacity(), 0);
        screen->onSpinStart();
        t::stepSeconds(0.75);
        // Still partly transparent after 0.75 s and complete after 1.55 s, so the fade is much
        // slower than at the other venues.
        EXPECT_GT(ship->getOpacity(), 0);
        EXPECT_LT(ship->getOpacity(), 255);
        t::stepSeconds(0.8);
        EXPECT_EQ(ship->getOpacity(), 255);
        screen->onSpinFinished();
        // The animation stops with the reels, while the picture takes up to 0.2 s to fade.
        EXPECT_EQ(ship->getCurrent(0), nullptr);
        t::stepSeconds(0.2);
        EXPECT_EQ(ship->getOpacity(), 0);
        control->removeFromParent();
    }
    {
        // Venues without reactions do nothing.
        GeneralViewImpl* screen = screenOf(0);
        // The reactions are still called on this screen, so they have to cope with an empty list.
        EXPECT_TRUE(screen->bgSpines.empty());
        screen->onSpinStart();
        screen->onSpinFinished();
    }
}

// The camels walk left 20 points a second and start again at the right once 600 left of the centre.
TEST_F(StandardScreenTest, TheCamelsKeepCrossingTheScreen) {
    GeneralViewImpl* screen = screenOf(8);
    ASSERT_NE(screen, nullptr);
    std::vector<engine::Node*> camels;
    // The camels share one name, so a lookup by name would give a single one; the children are
    // searched for the whole group.
    for (engine::Node* child : screen->getChildren()) {
        if (child->getName() == "camel") camels.push_back(child);
    }
    ASSERT_EQ(camels.size(), 5u);
    const float centre = ScreenAdapter::center(0, 0).x;
    // The first camel starts 100 points beyond the right edge, out of sight; the last one follows
    // 800 points behind it.
    const float start = centre + 100 + ScreenAdapter::detail::s_win.width / 2;
    // One frame has passed since the build.
    EXPECT_NEAR(camels[0]->getPositionX(), start, 0.5);
    EXPECT_NEAR(camels[4]->getPositionX(), start + 800, 0.5);
    t::stepSeconds(10);
    // Ten seconds at 20 points a second make 200 points.
    EXPECT_NEAR(camels[0]->getPositionX(), start - 200, 1);
    // The first camel reaches the turn after (start - centre + 600) / 20 s and jumps back.
    const double walk = (start - (centre - 600)) / 20;
    // With a screen 1024 points wide the walk takes (100 + 512 + 600) / 20 = 60.6 s. Ten seconds
    // have been walked already, so the rest is stepped here.
    t::stepSeconds(walk - 10);
    // The jump may fall a little before or after the measured moment; 20.5 leaves room for about
    // one second of walking. Being right of the centre proves that the jump has happened.
    EXPECT_NEAR(camels[0]->getPositionX(), start, 20.5);
    EXPECT_GT(camels[0]->getPositionX(), centre);
    for (engine::Node* camel : camels) EXPECT_GT(camel->getPositionX(), centre - 600 - 0.5f);
}

// The hint's multiplier suffix: buff times the VIP level's extra experience, in hundredths.
TEST_F(StandardScreenTest, TheHintSuffixFollowsTheMultiplier) {
    // Trailing zeros are dropped, so 150 gives "x1.5", but the zero inside 105 has to stay. 100
    // changes nothing and has no suffix. 199 shows that the value is not rounded up to 2.
    const struct {
        int m;
        const char* suffix;
    } cases[] = {
        {200, "x2"}, {105, "x1.05"}, {150, "x1.5"}, {100, ""}, {300, "x3"}, {199, "x1.99"}, {110, "x1.1"}, {420, "x4.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpChangeHint::suffixFor(c.m), c.suffix) << c.m;
    // A buff of 0 counts as 1.
    UserData::expBuff = 0;
    // Long enough to need a thousands separator, which the hint has to insert.
    UserData::expAddValue = 12345;
    ExpChangeHint* hint = ExpChangeHint::create();
    ASSERT_NE(hint, nullptr);
    hint->resetLabel();
    ASSERT_NE(hint->getCounter(), nullptr);
    EXPECT_EQ(hint->getCounter()->getString(), "12,345");
    // The same hint is reset with a buff of 2, that is 200 hundredths, so the suffix must follow
    // the current value and not the one at creation.
    UserData::expBuff = 2;
    hint->resetLabel();
    EXPECT_EQ(hint->getCounter()->getString(), "12,345x2");
}

// A server's rate that overflows the experience per spin holds at the int's end.
TEST_F(StandardScreenTest, TheExperiencePerSpinSaturates) {
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    auto entry = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::EnterGameResponse>();
    UserData::totalBet = 100;
    // 100 x 1e300 is far outside int, and converting such a double directly is undefined in C++,
    // so the limit has to be applied before the conversion.
    entry->__set_expValueRate(1e300);
    NetworkData::enterGameResponse = entry;
    screen->updateBetLabel();
    EXPECT_EQ(UserData::expAddValue, std::numeric_limits<int>::max());
    // The response is shared with NetworkData, so the new rate reaches the screen without another
    // assignment.
    entry->__set_expValueRate(2.5);
    screen->updateBetLabel();
    // The bet is read again here instead of being taken as 100; at 100 the result would be 250.
    EXPECT_EQ(UserData::expAddValue, static_cast<int>(UserData::totalBet * 2.5));
}

namespace {

// Makes the smallest mission data the screen can show: one node with one star and one task. Equal
// arguments give a finished star, as (2, 2) does; (1, 2) leaves it half done.
boost::shared_ptr<com::brightharbor::lumenvale::dao::thrift::UserMissionInfo> missionAt(int count, int total) {
    namespace dao = com::brightharbor::lumenvale::dao::thrift;
    auto info = boost::make_shared<dao::UserMissionInfo>();
    dao::MissionNode node;
    dao::MissionStar star;
    star.gold = 1000;
    dao::MissionTask task;
    task.count = count;
    task.total = total;
    // The lists keep copies, so each part has to be complete before it is put into the next: task
    // into star, star into node, node into info.
    star.taskList.push_back(task);
    node.starList.push_back(star);
    info->nodeList.push_back(node);
    info->currentNode = 0;
    return info;
}

}  // namespace

// The screen builds the mission dialog, known to the badge; a star already finished is shown at once
// and only its collect closes it, while a dialog opened by the badge's button closes by the back key.
TEST_F(StandardScreenTest, TheMissionDialogOpensForAFinishedStarAndTheBackKeyClosesOneOnDemand) {
    // Calls the screen's own handler for the back key, so the test needs no keyboard event.
    auto press = [](GeneralViewImpl* screen) { screen->clickBackMenu(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr); };
    UserData::level = 5;
    // Set before the screen is built, since a finished star has to be found without any click.
    NetworkData::missionInfo = missionAt(2, 2);
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen->missionDialog, nullptr);
    // The badge needs this same dialog, because its button opens it.
    EXPECT_EQ(screen->missionProgress->dialog, screen->missionDialog);
    t::stepSeconds(1);
    ASSERT_TRUE(screen->missionDialog->isShown());
    // Not closable, because leaving by the back key would skip the reward; the press below must
    // have no effect.
    EXPECT_FALSE(screen->missionDialog->isClosable());
    EXPECT_EQ(screen->missionDialog->getPage()->getButtonMode(), MissionPage::COLLECT);
    EXPECT_TRUE(screen->missionDialog->getPage()->getCollectButton()->isVisible());
    press(screen);
    t::stepSeconds(1);
    EXPECT_TRUE(screen->missionDialog->isShown());
    control->removeFromParent();

    // Begins anew with an unfinished star. The dialog has to stay shut for a while, so that the
    // later opening can be put down to the click alone.
    NetworkData::missionInfo = missionAt(1, 2);
    screen = screenOf(0);
    t::stepSeconds(1);
    ASSERT_FALSE(screen->missionDialog->isShown());
    screen->clickMissionButton(nullptr);
    t::stepSeconds(1);
    ASSERT_TRUE(screen->missionDialog->isShown());
    // Without the mission map the page offers OK where the way there would be.
    EXPECT_EQ(screen->missionDialog->getPage()->getButtonMode(), MissionPage::GO_TO_MAP);
    EXPECT_TRUE(screen->missionDialog->getPage()->getOkButton()->isVisible());
    EXPECT_FALSE(screen->missionDialog->getPage()->getGoButton()->isVisible());
    press(screen);
    t::stepSeconds(1);
    EXPECT_FALSE(screen->missionDialog->isShown());
}

// The online-bonus bird joins the screen under the dialogs, may show while the screen is on stage and
// goes back to its own place when the player leaves by the back key.
TEST_F(StandardScreenTest, TheOnlineBonusBirdFollowsThePlayerIntoTheVenueAndOut) {
    std::vector<std::string> calls;
    engine::Node* parent = nullptr;
    // Records the calls in order instead of moving a real bird. The lambdas refer to local
    // variables of this test, so the hooks are emptied before it ends.
    ScreenSetup::onlineBonus = {
        .setParentAndzOrder = [&](engine::Node* p, int z) {
            parent = p;
            calls.push_back("parent " + std::to_string(z));
        },
        .resetParentAndzOrder = [&] { calls.push_back("reset"); },
        .setSceneReady = [&](bool ready) { calls.push_back(ready ? "ready" : "not ready"); },
    };
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(parent, screen);
    // The back key gives the bird back while the screen still exists; kept as a child, it would go
    // down with the screen.
    screen->clickBackMenu(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    control->removeFromParent();
    ScreenSetup::onlineBonus = {};
    // The order is the point here: the parent is set before the bird may show, and it is reset
    // before the removal from the stage reports "not ready".
    EXPECT_EQ(calls, (std::vector<std::string>{"parent 599", "ready", "reset", "not ready"}));
}

// The badge follows the server's current node; an index outside the list is logged and changes nothing.
TEST_F(StandardScreenTest, AMissionNodeOutsideTheListLeavesTheBadge) {
    namespace dao = com::brightharbor::lumenvale::dao::thrift;
    auto info = boost::make_shared<dao::UserMissionInfo>();
    dao::MissionNode node;
    dao::MissionStar star;
    star.starID = 4;
    dao::MissionTask task;
    task.total = 10;
    // 5 of 10 done is the 50 percent expected on the badge; the star's id 4 is expected as its
    // cup.
    task.count = 5;
    star.relation = 1;
    star.taskList.push_back(task);
    node.starList.push_back(star);
    info->nodeList.push_back(node);
    info->currentNode = 0;
    NetworkData::missionInfo = info;
    GeneralViewImpl* screen = screenOf(0);
    ASSERT_NE(screen->missionProgress, nullptr);
    EXPECT_EQ(screen->missionProgress->lastCup, 4);
    EXPECT_FLOAT_EQ(screen->missionProgress->lastPercent, 50);
    control->removeFromParent();

    // The list has one node, so 3 lies outside it. The screen shares this object, and the next
    // build reads the changed index.
    info->currentNode = 3;
    // Throws away earlier records, so a match below has to come from the second build.
    engine::SystemLog::takeCaptured();
    screen = screenOf(0);
    ASSERT_NE(screen->missionProgress, nullptr);
    // The badge is still created and keeps its starting value, so a wrong index does not cost the
    // player the rest of the screen.
    EXPECT_EQ(screen->missionProgress->lastCup, 0);
    bool logged = false;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        // Joined with or, so one matching record is enough, whatever else the build has logged.
        logged = logged || record.text.find("mission node 3 is outside") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
