/*
 * Maps names to animations and holds a reference to each until it is removed or replaced.
 */
#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/textures/Animation.h"

namespace engine {

// Animations kept by name.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null for an unknown name. The cache keeps its own reference.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { animations_.clear(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
