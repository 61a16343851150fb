/*
 * Covers the screen with two sliding doors while a bonus round's files load and its network reply
 * arrives, then hands over to the round in two steps. The animations and the reply each set a flag
 * and call loadEnded, which moves on once the flags it needs are set. The first step calls
 * onLoaded behind the shut doors and parts them; the second calls onOpened and removes the
 * curtain, or removes the parent view if the reply failed. The BonusData has to outlive the
 * curtain.
 */
#include "bonus/BonusLoading.h"

#include <new>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/control/GameBaseControl.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace {

constexpr const char* kLeft = "game/all/bonus/bs_left.png";
constexpr const char* kRight = "game/all/bonus/bs_right.png";
constexpr const char* kCentre = "game/all/bonus/bs_center.png";
constexpr const char* kIcon = "game/all/bonus/bs_icon.png";
constexpr const char* kIconText = "game/all/bonus/bs_text.png";
constexpr float kIconScale = 0.1f;

engine::Vec2 topRight() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(win.width, win.height);
}

}  // namespace

BonusLoading* BonusLoading::create(BonusData& data) {
    auto* curtain = new (std::nothrow) BonusLoading(data);
    if (!curtain) return nullptr;
    if (!curtain->init()) {
        delete curtain;
        return nullptr;
    }
    curtain->autorelease();
    return curtain;
}

BonusLoading::~BonusLoading() {
    // Null when init failed on a missing picture, before the listener was made.
    if (listener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

// Maps t from 0..1 to a growth factor that starts at 0, overshoots and settles at 1. The first
// line bends time, the last blends the values 0, 0.5053, 2.75, 0.9294 and 1 as a quartic Bezier.
// For t = 0.5, u is about 0.317 and the result about 1.07, which showOpen turns into a scale of
// about 1.06.
float BonusLoading::iconCurve(float t) {
    const float u = 2 * 0.1341f * t * (1 - t) + t * t;
    const float v = 1 - u;
    return 4 * 0.5053f * u * v * v * v + 6 * 2.75f * u * u * v * v + 4 * 0.9294f * u * u * u * v + u * u * u * u;
}

bool BonusLoading::init() {
    if (!ILoading::init()) return false;
    setName("BonusLoading");
    // The machine's textures stay cached under the game.
    purgeTextures = false;

    left_ = engine::Sprite::create(kLeft);
    right_ = engine::Sprite::create(kRight);
    centre_ = engine::Sprite::create(kCentre);
    icon_ = engine::Sprite::create(kIcon);
    if (!left_ || !right_ || !centre_ || !icon_) return false;
    // The anchor is the door's inner edge, so at x = 0 the whole door lies left of the screen; the
    // right door mirrors this at the window's width.
    left_->setAnchorPoint(engine::Vec2(1, 0.5f));
    left_->setPosition(engine::Vec2(0, 0));
    addChild(left_, 0, "left");
    right_->setAnchorPoint(engine::Vec2(0, 0.5f));
    right_->setPosition(topRight());
    addChild(right_, 0, "right");
    centre_->setPosition(ScreenAdapter::detail::s_center);
    centre_->setVisible(false);
    addChild(centre_, 10, "centre");
    icon_->setPosition(ScreenAdapter::getPosition(490, 348));
    icon_->setVisible(false);
    addChild(icon_, 20, "icon");
    if (auto* text = engine::Sprite::create(kIconText)) {
        text->setPosition(engine::Vec2(318, -11));
        icon_->addChild(text, 1);
    }

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The curtain's own reference, which the destructor gives back after taking the listener off
    // the dispatcher.
    listener_->retain();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);

    loadInit();
    return true;
}

void BonusLoading::loadInit() {
    images = data_.textures;
    plists = data_.plists;
    showOpen();
    loadBegan();
}

void BonusLoading::loadLeft() {
    MusicPlayer::getInstance()->preloadEffect(data_.effects);
    ILoading::loadLeft();
}

// Slides the doors in until they overlap: the left one's inner edge goes to 692, the right one's
// to 272. The icon's sequence is the longest and sets the pace: 0.5 s wait, 0.5 s growth, 0.3 s
// rest, so doorsClosed is set after about 1.3 s.
void BonusLoading::showOpen() {
    MusicPlayer::getInstance()->playEffect("bonus_open", false, 1.0f, 0.0f, 1.0f);
    left_->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.5f, ScreenAdapter::getPosition(692, 320))));
    right_->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.5f, ScreenAdapter::getPosition(272, 320))));
    centre_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
            // Transparent before it becomes visible, so that the fade does not begin with a flash
            // of the full picture.
            centre_->setOpacity(0);
            centre_->setVisible(true);
        }),
        engine::EaseBounceOut::create(engine::FadeIn::create(0.5f)), nullptr));
    engine::Sprite* icon = icon_;
    icon_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([icon] {
            icon->setScale(kIconScale);
            icon->setVisible(true);
        }),
        DynamicNumber<float>::create(0.5f, 0.0f, 1.0f,
                                     [icon](float t) { icon->setScale(kIconScale + (1 - kIconScale) * iconCurve(t)); }),
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] {
            doorsClosed = true;
            loadEnded();
        }),
        nullptr));
}

// Parts the doors again; doorsOpen follows after about 0.7 s, 0.2 s after they stop. When the
// doors were the last thing waited for, this runs inside the callback of the icon's sequence from
// showOpen.
void BonusLoading::showClose() {
    MusicPlayer::getInstance()->playEffect("bonus_close");
    left_->stopAllActions();
    right_->stopAllActions();
    left_->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, 0)));
    right_->runAction(engine::MoveTo::create(0.5f, topRight()));
    centre_->stopAllActions();
    centre_->setVisible(false);
    engine::Sprite* icon = icon_;
    icon_->stopAllActions();
    icon_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, kIconScale), engine::Hide::create(), engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this] {
            doorsOpen = true;
            loadEnded();
        }),
        nullptr));
    (void)icon;
}

// A non-zero status is a failure. It is recorded before loadEnded runs, because that call may
// start the first hand-over at once; the failure is acted on at the second.
void BonusLoading::onNetworkFinished(int status, void*) {
    if (status != 0) data_.networkOk = false;
    networkFinished = true;
    loadEnded();
}

void BonusLoading::loadEnded() {
    if (!resourcesLoaded) return;
    if (doorsClosed && networkFinished) {
        // Cleared before the callback, so that a further call cannot repeat this hand-over.
        // onLoaded runs even when the reply failed.
        doorsClosed = false;
        if (data_.onLoaded) data_.onLoaded();
        showClose();
        return;
    }
    if (!doorsOpen) return;
    doorsOpen = false;
    // This node (and, on the failed road, its parent) goes away inside its own callback.
    retain();
    autorelease();
    if (data_.networkOk) {
        if (data_.onOpened) data_.onOpened();
        removeFromParentAndCleanup(true);
        return;
    }
    engine::Node* view = getParent();
    if (!view) return;
    // The dialogs and the music go back to the machine before the view that held them is freed.
    if (GameBaseControl* control = GameBaseControl::getInstance()) {
        GeneralDialogManager::setParent(control);
        GeneralDialogManager::updateDialog();
    }
    MusicPlayer::getInstance()->setBackgroundMusicVolume(1.0f);
    MusicPlayer::getInstance()->playBackgroundMusic(true);
    view->retain();
    view->autorelease();
    view->removeFromParentAndCleanup(true);
}

// Works from the data alone, since the curtain has removed itself by the second hand-over. The
// lists must still name what loadInit copied: an entry dropped since then would not be released
// here.
void BonusLoading::purge(BonusData& data) {
    auto* textures = engine::TextureCache::getInstance();
    for (const std::string& file : data.textures) textures->removeTextureForKey(file);
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& file : data.plists) frames->removeSpriteFramesFromFile(file);
    MusicPlayer::getInstance()->unloadEffect(data.effects);
}
