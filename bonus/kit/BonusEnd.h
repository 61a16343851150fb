#pragma once

#include <functional>
#include <string>

#include "bonus/BonusData.h"
#include "core/log/logx.h"
#include "platform/base/Ref.h"

// The end of a round every game but the card game shares, and the one way a game refuses a script.
namespace bonusend {

// "bonus/click" with "END" and the win; `done(true)` once the server confirmed it (the win is then
// the player's bonus win), `done(false)` when it did not (nothing is paid).
void finish(double win, engine::Ref* owner, std::function<void(bool confirmed)> done);

// A script the game cannot play to its end: logged, no first move, no "bonus/click", no pay-out,
// straight back to the machine. Run by the build step, right after enterBonus.
template <class View>
void refuse(View* view, BonusData& data, const std::string& why) {
    logx::error("bonus %d: script refused: %s", data.bonusId, why.c_str());
    data.onOpened = nullptr;
    view->returnGame();
}

}  // namespace bonusend
