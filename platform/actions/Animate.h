#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"
#include "platform/textures/Animation.h"

namespace engine {

class SpriteFrame;

// Plays an animation on a sprite: each frame shows from its start time; the last frame shows at the
// end. With "restore original frame" set the sprite gets its frame back when the action stops.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    std::vector<float> starts_;  // each frame's start as a fraction of one loop
    int current_ = -1;
};

}  // namespace engine
