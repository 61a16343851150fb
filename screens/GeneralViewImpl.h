#pragma once

#include <vector>

#include "machine/view/GameBaseView.h"
#include "platform/events/Event.h"

class GameBaseControl;

namespace engine {
class Ref;
class SkeletonAnimation;
}

// The screen of an ordinary slot machine: the venue's backdrop, the bet, spin, auto-spin and pay-table
// buttons, the bet and win counters, the layers the reels and the presentation draw into, and the
// overlays the presentation opens. It decides nothing about a spin: it hands presses to the controller.
class GeneralViewImpl : public GameBaseView {
public:
    static constexpr float kLineBetWidth = 60;
    static constexpr float kCounterWidth = 100;
    // The reel layers and the layers above them, in the screen.
    static constexpr int kReelZ = 10;
    static constexpr int kLineZ = 14;
    static constexpr int kBackdropBatchZ = 15;
    static constexpr int kShowCellZ = 16;
    static constexpr int kFrameZ = 17;
    static constexpr int kEffectZ = 18;
    static constexpr int kButtonZ = 100;
    static constexpr int kLabelZ = 101;
    static constexpr int kTrailZ = 999;
    // The backdrop's design size, and the window width above which its second image adds side strips.
    static constexpr float kBackdropWidth = 1024;
    static constexpr float kBackdropHeight = 768;
    static constexpr float kSideStripsAbove = 1024.5f;
    static constexpr float kStripWidth = 155;
    static constexpr float kStripImageWidth = 310;
    static constexpr float kTrailRate = 62.5f;
    static constexpr float kTrailLife = 2.0f;  // seconds a trail particle lives
    static constexpr float kFirstRefreshDelay = 1.0f;
    static constexpr const char* kRefreshKey = "game_scene_refresh";

    // The reel window in the backdrop image: its origin from the image's top-left corner, its size.
    struct Window {
        engine::Vec2 origin;
        engine::Size size;
    };
    static Window backdropWindow();

    static GeneralViewImpl* create(GameBaseControl* control);
    ~GeneralViewImpl() override;

    bool initWithControl(GameBaseControl* control) override;
    void updateLabel() override;
    void updateBetLabel() override;
    void onSpinStart() override;
    void onSpinFinished() override;
    void showResult() override;
    void setButtonEnabled(bool enabled) override;
    void showParticle(const engine::Vec2& point) override;
    void hideParticle() override;
    void moveParticle(const engine::Vec2& point) override;
    void pauseParticle() override;
    void autoSpinStart() override;
    void stopAutoSpin() override;
    void setPaytableButtonsOffsetY(float y) override;
    void setPaytablePageClippingSize(float width, float height) override;
    void setPaytablePageOffsetY(float y) override;
    void showExpChangeHint() override;

    virtual void clickAddBetButton(engine::Ref* sender);
    virtual void clickSubBetButton(engine::Ref* sender);
    virtual void clickMaxBetButton(engine::Ref* sender);
    // The periodic refresh of the venue's standings; the tournament screen has its own.
    virtual void scheduleRefresh();
    virtual void createBg();

    void onEnter() override;
    void onExit() override;

    // The venue's decorations that react to the reels: started as a spin starts, stopped as the
    // reels stop.
    void startAnimation();
    void stopAnimation();
    void onRefreshRequestFinished(int status, void* data);

    void clickPaytableButton(engine::Ref* sender);
    void clickSpinButton(engine::Ref* sender);
    void holdSpineButton(engine::Ref* sender);
    void clickAutoSpinButton(engine::Ref* sender);
    void clickMissionButton(engine::Ref* sender);
    // The back key: closes the shop, the mission dialog or the pay table, else leaves for the world map
    // between spins.
    void clickBackMenu(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // The venue's decorations that react to a spin, in the order the reactions read them.
    std::vector<engine::SkeletonAnimation*> bgSpines;

protected:
    GeneralViewImpl() = default;

    // The screen's parts, built in this order by initWithControl; the buttons, counters, back key,
    // shared layers and dialogs are ScreenSetup's, which the card and tournament screens share.
    void createButton();
    void createLabel();
    void createBatch();
    void createDialog();
    void createSpine();
    void createTrail();
    // Where the shared top bar and fly layer join the screen, and the way back to the world map.
    void borrowSharedLayers();
    void listenToKeys();
    // Back to the world map of the venue.
    void leave();
};
