#pragma once

#include "core/dialog/ScaleDialog.h"

// The settings dialog. So far the frame the top bar opens from its option button; the switches, the
// social buttons and the gift code come with the settings feature.
class SettingDialog : public ScaleDialog {
public:
    static SettingDialog* create(engine::Node* parent, int zOrder);
    bool init() override;
    std::string getDescription() const override { return "SettingDialog"; }
};
