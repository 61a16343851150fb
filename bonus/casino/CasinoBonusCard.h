#pragma once

#include <array>

#include "platform/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// One card of the double-up game: face down until it is played, then turned over like a real card,
// the back swinging away edge-on about the vertical axis and the face swinging in.
class CasinoBonusCard : public engine::Node {
public:
    static constexpr int kBack = 4;
    // The four faces (0 and 1 red, 2 and 3 black), then the back.
    static const std::array<const char*, 5> kFrames;

    static CasinoBonusCard* create();
    bool init() override;

    // The face the front shows (0 to 3); another value keeps the back's frame.
    void setNum(int, int face);
    void showFront();
    // Turns the card over in `t` seconds: half for the back, half for the face.
    void open(float t);

    int face() const { return face_; }
    engine::Sprite* front() const { return front_; }
    engine::Sprite* back() const { return back_; }

private:
    int face_ = kBack;
    engine::Sprite* front_ = nullptr;
    engine::Sprite* back_ = nullptr;
};
