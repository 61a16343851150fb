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
};
