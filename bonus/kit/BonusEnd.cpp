/*
 * Sends the end of a round to the server and, on a confirmed reply, stores the win before the
 * caller's callback runs.
 */
#include "bonus/kit/BonusEnd.h"

#include <limits>

#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/handlers/FinishBonusHandler.h"

namespace bonusend {

void finish(double win, engine::Ref* owner, std::function<void(bool)> done) {
    FinishBonusHandler::send(win, [win, done = std::move(done)](int status, void*) {
        const auto reply = NetworkData::simpleResponse;
        const bool confirmed = status == 0 && reply && reply->succeed;
        if (confirmed) {
            // Clamped before the cast, since a double outside int's range has no defined int
            // value: -3 stores 0, 3e9 stores 2147483647.
            constexpr double top = std::numeric_limits<int>::max();
            UserData::bonusWin = static_cast<int>(win < 0 ? 0 : (win > top ? top : win));
        }
        if (done) done(confirmed);
    }, owner);
}

}  // namespace bonusend
