#pragma once

#include "core/dialog/DialogDelegate.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
}  // namespace engine

// The masked dialog base: centred on the screen over a dark mask that fades in and out, swallowing
// every touch its children do not take while it is shown.
class PlaneDialog : public DialogDelegate {
public:
    static constexpr float kDefaultAnimationTime = 0.4f;
    static constexpr int kMaskOpacity = 180;
    // The animated bases close in this share of the animation time.
    static constexpr float kDismissShare = 0.75f;

    ~PlaneDialog() override;

    bool init() override;

    void setParentAndzOrder(engine::Node* parent, int zOrder) override;
    void resetParentAndzOrder() override;
    void show() override;
    void dismiss() override;
    void onShowActionFinished() override;
    void onDismissActionFinished() override;

    virtual void setReady(bool value);
    virtual void setMaskEnabled(bool enabled);
    virtual bool checkNeedShow();
    virtual bool checkNeedDismiss();

    engine::Rect getRect() const;

    bool isAnimating() const { return animating; }
    bool isDismissing() const { return dismissing; }
    bool isReady() const { return ready; }
    engine::Node* getContentNode() const { return contentNode; }
    engine::LayerColor* getMask() const { return mask; }
    float getAnimationTime() const { return animationTime; }
    int getMaskOpacity() const { return maskOpacity; }

protected:
    // Every concrete dialog: allocate, store parent and z-order, init; null when init fails.
    template <typename T>
    static T* createDialog(engine::Node* parent, int zOrder) {
        T* dialog = new T();
        dialog->storedParent = parent;
        dialog->storedZOrder = zOrder;
        if (!dialog->init()) {
            delete dialog;
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }

    // The overlays with their own mask darkness or tap handling set these after init.
    void setMaskOpacity(int opacity) { maskOpacity = opacity; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }

    float animationTime = kDefaultAnimationTime;
    bool animating = false;
    bool dismissing = false;
    bool ready = false;
    engine::Node* contentNode = nullptr;

    // Takes the dialog's touch handler off the dispatcher (the bonus results end their taps so).
    void unregisterListener();

private:

    bool maskEnabled = true;
    int maskOpacity = kMaskOpacity;
    engine::LayerColor* mask = nullptr;
    bool listenerRegistered = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};
