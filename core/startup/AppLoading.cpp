/*
 * Runs the start-up as a chain of callbacks. `init` sends the version check and builds the scene;
 * the reply leads, directly or through an update dialog, to `startLoading`, which probes the
 * server roots. A found root starts the staged resource loading and the login side by side, and
 * the login reply starts the sale packages and the purchase upload. These branches meet in
 * `loadEnded`, which returns without effect until `resourcesLoaded`, `networkFinished` and
 * `salesDone` are all true. The label and the bar are held from `buildArt` until the destructor.
 */
#include "core/startup/AppLoading.h"

#include <cstdio>

#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/LocalData.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/host/AndroidControl.h"
#include "core/host/SlotHelper.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/startup/AppDelegate.h"
#include "core/text/StringsManager.h"
#include "core/topbar/TopPanel.h"
#include "features/shop/Payment.h"
#include "features/social/FacebookFriendManager.h"
#include "features/social/FacebookManager.h"
#include "lobby/BaseLumenvaleView.h"
#include "lobby/LumenValeLoading.h"
#include "lobby/TimeBonusNode.h"
#include "net/Connection.h"
#include "net/ErrorDialog.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/NetworkUtil.h"
#include "net/download/AppVersion.h"
#include "net/download/SourceManager.h"
#include "net/handlers/CheckVersionHandler.h"
#include "net/handlers/LoginHandler.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Animation.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace {

// The shared art of every screen after the start-up, in the default pixel format.
const char* const kImages[] = {
    "addgold.png", "pink.png", "common_nums.png", "vip_nums.png", "ui_panel.png", "setting_ui.png", "sale_ui.png",
    "all/gold/boom.png", "all/gold/coinsaddaction.png", "all/gold/collect.png", "all/gold/gold.png",
    "all/diamond/flyingDiamond.png", "mission/mission_small_0.png", "mission/mission_small_1.png",
    "mission/mission.png", "mission/mission1.png", "champion_entry.png", "vip.png",
};
// Each entry has a texture of the same base name in `kImages`. Images such as "addgold.png" and
// "pink.png" have no frame list here.
const char* const kPlists[] = {
    "common_nums.plist", "vip_nums.plist", "ui_panel.plist", "setting_ui.plist", "sale_ui.plist",
    "mission/mission_small_0.plist", "mission/mission_small_1.plist", "mission/mission.plist",
    "mission/mission1.plist", "champion_entry.plist", "vip.plist",
};

// The lobby's sound effects, kept across moves (not releasable).
struct Effect {
    const char* name;
    const char* file;
};
const Effect kEffects[] = {
    {"build_click", "world/common/music/build_click.mp3"},
    {"daily_time_bonus_spin_click", "world/common/music/daily_time_bonus_spin_click.mp3"},
    {"level_up_daily_bonus_show", "world/common/music/level_up_daily_bonus_show.mp3"},
    {"time_bonus_collect_click", "world/common/music/time_bonus_collect_click.mp3"},
    {"click", "world/common/music/click.mp3"},
    {"num", "world/common/music/num.mp3"},
    {"gold_start", "all/music/gold_start.mp3"},
    {"gold_change", "all/music/gold_change.mp3"},
    {"gold_small", "all/music/gold_small.mp3"},
    {"gold_tick", "all/music/gold_tick.mp3"},
    {"ui_fly", "all/music/ui_fly.mp3"},
    {"halloween_gold", "all/music/halloween_gold.mp3"},
    {"task_window_open", "all/music/task_window_open.mp3"},
    {"gold_top_start", "all/music/gold_top_start.mp3"},
};

constexpr int kSecondWorld = GameManager::kSecondWorld;

// Adding 0.5 before the cast rounds to the nearest whole number: 41.6 becomes 42.1 and shows as
// 42, while 41.4 becomes 41.9 and shows as 41. The text needs at most 22 bytes even for the
// longest int, so 32 are enough.
std::string percentText(float percent) {
    char text[32];
    std::snprintf(text, sizeof text, "Updating:%d%%", static_cast<int>(percent + 0.5f));
    return text;
}

}  // namespace

// The result is autoreleased, so a caller must run or retain it before the pool is drained. Null
// means that `init` refused the scene, and callers have to check for it.
AppLoading* AppLoading::create() {
    auto* loading = new AppLoading();
    if (!loading->init()) {
        // Released, not deleted: a version check may still hold the scene.
        loading->release();
        return nullptr;
    }
    loading->autorelease();
    return loading;
}

// Gives back the references taken in `buildArt`. Either pointer can still be null when `init`
// failed, hence the tests.
AppLoading::~AppLoading() {
    if (statusLabel_ != nullptr) statusLabel_->release();
    if (progressBar_ != nullptr) progressBar_->release();
}

bool AppLoading::init() {
    if (!Node::init()) return false;
    setName("AppLoading");
    // The version check goes out first and the art is built while it is under way; its reply is
    // handled in a later frame, once the scene is whole.
    readInfoAndCheckVersion();
    buildArt();
    // `setStatus` and `updateBar` use these two without a null check, so a scene lacking either is
    // refused here. The version check has already been sent by then, which is why the requests are
    // cancelled before `init` reports failure.
    if (statusLabel_ == nullptr || progressBar_ == nullptr) {
        // A start-up without its scene goes no further.
        NetworkHelper::Impl->cancel_all();
        return false;
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    // Only the release of a key acts; the press handler is deliberately empty.
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GeneralDialogManager::setParent(this);
    GeneralDialogManager::updateDialog();
    // Every start-up, a re-login included, gets a new top bar and fly layer. The old ones go a frame
    // later, out of whatever callback of theirs may have started this scene.
    runAction(DelayFrame::create(1, [this] { dropOldBars(); }));
    buildFeedbackButton();
    if (!AppDelegate::debugText.empty()) {
        const std::string font = StringsManager::getInstance()->getString("system_word_font", "Arial");
        auto* debug = engine::Label::createWithSystemFont(AppDelegate::debugText, font, 20);
        debug->setAnchorPoint(engine::Vec2(0, 0));
        debug->setPosition(ScreenAdapter::detail::s_bottomLeft + engine::Vec2(10, 60));
        // At 1000 the text lies above the feedback menu (200), the status label (120) and the rest
        // of the art (10).
        addChild(debug, 1000);
    }
    return true;
}

// The frame lists are loaded first because the spinner, the bar and the feedback button look their
// frames up by name. A missing background or spinner is just left out, but a missing label or bar
// leaves its field null, and `init` then fails.
void AppLoading::buildArt() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("loading.plist");
    frames->addSpriteFramesWithFile("general_dialog.plist");
    std::vector<engine::SpriteFrame*> animationFrames;
    // Four frames at 0.5 seconds each make one turn of the spinner last 2 seconds.
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "loading_%d.png", i);
        animationFrames.push_back(frames->getSpriteFrameByName(name));
    }
    auto* animation = engine::Animation::createWithSpriteFrames(animationFrames, 0.5f);

    statusLabel_ = engine::Label::createWithBMFont(Constant::labelFontNormal, checkingText);
    if (statusLabel_ != nullptr) {
        // This extra reference belongs to the field, so the pointer stays valid whatever happens
        // to the child list. The destructor releases it.
        statusLabel_->retain();
        statusLabel_->setName("status");
        statusLabel_->setColor(Constant::labelColor);
        // Anchored at its right edge, the text ends 10 units from the screen's right side and
        // grows to the left, so status texts of different lengths keep the same end.
        statusLabel_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        statusLabel_->setPosition(ScreenAdapter::detail::s_bottomRight + engine::Vec2(-10, 30));
        addChild(statusLabel_, 120);
    }
    if (auto* background = engine::Sprite::create("loading_bg.png")) {
        background->setPosition(ScreenAdapter::detail::s_center);
        addChild(background, 10);
    }
    if (auto* spinner = engine::Sprite::createWithSpriteFrameName("loading_0.png")) {
        spinner->setPosition(ScreenAdapter::getPosition(480, 115));
        spinner->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        addChild(spinner, 10);
    }
    progressBar_ = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_bar.png"));
    if (progressBar_ != nullptr) {
        progressBar_->retain();
        progressBar_->setName("progress");
        progressBar_->setType(engine::ProgressTimer::Type::BAR);
        // With the midpoint at the left and a change rate of 1 across and 0 upwards, the bar fills
        // from left to right at full height: at 50 percent its left half shows.
        progressBar_->setMidpoint(engine::Vec2(0, 0));
        progressBar_->setBarChangeRate(engine::Vec2(1, 0));
        progressBar_->setPercentage(0);
        progressBar_->setPosition(ScreenAdapter::getPosition(478, 68.5f));
        addChild(progressBar_, 10);
    }
}

// Without its sprites the button may be missing, and the start-up goes on without it.
void AppLoading::buildFeedbackButton() {
    auto* item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("general_feedback_normal.png"),
                                                engine::Sprite::createWithSpriteFrameName("general_feedback_push.png"),
                                                [](engine::Ref*) { AndroidControl::sendEmail(AndroidControl::feedbackIdentity(), ""); });
    if (item == nullptr) return;
    item->setName("feedback");
    const engine::Size size = item->getContentSize();
    // The menu sits at the origin, so this is a position in the scene. The item is placed by its
    // centre: at a width of 80, x is 50 and the left edge lies 10 units in, with the bottom edge
    // on the screen's edge.
    item->setPosition(engine::Vec2(size.width / 2 + 10, size.height / 2));
    // The argument list is variadic and must end with nullptr.
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setName("feedbackMenu");
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, 200);
}

void AppLoading::setStatus(const std::string& text) { statusLabel_->setString(text); }

// `loadAllInitData` has to come first, since the certificate path, the uid and the uuid used below
// are taken from the data it loads. The request goes out last, after the certificate file, the
// send gate and the root are set.
void AppLoading::readInfoAndCheckVersion() {
    LocalData& local = LocalData::getInstance();
    local.loadAllInitData();
    // Both connections verify https roots against the copied "server.crt" from here on, and send
    // nothing that names the player before its identity is on disk.
    NetworkHelper::Impl->set_ca_file(local.caFilePath);
    NetworkHelper::BgClient->set_ca_file(local.caFilePath);
    NetworkHelper::Impl->set_send_gate(&LocalData::identityOnDisk);
    NetworkHelper::BgClient->set_send_gate(&LocalData::identityOnDisk);
    UserData::uid = local.uid;
    UserData::uuid = local.uuid;
    SourceManager::readLocalVersion();
    // This root serves the version check only. `onCheckUrlsEnded` replaces it with the probed one
    // before the login is sent, and the background connection gets its root there too.
    NetworkHelper::Impl->set_url_root(SlotConfig::check_version_url);
    CheckVersionHandler::send([this](int status, void* data) { onCheckVersionFinished(status, data); }, this);
}

// The status is ignored and the stored reply alone decides, so `NetworkData::appVersion` must not
// be null here. Without a download link there is nothing to offer, and loading starts even if the
// reply asks for an update.
void AppLoading::onCheckVersionFinished(int, void*) {
    const AppVersion& reply = *NetworkData::appVersion;
    if (reply.downloads.empty() || reply.downloads.front().empty()) {
        startLoading();
        return;
    }
    const std::string link = reply.downloads.front();
    // This branch returns without `startLoading` and neither button calls it, so a forced update
    // ends the start-up here.
    if (reply.forceUpdate) {
        GeneralDialogManager::showConfirm(
            forceUpdateText, [link](engine::Ref*) { AndroidControl::toUrl(link); },
            [](engine::Ref*) { GameManager::doQuit(); });
        return;
    }
    // No dialog appears when there is no update or when the player has already turned this version
    // down.
    if (!reply.hasUpdate || LocalData::getInstance().isSkipVersion(reply.appVersion)) {
        startLoading();
        return;
    }
    // Tells a refusal from an acceptance. The first button clears the flag before it opens the
    // link, so `onUpdateDialogClosed` stores the version as skipped only if the link was not
    // chosen.
    skipPending = true;
    const std::string offered = reply.appVersion;
    GeneralDialogManager::showConfirm(
        optionalUpdateText,
        [this, link](engine::Ref*) {
            skipPending = false;
            AndroidControl::toUrl(link);
        },
        [this, offered](engine::Ref*) { onUpdateDialogClosed(offered); });
}

// Loading starts in either case; the flag only decides whether the offered version is remembered
// for the `isSkipVersion` test of later start-ups.
void AppLoading::onUpdateDialogClosed(const std::string& offeredVersion) {
    startLoading();
    if (skipPending) LocalData::getInstance().saveSkipVersion(offeredVersion);
}

void AppLoading::startLoading() {
    SourceManager::readLatestVersion();
    // The second world counts as downloaded only if a local version of its scenes is recorded and
    // that version needs no update.
    GameManager::isRidedDownloaded =
        SourceManager::localScenesVersion.count(kSecondWorld) != 0 && !SourceManager::checkNeedUpdateScene(kSecondWorld);
    LocalData& local = LocalData::getInstance();
    // A player who was last in a later world goes back to the first one while the second is not
    // ready. This must be saved before loading, as `loadLeft` picks the music and `loadEnded` the
    // destination from the same stored id.
    if (local.lastWorldId > GameManager::kFirstWorld && !GameManager::isRidedDownloaded) {
        local.saveLastWorldID(GameManager::kFirstWorld);
    }
    // `loadInit` copies the static lists of LumenValeLoading, so they have to be prepared before
    // it runs.
    LumenValeLoading::initRes();
    loadInit();
    entrys_ = NetworkData::appVersion->entrys;
    probe(firstProbeSeconds);
}

// Used for the first search, with 30 seconds, and for each Retry, with 10 seconds over the same
// roots.
void AppLoading::probe(int seconds) {
    NetworkUtil::startProbe(entrys_, seconds, whileAlive([this](const std::string& root) { onCheckUrlsEnded(root); }));
    setStatus(searchingText);
}

// An empty root means that the probe found no server. Nothing further is started then until the
// player chooses Retry, which leads back here with a new result.
void AppLoading::onCheckUrlsEnded(const std::string& root) {
    if (root.empty()) {
        setStatus(noServerText);
        GeneralDialogManager::showRetry(noServerText, [this](engine::Ref*) { probe(retryProbeSeconds); },
                                        GeneralDialog::RETRY_QUIT);
        return;
    }
    // Both connections need the new root before the login is sent, or it would go to the
    // version-check address.
    NetworkHelper::Impl->set_url_root(root);
    NetworkHelper::BgClient->set_url_root(root);
    loadBegan();
    setStatus(loggingInText);
    LoginHandler::send([this](int status, void* data) { onUserLoginFinished(status, data); }, this);
    // A one-time request: it is cleared before the Facebook test, so it lapses if the player is
    // not logged on there.
    if (GameManager::getFriendsAgain) {
        GameManager::getFriendsAgain = false;
        if (FacebookManager::isFacebookLogon) FacebookManager::GetFriends();
    }
}

void AppLoading::onUserLoginFinished(int, void*) {
    // A reply quicker than the frame that drops the old top bar and fly layer drops them here: what
    // follows builds the new ones, which that frame must not take away.
    dropOldBars();
    // This has to precede the purchase upload. When no update is needed it sets `salesDone`
    // without calling `loadEnded`, so an upload that finishes at once must find the flag already
    // set, or nothing would open the map.
    startSalesStep();
    SlotHelper::initDataAnalysis(std::to_string(UserData::uid));
    FacebookFriendManager::getInstance()->initFriendInf();
    const auto& entry = *NetworkData::enterLumenvaleResponse;
    TimeBonusNode::resetTimeBonus(entry.tbTimeLeft, entry.tbIndex, static_cast<long>(entry.tbTotalTime));
    // `networkFinished` is set by this callback and not by the login reply, so the map waits for
    // the purchase step as well.
    Payment::getInstance()->startAddPayments(whileAlive([this] {
        networkFinished = true;
        loadEnded();
    }));
    // The top bar and the fly layer need nothing past the login reply: built while the purchase
    // upload (or the last resource stages) is still under way, they are ready when `loadEnded`
    // asks for them (which they already are when it ran just now).
    TopPanel::getInstance();
}

// Called by the delayed action of `init` and by the login reply; whichever comes first does the
// work and the other returns at once. The flag belongs to the scene, so the scene of the next
// re-login drops the bars built by this one.
void AppLoading::dropOldBars() {
    if (oldBarsDropped_) return;
    oldBarsDropped_ = true;
    TopPanel::destroyInstance();
    AllFlyingManager::destroyInstance();
}

void AppLoading::startSalesStep() {
    SourceManager::readSalesNeedUpdate();
    if (!SourceManager::checkNeedUpdateSales()) {
        setStatus("");
        salesDone = true;
        return;
    }
    salesDone = false;
    setStatus(percentText(0));
    SourceManager::downloadAllScales(whileAlive([this](float percent) { setStatus(percentText(percent)); }),
                                     whileAlive([this](bool ok) {
                                         // Set on failure too: a failed sale download changes the
                                         // status text but does not hold up the start-up.
                                         salesDone = true;
                                         setStatus(std::string("Updating ") + (ok ? "Successfully" : "Failed"));
                                         loadEnded();
                                     }));
}

// `assign` replaces whatever the lists held, and the lobby's entries follow the shared ones. The
// 565 and 4444 lists come from the lobby alone.
void AppLoading::loadInit() {
    images.assign(std::begin(kImages), std::end(kImages));
    images.insert(images.end(), LumenValeLoading::s_images.begin(), LumenValeLoading::s_images.end());
    plists.assign(std::begin(kPlists), std::end(kPlists));
    plists.insert(plists.end(), LumenValeLoading::s_plists.begin(), LumenValeLoading::s_plists.end());
    images565 = LumenValeLoading::s_images565;
    images4444 = LumenValeLoading::s_images4444;
}

// Drops the start-up art from the caches before the last resources are loaded.
// "general_dialog.plist", loaded by the same `buildArt`, is left in place.
void AppLoading::loadLeft() {
    auto* textures = engine::TextureCache::getInstance();
    textures->removeTextureForKey("loading_bg.png");
    textures->removeTextureForKey("loading.png");
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("loading.plist");
    MusicPlayer* music = MusicPlayer::getInstance();
    music->preloadBackgroundMusic(LumenValeLoading::musicOf(LocalData::getInstance().lastWorldId));
    for (const Effect& effect : kEffects) music->preloadEffect(effect.name, effect.file, false);
    ILoading::loadLeft();
}

void AppLoading::updateBar() { progressBar_->setPercentage(percent); }

// Reached from several branches, and the last one to finish gets through. If resources and
// purchases are done while sale packages are still downloading, the call returns here, and the
// download's own callback later opens the map.
void AppLoading::loadEnded() {
    if (!resourcesLoaded || !networkFinished || !salesDone) return;
    // A count of 0 or 1 marks the first logon of the day and clears the daily counters; from 2 on
    // they are kept. This is done before `startOnlineTime`.
    if (NetworkData::logonResponse->todayLogonCount <= 1) {
        UserData::specialSaleNum = 0;
        UserData::onlineTime = 0;
        UserData::onlineBonusLastShowTime = 0;
    }
    Payment::getInstance()->startOnlineTime();
    BaseLumenvaleView::resetStatic();
    TopPanel::getInstance()->updateAll();
    UserData::placeId = 0;
    GameManager::gotoLumenvale(LocalData::getInstance().lastWorldId, false);
}

// Back and Backspace toggle the quit dialog. While the error dialog exists and is spinning, keys
// are ignored; the null test must come first, as there may be no such dialog.
void AppLoading::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (ErrorDialog::_sharedInstance != nullptr && ErrorDialog::_sharedInstance->isSpinning()) return;
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE) return;
    if (GeneralDialogManager::isQuitDialogShow()) {
        GeneralDialogManager::closeQuitDialog();
    } else {
        GeneralDialogManager::showQuit();
    }
}
