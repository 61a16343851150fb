#pragma once

#include <array>

// Whole types, so that readers of the screen's dialogs and nodes can take these as the dialogs and
// nodes they are.
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionSprite.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

class DialogDelegate;
class FlyingExp;
class FreeSpinBox;
class GameBaseControl;

namespace engine {
class Label;
class MenuItem;
class ParticleSystemQuad;
}  // namespace engine

// The base of every machine screen. The controllers and presentations drive a screen through the
// thirteen operations below, in this slot order, and read or write the widgets it builds; every
// operation does nothing here. After them come the hooks that only particular screens fill in, so the
// machines reach those screens without knowing them.
//
// The screens know some of these members by other names; they are the same members:
//
//   screens' name            member here
//   bigIconLayer             reelLayers[0]
//   rowLayers                reelLayers[3], [4], [5]
//   reelOverlay              effectLayer
//   highlightLayer           showCellLayer
//   cellBgBatch              backdropLayer
//   paytableButton           payTableButton
//   autoButton               autoSpinButton
//   missionSprite            missionProgress
//   betLabel                 lineBetLabel
//   messageLabel             infoLabel
//   fruitSpecialWinDialog    fruitSpecialDialog
//   aquariumSpecialWin       specialWinDialog
//   fiveWinDialog            fiveOfAKindDialog
//   cardsShown               cardShowPending
//
// lineLayer, frameLayer, freeSpinBox, the other buttons and dialogs, winLabel, control and autoSpin
// have one name everywhere.
class GameBaseView : public engine::Node {
public:
    // The screen most recently constructed.
    static GameBaseView* __INSTANCE;

    GameBaseView();
    ~GameBaseView() override;

    virtual bool initWithControl(GameBaseControl* control);
    virtual void updateLabel() {}
    virtual void updateBetLabel() {}
    virtual void onSpinStart() {}
    virtual void onSpinFinished() {}
    virtual void showResult() {}
    virtual void setButtonEnabled(bool enabled) {}
    virtual void showParticle(const engine::Vec2& point) {}
    virtual void hideParticle() {}
    virtual void moveParticle(const engine::Vec2& point) {}
    virtual void pauseParticle() {}
    virtual void autoSpinStart() {}
    virtual void stopAutoSpin() {}
    // The card screen lets the player turn the cards once the spin reply is in.
    virtual void enableFlip() {}
    // The tournament screen fetches the round that replaced the one it shows.
    virtual void sendJumpRequest() {}
    // The tournament screen re-arms its refresh timer after a spin reply refreshed the standings.
    virtual void reScheduleRefresh() {}
    // The pay table's page buttons at height y (venues whose pay table differs, after the build).
    virtual void setPaytableButtonsOffsetY(float y) {}
    // The pay table's page window: w x h, centred horizontally, its centre 13 above the dialog's.
    virtual void setPaytablePageClippingSize(float width, float height) {}
    // The pay table's page window at height y.
    virtual void setPaytablePageOffsetY(float y) {}
    // The experience venues' hint of what a spin earns, made once, right after the build.
    virtual void showExpChangeHint() {}
    // The cascade's count of bonus games won so far in a chain of results, and its end.
    virtual void showBonusRate(int bonusTimes) {}
    virtual void dismissBonusRate() {}
    // The card screen offers its guess game after a spin that granted it.
    virtual void showGuessButton() {}

    // Indexed by the rows of a reel: 3, 4 and 5 hold the reels' cells, 0 the big-icon block.
    std::array<engine::Node*, 7> reelLayers{};
    engine::Node* effectLayer = nullptr;
    engine::Node* showCellLayer = nullptr;
    engine::Node* lineLayer = nullptr;
    engine::Node* backdropLayer = nullptr;
    engine::Node* frameLayer = nullptr;
    FreeSpinBox* freeSpinBox = nullptr;
    engine::MenuItem* payTableButton = nullptr;
    engine::MenuItem* subBetButton = nullptr;
    engine::MenuItem* addBetButton = nullptr;
    engine::MenuItem* maxBetButton = nullptr;
    engine::MenuItem* spinButton = nullptr;
    engine::MenuItem* autoSpinButton = nullptr;
    engine::Node* missionButton = nullptr;
    MissionSprite* missionProgress = nullptr;
    engine::Node* lineBetLabel = nullptr;
    engine::Node* totalBetLabel = nullptr;
    engine::Label* winLabel = nullptr;
    double jackpotValue = 0;
    engine::Label* infoLabel = nullptr;
    // Celebrations: the screen makes each once and points its after-dismiss callback at the
    // presentation's next step; the presentation only calls show().
    DialogDelegate* jackpotDialog = nullptr;
    DialogDelegate* megaWinDialog = nullptr;
    DialogDelegate* bigWinDialog = nullptr;
    DialogDelegate* fruitSpecialDialog = nullptr;
    DialogDelegate* specialWinDialog = nullptr;
    DialogDelegate* fiveOfAKindDialog = nullptr;
    DialogDelegate* freeSpinDialog = nullptr;
    DialogDelegate* levelUpDialog = nullptr;
    DialogDelegate* paytableDialog = nullptr;
    MissionDialog2* missionDialog = nullptr;
    bool autoSpin = false;
    GameBaseControl* control = nullptr;  // the owner, not retained
    bool cardShowPending = false;
    // Tournament screen: the serial of the round it last left, 0 again a while after a round change.
    int lastJumpSerial = 0;

    // Only the screens use these.
    bool buttonEnabled = true;
    engine::Node* expChangeHint = nullptr;
    FlyingExp* flyingExp = nullptr;
    engine::ParticleSystemQuad* trailParticle = nullptr;
};
