/*
 * Builds one wheel of the ninja bonus: a turnplate carrying the table art and the value labels,
 * with a pointer and a pole fixed around it. create() gives an empty node and init_() then fills
 * it from the wheel's own list in the current script, so init_() has to succeed before the
 * turnplate or the labels are used.
 */
#include "bonus/ninja/NinjaPlateNode.h"

#include <new>

#include "bonus/kit/BonusScript.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "machine/catalog/SceneType.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kStrike = 0.95f;
// The values sit two segments clockwise of their plain places, so the stopped one faces the pointer.
constexpr float kLabelShift = -1.5f;
constexpr float kCoinWidth = 70;
constexpr float kTimesWidth = 40;

}  // namespace

// Sets up the plain Node part only; getTurnplate() and label() give null until init_() has run.
NinjaPlateNode* NinjaPlateNode::create() {
    auto* node = new (std::nothrow) NinjaPlateNode();
    if (!node) return nullptr;
    return engine::made(node, [](NinjaPlateNode* n) { return n->Node::init(); });
}

// The sign picks the form: 250 gives "250" and -3 gives "x3". Widening to long long before
// negating keeps the lowest int32 value from overflowing.
std::string NinjaPlateNode::valueText(std::int32_t value) {
    return value < 0 ? "x" + std::to_string(-static_cast<long long>(value)) : std::to_string(value);
}

std::string NinjaPlateNode::currentResourceDir() {
    const SceneType* venue = SceneType::_currentPtr;
    return venue && venue->sourceTable ? venue->sourceTable->resourceDir : std::string();
}

bool NinjaPlateNode::init_(int wheel) {
    wheel_ = wheel;
    setName("wheel" + std::to_string(wheel));
    resourceDir_ = currentResourceDir();
    turnplate_ = ITurnplate::create();
    if (!turnplate_) return false;
    turnplate_->setName("turnplate");
    addChild(turnplate_);
    // The table hangs on the turnplate and so turns with it, while the pointer and the pole hang
    // on this node and stay still. An image that cannot be made is left out without failing the
    // wheel.
    if (auto* table = engine::Sprite::create(resourceDir_ + "bonus/bn_table_" + std::to_string(wheel) + ".png")) {
        turnplate_->addChild(table, -1, "table");
    }
    if (auto* pointer = engine::Sprite::create(resourceDir_ + "bonus/bn_pointer.png")) {
        pointer->setPosition(engine::Vec2(28, 0));
        addChild(pointer, 100, "pointer");
    }
    if (auto* pole = engine::Sprite::create(resourceDir_ + "bonus/bn_pole.png")) {
        pole->setPosition(engine::Vec2(0, -130));
        addChild(pole, -10, "pole");
    }
    turnplate_->setPartition(kSegments);
    turnplate_->setStrikePosition(kStrike);

    const BonusScript script = BonusScript::current();
    // Wheel 0 reads list 1 and wheel 2 reads list 3; list 0 is not read here.
    const auto list = static_cast<std::size_t>(wheel + 1);
    for (int k = 0; k < kSegments; ++k) {
        // A short list is refused once the board is built; its missing values show nothing.
        if (!script.has(list, static_cast<std::size_t>(k))) continue;
        const std::int32_t value = *script.at(list, static_cast<std::size_t>(k));
        TextSprite* label = FontManager::createBonus9Num();
        if (!label) continue;
        label->setName("value" + std::to_string(k));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setString(valueText(value));
        Utils::CheckWordWidth(label, value < 0 ? kTimesWidth : kCoinWidth, 1.0f);
        // Value 0 goes to position -1.5 and value 7 to 5.5.
        turnplate_->addItemVertical(label, kLabelRadius, static_cast<float>(k) + kLabelShift, 10);
        labels_[static_cast<std::size_t>(k)] = label;
    }
    return true;
}
