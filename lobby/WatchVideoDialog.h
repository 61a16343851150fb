#pragma once

#include "core/dialog/VideoOfferDialog.h"

class TextSprite;
namespace engine {
class Sprite;
}

// The offer of a rewarded video for coins or chips, opened by the top bar when the player runs short
// of gold. So far the offer it shows; watching and claiming come with the video bonus.
class WatchVideoDialog : public VideoOfferDialog {
public:
    static constexpr int kCoins = 100;
    static constexpr int kChips = 200;

    static WatchVideoDialog* create(engine::Node* parent, int zOrder);
    bool init() override;
    void reset(int awardType, int awardValue) override;

    bool isAvailable() const { return available; }
    int getAwardValue() const { return awardValue; }
    TextSprite* getCoinCounter() const { return coinCounter; }
    TextSprite* getChipCounter() const { return chipCounter; }
    std::string getDescription() const override { return "WatchVideoDialog"; }

private:
    bool available = false;
    int awardValue = 0;
    engine::Sprite* prizeIcon = nullptr;  // children of the content
    TextSprite* coinCounter = nullptr;
    TextSprite* chipCounter = nullptr;
};
