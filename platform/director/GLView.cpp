/*
 * Maps frame pixels to design points and tracks the fingers that are down. Changing the frame size
 * or the design resolution recomputes the scales and the viewport together. Device touches are
 * converted with these values and then take the same path as injected ones, which updates the
 * finger map and dispatches one event for the batch. Touches found in the map carry a reference
 * that is given up when the finger ends or is cancelled.
 */
#include "platform/director/GLView.h"

#include <algorithm>

#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Touch.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {
GLContextAttrs contextAttrs;
}

GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView();
    view->viewName_ = viewName;
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    GLView* view = create(viewName);
    // Only the frame is zoomed: a 960 x 640 rectangle at zoom 0.5 gives a 480 x 320 frame, an
    // unchanged design size and a scale of 0.5.
    view->setFrameSize(rect.size.width * frameZoomFactor, rect.size.height * frameZoomFactor);
    view->setDesignResolutionSize(rect.size.width, rect.size.height, ResolutionPolicy::SHOW_ALL);
    return view;
}

GLView::~GLView() {
    // Gives back the map's references without sending an event; listeners hear of a cancel only
    // through end or cancelAllTouches.
    for (auto& [id, touch] : touches_) touch->release();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs; }

void GLView::end() { cancelAllTouches(); }

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "design resolution must be positive");
        return;
    }
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // An empty frame keeps the previous scales and viewport, which avoids zero scales that later
    // code divides by.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    // Starts from the requested size each time, because the fixed policies change one side below
    // and a later frame change must not build on that result.
    designSize_ = requestedDesign_;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    // For a 1136 x 640 frame and a 960 x 640 design the scales start at about 1.183 and 1.
    // NO_BORDER takes 1.183 for both, SHOW_ALL takes 1, and FIXED_HEIGHT takes 1 and widens the
    // design to 1136.
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            designSize_.width = frameSize_.width / scaleX_;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = frameSize_.height / scaleY_;
            break;
    }
    const float w = designSize_.width * scaleX_;
    const float h = designSize_.height * scaleY_;
    // Centres the drawn area. A cropped axis gets a negative origin: in the NO_BORDER case above
    // the height is about 757, so y starts near -59.
    viewPort_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    // With that same NO_BORDER frame, 960 x 540.8 design points are visible, and the visible
    // origin lies at about (0, 49.6).
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return Vec2();
    const Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Vec2 GLView::frameToDesign(float x, float y) const {
    const float localX = (x - viewPort_.origin.x) / scaleX_;
    const float localY = (y - viewPort_.origin.y) / scaleY_;
    // Flips y, as frame pixels count down and design points count up. With SHOW_ALL in the 1136 x
    // 640 frame, pixel (88, 0) becomes (0, 640). Points on the borders are not clamped and fall
    // outside the design.
    return Vec2(localX, designSize_.height - localY);
}

void GLView::handleFrameTouches(EventTouch::EventCode code, int num, const int ids[], const float xs[],
                                const float ys[]) {
    std::vector<std::pair<int, Vec2>> points;
    for (int i = 0; i < num; ++i) points.emplace_back(ids[i], frameToDesign(xs[i], ys[i]));
    injectTouches(code, points);
}

void GLView::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]) {
    handleFrameTouches(EventTouch::EventCode::BEGAN, num, ids, xs, ys);
}

void GLView::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]) {
    handleFrameTouches(EventTouch::EventCode::MOVED, num, ids, xs, ys);
}

void GLView::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]) {
    handleFrameTouches(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]) {
    handleFrameTouches(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::injectTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& points) {
    std::vector<Touch*> touches;
    std::vector<Touch*> held;  // kept alive until the event is over
    for (const auto& [id, point] : points) {
        auto it = touches_.find(id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (it != touches_.end()) {
                // A finger that goes down again without coming up: its old touch is cancelled first.
                injectTouches(EventTouch::EventCode::CANCELLED, {{id, it->second->getLocation()}});
            }
            Touch* touch = Touch::create(id, point);
            // The map stores plain pointers, so it needs a reference that lasts across frames
            // until the finger comes up.
            touch->retain();
            touches_[id] = touch;
            touches.push_back(touch);
            continue;
        }
        if (it == touches_.end()) continue;  // a move or end of a finger that never went down
        Touch* touch = it->second;
        // A cancelled touch keeps its last position; the point passed in is ignored.
        if (code != EventTouch::EventCode::CANCELLED) touch->moveTo(point);
        touches.push_back(touch);
        if (code != EventTouch::EventCode::MOVED) {
            // Removed before the dispatch, so a listener that cancels all touches can't end this
            // finger twice. The map's reference passes to the held list.
            touches_.erase(it);
            held.push_back(touch);
        }
    }
    // A batch of only unknown fingers sends no event.
    if (!touches.empty()) {
        EventTouch event(code, touches);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    for (Touch* touch : held) touch->release();
}

void GLView::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> points;
    // The ids and positions are copied first because injectTouches erases from the map while it
    // works.
    for (const auto& [id, touch] : touches_) points.emplace_back(id, touch->getLocation());
    if (!points.empty()) injectTouches(EventTouch::EventCode::CANCELLED, points);
}

}  // namespace engine
