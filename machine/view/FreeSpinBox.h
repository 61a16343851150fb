#pragma once

#include "platform/scene/Node.h"

class LabelAtlasExtended;
class TextSprite;

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The free-spin box of a machine screen: during a run of free spins it shows the spins left and the
// run's win so far. The machine opens and fills it at entry and after every free spin and closes it
// after a spin that is neither free nor grants free spins; the screens build it and put it in the
// screen. In venues 0 and 7 a badge pops whenever the spins left or the win grow.
//
// A box that was never built (constructed without init) keeps only its numbers and state.
class FreeSpinBox : public engine::Node {
public:
    static constexpr int kZOrder = 102;
    static constexpr const char* kFolder = "game/all/freespin/";
    // With no spin left the box waits, then shrinks away.
    static constexpr float kCloseWait = 1.0f;
    static constexpr float kCloseShrink = 0.5f;

    static FreeSpinBox* create();
    FreeSpinBox() = default;
    ~FreeSpinBox() override;
    bool init() override;

    // Opens the box when it is closed and shows the two numbers; with no spin left the box closes
    // itself 1.5 s later.
    void setSpinLeft(int spinsLeft, int win);
    // Closes an open box at once (a pending close included) and forgets its numbers; nothing when it
    // is closed.
    void forceCloseBox();

    bool isShown() const { return shown; }
    // The numbers on show.
    int getSpinsLeft() const { return spinsLeft_; }
    int getWin() const { return win_; }
    // The numbers of the last setSpinLeft that the badge compared against (venues 0 and 7 only).
    int getLastSpins() const { return lastSpins; }
    int getLastWin() const { return lastWin; }
    // The badge popped on the last setSpinLeft.
    bool didPulse() const { return pulsed_; }
    // The last setSpinLeft left the box to close itself.
    bool isClosing() const { return closing_; }

    engine::Node* getRoot() const { return root; }
    LabelAtlasExtended* getSpinsLabel() const { return spinsLabel; }
    TextSprite* getWinLabel() const { return winLabel; }
    engine::SkeletonAnimation* getBoxAnimation() const { return boxAnimation; }
    engine::Sprite* getBadge() const { return badge; }

    std::string getDescription() const override { return "FreeSpinBox"; }

private:
    void popBadge();

    engine::Node* root = nullptr;                    // retained
    LabelAtlasExtended* spinsLabel = nullptr;        // retained
    TextSprite* winLabel = nullptr;                  // retained
    engine::SkeletonAnimation* boxAnimation = nullptr;
    engine::Sprite* badge = nullptr;                 // retained; venues 0 and 7 only
    bool shown = false;
    int lastWin = 0;
    int lastSpins = 0;
    int spinsLeft_ = 0;
    int win_ = 0;
    bool pulsed_ = false;
    bool closing_ = false;
};
