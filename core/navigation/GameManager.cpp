/*
 * Carries out the moves between places and the full restart. Entering the world map or a venue
 * first runs leave, then record, and last calls a function from the scenes table to open the new
 * scene. A place id packs the kind of place and its number into one integer, which gotoPlace takes
 * apart again to repeat a move. The scenes and reLoginSteps tables have to be filled before they
 * are needed.
 */
#include "core/navigation/GameManager.h"

#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/host/NotificationManager.h"
#include "core/log/logx.h"
#include "core/fly/AllFlyingManager.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/director/Director.h"

std::optional<GameManager::PlaceKind> GameManager::_placeType;
bool GameManager::isRidedDownloaded = false;
bool GameManager::getFriendsAgain = false;
GameManager::Scenes GameManager::scenes;
GameManager::ReLoginSteps GameManager::reLoginSteps;

namespace {
// Calling an empty std::function throws std::bad_function_call, so an unset step is logged and
// passed over instead.
void run(const std::function<void()>& step, const char* what) {
    if (!step) {
        logx::error("navigation was not given %s", what);
        return;
    }
    step();
}
}  // namespace

// While isRidedDownloaded is false, 10001 becomes 10000; ids up to 10000 pass through unchanged.
int GameManager::availableWorld(int worldId) {
    return worldId > kFirstWorld && !isRidedDownloaded ? kFirstWorld : worldId;
}

// The top panel, the flying layer and the network client may each be absent, and each is then
// passed over.
void GameManager::leave(bool unloadSounds) {
    if (TopPanel* top = TopPanel::peekInstance()) top->resetParentAndzOrder();
    if (AllFlyingManager* fly = AllFlyingManager::peekInstance()) fly->resetParentAndzOrder();
    if (NetworkHelper::Impl) NetworkHelper::Impl->cancel_all();
    if (unloadSounds) MusicPlayer::getInstance()->unloadAllReleasable(true);
}

// The old id has to move to prevPlaceId before placeId is overwritten. Recording the same place
// twice in a row makes both ids equal, a case gotoPreviousPlace answers with the world map.
void GameManager::record(PlaceKind kind, int placeId) {
    _placeType = kind;
    UserData::prevPlaceId = UserData::placeId;
    UserData::placeId = placeId;
}

void GameManager::gotoLumenvale(int worldId, bool withLoading) {
    worldId = availableWorld(worldId);
    // The id saved is the one left after the fallback, so a wish for 10001 without its download is
    // remembered as 10000.
    LocalData::getInstance().saveLastWorldID(worldId);
    // The direct entry after start-up keeps the sounds the start-up scene preloaded.
    leave(withLoading);
    // The map is recorded as 0 whatever the world; gotoPlace(0) then takes its default branch,
    // which reads the world from the saved id.
    record(PlaceKind::LUMENVALE, 0);
    if (withLoading) {
        run(scenes.lumenvaleLoading, "the world map's loading scene");
        return;
    }
    run(scenes.lumenvale, "the world map");
}

void GameManager::gotoMission() {
    leave(true);
    record(PlaceKind::MISSION, static_cast<int>(PlaceKind::MISSION) * kPlaceBase);
    logx::warn("the mission map is not available yet");
}

// The id and assembly checks come before leave and record, so a venue refused by them leaves the
// sounds, the requests and the recorded place as they were.
void GameManager::gotoGameScene(int venueId) {
    // The catalogue answers an unknown id with its first venue; a move there would load the wrong one.
    if (SceneType::getType(venueId)->id != venueId) {
        logx::warn("null loading while creating, sceneId:%d", venueId);
        return;
    }
    // A venue whose machine cannot be built yet is not entered: the player stays where he is.
    if (!scenes.venueAssembled) {
        logx::error("navigation was not given %s", "the venues' machines");
        return;
    }
    if (!scenes.venueAssembled(venueId)) {
        logx::warn("the machine of venue %d is not available yet", venueId);
        return;
    }
    leave(true);
    // Venue 7 is recorded as 2 x 10000 + 7 = 20007. Venue ids must stay below 10000, or they would
    // spill into the next kind.
    record(PlaceKind::GAME_SCENE, static_cast<int>(PlaceKind::GAME_SCENE) * kPlaceBase + venueId);
    SceneType::setCurrentIndex(venueId);
    LocalData::getInstance().saveLastSceneID(venueId);
    if (!scenes.venueLoading) {
        logx::error("navigation was not given %s", "the venues' loading scenes");
        return;
    }
    scenes.venueLoading(SceneType::getCurrentIndex());
}

void GameManager::gotoBonusGame(int bonusId) {
    // This goes round record, so placeId still names the place the bonus game was opened from.
    _placeType = PlaceKind::BONUS_GAME;
    // The machine stays underneath; only the kind of place changes.
    if (!scenes.bonusGame) {
        logx::error("navigation was not given %s", "the bonus games");
        return;
    }
    scenes.bonusGame(bonusId);
}

void GameManager::gotoMiniGame(int) { _placeType = PlaceKind::MINI_GAME; }

// 20007 splits into kind 2 and rest 7. Integer division truncates towards zero, so the -1 that
// reLoginGame stores also gives kind 0 and leads to the world map.
void GameManager::gotoPlace(int placeId) {
    const int rest = placeId % kPlaceBase;
    switch (placeId / kPlaceBase) {
        case static_cast<int>(PlaceKind::GAME_SCENE): gotoGameScene(rest); break;
        case static_cast<int>(PlaceKind::BONUS_GAME): gotoBonusGame(rest); break;
        case static_cast<int>(PlaceKind::MINI_GAME): gotoMiniGame(rest); break;
        case static_cast<int>(PlaceKind::MISSION): gotoMission(); break;
        default: gotoLumenvale(LocalData::getInstance().lastWorldId, true); break;
    }
}

void GameManager::gotoPreviousPlace() {
    if (UserData::prevPlaceId == UserData::placeId) {
        gotoLumenvale(LocalData::getInstance().lastWorldId, true);
        return;
    }
    // The move records itself, so the two ids change places: from 20007 with 0 before it, the
    // player lands on the map with 20007 as the previous place, and a second call leads back to
    // venue 7.
    gotoPlace(UserData::prevPlaceId);
}

// The start-up scene is opened last, after the user data, network data, dialogs and VIP state of
// the old session have been dropped.
void GameManager::reLoginGame(bool logoutFacebook, bool logoutGooglePlus) {
    run(reLoginSteps.stopOnlineTime, "the stop of the online time");
    run(reLoginSteps.resetOnlineBonus, "the reset of the online bonus");
    UserData::reset();
    if (logoutFacebook) run(reLoginSteps.logoutFacebook, "the Facebook sign-out");
    if (logoutGooglePlus) run(reLoginSteps.logoutGooglePlus, "the Google+ sign-out");
    if (NetworkHelper::Impl) NetworkHelper::Impl->cancel_all();
    MusicPlayer::getInstance()->unloadAllReleasable(true);
    _placeType.reset();
    NetworkData::resetAll();
    GeneralDialogManager::resetAll();
    VipManager::destroyInstance();
    UserData::placeId = -1;
    run(scenes.appLoading, "the start-up scene");
}

void GameManager::doQuit() {
    if (NetworkHelper::Impl) NetworkHelper::Impl->cancel_all();
    NotificationManager::sendNotification();
    engine::Director::getInstance()->end();
}

// The world id is read when the button is pressed, not when the action is installed, so it follows
// later moves. Logging in again this way skips both social sign-outs.
void GameManager::installDialogActions() {
    GeneralDialogManager::reLogin = [] { reLoginGame(false, false); };
    GeneralDialogManager::quit = [] { doQuit(); };
    GeneralDialogManager::backToWorld = [] { gotoLumenvale(LocalData::getInstance().lastWorldId, true); };
}
