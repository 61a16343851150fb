/*
 * Builds one prize wheel: a turnplate with its art and twenty value labels, and a fixed pointer
 * beside it. create() gives a node without a wheel, so init_ must run and return true before
 * plate() is used. The index picks both the layout in kLooks and the script list that fills the
 * labels. Spinning is left to whoever holds plate().
 */
#include "bonus/winebar/WineBarBonusPlateNode.h"

#include <cstdio>
#include <new>

#include "bonus/kit/BonusScript.h"
#include "bonus/winebar/WineBarBonusView.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kStrike = 0.95f;

// What differs between the two wheels; the position in kLooks is the wheel's index.
struct WheelLook {
    engine::Vec2 pointerAt;
    float pointerTurn;
    int direction;
    float labelWidth;
    float radius;
};
const WheelLook kLooks[] = {
    {{0, 270}, 0, 1, 90, 190},
    {{0, 25}, 180, -1, 30, 90},
};

}  // namespace

WineBarBonusPlateNode* WineBarBonusPlateNode::create() {
    auto* node = new (std::nothrow) WineBarBonusPlateNode();
    return node ? engine::made(node) : nullptr;
}

bool WineBarBonusPlateNode::init_(int index) {
    if (index < 0 || index > 1) return false;
    const WheelLook& look = kLooks[index];
    resourceDir_ = WineBarBonusView::kRoot;
    plate_ = ITurnplate::create();
    if (!plate_) return false;
    plate_->setName("plate");
    addChild(plate_);
    char art[32];
    std::snprintf(art, sizeof art, "bonus/plate_%d.png", index);
    if (auto* image = engine::Sprite::create(resourceDir_ + art)) plate_->addChild(image, -1);
    if (auto* pointer = engine::Sprite::create(resourceDir_ + "bonus/plate_point.png")) {
        pointer->setPosition(look.pointerAt);
        pointer->setRotation(look.pointerTurn);
        // Added to this node and not to plate_, so the pointer stays still while the wheel turns.
        addChild(pointer, 100, "pointer");
    }
    plate_->setDirectionAndPartition(look.direction, kSegments);
    plate_->setAngularSpeed(kDegreesPerSecond);
    plate_->setStrikePosition(kStrike);

    // The inner wheel's labels run the other way round too, so its scripted segment still ends under
    // its pointer.
    const BonusScript script = BonusScript::current();
    for (int k = 0; k < kSegments; ++k) {
        TextSprite* label = FontManager::createBonus7Num();
        if (!label) continue;
        // List 0 is skipped: wheel 0 reads list 1 and wheel 1 list 2. A missing value leaves an
        // empty label.
        const auto value = script.at(static_cast<std::size_t>(index + 1), static_cast<std::size_t>(k));
        label->setString(value ? Utils::toString(*value) : "");
        Utils::CheckWordWidth(label, look.labelWidth, 1.0f);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setName("label" + std::to_string(k));
        // The half puts the label mid-segment: label 3 sits at 3.5.
        plate_->addItemVertical(label, look.radius, static_cast<float>(k) + 0.5f, 10);
        labels_[static_cast<std::size_t>(k)] = label;
    }
    return true;
}
