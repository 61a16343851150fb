#pragma once

#include "core/dialog/ScaleDialog.h"

namespace engine {
class EventListenerCustom;
}

// The VIP level table. So far the frame the top bar opens, with the player's level and points; the
// level columns come with the VIP feature.
class VipDialog : public ScaleDialog {
public:
    static VipDialog* create(engine::Node* parent, int zOrder);
    ~VipDialog() override;
    bool init() override;
    void show() override;
    void updateState();

    int getShownLevel() const { return shownLevel; }
    std::string getDescription() const override { return "VipDialog"; }

private:
    int shownLevel = -1;
    engine::EventListenerCustom* refreshListener = nullptr;  // retained
};
