/*
 * Keeps a stencil node in step with the clipping node that holds it. The stencil sits in its own
 * reference and is not added as a child here, so each enter and exit call is passed on to it by
 * hand. Entering reaches the base node first and leaving reaches the stencil first, so the two
 * orders mirror each other.
 */
#include "platform/scene/ClippingNode.h"

#include "platform/testing/TreeDump.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not send it through a needless exit and enter.
    if (stencil_ == stencil) return;
    // The stencil runs (its actions play) together with the clipping node.
    if (stencil_ && isRunning()) {
        // The old stencil leaves before the assignment below, which may drop the last reference to
        // it.
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

std::string ClippingNode::describe() const {
    if (!stencil_) return "no stencil";
    return std::string(inverted_ ? "outside " : "inside ") + testing::describeNode(stencil_.get());
}

}  // namespace engine
