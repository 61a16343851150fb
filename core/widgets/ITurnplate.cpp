/*
 * Turns a wheel over a set distance and reports what passes on the way. start() converts turns and
 * sectors into a signed span in degrees and a duration, and update() sets the rotation from the
 * elapsed time until that span is covered, calling checkStrike() after each step. Sector angles
 * come from partition and direction, so set both before adding items or giving a stop position in
 * turns: neither is recalculated afterwards.
 */
#include "core/widgets/ITurnplate.h"

#include <cmath>

#include "core/log/logx.h"
#include "platform/base/Create.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr double kDefaultStrike = 0.45;
}  // namespace

ITurnplate* ITurnplate::create() {
    return engine::made(new ITurnplate());
}

// A quadratic Bezier (0, 1, 1) fed into a cubic one (0, 0, 1, 1): quick start, soft stop.
float ITurnplate::defaultEasing(float t) {
    // Halfway through the time, t = 0.5 gives u = 0.75 and a result of about 0.84, so most of the
    // way is already done. The ends stay at 0 and 1.
    const float u = 2 * t * (1 - t) + t * t;
    return 3 * u * u * (1 - u) + u * u * u;
}

bool ITurnplate::init() {
    if (!Node::init()) return false;
    easing = &ITurnplate::defaultEasing;
    strikeTest = [](float q) { return static_cast<double>(q) >= kDefaultStrike; };
    // One segment of a whole turn until the game sets its partition.
    updateSectorAngles(true);
    return true;
}

void ITurnplate::updateSectorAngles(bool degreesToo) {
    // The minus lays items out against the turning direction: with 8 sectors and direction 1, item
    // 1 sits at -45 degrees, while getIndex() reads 1 at a rotation of +45. Only this angle
    // carries the sign, so a change of direction leaves sectorDegrees alone.
    sectorRadians = static_cast<float>(-direction * 2.0 * static_cast<double>(kPi) / partition);
    if (degreesToo) sectorDegrees = 360.0f / static_cast<float>(partition);
}

void ITurnplate::setDirection(int d) {
    direction = d <= 0 ? -1 : 1;
    updateSectorAngles(false);
}

void ITurnplate::setPartition(int n) {
    if (n < 1) {
        logx::error("turnplate partition must be at least 1, got %d", n);
        return;
    }
    partition = n;
    updateSectorAngles(true);
}

void ITurnplate::setDirectionAndPartition(int d, int n) {
    setDirection(d);
    setPartition(n);
}

void ITurnplate::setAngularSpeed(float degreesPerSecond) { angularSpeed = degreesPerSecond; }
void ITurnplate::setEnabled(bool value) { enabled = value; }
void ITurnplate::setBezierFunction(const Easing& f) { easing = f; }
void ITurnplate::setStrikedHandler(const Handler& h) { strikedHandler = h; }
void ITurnplate::setCompletedHandler(const Handler& h) { completedHandler = h; }

void ITurnplate::setStopPosition(int turns, float sectors) {
    // Kept in sectors: 3 turns of 8 sectors plus 2.5 is 26.5, which start() passes on with 0
    // turns.
    stopPosition = static_cast<float>(turns * partition) + sectors;
}

void ITurnplate::setStrikePosition(float p) {
    if (p <= 0.5f) {
        strikeTest = [p](float q) { return q >= p; };
    } else {
        // The strike window is half a sector long here and runs over the sector boundary: p = 0.9
        // accepts fractions from 0.9 up and those below about 0.4 in the next sector. Without the
        // second part the window would close at the boundary.
        strikeTest = [p](float q) { return q >= p || static_cast<double>(q) < static_cast<double>(p) - 0.5; };
    }
}

float ITurnplate::getIndex() {
    // Before setPartition there is no sector to count in.
    if (sectorDegrees == 0.0f) return 0.0f;
    return getRotation() * static_cast<float>(direction) / sectorDegrees;
}

void ITurnplate::start() { start(0, stopPosition); }

void ITurnplate::start(int turns, float sectors) {
    if (!enabled) return;
    if (angularSpeed <= 0.0f) {
        logx::error("turnplate angular speed must be above 0, got %f", static_cast<double>(angularSpeed));
        return;
    }
    elapsed = 0;
    // The distance counts from the present rotation, not from sector 0. With 8 sectors, 2 turns
    // and 3 sectors make 855 degrees; multiplying by direction again below makes the duration
    // positive, about 3.56 seconds at 240 degrees per second.
    span = static_cast<float>((static_cast<double>(sectors) * sectorDegrees + turns * 360.0) * direction);
    duration = span * static_cast<float>(direction) / angularSpeed;
    startRotation = getRotation();
    // A wheel resting inside the strike window therefore reports again on its first frame.
    strikeLatch = false;
    turning = true;
    scheduleUpdate();
}

void ITurnplate::update(float dt) {
    if (!turning) return;
    elapsed += dt;
    if (elapsed >= duration) {
        setRotation(startRotation + span);
        // The turn is closed before the completed handler runs, so that handler can call start()
        // without its new turn being stopped here.
        turning = false;
        unscheduleUpdate();
        // The last frame turns the wheel too: a passage in it still strikes, before the stop.
        checkStrike();
        if (completedHandler) completedHandler(this, getIndex());
        return;
    }
    setRotation(startRotation + easing(elapsed / duration) * span);
    checkStrike();
}

void ITurnplate::checkStrike() {
    if (!strikedHandler) return;
    const float i = getIndex();
    const float q = i - std::trunc(i);
    if (!strikeTest(q)) {
        strikeLatch = false;
        return;
    }
    // The latch allows one report per pass through the window, however many frames fall in it;
    // leaving the window clears it.
    if (strikeLatch) return;
    strikeLatch = true;
    strikedHandler(this, i);
}

void ITurnplate::placeItem(engine::Node* item, float radius, float index, int zOrder, float rotation) {
    const float a = index * sectorRadians;
    item->setPosition(radius * std::sin(a), radius * std::cos(a));
    item->setRotation(rotation);
    addChild(item, zOrder);
}

void ITurnplate::addItemVertical(engine::Node* item, float radius, float index, int zOrder) {
    placeItem(item, radius, index, zOrder, 270.0f - static_cast<float>(direction) * index * sectorDegrees);
}

void ITurnplate::addItemHorizontal(engine::Node* item, float radius, float index, int zOrder) {
    // This cancels the wheel's own rotation when getIndex() equals the item's index, so the item
    // then stands unrotated.
    placeItem(item, radius, index, zOrder, -static_cast<float>(direction) * index * sectorDegrees);
}
