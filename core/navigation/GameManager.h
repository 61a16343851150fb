#pragma once

#include <functional>
#include <optional>

// Moves the player between the world map, the mission map, a venue, a bonus game and a mini-game;
// restarts the start-up road and quits. Every move from one scene root to another goes through here,
// so the shared layers leave the old scene, its foreground requests end and the place is recorded.
// Static members only; engine thread only.
class GameManager {
public:
    // The kinds of place and their id bases: kind x 10000.
    enum class PlaceKind { LUMENVALE = 0, MISSION = 1, GAME_SCENE = 2, BONUS_GAME = 3, MINI_GAME = 4 };
    static constexpr int kPlaceBase = 10000;
    static constexpr int kFirstWorld = 10000;
    static constexpr int kSecondWorld = 10001;

    // The kind of the current place; empty after a re-login.
    static std::optional<PlaceKind> _placeType;
    // The second world is installed and current.
    static bool isRidedDownloaded;
    // Ask the host for the Facebook friend list after the next log-in.
    static bool getFriendsAgain;

    // The scenes navigation opens and the steps of a re-login belong to the lobby, the start-up road,
    // the store and the social networks above it: the start-up shell hands them over at launch
    // (registerGameServices). A missing one is logged as an error and skipped.
    struct Scenes {
        std::function<void()> lumenvaleLoading;  // the world map behind its loading scene
        std::function<void()> lumenvale;         // the world map at once
        std::function<void()> appLoading;        // the start-up scene
        std::function<void(int)> bonusGame;      // a venue's bonus game over the machine
        std::function<bool(int)> venueAssembled; // the venue's machine can be built
        std::function<void(int)> venueLoading;   // a venue's loading scene, which ends in its machine
    };
    struct ReLoginSteps {
        std::function<void()> stopOnlineTime;
        std::function<void()> resetOnlineBonus;
        std::function<void()> logoutFacebook;
        std::function<void()> logoutGooglePlus;
    };
    static Scenes scenes;
    static ReLoginSteps reLoginSteps;

    static void gotoLumenvale(int worldId, bool withLoading);
    static void gotoMission();
    static void gotoGameScene(int venueId);
    static void gotoBonusGame(int bonusId);
    static void gotoMiniGame(int id);
    static void gotoPlace(int placeId);
    static void gotoPreviousPlace();
    static void reLoginGame(bool logoutFacebook, bool logoutGooglePlus);
    static void doQuit();

    // Points the generic dialogs' log-in-again, quit and back-to-the-world-map buttons here.
    static void installDialogActions();

    // The world the lobby shows for a wanted world id: the second world only while it is installed.
    static int availableWorld(int worldId);

private:
    // The shared layers leave the old scene, the old scene's foreground requests end and, when
    // asked, the releasable sounds and the background music are unloaded.
    static void leave(bool unloadSounds);
    static void record(PlaceKind kind, int placeId);
};
