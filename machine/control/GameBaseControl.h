#pragma once

#include "platform/scene/Node.h"

class GameBaseShow;
class GameBaseSpin;
class GameBaseView;

// The root node of a machine scene: owns the screen, the spin object and the presentation.
class GameBaseControl : public engine::Node {
public:
    // The machine most recently constructed; null once it is gone.
    static GameBaseControl* _s_instance;
    static GameBaseControl* getInstance() { return _s_instance; }

    GameBaseControl();
    // Releases the spin object and the venue's sprite sheets.
    ~GameBaseControl() override;

    // A new scene holding the controller replaces the running one, without transition.
    virtual void run();
    virtual void onSpinStart(int touch, float drag) {}
    virtual void onSpinFinished() {}
    virtual void onShowFinished() {}
    virtual void onEnded() {}
    virtual void stopAutoSpin() {}

    // The shared dialogs open on the machine.
    void onEnter() override;

    GameBaseSpin* spin = nullptr;  // retained
    GameBaseShow* show = nullptr;  // a child
    GameBaseView* view = nullptr;  // a child
    bool particleShown = false;

    // Takes the spin object and keeps a reference to it.
    void setSpin(GameBaseSpin* spinObject);

    // Auto spin starts the next spin this long after a presentation, on this timer key.
    static constexpr float kAutoSpinDelay = 1.2f;
    static constexpr const char* kAutoSpinKey = "spin";

protected:
    // The steps both controllers share; `idle` is each controller's own flag.
    void setButtonsEnabled(bool enabled);
    // True when the player's gold covers the total bet; otherwise the top bar offers coins.
    bool goldCoversBet();
    // After a presentation: buttons back, trail gone, idle again; with auto spin on, the next spin is
    // scheduled and true returned.
    bool resumeAfterShow(bool& idle);
    // Cancels a scheduled auto spin, if any, and gives the machine back to the player.
    void cancelAutoSpin(bool& idle);
};
