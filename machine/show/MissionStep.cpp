#include "machine/show/MissionStep.h"

#include "core/actions/DelayFrame.h"
#include "core/log/logx.h"
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionSprite.h"
#include "machine/control/GameBaseShow.h"
#include "machine/view/GameBaseView.h"

bool MissionStep::open(GameBaseShow& show, GameBaseView* screen) {
    if (opened_ || !screen || !screen->missionProgress || !screen->missionProgress->complete || !screen->missionDialog) {
        return false;
    }
    opened_ = true;
    // Not closable and with no callback of its own: the dialog's page resumes the presentation
    // through the screen.
    if (screen->missionDialog->show(false, nullptr, false)) {
        holding_ = true;
        return true;
    }
    logx::warn("mission dialog did not open; the presentation goes on");
    show.runAction(DelayFrame::create(1, [&show] { show.dispatchCenter(); }));
    return true;
}
