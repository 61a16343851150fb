// Moves between places, with the scenes the start-up shell hands navigation: the place ids, the world
// the lobby shows, and the scene that runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bonus/BonusFactory.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/utils/StaticAutoRelease.h"
#include "machine/catalog/PlaceType.h"
#include "machine/catalog/SceneType.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using Kind = GameManager::PlaceKind;

// Starts each test from the world map with the second world not installed. These values are static
// and would otherwise carry over from the test before.
class NavigationTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::resetInstance();
        // As the store and LocalData read the device, the scratch folder is put in place before
        // they are used.
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        LocalData::getInstance().loadAllInitData();
        GameManager::isRidedDownloaded = false;
        GameManager::_placeType = Kind::LUMENVALE;
        UserData::placeId = 0;
        UserData::prevPlaceId = 0;
    }
    void TearDown() override {
        StaticAutoRelease::purge();
        SceneFixture::TearDown();
    }
    // Names the running scene by its first child that has a name, or gives "" when none has.
    static std::string runningRoot() {
        // A new scene takes over on a frame, so one is stepped before asking which scene runs.
        engine::testing::stepFrames(1);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : running->getChildren()) {
            if (!child->getName().empty()) return child->getName();
        }
        return "";
    }

    lvtest::ScratchFolder device;
};

// Navigation splits place ids with its own kinds; they must stay the catalogue's place kinds.
TEST(PlaceKindTest, KindsAreTheCataloguesPlaceTypes) {
    const struct {
        Kind kind;
        const PlaceType* place;
    } cases[] = {
        {Kind::LUMENVALE, &PlaceType::LUMENVALE},   {Kind::MISSION, &PlaceType::MISSION},
        {Kind::GAME_SCENE, &PlaceType::GAME_SCENE}, {Kind::BONUS_GAME, &PlaceType::BONUS_GAME},
        {Kind::MINI_GAME, &PlaceType::MINI_GAME},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.place->type) << c.place->name;
        // The number of a kind also fixes where its ids begin, so a kind that changed its number
        // would send ids to the wrong place.
        EXPECT_EQ(static_cast<int>(c.kind) * GameManager::kPlaceBase, c.place->idBase) << c.place->name;
    }
}

TEST_F(NavigationTest, SecondWorldFallsBackToTheFirstWhileNotInstalled) {
    struct Case {
        bool installed;
        int shown;
    };
    for (const Case& c : {Case{false, 10000}, Case{true, 10001}}) {
        GameManager::isRidedDownloaded = c.installed;
        // World 10001 is requested both times. While it is not installed, the world remembered is
        // 10000, so a later start also finds one that can be shown.
        GameManager::gotoLumenvale(10001, true);
        EXPECT_EQ(LocalData::getInstance().lastWorldId, c.shown);
        EXPECT_EQ(runningRoot(), "LumenValeLoading");
        EXPECT_EQ(UserData::placeId, 0);
    }
}

TEST_F(NavigationTest, PlaceIdsDispatchToTheirKind) {
    struct Case {
        int placeId;
        Kind kind;
        int recordedPlace;  // UserData::placeId afterwards
        const char* root;   // the scene root that runs afterwards, "" when the scene stays
    };
    // The rows run in order and build on each other. Ids 5 and 0 both lead to the world map and
    // are recorded as 0. Id 10000 is recorded as it is, and the mini game 40002 leaves that 10000
    // in place, so moving the last row up would change its expected value.
    const Case cases[] = {
        {5, Kind::LUMENVALE, 0, "LumenValeLoading"},
        {0, Kind::LUMENVALE, 0, "LumenValeLoading"},
        {10000, Kind::MISSION, 10000, ""},
        {40002, Kind::MINI_GAME, 10000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeId);
        engine::testing::stepFrames(1);
        // Read before the move, to compare with in the rows where the scene is meant to stay.
        const std::string before = runningRoot();
        GameManager::gotoPlace(c.placeId);
        EXPECT_EQ(GameManager::_placeType, c.kind);
        EXPECT_EQ(UserData::placeId, c.recordedPlace);
        EXPECT_EQ(runningRoot(), *c.root != '\0' ? std::string(c.root) : before);
    }
}

TEST_F(NavigationTest, PreviousPlaceRightAfterStartUpIsTheWorldMap) {
    // SetUp left both the current and the previous place at 0, so there is no earlier place to
    // return to.
    GameManager::gotoPreviousPlace();
    EXPECT_EQ(runningRoot(), "LumenValeLoading");
    EXPECT_EQ(UserData::placeId, 0);

    // Back from a machine.
    UserData::prevPlaceId = 0;
    UserData::placeId = 20003;
    GameManager::gotoPreviousPlace();
    EXPECT_EQ(UserData::placeId, 0);
    // Going back is itself a move, so the machine just left becomes the previous place.
    EXPECT_EQ(UserData::prevPlaceId, 20003);
}

TEST_F(NavigationTest, ABonusGameRunsOverTheMachineAndKeepsItsPlace) {
    GameManager::_placeType = Kind::GAME_SCENE;
    UserData::placeId = 20003;
    // The hook is static, so the original is kept aside and put back right after the call. Left in
    // place, the replacement would refer to a local variable that is gone once the test ends.
    const auto games = GameManager::scenes.bonusGame;
    int started = -1;
    GameManager::scenes.bonusGame = [&started](int id) { started = id; };
    GameManager::gotoBonusGame(3);
    GameManager::scenes.bonusGame = games;
    EXPECT_EQ(started, 3);
    EXPECT_EQ(GameManager::_placeType, Kind::BONUS_GAME);
    // The kind changes to the bonus game, but the place still names the machine underneath.
    EXPECT_EQ(UserData::placeId, 20003);
}

// Neither an id that names no venue nor a venue whose machine is not assembled yet is entered: the
// player stays where he is, with his place, venue and top bar as they were.
TEST_F(NavigationTest, AVenueThatCannotBeEnteredIsLoggedAndTheMoveStays) {
    struct Case {
        int venueId;
        const char* logged;
    };
    // Two different refusals: 99 and -1 name no venue, while 1001 is turned down by the hook
    // below, and the log tells them apart.
    const Case cases[] = {
        {99, "null loading while creating, sceneId:99"},
        {-1, "null loading while creating, sceneId:-1"},
        {1001, "the machine of venue 1001 is not available yet"},
    };
    // Venue 3 is none of those requested, so a move that changed the current or the last venue
    // would show.
    SceneType::setCurrentIndex(3);
    LocalData::getInstance().saveLastSceneID(3);
    engine::SystemLog::setCapturing(true);
    // Every venue has its machine now: venue 1001 stands for one whose machine cannot be built.
    const auto assembled = GameManager::scenes.venueAssembled;
    // Wraps the real hook and refuses just 1001. The copy is tested before it is called, since an
    // empty function would throw.
    GameManager::scenes.venueAssembled = [assembled](int id) { return id != 1001 && assembled && assembled(id); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.venueId);
        const std::string before = runningRoot();
        // Throws away what was logged so far, so a message from an earlier row cannot satisfy the
        // search below.
        engine::SystemLog::takeCaptured();
        GameManager::gotoGameScene(c.venueId);
        EXPECT_EQ(GameManager::_placeType, Kind::LUMENVALE);
        EXPECT_EQ(UserData::placeId, 0);
        EXPECT_EQ(SceneType::getCurrentIndex(), 3);
        EXPECT_EQ(LocalData::getInstance().lastSceneId, 3);
        EXPECT_EQ(runningRoot(), before);
        bool logged = false;
        // Looks for the line among the records instead of comparing the whole log, so other
        // messages may appear beside it.
        for (const auto& record : engine::SystemLog::takeCaptured()) logged = logged || record.text == c.logged;
        EXPECT_TRUE(logged) << c.logged;
    }
    // Puts the static hook back, as later tests need the real one.
    GameManager::scenes.venueAssembled = assembled;
    engine::SystemLog::setCapturing(false);
}

TEST_F(NavigationTest, DirectWorldEntryShowsTheLobbyRoot) {
    // With false the loading scene is left out and the lobby's own root runs straight away.
    GameManager::gotoLumenvale(10000, false);
    EXPECT_EQ(runningRoot(), "LumenvaleControl");
    EXPECT_EQ(GameManager::_placeType, Kind::LUMENVALE);
}

}  // namespace
