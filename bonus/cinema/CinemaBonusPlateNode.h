#pragma once

#include <array>
#include <string>

#include "platform/scene/Node.h"

class ITurnplate;
class TextSprite;

// One of the cinema's two wheels: six segments showing the values of its script list, a pointer
// above it at the top.
class CinemaBonusPlateNode : public engine::Node {
public:
    static constexpr int kSegments = 6;
    static constexpr float kLabelRadius = 105;
    static constexpr float kLabelWidth = 80;

    static CinemaBonusPlateNode* create();
    // Builds wheel `index` (0 left, 1 right) from list index + 1 of the script.
    virtual bool init_(int index);

    ITurnplate* plate() const { return plate_; }
    TextSprite* label(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    const std::string& resourceDir() const { return resourceDir_; }

private:
    ITurnplate* plate_ = nullptr;
    std::array<TextSprite*, kSegments> labels_{};
    std::string resourceDir_;
};
