/*
 * Shows a container node through a view and moves it by touch or by call. The offset is the
 * container's position in the view: zero at its lower left, negative when scrolled towards the
 * right or top. A touch is claimed in onTouchBegan, drags the container in onTouchMoved, and on
 * its end starts a move back if the content was pulled too far; update carries out such timed
 * moves. Position changes made here go through moveContainer, so the delegate hears of each one.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Touch.h"

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return made(new ScrollView(), [&](ScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

ScrollView::~ScrollView() {
    if (listener_) {
        listener_->release();
    }
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    viewSize_ = viewSize;
    // Called on Node by name, because this class's own setContentSize sizes the container and not
    // the view.
    Node::setContentSize(viewSize);
    setContainer(container ? container : Node::create());
    listener_ = EventListenerTouchOneByOne::createSwallowing(this, &ScrollView::onTouchBegan,
                                                             &ScrollView::onTouchMoved, &ScrollView::onTouchEnded,
                                                             &ScrollView::onTouchCancelled);
    // Our own reference keeps the pointer valid for setTouchEnabled and for the destructor, which
    // releases it.
    listener_->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    scheduleUpdate();
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so a view that has a container never loses it; setting the same one again
    // doesn't reset the scroll position.
    if (!container || container == container_) {
        return;
    }
    if (container_) {
        removeChild(container_, true);
    }
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner, the position is that corner's place in the view,
    // which the offset limits rely on.
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
    moveContainer(Vec2(0, 0));
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) {
        container_->setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    // Falls back to the node's own size for calls made before a container is set.
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) {
        listener_->setEnabled(enabled);
    }
    if (!enabled) {
        // Forgets the touch under way; otherwise touch_ would stay set and new touches would be
        // refused once enabled again.
        dragging_ = false;
        touch_ = nullptr;
    }
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    // A view 200 wide over content 500 wide at scale 1 gives -300, which shows the right edge.
    // Content 100 wide would give +100, and the min makes it 0, so small content stays put. It
    // also keeps the low limit from exceeding the high one, which std::clamp requires.
    return Vec2(std::min(0.0f, viewSize_.width - content.width * container_->getScaleX()),
                std::min(0.0f, viewSize_.height - content.height * container_->getScaleY()));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(offset);
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::startMoveTo(const Vec2& target) {
    moving_ = true;
    moveFrom_ = getContentOffset();
    moveTo_ = target;
    moveElapsed_ = 0.0f;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A bounceable view accepts an offset outside the limits here, and it stays there until a
    // touch ends or another offset is set.
    const Vec2 target = bounceable_ ? offset : clampOffset(offset);
    if (animated) {
        startMoveTo(target);
    } else {
        // Stops a timed move, which would otherwise overwrite this position at the next update.
        moving_ = false;
        moveContainer(target);
    }
}

void ScrollView::update(float dt) {
    if (!moving_) {
        return;
    }
    moveElapsed_ += dt;
    // Capped at 1 so that a long frame can't overshoot. Halfway through, a move from -330 to -300
    // stands at -315.
    const float t = std::min(1.0f, moveElapsed_ / kBounceSeconds);
    moveContainer(Vec2(moveFrom_.x + (moveTo_.x - moveFrom_.x) * t, moveFrom_.y + (moveTo_.y - moveFrom_.y) * t));
    if (t >= 1.0f) {
        moving_ = false;
    }
}

bool ScrollView::touchInView(Touch* touch) const {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    return local.x >= 0 && local.y >= 0 && local.x <= viewSize_.width && local.y <= viewSize_.height;
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node || !node->getParent()) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    // The bounding box is in the parent's space, so its corners go through world space into the
    // view's.
    const Vec2 a = convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
    const Vec2 b = convertToNodeSpace(node->getParent()->convertToWorldSpace(
        Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height)));
    // A negative scale can swap the corners, so they are put in order before the comparison.
    const float left = std::min(a.x, b.x);
    const float right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    const float top = std::max(a.y, b.y);
    // The comparisons are strict: a box that only touches the view's edge doesn't count as
    // visible.
    return left < viewSize_.width && right > 0 && bottom < viewSize_.height && top > 0;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One touch at a time: while touch_ is set, a second finger is refused.
    if (!isVisibleOnScreen() || !touchEnabled_ || touch_ || !touchInView(touch)) {
        return false;
    }
    touch_ = touch;
    touchStart_ = lastTouch_ = convertToNodeSpace(touch->getLocation());
    dragging_ = true;
    touchMoved_ = false;
    // A finger put down stops a running move and holds the content where it is.
    moving_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch != touch_ || !dragging_) {
        return;
    }
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    if (!touchMoved_) {
        const float dx = now.x - touchStart_.x;
        const float dy = now.y - touchStart_.y;
        // Squared distances avoid a square root. Until the threshold is passed nothing moves, so a
        // slightly shaky tap doesn't scroll.
        if (dx * dx + dy * dy < kDragThreshold * kDragThreshold) {
            return;
        }
        touchMoved_ = true;
    }
    // lastTouch_ still holds the starting point on the first step past the threshold, so that step
    // includes the whole distance so far. Touches are measured in the view's space, which the
    // container's movement doesn't affect.
    Vec2 delta(now.x - lastTouch_.x, now.y - lastTouch_.y);
    lastTouch_ = now;
    // NONE matches both lines, so neither axis moves, though the delegate is still told.
    if (direction_ == Direction::HORIZONTAL || direction_ == Direction::NONE) delta.y = 0;
    if (direction_ == Direction::VERTICAL || direction_ == Direction::NONE) delta.x = 0;
    const Vec2 offset = getContentOffset();
    const Vec2 target(offset.x + delta.x, offset.y + delta.y);
    moveContainer(bounceable_ ? target : clampOffset(target));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch != touch_) {
        return;
    }
    touch_ = nullptr;
    dragging_ = false;
    const Vec2 offset = getContentOffset();
    // With limits -300 and 0, a release at 30 starts a move to 0 and one at -330 a move to -300.
    // This holds for a plain tap too, so a return that the touch interrupted starts again.
    const Vec2 inside = clampOffset(offset);
    if (inside.x != offset.x || inside.y != offset.y) {
        startMoveTo(inside);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch must also free touch_ and bring the content back inside.
    onTouchEnded(touch, event);
}

std::string ScrollView::describe() const {
    char buffer[96];
    const Vec2 offset = getContentOffset();
    std::snprintf(buffer, sizeof buffer, "view=%gx%g offset=(%g,%g)", static_cast<double>(viewSize_.width),
                  static_cast<double>(viewSize_.height), static_cast<double>(offset.x), static_cast<double>(offset.y));
    return buffer;
}

}  // namespace engine
