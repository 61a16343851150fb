#pragma once

#include "core/fly/FlyingPool.h"
#include "platform/scene/Node.h"

namespace engine {
class Sprite;
}

// Experience stars that fly from a point into the top bar's experience bar. A machine screen makes one
// for itself and sets its target.
class FlyingExp : public engine::Node {
public:
    static FlyingExp* create();
    bool init() override;

    // Three pairs of a big and a small star, 0.2 s apart; returns the flight time of the first pair.
    float showExp(const engine::Vec2& worldPosition);

    void setTargetPosition(const engine::Vec2& point) { targetPoint = point; }
    const engine::Vec2& getTargetPosition() const { return targetPoint; }
    const FlyingPool<engine::Sprite>& getPool() const { return stars; }

    std::string getDescription() const override { return "FlyingExp"; }

protected:
    FlyingExp() = default;

private:
    void throwPair(const engine::Vec2& from, float time);
    void throwStar(const engine::Vec2& from, float time, bool big);

    engine::Vec2 targetPoint;
    FlyingPool<engine::Sprite> stars;
};
