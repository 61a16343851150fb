#pragma once

#include <functional>

#include "platform/scene/Node.h"

// A prize wheel: turns by a number of whole turns and sectors along an easing curve, reports each
// sector its pointer enters and the sector it stops on. The base of the bonus wheels.
class ITurnplate : public engine::Node {
public:
    using Handler = std::function<void(ITurnplate*, float)>;
    using Easing = std::function<float(float)>;

    static ITurnplate* create();
    bool init() override;
    void update(float dt) override;

    virtual void start();
    virtual void start(int turns, float sectors);
    virtual void setStopPosition(int turns, float sectors);
    virtual void setDirection(int direction);
    virtual void setPartition(int partition);
    virtual void setDirectionAndPartition(int direction, int partition);
    virtual void setAngularSpeed(float degreesPerSecond);
    virtual void setEnabled(bool enabled);
    virtual void setBezierFunction(const Easing& easing);
    virtual void setStrikedHandler(const Handler& handler);
    virtual void setCompletedHandler(const Handler& handler);
    virtual void setStrikePosition(float position);
    // Whole sectors passed plus the fraction of the current one.
    virtual float getIndex();
    virtual void addItemVertical(engine::Node* item, float radius, float index, int zOrder);
    virtual void addItemHorizontal(engine::Node* item, float radius, float index, int zOrder);

    // The curves used when none is given.
    static float defaultEasing(float t);

    int getPartition() const { return partition; }
    int getDirection() const { return direction; }
    float getStopPosition() const { return stopPosition; }
    float getDuration() const { return duration; }
    float getSpan() const { return span; }
    bool isEnabled() const { return enabled; }
    bool isTurning() const { return turning; }

    std::string getDescription() const override { return "ITurnplate"; }

protected:
    ITurnplate() = default;

private:
    void updateSectorAngles(bool degreesToo);
    void placeItem(engine::Node* item, float radius, float index, int zOrder, float rotation);
    void checkStrike();

    float duration = 0;
    float elapsed = 0;
    float startRotation = 0;
    float span = 0;
    float stopPosition = 0;
    int partition = 1;
    int direction = 1;
    bool enabled = true;
    float angularSpeed = 240;
    float sectorRadians = 0;
    float sectorDegrees = 0;
    bool strikeLatch = false;
    bool turning = false;
    Handler strikedHandler;
    Handler completedHandler;
    std::function<bool(float)> strikeTest;
    Easing easing;
};
