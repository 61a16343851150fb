// The level-up dialog on a machine screen: its rewards with and without the VIP share, the awards it
// lays out, the venue or missions it unlocks, its timeline, the collect and what follows the close,
// and the way to a newly unlocked venue.
#include <gtest/gtest.h>

#include <limits>

#include "core/data/LocalData.h"
#include "core/data/VipManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingGold.h"
#include "core/mission/ConditionNode.h"
#include "core/mission/MissionVipAddNode.h"
#include "core/navigation/GameManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "platform/labels/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "screens/LevelUpDialog.h"
#include "screens/LevelUpVipNode.h"
#include "tests/screens/support/OverlayFixture.h"

namespace {

namespace t = engine::testing;

// The first level from 2 on that opens a new highest bet, or that opens none.
int levelWithNewBet(bool opensOne) {
    // The answer follows the bet table in force at the call, so the table has to be set first.
    // With the fixture's unlock levels 1, 4, 8 and 12 the search gives 4 for a level that opens a
    // bet and 2 for one that opens none.
    for (int level = 2; level < 500; ++level) {
        if ((SceneType::getMaxBetId(level) > SceneType::getMaxBetId(level - 1)) == opensOne) return level;
    }
    // Nothing below 500 fits. The value lies under the first level searched, so a caller can tell
    // it from a real answer, as the awards test does with its check for a level above 1.
    return -1;
}

// Runs the dialog on a machine screen with a known server reply, bet table and VIP share. A test
// changes the reply, calls open(), steps the engine clock and usually ends with stepToClose().
// Much of the state it touches is static and outlives a test, so SetUp keeps the old values and
// TearDown puts them back or clears them.
class LevelUpDialogTest : public lvtest::OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        venueBefore = SceneType::getCurrentIndex();
        SceneType::setCurrentIndex(0);
        betsBefore = {SceneType::betArray, SceneType::betUnlock};
        // The login's bet table: levels 4, 8 and 12 open the next bet.
        SceneType::betArray = {10, 20, 50, 100};
        SceneType::betUnlock = {1, 4, 8, 12};
        scenesBefore = GameManager::scenes;
        // Counts the change of scene instead of performing it. The lambda holds this fixture's
        // address, so TearDown has to put the old hooks back before the fixture is destroyed.
        GameManager::scenes.lumenvaleLoading = [this] { ++worldLoadings; };
        // Twelve fresh entries are enough for index 5, which the venue test reads directly.
        ConditionNode::m_dataList.assign(12, {});
        // Asked after the bet table is in place, since the answer depends on it. Here it is level
        // 2, so a test starts with two awards unless it picks another level.
        reply->level = levelWithNewBet(false);
        reply->levelUpGold = 1005;
        reply->levelUpDiamond = 20;
        setVipShare(0);
    }
    void TearDown() override {
        GameManager::scenes = scenesBefore;
        GameManager::isRidedDownloaded = false;
        ConditionNode::m_dataList.clear();
        VipManager::setLogonTable({}, 0, -1);
        SceneType::betArray = betsBefore.first;
        SceneType::betUnlock = betsBefore.second;
        SceneType::setCurrentIndex(venueBefore);
        OverlayFixture::TearDown();
    }

    // The player's VIP level 1 adds that percentage to level-up rewards.
    static void setVipShare(int percent) {
        VipData none;
        VipData one;
        one.vipPoints = 100;
        one.extraLevelUpAwards = percent;
        VipManager::setLogonTable({none, one}, 150, 1);
        // The instance is dropped after the table is set, so that the next one starts from the new
        // percentage. This lets a test change the share between two openings.
        VipManager::destroyInstance();
    }

    LevelUpDialog* open() {
        // A machine is made only when there is none, so the cases of one test reopen the same
        // dialog. The reply therefore has to be filled in before this call, and show() has to take
        // its values anew each time.
        if (!screen) makeMachine();
        auto* dialog = dynamic_cast<LevelUpDialog*>(screen->levelUpDialog);
        EXPECT_NE(dialog, nullptr);
        dialog->show();
        return dialog;
    }
    // Past the opening: the awards and the buttons are in place.
    static void stepToButtons(LevelUpDialog* dialog) {
        // 2.5 s lies past the timed steps of the opening: the level comes at 1.23 s and, with the
        // timeline test's art, the third award at 1.5 s. A fatal assertion in a helper ends only
        // the helper, not the test that called it.
        t::stepSeconds(2.5);
        ASSERT_TRUE(dialog->getMenu()->isVisible());
    }
    static void stepToClose(LevelUpDialog* dialog, double limit = 5) {
        // Stepping single frames leaves the clock within a frame of the dialog's removal, which
        // the coin flight test measures. The limit turns a dialog that stays open into a failure
        // instead of an endless loop.
        const double start = now();
        while (dialog->getParent() && now() < start + limit) t::stepFrames(1);
        ASSERT_EQ(dialog->getParent(), nullptr);
    }

    int venueBefore = -1;
    std::pair<std::vector<int>, std::vector<int>> betsBefore;
    GameManager::Scenes scenesBefore;
    int worldLoadings = 0;
};

TEST_F(LevelUpDialogTest, TheVipShareIsShownAndCollected) {
    struct Case {
        int percent;
        double gold, diamond;  // collected
    };
    // 15% of 1005 is 150.75, cut to 150, which makes 1155 gold; 15% of 20 is exactly 3, which
    // makes 23 diamonds. Without a share the plain amounts are collected.
    for (const Case c : {Case{15, 1155, 23}, Case{0, 1005, 20}}) {
        SCOPED_TRACE(c.percent);
        setVipShare(c.percent);
        UserData::gold = 1000;
        UserData::diamond = 10;
        LevelUpDialog* dialog = open();
        // The main counters show the server's amount in both cases; the share has a row of its own
        // and is not mixed into them.
        EXPECT_EQ(dialog->getGoldCounter()->getString(), "1,005");
        EXPECT_EQ(dialog->getDiamondCounter()->getString(), "20");
        EXPECT_EQ(dialog->getGoldVipRow()->isVisible(), c.percent > 0);
        EXPECT_EQ(dialog->getDiamondVipRow()->isVisible(), c.percent > 0);
        if (c.percent > 0) {
            EXPECT_EQ(dialog->getGoldVipRow()->getLabel()->getString(), "+150");
            EXPECT_EQ(dialog->getDiamondVipRow()->getLabel()->getString(), "+3");
            EXPECT_EQ(dialog->getVipNode()->getPercent()->getString(), "+15%");
        }
        stepToButtons(dialog);
        EXPECT_EQ(dialog->getVipNode()->isVisible(), c.percent > 0);
        t::tapNode(dialog->getCollectButton());
        // The balance is checked right after the tap and before the close, so the credit must not
        // wait for the flying coins to land.
        EXPECT_DOUBLE_EQ(UserData::gold, 1000 + c.gold);
        EXPECT_DOUBLE_EQ(UserData::diamond, 10 + c.diamond);
        // With the menu hidden, a second tap has no button to hit and cannot credit the reward
        // twice.
        EXPECT_FALSE(dialog->getMenu()->isVisible()) << "one collect";
        stepToClose(dialog);
    }
    // One resume for each of the two closed dialogs.
    EXPECT_EQ(resumes(), 2);
}

TEST_F(LevelUpDialogTest, ALargeServerAmountIsHeldToTheRangeOfItsCounter) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int percent, amount;
        int addOn, collected;
    };
    // 15% of 2147483647 is 322122547.05, cut to 322122547, and adding it would pass the end of
    // int, so the sum stays at the maximum. With 200% the add-on itself is already too large and
    // is held as well. The last row is the same at the negative end.
    const Case cases[] = {
        {15, 1005, 150, 1155},
        {0, 1005, 0, 1005},
        {15, kMax, 322122547, kMax},
        {200, kMax, kMax, kMax},
        {15, -1005, -150, -1155},  // truncated toward zero, as in 32 bits
        {15, kMin, -322122547, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "% of " + std::to_string(c.amount));
        EXPECT_EQ(LevelUpDialog::vipAddOn(c.percent, c.amount), c.addOn);
        EXPECT_EQ(LevelUpDialog::withVipAddOn(c.amount, c.percent), c.collected);
    }

    // The same limit once more through the real dialog: the row shows the whole add-on, while the
    // collect credits no more than the counter's maximum. A double holds that value exactly, so
    // the comparison loses nothing.
    setVipShare(15);
    reply->levelUpGold = kMax;
    UserData::gold = 0;
    LevelUpDialog* dialog = open();
    EXPECT_EQ(dialog->getGoldVipRow()->getLabel()->getString(), "+322,122,547");
    stepToButtons(dialog);
    t::tapNode(dialog->getCollectButton());
    EXPECT_DOUBLE_EQ(UserData::gold, kMax);
}

TEST_F(LevelUpDialogTest, ALevelThatOpensABetShowsThreeAwards) {
    struct Case {
        bool opensBet;
        int awards;
        std::vector<float> x;
    };
    // Neighbouring awards stand 120 apart and the row is centred on x = 5 in both cases: -115, 5,
    // 125 for three and -55, 65 for two. The levels behind them are 4 and 2.
    for (const Case& c : {Case{true, 3, {-115, 5, 125}}, Case{false, 2, {-55, 65}}}) {
        SCOPED_TRACE(c.awards);
        reply->level = levelWithNewBet(c.opensBet);
        ASSERT_GT(reply->level, 1);
        LevelUpDialog* dialog = open();
        EXPECT_EQ(dialog->getAwardCount(), c.awards);
        EXPECT_EQ(dialog->getAward(2)->isVisible(), c.opensBet);
        // Runs over the expected positions, so with two awards the hidden third one is not held to
        // a place.
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_FLOAT_EQ(dialog->getAward(static_cast<int>(i))->getPositionX(), c.x[i]);
            EXPECT_FLOAT_EQ(dialog->getAward(static_cast<int>(i))->getPositionY(), -110);
        }
        if (c.opensBet) {
            // The expected bet is read from the same table as the level, so the check keeps its
            // meaning if the table changes.
            const int bet = SceneType::getBets(SceneType::getMaxBetId(reply->level));
            EXPECT_EQ(dialog->getBetCounter()->getString(), Utils::formatNumber(bet));
        }
        EXPECT_EQ(dialog->getLevelNumber()->getString(), std::to_string(reply->level));
        dialog->dismiss();
        stepToClose(dialog);
    }
}

TEST_F(LevelUpDialogTest, ANewVenueOffersItsPlayButtonAndMissionsTheirTrip) {
    struct Case {
        int newVenue;
        bool unlockMission;
        const char* unlock;  // the unlock animation that comes in at 1.23 s
    };
    // Kept before the first opening, because showing a dialog with a new venue overwrites it.
    const int lastScene = LocalData::getInstance().lastSceneId;
    // A new venue takes precedence over missions: the second case has both and still expects the
    // venue's animation. An empty name means that neither animation comes in.
    for (const Case& c : {Case{5, false, "lv_scene"}, Case{5, true, "lv_scene"}, Case{0, true, "lv_trip"},
                          Case{0, false, ""}}) {
        SCOPED_TRACE(std::to_string(c.newVenue) + (c.unlockMission ? " with missions" : ""));
        reply->unlockedNewGame = c.newVenue;
        reply->unlockMission = c.unlockMission;
        // Clears the unlocked mark that an earlier case left on entry 5; otherwise the cases
        // without a venue would find it set.
        ConditionNode::m_dataList.assign(12, {});
        LevelUpDialog* dialog = open();
        const bool venue = c.newVenue >= 1;
        EXPECT_EQ(dialog->getPlayButton()->isVisible(), venue);
        // The collect button makes room at -110 for the play button and stays in the middle when
        // it is alone.
        EXPECT_FLOAT_EQ(dialog->getCollectButton()->getPositionX(), venue ? -110 : 0);
        EXPECT_EQ(ConditionNode::m_dataList[5].unlocked, venue);
        EXPECT_EQ(LocalData::getInstance().lastSceneId, venue ? 5 : lastScene);
        // Puts the saved scene back at once, since the cases without a venue expect the value from
        // before the test.
        if (venue) LocalData::getInstance().saveLastSceneID(lastScene);

        // 1.2 s is just short of the entry at 1.23 s, and the further 0.4 s leads to 1.6 s, by
        // which time the animation must have reached full size.
        t::stepSeconds(1.2);
        EXPECT_FALSE(dialog->getSceneSkeleton()->isVisible());
        EXPECT_FALSE(dialog->getTripSkeleton()->isVisible());
        t::stepSeconds(0.4);
        // The std::string makes this a comparison of the text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(dialog->getSceneSkeleton()->isVisible(), c.unlock == std::string("lv_scene"));
        EXPECT_EQ(dialog->getTripSkeleton()->isVisible(), c.unlock == std::string("lv_trip"));
        for (engine::SkeletonAnimation* unlock : {dialog->getSceneSkeleton(), dialog->getTripSkeleton()}) {
            if (!unlock->isVisible()) continue;
            EXPECT_FLOAT_EQ(unlock->getScale(), 1.0f);
            ASSERT_NE(unlock->getCurrent(0), nullptr);
            EXPECT_EQ(unlock->getCurrent(0)->getAnimationName(), "animation");
            EXPECT_TRUE(unlock->getCurrent(0)->getLoop());
        }
        dialog->dismiss();
        stepToClose(dialog);
    }
}

// The level-up art: an opening of 0.8 s and a looping middle.
class LevelUpTimelineTest : public LevelUpDialogTest {
protected:
    // The art is written before any test calls open(), so that it is there when the machine is
    // built. Level 4 brings the third award and the 15% brings the VIP node, so every timed part
    // takes part.
    void SetUp() override {
        LevelUpDialogTest::SetUp();
        writeSkeleton("game/all/levelup/lv.json", "game/all/levelup/lv.atlas", {{"animation1", 0.8}});
        writeSkeleton("game/all/levelup/lv2.json", "game/all/levelup/lv.atlas", {{"animation2", 1.5}});
        reply->level = levelWithNewBet(true);
        setVipShare(15);
    }
};

TEST_F(LevelUpTimelineTest, TheLevelComesAt123SecondsAndTheAwardsAfterTheOpening) {
    // Drops the sounds recorded so far, so that the check after open() sees the dialog's own.
    audio();
    LevelUpDialog* dialog = open();
    ASSERT_EQ(dialog->getAwardCount(), 3);
    EXPECT_TRUE(played(audio(), "effect.play level_up.mp3"));
    EXPECT_FALSE(dialog->getLevelNumber()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getLevelNumber()->getScale(), 2.0f);
    EXPECT_FALSE(dialog->getMenu()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getMenu()->getPositionY(), -100);
    EXPECT_FLOAT_EQ(dialog->getHolder()->getPositionY(), 0);
    EXPECT_TRUE(dialog->getLv()->isVisible());
    EXPECT_FALSE(dialog->getLv2()->isVisible());
    EXPECT_EQ(dialog->getLv()->getCurrent(0)->getAnimationName(), "animation1");
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(dialog->getAward(i)->getScale(), 0.0f);

    // "animation1" ends at 0.8 s: the holder rises, the awards follow at 0.1 + 0.3 i s, the buttons
    // after 3 x 0.2 x 0.3 s; the level comes at 1.23 s whatever the opening does.
    const double start = now();
    // Steps to a time counted from the opening rather than by a length, so rounding to whole
    // frames does not add up. The clock cannot go back, which is why the checks below come in
    // order of time.
    auto stepTo = [start](double at) { t::stepSeconds(start + at - now()); };
    // Looks 0.02 s to either side of the expected start: 0.9 s, 1.2 s and 1.5 s for the three
    // awards.
    auto awardComes = [&](int i) {
        SCOPED_TRACE(i);
        const double at = 0.8 + 0.1 + 0.3 * i;
        stepTo(at - 0.02);
        EXPECT_FLOAT_EQ(dialog->getAward(i)->getScale(), 0.0f);
        // Emptied just before the start; otherwise the sound of the previous award would satisfy
        // the check for this one.
        audio();
        stepTo(at + 0.02);
        EXPECT_GT(dialog->getAward(i)->getScale(), 0.0f);
        EXPECT_TRUE(played(audio(), "effect.play ui_fly.mp3"));
    };
    awardComes(0);
    // 3 x 0.2 x 0.3 is 0.18, so the buttons appear at 0.98 s, after the first award and before the
    // second.
    stepTo(0.8 + 0.18 - 0.02);
    EXPECT_FALSE(dialog->getMenu()->isVisible());
    stepTo(0.8 + 0.18 + 0.02);
    EXPECT_TRUE(dialog->getMenu()->isVisible());
    stepTo(1.12);
    EXPECT_FLOAT_EQ(dialog->getHolder()->getPositionY(), 120);
    EXPECT_FALSE(dialog->getLv()->isVisible());
    EXPECT_TRUE(dialog->getLv2()->isVisible());
    EXPECT_EQ(dialog->getLv2()->getCurrent(0)->getAnimationName(), "animation2");
    awardComes(1);
    stepTo(1.22);
    EXPECT_FALSE(dialog->getLevelNumber()->isVisible());
    EXPECT_FALSE(dialog->getVipNode()->isVisible());
    stepTo(1.25);
    EXPECT_TRUE(dialog->getLevelNumber()->isVisible());
    EXPECT_TRUE(dialog->getVipNode()->isVisible());
    awardComes(2);
    stepTo(2.0);
    EXPECT_FLOAT_EQ(dialog->getLevelNumber()->getScale(), 1.0f);
    EXPECT_EQ(dialog->getLevelNumber()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(dialog->getVipNode()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(dialog->getMenu()->getPositionY(), 0);
    EXPECT_EQ(dialog->getMenu()->getOpacity(), 255);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(dialog->getAward(i)->getScale(), 1.0f);
}

TEST_F(LevelUpTimelineTest, CollectShrinksTheDialogAfterTheCoinsFlewAndClosesHalfASecondLater) {
    reply->unlockMission = true;
    LevelUpDialog* dialog = open();
    stepToButtons(dialog);
    // The coin flight of the award's ten coins, asked of a flight layer of its own.
    FlyingGold* probe = FlyingGold::create();
    const engine::Vec2 award = dialog->getAward(0)->getParent()->convertToWorldSpace(dialog->getAward(0)->getPosition());
    const double flight = probe->flyingGold(LevelUpDialog::kFlyingPieces, true, award, true);
    // A flight of nearly no length would leave the step below, which stops 0.03 s before its end,
    // without meaning.
    ASSERT_GT(flight, 0.5);

    t::tapNode(dialog->getCollectButton());
    const double collected = now();
    EXPECT_GT(AllFlyingManager::getInstance()->getFlyingGold()->getPool().usedCount(), 0u) << "coins fly";
    EXPECT_GT(AllFlyingManager::getInstance()->getFlyingDiamond()->getPool().usedCount(), 0u) << "diamonds fly";
    t::stepSeconds(flight - 0.03);
    EXPECT_FLOAT_EQ(dialog->getContentNode()->getScale(), 1.0f);
    EXPECT_FALSE(dialog->isDismissing());
    // Leads to 0.4 s after the flight: the shrinking and the fading of the mask are under way, but
    // the close at 0.5 s has not come and the machine has not resumed.
    t::stepSeconds(0.43);
    EXPECT_LT(dialog->getContentNode()->getScale(), 1.0f);
    EXPECT_LT(dialog->getMask()->getOpacity(), 180);
    EXPECT_EQ(resumes(), 0);
    stepToClose(dialog);
    EXPECT_NEAR(now() - collected, flight + 0.5, 0.05);
    EXPECT_EQ(resumes(), 1);
    EXPECT_EQ(screen->autoStops, 1) << "a level-up that opened the missions ends auto spin";
    EXPECT_EQ(dialog->getLv()->getCurrent(0), nullptr);
    EXPECT_EQ(dialog->getLv2()->getCurrent(0), nullptr);
    // The panel's shown gold may trail the real balance while coins are in the air; three more
    // seconds let it catch up.
    t::stepSeconds(3);
    EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), UserData::gold) << "the coins landed";
}

TEST_F(LevelUpDialogTest, AfterTheCloseComeTheNoviceOfferAndTheMissionTutorial) {
    struct Case {
        const char* what;
        int playerLevel;
        bool unlockMission;
        int freeSpinLeft;
        int venue;
        bool novice, tutorial;
    };
    // Free spins and a tournament venue each hold the tutorial back, though the missions did open;
    // in both cases the end of auto spin is still expected.
    const Case cases[] = {
        {"level 3 opens the novice offer", 3, false, 0, 0, true, false},
        {"missions opened", 4, true, 0, 0, false, true},
        {"missions opened during free spins", 4, true, 2, 0, false, false},
        {"missions opened in a tournament", 4, true, 0, 1000, false, false},
        {"nothing", 4, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tutorial manager is shared by the cases, so a step done in one would hide whether
        // the next one reaches it.
        TutorialManager::getInstance()->done[LevelUpDialog::kMissionTutorialStep] = false;
        SceneType::setCurrentIndex(c.venue);
        UserData::level = c.playerLevel;
        reply->unlockMission = c.unlockMission;
        reply->freeSpinLeft = c.freeSpinLeft;
        noviceOffers = 0;
        // The counter belongs to the screen, which the cases share, so the difference is compared.
        // Before the first open() there is no screen and the count starts from 0.
        const int autoStops = screen ? screen->autoStops : 0;
        LevelUpDialog* dialog = open();
        t::stepSeconds(0.5);
        dialog->dismiss();
        // Dismissing only begins the close; the offer must wait until the dialog has gone.
        EXPECT_EQ(noviceOffers, 0);
        stepToClose(dialog);
        EXPECT_EQ(noviceOffers, c.novice ? 1 : 0);
        EXPECT_EQ(TutorialManager::getInstance()->isDone(LevelUpDialog::kMissionTutorialStep), c.tutorial);
        EXPECT_EQ(screen->autoStops - autoStops, c.unlockMission ? 1 : 0);
    }
}

TEST_F(LevelUpDialogTest, PlayNewSlotGoesToTheVenuesWorldWithNothingCredited) {
    struct Case {
        int venue;
        bool secondWorldInstalled;
        int world;
    };
    // Venue 13 belongs to the second world, but without that world installed the player is sent to
    // the first one.
    for (const Case& c : {Case{5, true, 10000}, Case{13, true, 10001}, Case{13, false, 10000}}) {
        SCOPED_TRACE(c.venue);
        GameManager::isRidedDownloaded = c.secondWorldInstalled;
        reply->unlockedNewGame = c.venue;
        UserData::gold = 500;
        UserData::diamond = 5;
        worldLoadings = 0;
        LevelUpDialog* dialog = open();
        stepToButtons(dialog);
        t::tapNode(dialog->getPlayButton());
        EXPECT_EQ(worldLoadings, 1);
        EXPECT_EQ(LocalData::getInstance().lastWorldId, c.world);
        EXPECT_DOUBLE_EQ(UserData::gold, 500);
        EXPECT_DOUBLE_EQ(UserData::diamond, 5);
        // The player leaves the machine, so nothing may set its play going again.
        EXPECT_EQ(resumes(), 0);
        // Each case needs a machine of its own. Clearing the pointer makes the next open() build
        // one, and the panel is made anew for it.
        control->removeFromParent();
        screen = nullptr;
        makePanel();
    }
}

class LevelUpVipNodeTest : public lvtest::SceneFixture {};

TEST_F(LevelUpVipNodeTest, TheIconFollowsTheVipLevelUpToSixAndThePercentFits) {
    LevelUpVipNode* node = LevelUpVipNode::create();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    struct Case {
        int level, percent;
        const char* icon;
        const char* text;
    };
    // Levels past 6 or below 0 fall back to icon 0, while the percentage is shown as given.
    for (const Case& c : {Case{0, 5, "vip_icon_0.png", "+5%"}, Case{6, 15, "vip_icon_6.png", "+15%"},
                          Case{7, 20, "vip_icon_0.png", "+20%"}, Case{-1, 100, "vip_icon_0.png", "+100%"}}) {
        SCOPED_TRACE(c.level);
        node->reset(c.level, c.percent);
        EXPECT_EQ(node->getIcon()->getSourceName(), c.icon);
        EXPECT_EQ(node->getPercent()->getString(), c.text);
        // The scaled width counts, since a long text such as "+100%" may be shrunk to fit; 0.01
        // allows for rounding.
        EXPECT_LE(node->getPercent()->getContentSize().width * node->getPercent()->getScale(), LevelUpVipNode::kTextWidth + 0.01f);
    }
}

}  // namespace
