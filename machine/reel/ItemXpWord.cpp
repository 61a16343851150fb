/*
 * Keeps one label showing the experience value of a spin and the factor on it. Building the node
 * fits the text once; afterwards each bet or buff event calls resetLable, which rereads the
 * player's values, fits the width and stores the fitted scale. The highlight swells from that
 * stored scale and returns to it.
 */
#include "machine/reel/ItemXpWord.h"

#include <algorithm>
#include <cstdio>

#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/text/FontManager.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

namespace {

constexpr const char* kBetChangeEvent = "betChange";

}  // namespace

ItemXpWord* ItemXpWord::create() { return engine::made(new ItemXpWord()); }

// A buff below 1 counts as 1. Buff 2 with 25 percent extra gives a = 250, so 1500 reads
// "1,500x2.5".
std::string ItemXpWord::text(long long expValue, int expBuff, int vipExtra) {
    // The factor in hundredths, so the common ones (x2, x1.5) are told apart without rounding.
    const long long a = static_cast<long long>(std::max(expBuff, 1)) * (vipExtra + 100);
    const double x = static_cast<double>(a) * 0.01;
    char suffix[32] = "";
    if (a % 100 == 0) {
        // A factor of 1 leaves the suffix empty, so the plain value shows.
        if (a >= 200) std::snprintf(suffix, sizeof suffix, "x%lld", a / 100);
    } else if (a % 10 == 0) {
        std::snprintf(suffix, sizeof suffix, "x%.1f", x);
    } else {
        std::snprintf(suffix, sizeof suffix, "x%.2f", x);
    }
    return Utils::formatNumber(expValue) + suffix;
}

bool ItemXpWord::init() {
    if (!ItemAddtionDelegate::init()) return false;
    label = FontManager::createXpNum();
    if (!label) return false;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(0, kLabelY));
    label->setScale(baseScale);
    addChild(label);
    resetLable(nullptr);
    for (const char* event : {kBetChangeEvent, TopPanel::expBuffChangeEvent}) {
        // Tied to this node in the scene graph, the listener goes away with it, so the captured
        // this stays valid.
        auto* listener = engine::EventListenerCustom::create(event, [this](engine::EventCustom*) { resetLable(this); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

void ItemXpWord::resetLable(void*) {
    const int vipExtra = VipManager::getInstance() ? VipManager::getInstance()->getCurExpEtr() : 0;
    label->setString(text(UserData::expAddValue, UserData::expBuff, vipExtra));
    Utils::CheckWordWidth(label, kMaxWidth, baseScale);
    scale = label->getScale();
}

void ItemXpWord::showAnimation(float seconds) {
    stopAnimation();
    const float t = seconds < 0.0001f ? kDefaultSeconds : seconds;
    // The steps take 0.8 of t together, 1.44 seconds at the default, and the turns of 10, -20 and
    // 10 degrees cancel out.
    label->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f * t, 1.5f * scale)),
        engine::EaseSineOut::create(engine::RotateBy::create(0.1f * t, 10.0f)),
        engine::EaseSineInOut::create(engine::RotateBy::create(0.2f * t, -20.0f)),
        engine::EaseSineIn::create(engine::RotateBy::create(0.1f * t, 10.0f)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.2f * t, scale)),
        engine::CallFunc::create([this] { stopAnimation(); }), nullptr));
}

// Reads scale when it runs, so text refitted during a highlight still ends at its new size.
void ItemXpWord::stopAnimation() {
    label->stopAllActions();
    label->setRotation(0);
    label->setScale(scale);
}
