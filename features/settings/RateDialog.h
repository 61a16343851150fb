#pragma once

#include "core/dialog/ScaleDialog.h"

// The rating prompt. So far the frame the top bar opens, which counts the showing; the stars come with
// the settings feature.
class RateDialog : public ScaleDialog {
public:
    static RateDialog* create(engine::Node* parent, int zOrder);
    bool init() override;
    void show() override;
    std::string getDescription() const override { return "RateDialog"; }
};
