// From the world map into the assembled venues and back, against the local test server: the loading
// scene ends in one machine, a line win settles at the server's balance, and leaving releases the
// venue's sprite sheets while its textures stay until the world map's loading scene drops them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/RoadObserver.h"
#include "core/data/UserData.h"
#include "core/dialog/SaleOfferDialog.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "lobby/OnlineBonusManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractControl.h"
#include "machine/loading/GameBaseLoading.h"
#include "machine/loading/ResourceUtil.h"
#include "machine/reel/ItemImpl.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/venues/ControlFactory.h"
#include "machine/view/GameBaseView.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/base/Ref.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "screens/LevelUpDialog.h"
#include "testserver/Branches.h"
#include "tests/app/support/RoadFixture.h"

namespace {

namespace t = engine::testing;
using testserver::Forced;

constexpr int kAssembled[] = {0, 1, 3, 4, 7, 8, 10, 11, 12, 13, 14, 15};

// A sprite sheet of one frame, named after the sheet, so that the venue's sheets are really in the
// frame cache while its machine runs.
std::string sheetOf(const std::string& plist) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>)" + plist + R"(.frame</key>
    <dict>
      <key>frame</key><string>{{0,0},{10,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{10,10}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict>
</plist>
)";
}

class VenueRoadTest : public lvtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        launch();
        ASSERT_TRUE(reachWorldMap());
    }

    static GameBaseControl* machine() { return RoadObserver::machineOnScreen(); }
    static bool idle(GameBaseControl* m) {
        auto* reels = dynamic_cast<AbstractControl*>(m);
        return reels && reels->idle;
    }
    double serverGold() {
        return server.withState([](testserver::GameState& s) {
            const testserver::Account* a = s.find(UserData::uid);
            return a ? a->gold : -1.0;
        });
    }

    // Enters the venue from the world map; the machines seen on screen on the way are counted.
    GameBaseControl* enter(int venue) {
        machinesSeen.clear();
        GameManager::gotoGameScene(venue);
        const bool entered = stepUntil([&] {
            if (GameBaseControl* m = machine()) machinesSeen.insert(m);
            return machine() != nullptr && idle(machine());
        });
        return entered ? machine() : nullptr;
    }
    // Collect on a level-up dialog whose buttons are in, as a player would; true when it was pressed.
    static bool collectLevelUp(GameBaseControl* m) {
        auto* levelUp = dynamic_cast<LevelUpDialog*>(m->view->levelUpDialog);
        if (!levelUp || !levelUp->isShown() || levelUp->isDismissing() || !levelUp->getMenu()->isVisible() ||
            levelUp->getMenu()->getOpacity() < 255) {
            return false;
        }
        t::tapNode(levelUp->getCollectButton());
        return true;
    }
    // The novice offer that reaching level 3 opens over the machine is closed, as a player would.
    bool closeOffer() {
        SaleOfferDialog* sale = TopPanel::getInstance()->getSaleDialog();
        if (!sale || !sale->isShown()) return true;
        sale->dismiss();
        return stepUntil([sale] { return !sale->isShown(); });
    }
    // A press of the spin button on a line win, until the presentation has settled and the coins
    // have reached the top bar; a level-up on the way (a new player's first spins bring them) is
    // collected, and an offer it opened is closed first.
    ::testing::AssertionResult lineWin(GameBaseControl* m, int venue) {
        const int next = static_cast<int>(server.journal().count("game/spin")) + 1;
        if (!server.scenario().force("game/spin", next, venue, Forced::LineWin)) {
            return ::testing::AssertionFailure() << "the server refuses a line win in venue " << venue;
        }
        if (!closeOffer()) return ::testing::AssertionFailure() << "the novice offer stays open";
        t::tapNode(m->view->spinButton);
        auto* show = dynamic_cast<GeneralShowImpl*>(m->show);
        if (!show) return ::testing::AssertionFailure() << "no standard presentation";
        const bool settled = stepUntil([&] {
            collectLevelUp(m);
            return show->state >= GeneralShowImpl::kSettle && !show->balancePending && idle(m) &&
                   TopPanel::getInstance()->getGoldShown() == UserData::gold;
        });
        if (!settled) return ::testing::AssertionFailure() << "stopped at step " << show->state;
        if (server.journal().count("game/spin") != static_cast<std::size_t>(next)) {
            return ::testing::AssertionFailure() << "spins sent: " << server.journal().count("game/spin");
        }
        return ::testing::AssertionSuccess();
    }
    // The back key, stepped frame by frame until the machine is gone.
    bool leave() {
        t::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
        return stepUntil([] { return GameBaseControl::getInstance() == nullptr; });
    }

    std::set<GameBaseControl*> machinesSeen;
};

TEST_F(VenueRoadTest, IntoTheCircusASpinAndBackToTheWorldMap) {
    ASSERT_TRUE(ControlFactory::isAssembled(0));
    // The venue's sheets and the shared ones, as its package and the game's art would bring them.
    std::vector<std::string> sheets = SceneType::CircusTroupe.sourceTable->plists;
    std::vector<std::string> noImages;
    ResourceUtil::loadAllOtherImage(noImages, sheets, 0);
    for (const std::string& plist : sheets) device.write("download/" + plist, sheetOf(plist));
    // As after a package download: names looked up before are looked up again.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    GameBaseControl* circus = enter(0);
    ASSERT_NE(circus, nullptr);
    EXPECT_EQ(circus->getName(), "CircusTroupeControl");
    EXPECT_EQ(machinesSeen.size(), 1u);
    EXPECT_EQ(UserData::placeId, 20000);
    EXPECT_EQ(server.journal().count("game/entry"), 1u);

    ASSERT_TRUE(lineWin(circus, 0));
    EXPECT_GT(UserData::totalWin, 0);
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());

    const std::vector<std::string> plists = GameBaseLoading::plists;
    const std::vector<std::string> images = GameBaseLoading::images;
    EXPECT_EQ(plists, sheets);
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    for (const std::string& plist : plists) EXPECT_TRUE(frames->hasSpriteFrame(plist + ".frame")) << plist;

    ASSERT_TRUE(leave());
    // The machine has just gone; the world map's loading scene has not yet dropped unused textures.
    EXPECT_TRUE(GameBaseLoading::images.empty());
    EXPECT_TRUE(GameBaseLoading::plists.empty());
    for (const std::string& plist : plists) EXPECT_FALSE(frames->hasSpriteFrame(plist + ".frame")) << plist;
    for (const std::string& image : images) EXPECT_NE(textures->getTextureForKey(image), nullptr) << image;

    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(UserData::placeId, 0);
    EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), serverGold());
}

TEST_F(VenueRoadTest, TheSameSpinSettlesInEveryAssembledVenue) {
    for (const int venue : kAssembled) {
        SCOPED_TRACE(venue);
        GameBaseControl* m = enter(venue);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(machinesSeen.size(), 1u);
        ASSERT_TRUE(lineWin(m, venue));
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        ASSERT_TRUE(leave());
        ASSERT_TRUE(reachWorldMap());
    }
}

// The level-up's second button leaves for the unlocked venue's world in the middle of the spin's
// presentation: nothing is credited on the way, and the world map shows the server's gold, rewards
// included.
TEST_F(VenueRoadTest, PlayNewSlotFromTheLevelUpLandsOnTheWorldMapAtTheServersBalance) {
    GameBaseControl* circus = enter(0);
    ASSERT_NE(circus, nullptr);
    const int next = static_cast<int>(server.journal().count("game/spin")) + 1;
    ASSERT_TRUE(server.scenario().force("game/spin", next, 0, Forced::LevelUp));
    t::tapNode(circus->view->spinButton);
    auto* levelUp = dynamic_cast<LevelUpDialog*>(circus->view->levelUpDialog);
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(stepUntil([levelUp] { return levelUp->waitsForButton(); }));
    ASSERT_GE(levelUp->getNewVenue(), 1);
    EXPECT_TRUE(levelUp->getPlayButton()->isVisible());
    const double charged = UserData::gold;
    EXPECT_LT(charged, serverGold()) << "the reward is the server's so far";

    t::tapNode(levelUp->getPlayButton());
    ASSERT_TRUE(stepUntil([] { return GameBaseControl::getInstance() == nullptr; }));
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(UserData::placeId, 0);
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    EXPECT_TRUE(stepUntil([this] { return TopPanel::getInstance()->getGoldShown() == serverGold(); }));
}

// Twice into each venue and out again: the second visit's machine lives on as many engine objects as
// the first's, so the first left nothing behind, and the sanitizer's leak check at the end of the test
// finds nothing.
TEST_F(VenueRoadTest, EnteringAndLeavingEachVenueLeavesNothingBehind) {
    // Every visit below starts from a world map behind its loading scene, as the second one does.
    ASSERT_NE(enter(0), nullptr);
    ASSERT_TRUE(leave());
    ASSERT_TRUE(reachWorldMap());
    // What lives on between machines is there before any count: the online bonus, which the shop's
    // online clock makes at some point of the session, and the stand-in of each missing symbol
    // picture, made at its first use (a visit's drawn symbols and squares differ from the last's).
    OnlineBonusManager::getInstance();
    for (int symbol = 0; symbol < 16; ++symbol) {
        for (const int size : {0, 2, 3}) {
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(ItemImpl::pictureName(symbol, size));
        }
    }
    for (const int venue : kAssembled) {
        SCOPED_TRACE(venue);
        long objects[2] = {0, 0};
        for (long& count : objects) {
            // The world map's own entry first, so that both visits leave the same world map.
            ASSERT_TRUE(stepUntil([] { return NetworkHelper::Impl->count_url("world/entry") == 0; }));
            ASSERT_NE(enter(venue), nullptr);
            // A background request holds its owner until it is over; none may be under way.
            ASSERT_TRUE(stepUntil([] {
                for (const char* command : {"world/refresh", "game/refresh", "champ/refresh", "feedback"}) {
                    if (NetworkHelper::BgClient->count_url(command) != 0) return false;
                }
                return true;
            }));
            t::stepFrames(5);
            count = engine::Ref::liveObjectCount();
            ASSERT_TRUE(leave());
            ASSERT_TRUE(reachWorldMap());
        }
        EXPECT_EQ(objects[1], objects[0]);
    }
}

}  // namespace
