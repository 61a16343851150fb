#pragma once

#include <functional>

#include "platform/scene/Node.h"

// The contract of every modal panel: it remembers the node it belongs to and its z-order there,
// attaches itself when shown and leaves its parent when its closing animation ends.
class DialogDelegate : public engine::Node {
public:
    using DismissCallback = std::function<void(engine::Node*)>;

    virtual void setParentAndzOrder(engine::Node* parent, int zOrder) = 0;
    virtual void resetParentAndzOrder() = 0;
    virtual void show() = 0;
    virtual void dismiss() = 0;
    virtual void onShowActionFinished() = 0;
    virtual void onDismissActionFinished() = 0;

    bool isShown() const { return shown; }
    int getStoredZOrder() const { return storedZOrder; }
    engine::Node* getStoredParent() const { return storedParent; }

    // Runs once at the end of every dismissal, before the dialog leaves its parent.
    DismissCallback afterDismissCallback;

protected:
    int storedZOrder = 0;
    bool shown = false;
    engine::Node* storedParent = nullptr;  // not owned
};
