#pragma once

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace engine {

// Shows its children only where the stencil node draws (or only where it does not, when inverted);
// with an alpha threshold below 1 only the stencil's pixels above that alpha count. Headless, the
// clipping is state only.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    std::string getDescription() const override { return "ClippingNode"; }
    std::string describe() const override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
