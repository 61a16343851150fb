#pragma once

#include <array>
#include <string>

#include "platform/scene/Node.h"

class ITurnplate;
class TextSprite;

// The cruise ship's wheel behind the shutters: eighteen segments with their labels, the stop under
// the pointer at the top.
class CruiseShipBonusPlateNode : public engine::Node {
public:
    static constexpr int kSegments = 18;
    static constexpr float kLabelRadius = 95;

    static CruiseShipBonusPlateNode* create();
    // Builds the wheel from the round's labels and the current venue's folder.
    virtual bool init_(int wheel);

    ITurnplate* getTurnplate() const { return turnplate_; }
    // The label of segment k; null when the script has none.
    TextSprite* label(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    const std::string& resourceDir() const { return resourceDir_; }

    // The folder of the current venue's resource table ("" before a venue is entered).
    static std::string currentResourceDir();

private:
    CruiseShipBonusPlateNode() = default;

    ITurnplate* turnplate_ = nullptr;
    std::array<TextSprite*, kSegments> labels_{};
    std::string resourceDir_;
};
