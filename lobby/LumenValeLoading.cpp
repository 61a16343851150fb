/*
 * Lists the art the lobby needs for the stored last world, shows a loading screen while it loads,
 * then opens the lobby. init builds the screen and schedules loadInit followed by loadBegan;
 * loadInit fills the static lists through initRes and copies them into the loader's inherited
 * members. The lists are static and stay filled after this scene is gone. The lobby root notes
 * s_listing when it is built and passes it to purge when it is destroyed, so the number ties a
 * lobby to its filling.
 */
#include "lobby/LumenValeLoading.h"

#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/screen/ScreenAdapter.h"
#include "lobby/LumenvaleControl.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Animation.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

#include <cstdio>
#include "platform/base/Create.h"

std::vector<std::string> LumenValeLoading::s_images;
std::vector<std::string> LumenValeLoading::s_images565;
std::vector<std::string> LumenValeLoading::s_images4444;
// Rises by one in each initRes and is left alone by purge, so the value read after a filling names
// that filling until the next one.
int LumenValeLoading::s_listing = 0;
std::vector<std::string> LumenValeLoading::s_plists;

namespace {

// A resource name with its index: "map_bg_%d.png" and 3 give "map_bg_3.png".
std::string formatString(const char* pattern, int index) {
    // snprintf cuts a name longer than 127 characters instead of writing past the buffer.
    char text[128];
    std::snprintf(text, sizeof text, pattern, index);
    return text;
}

// Serves both as the file to show and as the texture key that loadLeft removes, so the two uses
// must keep the same string.
constexpr const char* kBackground = "game/loading_bg.png";

// Images and sheets go into separate lists and need not pair up: the daily group has four images
// and one plist.
struct Group {
    std::vector<const char*> images;
    std::vector<const char*> plists;
};

// What both worlds load after their own map, in order.
const Group kShared[] = {
    {{"fb_friends_dialog.png"}, {"fb_friends_dialog.plist"}},
    {{"daily/ds_lady.png", "daily/daily.png", "daily/dailybonus.png", "daily/ds_daily.png"}, {"daily/ds_daily.plist"}},
    {{"TimeBonus/time.png", "TimeBonus/tbcollectbonus.png", "TimeBonus/tbglow.png", "TimeBonus/timebonus.png"},
     {"TimeBonus/timebonus.plist"}},
    {{"mini/scratch/scratch.png"}, {"mini/scratch/scratch.plist"}},
    {{"mini/slotmini/slotmini_0.png"}, {"mini/slotmini/slotmini_0.plist"}},
    {{"mini/slotmini/slotmini_1.png"}, {"mini/slotmini/slotmini_1.plist"}},
    {{"email.png"}, {"email.plist"}},
};

void append(const Group& group) {
    for (const char* image : group.images) LumenValeLoading::s_images.emplace_back(image);
    for (const char* plist : group.plists) LumenValeLoading::s_plists.emplace_back(plist);
}

// The twelve map tiles of a world as RGB565 textures.
void appendTiles(const char* pattern) {
    // Gives indexes 0 to 11, for example world/origin/map_bg_0.png to map_bg_11.png. Tiles have no
    // plist, so purge has no frames to remove for them.
    for (int i = 0; i < 12; ++i) LumenValeLoading::s_images565.push_back(formatString(pattern, i));
}

// The loading art every loading scene of the lobby shows.
engine::Animation* loadingAnimation() {
    // The four frames are looked up by name, so loading.plist must already be in the frame cache
    // when this is called.
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < 4; ++i) frames.push_back(cache->getSpriteFrameByName(formatString("loading_%d.png", i)));
    return engine::Animation::createWithSpriteFrames(frames, 0.5f);
}

}  // namespace

LumenValeLoading* LumenValeLoading::create() {
    return engine::made(new LumenValeLoading());
}

LumenValeLoading::~LumenValeLoading() {
    // loadLeft drops this sheet too; doing it here covers a scene that is destroyed before its
    // loading got that far.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("loading.plist");
    // Gives back the reference init took. The pointer is still null when init failed before the
    // bar was created.
    if (progressBar_ != nullptr) progressBar_->release();
}

bool LumenValeLoading::init() {
    if (!Node::init()) return false;
    setName("LumenValeLoading");
    // Must come before the spinner, its animation and the bar, which all take their frames from
    // this sheet by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("loading.plist");

    auto* background = engine::Sprite::create(kBackground);
    // A missing background or spinner is tolerated, while a missing bar makes init fail.
    if (background != nullptr) {
        background->setPosition(ScreenAdapter::center(0, 0));
        addChild(background, 10);
    }
    auto* spinner = engine::Sprite::createWithSpriteFrameName("loading_0.png");
    if (spinner != nullptr) {
        spinner->setPosition(ScreenAdapter::getPosition(480, 115));
        spinner->runAction(engine::RepeatForever::create(engine::Animate::create(loadingAnimation())));
        addChild(spinner, 100);
    }
    progressBar_ = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("loading_bar.png"));
    if (progressBar_ == nullptr) return false;
    // A reference of its own besides the parent's, so the pointer stays valid for updateBar and
    // getProgressBar until the destructor.
    progressBar_->retain();
    progressBar_->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at the left edge and a change rate in x only make the bar grow from left to
    // right at full height.
    progressBar_->setMidpoint(engine::Vec2(0, 0));
    progressBar_->setBarChangeRate(engine::Vec2(1, 0));
    progressBar_->setPercentage(0);
    progressBar_->setPosition(ScreenAdapter::getPosition(478, 68.5f));
    addChild(progressBar_, 10);

    // Puts listing and loading off by a frame, so init returns before either starts. loadInit has
    // to run first because it supplies the lists that loadBegan works on.
    runAction(DelayFrame::create(1, [this] {
        loadInit();
        loadBegan();
    }));
    // Generic dialogs open on this scene while it loads; the lobby root takes them over in its
    // onEnter.
    GeneralDialogManager::setParent(this);
    GeneralDialogManager::updateDialog();
    return true;
}

void LumenValeLoading::initRes() {
    // The code below only appends, so entries left from an earlier filling would otherwise be
    // listed twice.
    if (!s_images.empty() || !s_plists.empty() || !s_images565.empty() || !s_images4444.empty()) purge();
    // From here on a lobby built on the previous filling no longer matches: if it noted 1 and this
    // makes 2, its purge(1) does nothing and the new lists survive.
    ++s_listing;
    append({{"world/common/map_common.png"}, {"world/common/map_common.plist"}});
    // Any other world id gets the common map sheet and the shared groups, but no tiles or atlases
    // of its own.
    switch (LocalData::getInstance().lastWorldId) {
        case 10000: initWorldOriginRes(); break;
        case 10001: initWorldOrisis(); break;
        default: break;
    }
    for (const Group& group : kShared) append(group);
}

void LumenValeLoading::initWorldOriginRes() {
    appendTiles("world/origin/map_bg_%d.png");
    // This world has a fixed set of eight atlases, 0 to 7, listed without checking that the files
    // exist.
    for (int i = 0; i < 8; ++i) {
        s_images.push_back(formatString("world/origin/map_all_%d.png", i));
        s_plists.push_back(formatString("world/origin/map_all_%d.plist", i));
    }
}

void LumenValeLoading::initWorldOrisis() {
    appendTiles("world/10001SRC/map_bg_%d.png");
    // The package brings as many building atlases as it has; the first missing index ends them.
    constexpr int kMaxAtlases = 64;
    auto* files = engine::FileUtils::getInstance();
    for (int i = 0; i < kMaxAtlases; ++i) {
        // Only the plist is probed, and its image is listed on the strength of it. With plists 0,
        // 1, 2 and 4 present, three pairs are listed and 4 is left out.
        const std::string plist = formatString("world/10001SRC/rided_all_%d.plist", i);
        if (!files->isFileExist(plist)) break;
        s_images.push_back(formatString("world/10001SRC/rided_all_%d.png", i));
        s_plists.push_back(plist);
    }
}

void LumenValeLoading::purge() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Frames are removed while the names are still held; clearing the lists first would leave the
    // sheets in the cache. Textures are not touched here.
    for (const std::string& plist : s_plists) frames->removeSpriteFramesFromFile(plist);
    s_images.clear();
    s_images565.clear();
    s_images4444.clear();
    s_plists.clear();
}

void LumenValeLoading::purge(int listing) {
    if (listing == s_listing) purge();
}

std::string LumenValeLoading::musicOf(int worldId) {
    // Every id except 10001 gets the common music, unknown ids included.
    return worldId == 10001 ? "world/10001SRC/rided_bg.mp3" : "world/common/music/bg.mp3";
}

void LumenValeLoading::loadInit() {
    // The copies below keep a running load independent of the static lists, which a purge may
    // empty meanwhile.
    initRes();
    images = s_images;
    plists = s_plists;
    images565 = s_images565;
}

void LumenValeLoading::loadLeft() {
    auto* textures = engine::TextureCache::getInstance();
    // The loading screen's own art leaves the caches here, before the music of the stored world is
    // preloaded and the base class finishes its part.
    textures->removeTextureForKey(kBackground);
    textures->removeTextureForKey("loading.png");
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("loading.plist");
    MusicPlayer::getInstance()->preloadBackgroundMusic(musicOf(LocalData::getInstance().lastWorldId));
    ILoading::loadLeft();
}

void LumenValeLoading::updateBar() {
    if (progressBar_ != nullptr) progressBar_->setPercentage(percent);
}

void LumenValeLoading::loadEnded() {
    // The new control reads s_listing in its init, so it is bound to the filling current at this
    // moment. If none can be created, the running scene stays.
    if (auto* control = LumenvaleControl::create()) control->run();
}
