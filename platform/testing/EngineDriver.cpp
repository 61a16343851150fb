/*
 * Feeds touches, keys, wheel turns and frame steps into the engine. Touches go through the GL
 * view, while keys and the wheel go straight to the event dispatcher. Frames are run by the step
 * helpers and by a drag that asks for them; the other gestures send their events one after the
 * other without stepping.
 */
#include "platform/testing/EngineDriver.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scene/GLProgram.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/textures/AnimationCache.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine::testing {

namespace {

GLView* view() {
    Director* director = Director::getInstance();
    // The view is handed to the director, so later calls find the same one for as long as the
    // director keeps it.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::createWithRect("test", Rect(0, 0, 960, 640)));
    return director->getOpenGLView();
}

void touch(EventTouch::EventCode code, const Vec2& point, int id) { view()->injectTouches(code, {{id, point}}); }

void key(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

Node* childMatching(Node* parent, const std::string& segment) {
    for (Node* child : parent->getChildren()) {
        if (segment == "*") return child;
        // A lone "#" is too short for a tag and is compared as a plain name.
        if (segment.size() > 1 && segment[0] == '#') {
            if (std::to_string(child->getTag()) == segment.substr(1)) return child;
        } else if (child->getName() == segment) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

// A sprite frame holds a reference to its texture, and an animation to its frames, so emptying the
// texture cache alone would leave such textures alive. All three caches are cleared for that
// reason.
void resetEngine() {
    Director::getInstance()->reset();
    TextureCache::getInstance()->unbindAllImageAsync();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    AnimationCache::getInstance()->removeAllAnimations();
    AssetPolicy::getInstance()->reset();
    GLProgramCache::getInstance()->reset();
}

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
}

void stepSeconds(double seconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    // Rounds to whole frames: at an interval of 1/60, 0.5 seconds gives 30 steps, and 0.005
    // seconds is 0.3 of a frame and gives none.
    stepFrames(static_cast<int>(std::llround(seconds / interval)));
}

bool stepUntil(const std::function<bool()>& condition, std::chrono::milliseconds realTimeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + realTimeLimit;
    // The condition is tested before the clock, so one that already holds returns true without
    // running a frame, even with a limit of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Director::getInstance()->mainLoop();
        // Gives the worker threads a moment; the condition, not the pause, ends the wait.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void touchDown(const Vec2& point, int id) { touch(EventTouch::EventCode::BEGAN, point, id); }
void touchMove(const Vec2& point, int id) { touch(EventTouch::EventCode::MOVED, point, id); }
void touchUp(const Vec2& point, int id) { touch(EventTouch::EventCode::ENDED, point, id); }

void touchCancel(int id) {
    // The point sent is a default Vec2, not the last place of the finger, so a handler cannot
    // learn from it where the touch was.
    view()->injectTouches(EventTouch::EventCode::CANCELLED, {{id, Vec2()}});
}

void tap(const Vec2& point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

Vec2 worldCenterOf(const Node* node) {
    const Size size = node->getContentSize();
    // A 200x80 node gives the local point (100, 40), which is then converted. The node must not be
    // null here; tapNode tests for that.
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

void tapNode(const Node* node, int id) {
    if (node) tap(worldCenterOf(node), id);
}

void drag(const Vec2& from, const Vec2& to, int steps, bool frameBetweenMoves, int id) {
    touchDown(from, id);
    // Zero or negative steps still send one move, straight to the end point.
    const int count = std::max(steps, 1);
    for (int i = 1; i <= count; ++i) {
        // Each move is measured from the start, not added to the last one: from x 0 to 100 in 4
        // steps gives 25, 50, 75 and 100.
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(count)), id);
        if (frameBetweenMoves) stepFrames(1);
    }
    touchUp(to, id);
}

void pinch(const Vec2& center, float startDistance, float endDistance, int steps) {
    auto fingers = [&center](float distance) {
        // The fingers lie level, half the distance to each side: 100 about (480, 320) puts finger
        // 0 at x 430 and finger 1 at x 530.
        return std::vector<std::pair<int, Vec2>>{{0, center - Vec2(distance / 2, 0)}, {1, center + Vec2(distance / 2, 0)}};
    };
    view()->injectTouches(EventTouch::EventCode::BEGAN, fingers(startDistance));
    const int count = std::max(steps, 1);
    for (int i = 1; i <= count; ++i) {
        const float d = startDistance + (endDistance - startDistance) * (static_cast<float>(i) / static_cast<float>(count));
        view()->injectTouches(EventTouch::EventCode::MOVED, fingers(d));
    }
    view()->injectTouches(EventTouch::EventCode::ENDED, fingers(endDistance));
}

void scrollMouse(const Vec2& point, float scrollY) {
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL);
    event.setCursorPosition(point);
    event.setScrollData(0, scrollY);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void pressKey(EventKeyboard::KeyCode code) { key(code, true); }
void releaseKey(EventKeyboard::KeyCode code) { key(code, false); }

void typeKey(EventKeyboard::KeyCode code) {
    pressKey(code);
    releaseKey(code);
}

Node* findNode(const std::string& path, Node* root) {
    Node* node = root ? root : Director::getInstance()->getRunningScene();
    std::stringstream segments(path);
    std::string segment;
    while (node && std::getline(segments, segment, '/')) {
        // Empty segments are skipped, so "/menu//spin" equals "menu/spin" and an empty path gives
        // the root itself. The walk never goes back: if the first "menu" has no "spin", the result
        // is null even when a second "menu" has one.
        if (!segment.empty()) node = childMatching(node, segment);
    }
    return node;
}

}  // namespace engine::testing
