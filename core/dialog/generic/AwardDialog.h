#pragma once

#include "core/dialog/ScaleDialog.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class TextSprite;

// The reward of a code gift: coins and chips with their counters and one OK button.
class AwardDialog : public ScaleDialog {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static AwardDialog* create(engine::Node* parent, int zOrder);

    bool init() override;
    void onDismissActionFinished() override;

    // `text` is a format with one "%s", filled with the amounts phrase.
    void set(const std::string& text, int coins, int chips);
    void setCallbacks(Callback ok, Callback close);
    // Pays the stored amounts and flies them from their counters.
    void collect();
    void collect(int coins, int chips);
    void clickOkayCallback(engine::Ref* sender);

    int getCoins() const { return coins_; }
    int getChips() const { return chips_; }
    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getCoinPicture() const { return coinPicture_; }
    engine::Sprite* getChipPicture() const { return chipPicture_; }
    TextSprite* getCoinNumber() const { return coinNumber_; }
    TextSprite* getChipNumber() const { return chipNumber_; }

private:
    engine::Sprite* coinPicture_ = nullptr;
    engine::Sprite* chipPicture_ = nullptr;
    engine::Label* label_ = nullptr;
    TextSprite* coinNumber_ = nullptr;
    TextSprite* chipNumber_ = nullptr;
    int coins_ = 0;
    int chips_ = 0;
    Callback okCallback_;
    Callback closeCallback_;
};
