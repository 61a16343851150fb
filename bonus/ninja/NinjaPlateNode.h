#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Node.h"

class ITurnplate;
class TextSprite;

// One of the ninja's three wheels: the turning table with its eight values, the pointer on the
// right of the hub and the pole behind.
class NinjaPlateNode : public engine::Node {
public:
    static constexpr int kSegments = 8;
    static constexpr float kLabelRadius = 80;

    static NinjaPlateNode* create();
    // Builds wheel `wheel` (0 to 2) from the round's script and the current venue's folder.
    virtual bool init_(int wheel);

    ITurnplate* getTurnplate() const { return turnplate_; }
    // The label of value k; null when the script has no such value.
    TextSprite* label(int k) const { return labels_[static_cast<std::size_t>(k)]; }
    const std::string& resourceDir() const { return resourceDir_; }
    int wheel() const { return wheel_; }

    // A segment's text: a coin value in digits, a multiplier -m as "x" and m.
    static std::string valueText(std::int32_t value);
    // The folder of the current venue's resource table ("" before a venue is entered).
    static std::string currentResourceDir();

private:
    NinjaPlateNode() = default;

    int wheel_ = 0;
    ITurnplate* turnplate_ = nullptr;
    std::array<TextSprite*, kSegments> labels_{};
    std::string resourceDir_;
};
