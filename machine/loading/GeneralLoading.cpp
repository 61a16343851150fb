/*
 * Puts up the loading screen, then runs two jobs side by side: preloading the venue's resources
 * and asking the server for entry. init() sends the request at once and leaves the loading to a
 * delayed callback. The reply goes to onNetworkFinished(), which brings the account data and the
 * top panel up to date. Both jobs end in loadEnded(), which lets the first pass without effect and
 * starts the machine on the second.
 */
#include "machine/loading/GeneralLoading.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/host/AndroidControl.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/loading/GameBaseLoading.h"
#include "machine/loading/ResourceUtil.h"
#include "machine/venues/ControlFactory.h"
#include "net/NetworkData.h"
#include "net/handlers/EnterGameHandler.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Animation.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace {

constexpr const char* kBackground = "game/loading_bg.png";
constexpr const char* kLoadingSheet = "loading.plist";
constexpr const char* kLoadingTexture = "loading.png";
// Four frames of half a second make one turn of the spinner last two seconds.
constexpr float kFrameTime = 0.5f;
constexpr int kSpinnerFrames = 4;

engine::Animation* spinnerAnimation() {
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < kSpinnerFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "loading_%d.png", i);
        // A missing frame is left out, which shortens the loop instead of putting a null into the
        // animation.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return engine::Animation::createWithSpriteFrames(frames, kFrameTime);
}

}  // namespace

GeneralLoading* GeneralLoading::create() {
    auto* loading = new (std::nothrow) GeneralLoading();
    return loading ? engine::made(loading) : nullptr;
}

bool GeneralLoading::init() {
    if (!Node::init()) return false;
    setName("GeneralLoading");
    addLoadingArt();
    updateBar();
    // Loading waits for a later frame, so that init() can finish and the scene can be shown before
    // the heavy work begins.
    runAction(DelayFrame::create(1, [this] {
        loadInit();
        loadBegan();
    }));
    // Lowered before sendRequest() is called, so that this reset cannot wipe out a reply, however
    // early it comes.
    networkFinished = false;
    GeneralDialogManager::setParent(this);
    GeneralDialogManager::updateDialog();
    addFeedbackButton();
    // The entry request is under way before the first resource loads.
    sendRequest();
    return true;
}

void GeneralLoading::addLoadingArt() {
    // The sheet has to be registered first: the spinner's animation and the sprites below look up
    // their pictures by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLoadingSheet);
    engine::Animation* animation = spinnerAnimation();
    const engine::Vec2 offset = ScreenAdapter::detail::s_offset;

    if (auto* background = engine::Sprite::create(kBackground)) {
        background->setPosition(ScreenAdapter::detail::s_center);
        addChild(background, 10);
    }
    if (auto* spinner = engine::Sprite::createWithSpriteFrameName("loading_0.png")) {
        spinner->setName("spinner");
        spinner->setPosition(offset + engine::Vec2(493, 115));
        if (animation) spinner->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        addChild(spinner, 100);
    }
    progressBar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_bar.png"));
    if (progressBar) {
        progressBar->setName("progress");
        progressBar->setType(engine::ProgressTimer::Type::BAR);
        // Anchored at the left and changing in width only, the bar fills from left to right: at 25
        // percent its left quarter shows at full height.
        progressBar->setMidpoint(engine::Vec2(0, 0));
        progressBar->setBarChangeRate(engine::Vec2(1, 0));
        progressBar->setPosition(offset + engine::Vec2(478, 68.5f));
        // The same z-order as the background, so the bar lies on top only because it is added
        // later.
        addChild(progressBar, 10);
    }
}

void GeneralLoading::addFeedbackButton() {
    auto* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("general_feedback_normal.png"),
        engine::Sprite::createWithSpriteFrameName("general_feedback_push.png"),
        [](engine::Ref*) { AndroidControl::sendEmail(AndroidControl::feedbackIdentity(), ""); });
    if (!item) return;
    item->setName("feedback");
    const engine::Size size = item->getContentSize();
    // Its lower left corner 10 points right of the screen's.
    item->setPosition(engine::Vec2(size.width / 2 + 10, size.height / 2));
    // The null ends the variable argument list and must stay last.
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setName("feedbackMenu");
    // With the menu at the origin, the item's position set above counts from the scene's own
    // corner.
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, 200);
}

void GeneralLoading::sendRequest() {
    EnterGameHandler::send([this](int status, void* data) { onNetworkFinished(status, data); }, this);
}

void GeneralLoading::loadInit() {
    const SceneType& venue = *SceneType::_currentPtr;
    // Copies, because the shared art is appended to them next. Appending to the venue's own table
    // would make it longer on each visit.
    images = venue.sourceTable->images;
    plists = venue.sourceTable->plists;
    ResourceUtil::loadAllOtherImage(images, plists, venue.id);
    // What the machine releases when the player leaves it.
    GameBaseLoading::images = images;
    GameBaseLoading::plists = plists;
}

void GeneralLoading::loadLeft() {
    // The sprites on screen keep the textures and frames they hold.
    auto* textures = engine::TextureCache::getInstance();
    textures->removeTextureForKey(kBackground);
    textures->removeTextureForKey(kLoadingTexture);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLoadingSheet);

    const SourceTable& table = *SceneType::_currentPtr->sourceTable;
    MusicPlayer* music = MusicPlayer::getInstance();
    music->preloadBackgroundMusic(table.music);
    music->preloadEffect(table.sounds);
    // Kept last, so that the venue's music and sounds have been handed to the player before the
    // base class carries on with its part of this stage.
    ILoading::loadLeft();
}

// init() also calls this once, right after the art is built, so the bar starts from the current
// `percent`. The bar may be null when it could not be made.
void GeneralLoading::updateBar() {
    if (progressBar) progressBar->setPercentage(percent);
}

// Neither argument is used: the values come from the cached responses in NetworkData, and without
// a cached entry the account stays as it is. ChampLoading stores its own reply first and then
// calls this, so whatever it caches is in place before the machine can start.
void GeneralLoading::onNetworkFinished(int, void*) {
    networkFinished = true;
    if (const auto& entry = NetworkData::enterGameResponse) {
        // Only what differs from the account is copied and shown.
        if (entry->level != UserData::level) {
            UserData::level = entry->level;
            TopPanel::getInstance()->setLevel(UserData::level);
        }
        if (entry->gold != UserData::gold) {
            UserData::gold = entry->gold;
            TopPanel::getInstance()->setGold(UserData::gold);
        }
        if (entry->diamond != UserData::diamond) {
            UserData::diamond = entry->diamond;
            TopPanel::getInstance()->setDiamond(UserData::diamond);
        }
        if (entry->exp != UserData::experience) {
            UserData::experience = entry->exp;
            TopPanel::getInstance()->setExp(UserData::experience);
        }
    }
    // The jackpot pool comes from a separate cached response, so it is updated even when there is
    // no entry above.
    if (const auto& refresh = NetworkData::refreshGameResponse) UserData::jackpotPool = refresh->jackpot.jackpotPool;
    // Must stay last: if the resources are already in, this call starts the machine, which should
    // find the account values updated.
    loadEnded();
}

void GeneralLoading::loadEnded() {
    // Called by the last stage and by the reply: the second of the two starts the machine.
    if (!resourcesLoaded || !networkFinished) return;
    if (GameBaseControl* control = ControlFactory::create(SceneType::getCurrentIndex())) control->run();
}
