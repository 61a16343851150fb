#pragma once

#include <functional>

#include "platform/scene/MenuItem.h"

// A two-picture button with a second action: a press shorter than the hold time is a click, a longer
// one fires the hold callback once, when the hold time is reached, and no click. The spin button.
class HoldMenuItem : public engine::MenuItemSprite {
public:
    using HoldCallback = std::function<void(engine::Ref*)>;
    static constexpr float kHoldTime = 1.0f;

    static HoldMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                const Callback& click, const HoldCallback& hold);

    void setHoldCallback(const HoldCallback& callback) { holdCallback = callback; }
    bool isHeld() const { return held; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void activeHoldCallback(float dt);

    std::string getDescription() const override { return "HoldMenuItem"; }

protected:
    HoldMenuItem() = default;

private:
    bool held = false;
    HoldCallback holdCallback;
};
