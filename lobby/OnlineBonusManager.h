#pragma once

#include "platform/base/Ref.h"

namespace engine {
class Node;
}

// Decides once per online minute whether the online-bonus bird flies over the machine screen. What
// the start-up road and the re-login need of it: the singleton, its state and its reset.
class OnlineBonusManager : public engine::Ref {
public:
    static OnlineBonusManager* _sharedInstance;
    static OnlineBonusManager* getInstance();

    bool init();
    // Clears every flag and the scene-ready mark and takes the bird off its screen.
    void reset();
    // The online-time tick's question, once per online minute.
    void checkNeedShow();
    // Only records where the bird would fly.
    void setParentAndzOrder(engine::Node* parent, int zOrder);
    void resetParentAndzOrder();
    void setSceneReady(bool ready) { sceneReady_ = ready; }

    bool isSceneReady() const { return sceneReady_; }
    bool isDue() const { return due_; }
    bool isAsking() const { return asking_; }
    bool isGiftReady() const { return giftReady_; }
    bool isShowPending() const { return showPending_; }
    bool isBirdShowing() const { return birdShowing_; }
    engine::Node* getParent() const { return parent_; }
    int getZOrder() const { return zOrder_; }

private:
    OnlineBonusManager() = default;

    bool sceneReady_ = false;
    bool due_ = false;
    bool asking_ = false;
    bool giftReady_ = false;
    bool showPending_ = false;
    bool birdShowing_ = false;
    engine::Node* parent_ = nullptr;  // not retained: the screen owns the manager's place
    int zOrder_ = 0;
};
