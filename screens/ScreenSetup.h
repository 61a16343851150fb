#pragma once

#include <functional>
#include <initializer_list>

#include "core/mission/MissionSprite.h"
#include "platform/base/Geometry.h"
#include "platform/events/Event.h"
#include "platform/scene/MenuItem.h"

class GameBaseView;

// The parts every machine screen sets up the same way: the play buttons, the counters, the back key,
// the shared top bar and fly layer, the pay table and the mission wiring. The standard screen, the
// card table and the tournament screen each call these from their own build and bind their own
// handlers, so the parts stay alike while the screens differ in what they add around them.
namespace ScreenSetup {

// What each play button does; an empty handler leaves the button without an action.
struct PlayButtonHandlers {
    engine::MenuItem::Callback payTable;
    engine::MenuItem::Callback subBet;
    engine::MenuItem::Callback addBet;
    engine::MenuItem::Callback maxBet;
    engine::MenuItem::Callback spin;
    engine::MenuItem::Callback holdSpin;
    engine::MenuItem::Callback autoSpin;
    engine::MenuItem::Callback mission;
};

// The pay-table, bet, max-bet, spin (press and hold) and auto-spin buttons into the screen's members,
// each named as its member, at its design place; the auto-spin button hidden and disabled. Nothing is
// added to the screen yet: addButtonMenus puts them in the screen's menus in the screen's order.
void createPlayButtons(GameBaseView* screen, const PlayButtonHandlers& handlers);
// The mission button, a press-to-scale button holding a new mission badge, top right; only in the
// venues below 12, which have missions. Not added to the screen yet either.
void createMissionButton(GameBaseView* screen, const engine::MenuItem::Callback& onPress);
// One menu "buttons" at the origin holding `items` in this order (null entries skipped), and a second
// one "autoButtons" holding the auto-spin button alone, both at z.
void addButtonMenus(GameBaseView* screen, std::initializer_list<engine::MenuItem*> items, int z);

// The badge with the venue's pay-line count, at z 89.
void createLinesBadge(GameBaseView* screen, const engine::Vec2& position);
// Where the standard screen's badge stands: left of the first reel's top.
engine::Vec2 linesBadgePosition();

// The bet, total-bet and win counters at z, the status label that takes the presentation's texts and
// is never shown, and the coin fly's start at the win counter.
void createCounters(GameBaseView* screen, int z);
// The bet counters show the current bet per line and total bet, each fitted to its width.
void showBetCounters(GameBaseView* screen);
// The win counter shows the spin's total win; the status label "Total Win: " and the same number.
void showTotalWin(GameBaseView* screen);

// The bet, max-bet and spin buttons and the top bar's option button together; the pay-table and
// auto-spin buttons stay as they are. Nothing happens when `enabled` is what the screen last had.
void setPlayButtonsEnabled(GameBaseView* screen, bool enabled);
// True when the player's gold covers the total bet; otherwise the top bar offers coins.
bool canPayBet();

// Key releases go to `onRelease`; presses do nothing.
void listenToBackKey(GameBaseView* screen, std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)> onRelease);
// The back key between spins: ignored while a tutorial step or the waiting spinner shows; closes the
// shop, else the mission dialog or the pay table; else leaves for the world map when the option
// button is on (it is off while a spin runs).
void handleBackKey(GameBaseView* screen, engine::EventKeyboard::KeyCode code);

// The online-bonus bird lives with the world map, above the screens: the start-up fills these, and
// an empty one does nothing.
struct OnlineBonusHooks {
    std::function<void(engine::Node* parent, int zOrder)> setParentAndzOrder;
    std::function<void()> resetParentAndzOrder;
    std::function<void(bool ready)> setSceneReady;
};
extern OnlineBonusHooks onlineBonus;

// The online-bonus bird just under the dialogs, the top bar with its option button as the way back to
// the world map, and the reward fly layer over the dialogs, all join the screen.
void borrowSharedLayers(GameBaseView* screen);
// Back to the world map of the current venue; the bird goes back to its own place.
void leave(GameBaseView* screen);
// The screen is on stage (or leaves it): the online bonus may show its bird over it.
void setSceneReady(bool ready);

// The pay table, retained in the screen's member, with no after-dismiss callback.
void createPaytable(GameBaseView* screen);
// The in-game mission dialog, retained in the screen's member and known to the badge; the badge shows
// the player's current mission node and its button shows from the level that opens missions. The
// dialog's collect moves the badge on and lets a waiting presentation go on. Screens without a badge
// get neither.
void createMissionDialog(GameBaseView* screen);
// The current node of the player's missions; null (and logged) when the server's index is outside the
// list, so the badge stays as it is.
MissionSprite::MissionNode* currentMissionNode();

// Releases the pay table and the mission dialog and clears their members.
void releaseDialogs(GameBaseView* screen);

}  // namespace ScreenSetup
