#pragma once

#include <functional>
#include <string>

#include "core/fly/FlyingPool.h"
#include "platform/scene/Node.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace engine {
class ActionInterval;
}

// What coins and diamonds share: pooled skeletal pieces that are thrown along a path into their
// counter, or burst out of a point and are pulled into it, and a count of the flights in the air so
// that overlapping flights share one landing effect. The balances are the callers' business; the
// counter rolls through the arrival callback.
class FlyingReward : public engine::Node {
public:
    using Arrival = std::function<void(float)>;

    // Time of one thrown flight, and the spacing between two throws of one flight.
    static constexpr float kFlightTime = 0.8f;
    static constexpr float kThrowSpacing = 0.12f;

    void setStartPosition(const engine::Vec2& point) { startPoint = point; }
    virtual void setTargetPosition(const engine::Vec2& point) { targetPoint = point; }
    const engine::Vec2& getStartPosition() const { return startPoint; }
    const engine::Vec2& getTargetPosition() const { return targetPoint; }
    void setArrivalCallback(const Arrival& callback) { arrival = callback; }
    // Flights whose first piece has landed and whose last has not.
    int getLandingCount() const { return landingCount; }
    const FlyingPool<engine::SkeletonAnimation>& getPool() const { return pool; }

protected:
    // How one kind of piece looks in flight.
    struct Look {
        const char* skeleton;
        const char* atlas;
        std::size_t poolSize;
        float throwStartScale;
        float throwMidScale;
        float throwEndScale;
        float collectMidScale;
        float collectEndScale;
    };

    explicit FlyingReward(const Look& look);
    bool initPieces();

    float throwPieces(int count, bool fromWorld, const engine::Vec2& position, bool direct);
    void collectPieces(int count, bool fromWorld, const engine::Vec2& position);

    engine::SkeletonAnimation* takePiece();
    void returnPiece(engine::SkeletonAnimation* piece);
    // An action that fades the skeleton from opaque to clear over 0.2 s, then runs `then`.
    static engine::ActionInterval* fadeOut(engine::SkeletonAnimation* skeleton, const std::function<void()>& then);
    // Fades the piece out, then gives it back and runs `after`.
    void fadeAndReturn(engine::SkeletonAnimation* piece, const std::function<void()>& after = {});
    void callArrival(float seconds);
    void after(float seconds, const std::function<void()>& fn);
    engine::Vec2 startFrom(bool fromWorld, const engine::Vec2& position) const;

    // The shared landing effect begins with the first flight's first landing and ends with the last
    // flight's last landing.
    virtual void onLandingEffectBegins() {}
    virtual void onLandingEffectEnds() {}

private:
    void throwOne(const engine::Vec2& from, bool first, bool last, bool direct);
    void land(engine::SkeletonAnimation* piece, bool first, bool last);
    void collectOne(const engine::Vec2& from);
    void firstLanding();
    void lastLanding();

    Look look;
    engine::Vec2 startPoint;
    engine::Vec2 targetPoint;
    int landingCount = 0;
    Arrival arrival;
    FlyingPool<engine::SkeletonAnimation> pool;
};
