#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Node.h"

namespace engine {
class Sprite;
}

// A playing card of the card table. A card made without a rank is a back; turning it face up shows
// its face, a second card made on first use beside it in the parent. A symbol s shows suit s mod 4
// (suit number s mod 4 + 1) and rank s / 4 + 2.
class Card : public engine::Node {
public:
    // Each half of a turn, edge-on and back.
    static constexpr float kTurnTime = 0.15f;
    static constexpr int kFaceZOrder = 100;
    static constexpr const char* kBackFrame = "0.png";
    static constexpr const char* kFaceFrame = "buttom.png";

    // A card back.
    static Card* create();
    // A face of a rank and a suit number (1-4).
    static Card* create(std::int32_t rank, std::int32_t suit);
    ~Card() override;

    void setSuit(int symbol);
    // Face up when face down and the other way round.
    void flip();
    void front();
    void back();

    // The rank is red on the odd suit numbers, black on the even.
    static engine::Color3B rankColor(std::int32_t suit);

    std::int32_t rank = 0;
    std::int32_t index = 0;
    std::int32_t suitNumber = 0;
    bool faceUp = false;
    engine::Sprite* rankSprite = nullptr;
    engine::Sprite* suitSprite = nullptr;
    Card* face = nullptr;  // retained
    // Runs when a turn face up has ended (the screen sets it on its last card).
    std::function<void()> onShown;

private:
    bool initBack();
    bool initFace(std::int32_t rank, std::int32_t suit);
    void showFace(std::int32_t rank, std::int32_t suit);
};
