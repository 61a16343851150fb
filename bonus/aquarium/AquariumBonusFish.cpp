/*
 * Wraps one looping fish animation in a node with a fixed box, so it can serve as a menu item's
 * picture; createBg() must succeed before animation() returns anything.
 */
#include "bonus/aquarium/AquariumBonusFish.h"

#include <new>
#include <string>

#include "platform/base/Create.h"
#include "platform/skeleton/SkeletonAnimation.h"

AquariumBonusFish* AquariumBonusFish::create() {
    auto* fish = new (std::nothrow) AquariumBonusFish();
    return fish ? engine::made(fish) : nullptr;
}

bool AquariumBonusFish::init() { return Node::init(); }

bool AquariumBonusFish::createBg(int kind, float width, float height) {
    // Kinds count from 0 but files from 1: kind 3 loads fish4.
    const std::string file = "game/10SRC/bonus/fish" + std::to_string(kind + 1);
    animation_ = engine::SkeletonAnimation::createWithJsonFile(file + ".json", file + ".atlas", 1.0f);
    if (!animation_) return false;
    animation_->setAnimation(0, "animation", true);
    addChild(animation_, 0, "swim");
    setContentSize(engine::Size(width, height));
    setPosition(engine::Vec2(width / 2, height / 2));
    return true;
}
