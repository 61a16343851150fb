#pragma once

#include <string>

#include "platform/scene/Sprite.h"

// A playing card of the card venue: a face with its suit and rank pictures. A card number c shows
// suit c mod 4 and rank c / 4 + 2 (2 to 14).
class CasinoItem : public engine::Sprite {
public:
    // A card showing a random symbol of the venue; null when its face cannot be made.
    static CasinoItem* create();

    static int suitOf(int card) { return card % 4; }
    static int rankOf(int card) { return card / 4 + 2; }
    static std::string suitPicture(int card);
    static std::string rankPicture(int card);
    // The rank is red on suits 0 and 2, black on 1 and 3.
    static engine::Color3B rankColor(int card);

    bool init() override;
    void change(int newCard);

    static constexpr const char* kFace = "buttom.png";

    int card = 0;
    engine::Sprite* suitSprite = nullptr;  // a child, at (50, 98)
    engine::Sprite* rankSprite = nullptr;  // a child, at (90, 45)
};
