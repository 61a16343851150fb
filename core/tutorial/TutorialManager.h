#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/base/Ref.h"

namespace engine {
class Node;
}

// The first-run tutorial's memory: which of the six one-time steps were shown, kept in the key-value
// store, so a step is never shown twice, also after a restart. The spotlight layer comes later; until
// then a step shown is only marked and saved. Engine thread only.
class TutorialManager : public engine::Ref {
public:
    static constexpr int kStepCount = 6;
    static constexpr int kWorldStep = 0;
    static constexpr int kMachineStep = 1;
    static constexpr const char* kStoreKey = "tmdb";
    static constexpr int kZOrder = 10000;

    static TutorialManager* getInstance();
    static void destroyInstance();

    // Shows a step once on `parent`; nothing (and no callback) when it is done or the parent is null.
    void show(engine::Node* parent, int step, std::function<void()> done);
    bool isDone(int step) const;
    // Ends the step on screen, if any: the machine screens call it when the player spins.
    void removeCurrentTutorial();

    // "tmdb": one "1" (shown) or "0" per step, in step order.
    void getDatas();
    void saveDatas() const;

    // A spotlight is up: back keys do nothing meanwhile. No spotlight is drawn yet, so nothing sets it
    // but a caller that puts one up.
    bool running = false;
    std::array<bool, kStepCount> done{};

private:
    static TutorialManager* _sharedInstance;
    TutorialManager() = default;
};
