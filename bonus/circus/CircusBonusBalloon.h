#pragma once

#include "platform/scene/Node.h"

class CircusBonusView;
class TextSprite;
namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// One balloon of a circus train: the picture a menu item shows, with the value, icon and crosshair
// it reveals when it is opened.
class CircusBonusBalloon : public engine::Node {
public:
    static CircusBonusBalloon* create();

    bool createBg(int colour);
    void setView(CircusBonusView* view, engine::SkeletonAnimation* siren) {
        view_ = view;
        siren_ = siren;
    }
    // Takes the train's pop animation for this balloon (moved in, hidden).
    void setPopAnimation(engine::SkeletonAnimation* animation);

    void showNum(int value, bool shot);
    void fadeNum(int value);
    void showGetall();
    void showRefresh();
    void showLastClown();
    void aimed();
    // True once the balloon picture has gone.
    bool isShowed() const;
    void upThisBalloon();

    int colour() const { return colour_; }
    engine::Sprite* getBalloon() const { return balloon_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getCross() const { return cross_; }
    TextSprite* getLabel() const { return label_; }
    engine::SkeletonAnimation* getPopAnimation() const { return pop_; }

private:
    void showIcon(int value, bool grey);
    void showValue(int value);
    void pop();
    void playSiren();

    int colour_ = 0;
    engine::Sprite* balloon_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* cross_ = nullptr;
    TextSprite* label_ = nullptr;
    engine::SkeletonAnimation* pop_ = nullptr;
    CircusBonusView* view_ = nullptr;
    engine::SkeletonAnimation* siren_ = nullptr;
};
