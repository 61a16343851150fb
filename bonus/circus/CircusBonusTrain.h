/*
 * Declares a train that the view moves, enables and asks to reveal its remaining balloons. The
 * shooting methods follow one another by delayed calls and share their progress in the fields
 * below.
 */
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/scene/Node.h"

class CircusBonusBalloon;
class CircusBonusView;
namespace engine {
class Menu;
class MenuItem;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// A circus train: twelve balloons on a menu, four wheels that roll as it moves, three bobbing lights.
class CircusBonusTrain : public engine::Node {
public:
    static constexpr int kBalloons = 12;
    static constexpr int kFirstTag = 100;

    static CircusBonusTrain* create();
    bool init() override;

    void createBalloons(const std::function<void(engine::Ref*)>& callback, CircusBonusView* view,
                        engine::SkeletonAnimation* siren);
    void loadBallAnimation(const std::array<engine::SkeletonAnimation*, kBalloons>& animations);
    void beginMove(float duration, const engine::Vec2& offset);
    void shootAllLeft();
    void shootLoop();
    void shootEnded();
    void hideAllLeft();

    engine::Menu* getMenu() const { return menu_; }
    CircusBonusBalloon* balloon(int index) const { return balloons_[static_cast<std::size_t>(index)]; }
    engine::MenuItem* item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::array<engine::Sprite*, 4>& wheels() const { return wheels_; }

private:
    CircusBonusView* view_ = nullptr;
    engine::Menu* menu_ = nullptr;
    // Slot j belongs to items_[j] and tag kFirstTag + j; both are null if that balloon could not
    // be built.
    std::array<CircusBonusBalloon*, kBalloons> balloons_{};
    std::array<engine::MenuItem*, kBalloons> items_{};
    // Filled by shootAllLeft, walked by shootLoop with shootCursor_ up to shotCount_, and emptied
    // by shootEnded.
    std::vector<CircusBonusBalloon*> shooting_;
    std::size_t shotCount_ = 0;
    std::size_t shootCursor_ = 0;
    std::array<engine::Sprite*, 4> wheels_{};
    // Where the move began and the point it has reached; each step of beginMove applies only the
    // difference.
    engine::Vec2 moveStart_;
    engine::Vec2 moveLast_;
};
