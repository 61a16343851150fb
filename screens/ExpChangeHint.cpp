/*
 * Builds a hidden node of sprites and a counter, and fades it in and out on demand. The counter's
 * text is worked out from the shared experience values in UserData and the VIP bonus, both on show
 * and when the buff event arrives. Whoever changes the bet must therefore update
 * UserData::expAddValue before calling show.
 */
#include "screens/ExpChangeHint.h"

#include <algorithm>
#include <cstdio>

#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Sprite.h"

ExpChangeHint* ExpChangeHint::create() { return engine::made(new ExpChangeHint()); }

bool ExpChangeHint::init() {
    if (!Node::init()) return false;
    setName("expChangeHint");
    setCascadeOpacityEnabled(true);
    if (auto* background = engine::Sprite::createWithSpriteFrameName("hasexp_bg_small.png")) {
        background->setScale(2);
        addChild(background);
    }
    if (auto* title = engine::Sprite::createWithSpriteFrameName("hasexp_title.png")) {
        title->setPosition(engine::Vec2(0, 120));
        addChild(title);
    }
    constexpr float kXpY = -30;
    if (auto* xp = engine::Sprite::createWithSpriteFrameName("hasexp_xp.png")) {
        xp->setPosition(engine::Vec2(0, kXpY));
        addChild(xp);
    }
    counter = FontManager::createXpNum();
    if (counter) {
        counter->setName("expCounter");
        counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        counter->setPosition(engine::Vec2(0, kXpY - 20));
        addChild(counter);
    }
    auto* listener = engine::EventListenerCustom::create(kBuffChangeEvent, [this](engine::EventCustom* e) { resetLabel(e); });
    // Scene-graph priority ties the listener to this node, so it goes when the node is destroyed
    // and the captured pointer stays valid.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setOpacity(0);
    setVisible(false);
    return true;
}

std::string ExpChangeHint::suffixFor(int m) {
    const double multiplier = m * 0.01;
    char text[32];
    // The finest step is tested first: 105 leaves 5 hundredths and gives "x1.05", 150 gives
    // "x1.5", 200 gives "x2" and 100 gives nothing.
    if (m % 10 != 0) {
        std::snprintf(text, sizeof text, "x%.2f", multiplier);
    } else if (m % 100 != 0) {
        std::snprintf(text, sizeof text, "x%.1f", multiplier);
    } else if (multiplier < 2) {
        return "";
    } else {
        std::snprintf(text, sizeof text, "x%d", m / 100);
    }
    return text;
}

void ExpChangeHint::resetLabel(engine::EventCustom*) {
    // A buff of 0 counts as 1. A buff of 2 with a VIP extra of 5 makes 2 * 105 = 210, shown as
    // "x2.1".
    const int m = std::max(1, UserData::expBuff) * (100 + VipManager::getInstance()->getCurExpEtr());
    if (counter) counter->setString(Utils::formatNumber(UserData::expAddValue) + suffixFor(m));
}

void ExpChangeHint::show() {
    resetLabel();
    // An earlier run has to stop first, or its closing callback would hide the hint in the middle
    // of the new one.
    stopAllActions();
    setVisible(true);
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeInTime, 255), engine::DelayTime::create(kStayTime),
                                       engine::FadeTo::create(kFadeOutTime, 0),
                                       engine::CallFunc::create([this] { dismiss(); }), nullptr));
}

void ExpChangeHint::dismiss() {
    stopAllActions();
    setOpacity(0);
    setVisible(false);
}
