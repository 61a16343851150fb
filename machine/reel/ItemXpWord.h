#pragma once

#include <string>

#include "machine/reel/ItemAddtionDelegate.h"

class TextSprite;

// The experience a spin of the experience symbol brings, shown on that symbol's cells: the
// experience value with the factor of the double-experience buff and the VIP extra, kept current as
// the bet and the buff change.
class ItemXpWord : public ItemAddtionDelegate {
public:
    static ItemXpWord* create();

    // The text for an experience value, a buff and a VIP extra in percent: "1,500", "1,500x2",
    // "1,500x1.5", "1,500x1.25".
    static std::string text(long long expValue, int expBuff, int vipExtra);

    bool init() override;
    // Takes the player's current values; the event that asked for it is not read.
    void resetLable(void* sender);
    void showAnimation(float seconds) override;
    void stopAnimation() override;

    static constexpr float kLabelY = -35.0f;
    static constexpr float kMaxWidth = 130.0f;
    static constexpr float kDefaultSeconds = 1.8f;

    TextSprite* label = nullptr;  // a child
    float baseScale = 0.5f;
    // The label's scale once fitted to its width.
    float scale = 0.5f;
};
