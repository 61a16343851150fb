/*
 * Builds one plate of the bonus game, with its art, its pointer and one label per segment, whose
 * numbers come from the current bonus script.
 */
#include "bonus/cinema/CinemaBonusPlateNode.h"

#include <new>

#include "bonus/cinema/CinemaBonusView.h"
#include "bonus/kit/BonusScript.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {
constexpr float kStrike = 0.95f;
}  // namespace

CinemaBonusPlateNode* CinemaBonusPlateNode::create() {
    auto* node = new (std::nothrow) CinemaBonusPlateNode();
    return node ? engine::made(node) : nullptr;
}

// Plate 0 reads its values from list 1 of the script, plate 1 from list 2. Only a missing
// turnplate makes this fail; absent art, pointer or labels are passed over.
bool CinemaBonusPlateNode::init_(int index) {
    resourceDir_ = CinemaBonusView::venueDir();
    plate_ = ITurnplate::create();
    if (!plate_) return false;
    plate_->setName("plate");
    addChild(plate_);
    if (auto* art = engine::Sprite::create(resourceDir_ + "bonus/plate.png")) plate_->addChild(art, -1);
    if (auto* pointer = engine::Sprite::create(resourceDir_ + "bonus/plate_pointer.png")) {
        pointer->setPosition(engine::Vec2(0, 25));
        // Added to this node and not to plate_, so the pointer stays still while the plate turns.
        addChild(pointer, 100, "pointer");
    }
    plate_->setPartition(kSegments);
    plate_->setStrikePosition(kStrike);

    const BonusScript script = BonusScript::current();
    for (int k = 0; k < kSegments; ++k) {
        TextSprite* label = FontManager::createBonus2Num();
        if (!label) continue;
        // A short list is refused once the board is built; its missing segments stay blank.
        const auto value = script.at(static_cast<std::size_t>(index + 1), static_cast<std::size_t>(k));
        label->setString(value ? Utils::toString(*value) : "");
        // Fitted after the text is set, so that the width of the actual number counts.
        Utils::CheckWordWidth(label, kLabelWidth, 1.0f);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setName("label" + std::to_string(k));
        // The half step centres a label in its segment: label 0 sits at 0.5, between the edges 0
        // and 1.
        plate_->addItemVertical(label, kLabelRadius, static_cast<float>(k) + 0.5f, 10);
        labels_[static_cast<std::size_t>(k)] = label;
    }
    return true;
}
