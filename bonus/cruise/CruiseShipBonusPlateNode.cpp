/*
 * Builds the bonus wheel: a turnplate that carries the plate picture and the labels read from list
 * 2 of the current script. Making the node and building the wheel are separate steps, so
 * getTurnplate() gives null until init_ has run. A missing picture, label value or label sprite
 * leaves a gap without failing the build; a missing turnplate fails it.
 */
#include "bonus/cruise/CruiseShipBonusPlateNode.h"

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

constexpr std::size_t kLabels = 2;  // the script's list of the wheel's labels
constexpr float kStrike = 0.95f;
constexpr float kLabelWidth = 50;
constexpr float kPlateTurn = -10;
const engine::Color3B kEvenTint(137, 214, 246);

// Negative values read as multipliers: -3 becomes "x3", while 250 stays "250". Widening before the
// negation keeps the lowest 32-bit value from overflowing.
std::string labelText(std::int32_t value) {
    return value < 0 ? "x" + std::to_string(-static_cast<long long>(value)) : std::to_string(value);
}

}  // namespace

CruiseShipBonusPlateNode* CruiseShipBonusPlateNode::create() {
    auto* node = new (std::nothrow) CruiseShipBonusPlateNode();
    if (!node) return nullptr;
    return engine::made(node, [](CruiseShipBonusPlateNode* n) { return n->Node::init(); });
}

std::string CruiseShipBonusPlateNode::currentResourceDir() {
    const SceneType* venue = SceneType::_currentPtr;
    return venue && venue->sourceTable ? venue->sourceTable->resourceDir : std::string();
}

bool CruiseShipBonusPlateNode::init_(int) {
    setName("wheel");
    resourceDir_ = currentResourceDir();
    turnplate_ = ITurnplate::create();
    if (!turnplate_) return false;
    turnplate_->setName("turnplate");
    addChild(turnplate_);
    if (auto* plate = engine::Sprite::create(resourceDir_ + "bonus/plate.png")) {
        plate->setRotation(kPlateTurn);
        turnplate_->addChild(plate, -1, "plate");
    }
    turnplate_->setPartition(kSegments);
    turnplate_->setStrikePosition(kStrike);

    const BonusScript script = BonusScript::current();
    for (int k = 0; k < kSegments; ++k) {
        // A short list is refused once the board is built; its missing labels show nothing.
        if (!script.has(kLabels, static_cast<std::size_t>(k))) continue;
        TextSprite* label = FontManager::createBonus11Num();
        if (!label) continue;
        label->setName("label" + std::to_string(k));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setString(labelText(*script.at(kLabels, static_cast<std::size_t>(k))));
        Utils::CheckWordWidth(label, kLabelWidth, 1.0f);
        // The even segments 0, 2, 4 and so on are tinted; the odd ones keep the colour the label
        // came with.
        if (k % 2 == 0) label->setColor(kEvenTint);
        // The added half puts the label midway between two whole steps of the wheel: label 0 at
        // 0.5, label 17 at 17.5.
        turnplate_->addItemVertical(label, kLabelRadius, static_cast<float>(k) + 0.5f, 10);
        labels_[static_cast<std::size_t>(k)] = label;
    }
    return true;
}
