/*
 * Shows a run of free spins as an animated box with two numbers and, in some venues, a badge. init
 * builds every part under one hidden root node, so showing, shrinking and hiding the box act on
 * root alone. setSpinLeft opens the box and refreshes it, and with no spin left it schedules
 * forceCloseBox, which resets the state for the next run. Parts other than root may be missing, so
 * they are tested before use.
 */
#include "machine/view/FreeSpinBox.h"

#include <string>

#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/LabelAtlasExtended.h"
#include "machine/catalog/SceneType.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

// Only these venues' boxes have the multiplier badge.
bool venueHasBadge(int venue) { return venue == 0 || venue == 7; }

std::string file(const char* name) { return std::string(FreeSpinBox::kFolder) + name; }

template <class T>
T* kept(T* node) {
    if (node) node->retain();
    return node;
}

void drop(engine::Node*& node) {
    if (node) node->release();
    node = nullptr;
}

}  // namespace

FreeSpinBox* FreeSpinBox::create() { return engine::made(new FreeSpinBox()); }

// The array brings the four retained pointers to one type, and drop skips those still null.
// boxAnimation is absent because init did not retain it: root holds it as a child.
FreeSpinBox::~FreeSpinBox() {
    engine::Node* parts[] = {root, spinsLabel, winLabel, badge};
    for (engine::Node* part : parts) drop(part);
}

bool FreeSpinBox::init() {
    if (!engine::Node::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    root = kept(engine::Node::create());
    root->setName("root");
    // The children are placed relative to this point: a 960 x 640 window puts it at (710, 65).
    root->setPosition(engine::Vec2(win.width * 0.5f + 230, win.height * 0.5f - 255));
    root->setVisible(false);
    addChild(root, 100);

    if (venueHasBadge(SceneType::getCurrentIndex())) {
        badge = kept(engine::Sprite::create(file("mult.png")));
        if (badge) {
            badge->setName("badge");
            badge->setPosition(engine::Vec2(-20, 20));
            root->addChild(badge, 8);
        }
    }

    spinsLabel = kept(LabelAtlasExtended::create("10", file("freespin_number.png"), "1234567890,x"));
    if (spinsLabel) {
        spinsLabel->setName("spinsLabel");
        spinsLabel->setPosition(engine::Vec2(146, -1));
        spinsLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->addChild(spinsLabel, 7);
    }

    winLabel = kept(FontManager::createGoldNum());
    if (winLabel) {
        winLabel->setName("winLabel");
        winLabel->setPosition(engine::Vec2(-114, -10));
        winLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->addChild(winLabel, 6);
    }

    boxAnimation = engine::SkeletonAnimation::createWithJsonFile(file("freespinb.json"), file("freespinb.atlas"), 1.0f);
    if (boxAnimation) {
        boxAnimation->setName("boxAnimation");
        root->addChild(boxAnimation, 5);
    }
    return true;
}

void FreeSpinBox::setSpinLeft(int spinsLeft, int win) {
    pulsed_ = false;
    if (shown && badge) {
        // Compares with the previous numbers before they are overwritten. After 5 spins and a win
        // of 200, (4, 200) does not pop the badge, but (4, 500) does.
        if (lastSpins < spinsLeft || lastWin < win) popBadge();
        lastSpins = spinsLeft;
        lastWin = win;
    }
    if (!shown) {
        shown = true;
        if (boxAnimation) {
            boxAnimation->clearTracks();
            boxAnimation->scheduleUpdate();
            boxAnimation->setAnimation(0, "animation", true);
        }
        if (root) {
            root->stopAllActions();
            // An earlier close may have shrunk root to scale 0, which would leave the reopened box
            // invisible.
            root->setScale(1);
            root->setVisible(true);
        }
    }
    spinsLeft_ = spinsLeft;
    win_ = win;
    if (spinsLabel) spinsLabel->setString(std::to_string(spinsLeft));
    if (winLabel) winLabel->setString(Utils::formatNumber(win));

    closing_ = spinsLeft < 1;
    // Without a root nothing is scheduled: closing_ is set, but the box stays shown until
    // forceCloseBox is called.
    if (closing_ && root) {
        root->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCloseWait), engine::EaseBackIn::create(engine::ScaleTo::create(kCloseShrink, 0)),
            engine::CallFunc::create([this] { forceCloseBox(); }), nullptr));
    }
}

// The caller must have checked badge. Scale and rotation are reset first because the turns are
// relative, and a pop cut short would leave its tilt behind. The turns of 10, -20 and 10 degrees
// add up to 0.
void FreeSpinBox::popBadge() {
    pulsed_ = true;
    badge->stopAllActions();
    badge->setScale(1);
    badge->setRotation(0);
    badge->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.16f, 1.3f)),
        engine::EaseSineOut::create(engine::RotateBy::create(0.08f, 10)),
        engine::EaseSineInOut::create(engine::RotateBy::create(0.16f, -20)),
        engine::EaseSineIn::create(engine::RotateBy::create(0.08f, 10)),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.16f, 1.0f)), nullptr));
}

void FreeSpinBox::forceCloseBox() {
    if (!shown) return;
    shown = false;
    lastWin = 0;
    lastSpins = 0;
    spinsLeft_ = 0;
    win_ = 0;
    pulsed_ = false;
    closing_ = false;
    // Also ends a pending close, which could otherwise hide a box opened again meanwhile.
    if (root) root->stopAllActions();
    if (boxAnimation) boxAnimation->clearTracks();
    if (root) root->setVisible(false);
    if (badge) badge->stopAllActions();
}
