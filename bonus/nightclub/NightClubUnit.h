#pragma once

#include <functional>

#include "platform/scene/Node.h"

class TextSprite;
namespace engine {
class ClippingNode;
class Menu;
class MenuItemSprite;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// One curtained window of the night club: its button drops the curtain, a dancer comes down with the
// amount, and the window closes again; or the game-over picture comes down and it stays open.
class NightClubUnit : public engine::Node {
public:
    static constexpr float kDrop = 409;        // a curtain, dancer or picture falls this far
    static constexpr float kDropTime = 0.5f;
    static constexpr float kAbove = 415;        // where they wait above the window

    static NightClubUnit* create();
    bool init() override;

    void click(engine::Ref* sender);
    // The amount this window reveals next; its final scale comes from scoreScale.
    void setScore(int amount);
    void showGirl();
    void showGameOver();
    // The window closes again and its button works.
    void reset();

    // The amount label's final scale: 1 for up to two digits, 0.08 less for each digit more, at
    // least 0.5.
    static float scoreScale(int amount);

    void setIndex(int index) { index_ = index; }
    int index() const { return index_; }
    void setClickCallback(std::function<void(engine::Ref*)> callback) { clickCallback_ = std::move(callback); }
    // Hides the button and shows its grey stand-in while another window reveals, and back.
    void setGrey(bool grey);

    int girlShown() const { return girlShown_; }
    float amountScale() const { return amountScale_; }
    engine::MenuItemSprite* button() const { return button_; }
    engine::Sprite* greyButton() const { return greyButton_; }
    engine::Sprite* curtain() const { return curtain_; }
    engine::Sprite* girl(int which) const { return which == 0 ? girl0_ : girl1_; }
    engine::Sprite* gameOverPicture() const { return gameOverPic_; }
    engine::SkeletonAnimation* heart() const { return heart_; }
    engine::SkeletonAnimation* overAnimation() const { return over_; }
    TextSprite* amountLabel() const { return amountLabel_; }
    engine::ClippingNode* clip() const { return clip_; }

private:
    NightClubUnit() = default;

    engine::Menu* buttonMenu_ = nullptr;
    engine::MenuItemSprite* button_ = nullptr;
    engine::Sprite* greyButton_ = nullptr;
    TextSprite* amountLabel_ = nullptr;
    engine::Sprite* curtain_ = nullptr;
    engine::Sprite* girl0_ = nullptr;
    engine::Sprite* girl1_ = nullptr;
    engine::SkeletonAnimation* heart_ = nullptr;
    engine::SkeletonAnimation* over_ = nullptr;
    engine::Sprite* gameOverPic_ = nullptr;
    engine::ClippingNode* clip_ = nullptr;
    int index_ = 0;
    int girlShown_ = 0;  // 0 none, 1 dancer 0, 2 dancer 1
    float amountScale_ = 1;
    std::function<void(engine::Ref*)> clickCallback_;
};
