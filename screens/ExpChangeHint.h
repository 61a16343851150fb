#pragma once

#include <string>

#include "platform/scene/Node.h"

class TextSprite;
namespace engine {
class EventCustom;
}

// The experience venues' short hint of what one spin earns at the current bet, with the multiplier of
// the player's experience buff and VIP level. It fades in when the bet changes and goes when a spin
// starts; otherwise it stays hidden.
class ExpChangeHint : public engine::Node {
public:
    static constexpr const char* kBuffChangeEvent = "expBuffChange";
    static constexpr float kFadeInTime = 0.5f;
    static constexpr float kStayTime = 2.8f;
    static constexpr float kFadeOutTime = 0.3f;

    static ExpChangeHint* create();
    bool init() override;

    void show();
    void dismiss();
    void resetLabel(engine::EventCustom* event = nullptr);

    // What follows a spin's experience for a multiplier of m hundredths: "x1.05", "x1.5", "x2" or
    // nothing for x1.
    static std::string suffixFor(int hundredths);

    TextSprite* getCounter() const { return counter; }

private:
    ExpChangeHint() = default;

    TextSprite* counter = nullptr;  // child
};
