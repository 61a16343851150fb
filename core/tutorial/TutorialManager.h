#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/base/Ref.h"

#include "platform/base/Geometry.h"

namespace engine {
class Node;
}
class TutorialLayer;

// The first-run tutorial's memory: which of the six one-time steps were shown, kept in the key-value
// store, so a step is never shown twice, also after a restart. The Egypt bonus game's step puts its
// spotlight over the game; the other steps are only marked and saved so far. Engine thread only.
class TutorialManager : public engine::Ref {
public:
    static constexpr int kStepCount = 6;
    static constexpr int kWorldStep = 0;
    static constexpr int kMachineStep = 1;
    static constexpr int kEgyptStep = 5;
    static constexpr const char* kStoreKey = "tmdb";
    static constexpr int kZOrder = 10000;

    static TutorialManager* getInstance();
    // The manager when it exists; never makes one.
    static TutorialManager* peekInstance() { return _sharedInstance; }
    static void destroyInstance();

    // Per step: the spot's centre (set from the screen's anchors when the manager starts), its scale,
    // and whether only the game ends it.
    static std::array<engine::Vec2, kStepCount> _showPos;
    static const std::array<float, kStepCount> _showScale;
    static const std::array<bool, kStepCount> _forceShow;

    // Shows a step once on `parent`; nothing (and no callback) when it is done or the parent is null.
    void show(engine::Node* parent, int step, std::function<void()> done);
    bool isDone(int step) const;
    // Ends the step on screen, if any: the machine screens call it when the player spins, the Egypt
    // game at the first drag (which removes its spotlight).
    void removeCurrentTutorial();
    // The spotlight kept for a step only the game ends, or null.
    TutorialLayer* currentLayer() const { return current_; }

    // "tmdb": one "1" (shown) or "0" per step, in step order.
    void getDatas();
    void saveDatas() const;

    // A spotlight is up: back keys do nothing meanwhile.
    bool running = false;
    std::array<bool, kStepCount> done{};

private:
    static TutorialManager* _sharedInstance;
    TutorialManager() = default;
    ~TutorialManager() override;
    void init();

    TutorialLayer* current_ = nullptr;  // retained
};
