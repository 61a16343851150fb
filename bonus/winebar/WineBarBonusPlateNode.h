#pragma once

#include <array>
#include <string>

#include "platform/scene/Node.h"

class ITurnplate;
class TextSprite;

// One of the wine bar's two concentric wheels of twenty segments: the outer one (0) turns clockwise
// under a pointer at its top, the inner one (1) counter-clockwise under a pointer hanging from the hub.
class WineBarBonusPlateNode : public engine::Node {
public:
    static constexpr int kSegments = 20;
    static constexpr float kDegreesPerSecond = 160;

    static WineBarBonusPlateNode* create();
    // Builds wheel `index` from list index + 1 of the script.
    virtual bool init_(int index);

    ITurnplate* plate() const { return plate_; }
    TextSprite* label(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    const std::string& resourceDir() const { return resourceDir_; }

private:
    ITurnplate* plate_ = nullptr;
    std::array<TextSprite*, kSegments> labels_{};
    std::string resourceDir_;
};
