#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/events/Event.h"

namespace engine {
class Node;
}

// Helpers that drive the engine the way a player and the clock would, for tests and the headless app.
// Touch and key helpers need a GL view; one of 960 x 640 is made when the director has none.
namespace engine::testing {

// A fresh engine: director reset, texture, frame and animation caches emptied, asset policy back to
// lenient with an empty inventory.
void resetEngine();

// Frame steps at the animation interval.
void stepFrames(int frames);
// As many frame steps as it takes for the virtual clock to move on by `seconds`.
void stepSeconds(double seconds);
// Steps frames until the condition holds, for replies that worker threads hand to the engine thread;
// gives up (false) after the real-time limit.
bool stepUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds realTimeLimit = std::chrono::milliseconds(5000));

// Touches at design points (y up).
void touchDown(const Vec2& point, int id = 0);
void touchMove(const Vec2& point, int id = 0);
void touchUp(const Vec2& point, int id = 0);
void touchCancel(int id = 0);
// Down and up at one point, with no frame in between.
void tap(const Vec2& point, int id = 0);
// Taps the centre of a node's box on screen.
void tapNode(const Node* node, int id = 0);
// Down at `from`, `steps` moves towards `to` (a frame step after each when asked), up at `to`.
void drag(const Vec2& from, const Vec2& to, int steps, bool frameBetweenMoves = false, int id = 0);
// Two fingers moving apart (or together) about a centre, for pinch gestures.
void pinch(const Vec2& center, float startDistance, float endDistance, int steps);

// A turn of the mouse wheel over a point (positive scrollY: towards the user).
void scrollMouse(const Vec2& point, float scrollY);

void pressKey(EventKeyboard::KeyCode code);
void releaseKey(EventKeyboard::KeyCode code);
// Press then release.
void typeKey(EventKeyboard::KeyCode code);

// The node at a path of names below the root (the running scene by default): "menu/spin". A segment
// "#7" matches the tag 7, "*" any child; the first match in draw order wins. Null when nothing matches.
Node* findNode(const std::string& path, Node* root = nullptr);
// The centre of a node's box in world coordinates.
Vec2 worldCenterOf(const Node* node);

}  // namespace engine::testing
