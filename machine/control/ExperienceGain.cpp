/*
 * Does the bookkeeping of a spin: it takes the bet from the balance, works out the experience
 * earned and corrects that experience when a reply changes the buff. All of it works on the totals
 * in UserData, and the top bar is told of each change of gold or buff.
 */
#include "machine/control/ExperienceGain.h"

#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/log/logx.h"
#include "core/topbar/TopPanel.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

namespace {
float vipExtra() {
    VipManager* vip = VipManager::getInstance();
    return vip ? vip->getCurExpBuff() : 1.0f;
}
}  // namespace

double spinExperienceGain() {
    // A buff of 0 or 1 leaves the bet as it is. Bet 100, buff 2 and VIP extra 1.5 give 300.
    const long long base =
        UserData::expBuff >= 2 ? static_cast<long long>(UserData::totalBet) * UserData::expBuff : UserData::totalBet;
    return static_cast<float>(base) * vipExtra();
}

void applyExpBuffChange(int replyBuff) {
    if (replyBuff == UserData::expBuff) return;
    const int old = UserData::expBuff;
    // Uses the old buff, so it must run before expBuff is overwritten: bet 100, old buff 2 and
    // extra 1 give -100.
    UserData::experience += static_cast<double>(UserData::totalBet) * (1 - old) * vipExtra();
    TopPanel::getInstance()->updateExp(-1);
    UserData::expBuff = replyBuff;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TopPanel::expBuffChangeEvent);
    if (replyBuff > 1) TopPanel::getInstance()->contiueShowExp();
}

void chargeBet() {
    if (UserData::totalBet <= 0) {
        logx::error("no bet charged for a total bet of %d", UserData::totalBet);
        return;
    }
    UserData::gold -= UserData::totalBet;
    TopPanel::getInstance()->addGold(-UserData::totalBet);
}
