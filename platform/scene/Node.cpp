/*
 * Keeps a tree of elements sorted by draw order and carries life cycle, timers, actions and
 * coordinates through it. The addChild overloads all end in insertChild and the removals in
 * detachChild; these two pair the parent's reference with the parent link and run the enter and
 * exit callbacks when the parent is running. The flags running_ and paused_ decide whether new
 * timers and actions start paused, while transitionFinished_ tells insertChild how far a late
 * child has to catch up. Timers, actions and listeners live in objects owned by the Director and
 * are keyed by the node, so the destructor has to take them out there. Transforms are rebuilt from
 * the node's fields on each call, walking up the parents for world space.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Touch.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/GLProgram.h"

namespace engine {

namespace {
// One counter for all parents. It is incremented before use, so an inserted child has at least 1,
// and 0 marks a node that was never inserted.
unsigned long nextArrival = 0;

// The sort key of children_: z-order first, then arrival. Arrival numbers differ between inserted
// children, so no two of them tie.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    return made(new Node(), [](Node* node) { return node->init(); });
}

bool Node::init() { return true; }

// Children can outlive this node when others hold references, so their parent link is cleared
// before the release. No exit or cleanup callbacks run for them here.
Node::~Node() {
    Director* director = Director::getInstance();
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    setGLProgram(nullptr);
}

// Tree

void Node::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the insertion, because insertChild may call onEnter, which can then already read
    // the tag.
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    insertChild(child, localZOrder);
}

// The one way into children_. A child that still has a parent is refused with a log line; it must
// be removed there first.
void Node::insertChild(Node* child, int localZOrder) {
    if (child->parent_) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "child already added; it can't be added again");
        return;
    }
    if (child == this) return;
    child->retain();
    // The z-order and arrival number must be set before the search below, since drawsBefore reads
    // them. Being the newest arrival, the child lands behind all its equals: with z-orders 0, 0, 1
    // in the list, a new 0 goes to index 2.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++nextArrival;
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, drawsBefore), child);
    child->setParent(this);
    // A child joining a running parent has missed the parent's callbacks, so it gets them now. If
    // the transition is still going on, the parent's own onEnterTransitionDidFinish will reach the
    // child later.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

// Returns children_.size() when the node is not a child; callers test for that value.
std::size_t Node::indexOfChild(const Node* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return static_cast<std::size_t>(it - children_.begin());
}

// The index must be valid. The exit callbacks and cleanup run while the child is still linked to
// its parent, so they can use getParent.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the list.
    const std::size_t now = indexOfChild(child);
    // A callback has already removed the child, and that nested call dropped the parent's
    // reference; going on would release it twice.
    if (now == children_.size()) return;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(now));
    child->setParent(nullptr);
    child->release();
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const std::size_t index = indexOfChild(child);
    if (index < children_.size()) detachChild(index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        SystemLog::write(SystemLog::Priority::Debug, "engine", "removeChildByTag: no child with tag " + std::to_string(tag));
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // In draw order, back to front.
    while (!children_.empty()) detachChild(0, cleanup);
}

// Takes the child out before changing its keys, so the list stays sorted for the binary search.
// With A, B, C all at 0, reordering A to 0 gives B, C, A.
void Node::reorderChild(Node* child, int localZOrder) {
    const std::size_t index = indexOfChild(child);
    if (index == children_.size()) return;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++nextArrival;
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, drawsBefore), child);
}

// Searches direct children only; among several with the same tag the back-most one wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes start without a name, so an empty search text would otherwise match the first unnamed
    // child.
    if (name.empty()) return nullptr;
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Identity

void Node::setLocalZOrder(int z) {
    // An unchanged value keeps the node's place among its equals, unlike a direct call to
    // reorderChild.
    if (z == localZOrder_) return;
    if (parent_) {
        // The parent has to move the node in its list; writing the field alone would break the
        // sort order.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released, so setting the same object again can't destroy it
    // in between.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// Geometry

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

// An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

void Node::setScale(float scale) { setScale(scale, scale); }

// Goes through the two virtual setters, so a subclass that overrides them sees every call of
// either setScale.
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

// Look

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

// Climbs until a parent doesn't cascade; opacities above that point have no effect. The product is
// computed as int and rounded down: 128 under a parent shown at 128 gives 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    const Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                   static_cast<uint8_t>(color_.b * p.b / 255));
}

void Node::setGLProgram(GLProgram* program) {
    if (program) program->retain();
    if (program_) program_->release();
    program_ = program;
}

// Life cycle

void Node::onEnter() {
    // Children enter before this node counts as running, and its timers and actions resume last.
    // Entering also clears an earlier pause().
    transitionFinished_ = false;
    // Callbacks may add or remove children, so the loop walks a copy.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->onEnter();
    paused_ = false;
    running_ = true;
    resumeTimersAndActions();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<Node*> children = children_;
    for (Node* child : children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = children_;
    for (Node* child : children) child->onExitTransitionDidStart();
}

// Timers and actions are only paused here, not dropped: a node removed without cleanup and added
// again carries on with them in onEnter.
void Node::onExit() {
    pauseTimersAndActions();
    running_ = false;
    transitionFinished_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->cleanup();
}

void Node::pauseTimersAndActions() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeTimersAndActions() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

void Node::pause() {
    paused_ = true;
    pauseTimersAndActions();
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Off the running scene only the flag is cleared; onEnter resumes the timers and actions
    // later.
    if (running_) resumeTimersAndActions();
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// Actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that isn't running is added paused and waits for onEnter.
    getActionManager()->addAction(action, this, startsPaused());
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Timers

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to this node, which is why the destructor must unschedule
    // everything for it.
    getScheduler()->scheduleUpdateFunction(this, [this](float dt) { update(dt); }, priority, startsPaused());
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    getScheduler()->schedule(selector, this, interval, repeat, delay, startsPaused());
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { getScheduler()->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return getScheduler()->isScheduled(selector, this); }

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, startsPaused(), key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// Space conversions

AffineTransform Node::getNodeToParentTransform() const {
    // The steps apply from the last to the first: anchor to the origin, scale, rotate, move to the
    // position. For a 100 by 40 node with anchor (0.5, 0.5), scale 2 and position (200, 100), the
    // corner (0, 0) goes to (-50, -20), (-100, -40), then (100, 60).
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 at = position_;
    // Adding the anchor back makes the position place the corner (0, 0) of an unscaled, unrotated
    // node. Scaling and rotation still turn around the anchor.
    if (ignoreAnchorPointForPosition_) at += anchor;
    return AffineTransform::translation(at.x, at.y)
        .after(AffineTransform::rotation(rotation_))
        .after(AffineTransform::scaling(scaleX_, scaleY_))
        .after(AffineTransform::translation(-anchor.x, -anchor.y));
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied after the ones below it, up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor offset is in the node's own unscaled space, so it must be added before the
    // conversion.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// Covers the node's own content size; children reaching beyond it don't count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Relies on the sort order: the first loop stops at the first child with z-order 0 or more, and
// the second goes on from there. With children at -1, 0 and 3 the order is -1, this node, 0, 3.
// The live list is walked by index, so fn must not add, remove or reorder children, or some would
// be skipped or visited twice.
void Node::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visitInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->visitInDrawOrder(fn);
}

// Looks at the visible flags alone; opacity, position and whether the node is running play no
// part.
bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

}  // namespace engine
