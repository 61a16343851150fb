#pragma once

#include "platform/events/EventListener.h"
#include "platform/scene/Node.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// A window of viewSize onto a larger container node that the player drags. The content offset is the
// container's position; it stays between the minimum (view size minus the container's scaled size)
// and 0 on each axis the view scrolls, except while a bounceable view is being dragged past an edge,
// after which it settles back to the edge over kBounceSeconds of the virtual clock. A drag starts only
// inside the visible view; once the finger has moved kDragThreshold points the touch is a drag.
class ScrollView : public Node {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    static constexpr float kDragThreshold = 7.0f;
    static constexpr float kBounceSeconds = 0.15f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    void setContentSize(const Size& size) override;  // the container's size
    const Size& getContentSize() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Animated moves take kBounceSeconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Whether the node (a descendant of the container) shows inside the view.
    bool isNodeVisible(Node* node) const;

    // Touch handling, public so that a subclass or a test can drive it.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void update(float dt) override;

    std::string getDescription() const override { return "ScrollView"; }
    std::string describe() const override;

protected:
    ScrollView() = default;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);
    // Moves the container and tells the delegate.
    virtual void moveContainer(const Vec2& offset);
    Vec2 clampOffset(const Vec2& offset) const;
    bool touchInView(Touch* touch) const;

private:
    void startMoveTo(const Vec2& target);

    Size viewSize_;
    Node* container_ = nullptr;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    ScrollViewDelegate* delegate_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Touch* touch_ = nullptr;
    Vec2 touchStart_;
    Vec2 lastTouch_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool moving_ = false;
    Vec2 moveFrom_;
    Vec2 moveTo_;
    float moveElapsed_ = 0.0f;
};

}  // namespace engine
