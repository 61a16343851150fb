/*
 * Brings the application up and reacts when it leaves or returns to the foreground. Launch
 * prepares the view, the design resolution, the download folders, the log, the game services and
 * both network clients, then runs the start-up scene; the order matters, as later steps use what
 * earlier ones set.
 */
#include "core/startup/AppDelegate.h"

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/host/AndroidControl.h"
#include "core/host/NativeBridge.h"
#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "core/startup/AppLoading.h"
#include "core/startup/GameServices.h"
#include "core/utils/Version.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "net/download/SourceManager.h"
#include "platform/director/Director.h"
#include "platform/director/GLView.h"

std::string AppDelegate::debugText;

AppDelegate::~AppDelegate() {
    if (NetworkHelper::Impl) NetworkHelper::Impl->close();
    if (NetworkHelper::BgClient) NetworkHelper::BgClient->close();
}

void AppDelegate::initGLContextAttrs() { engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // A view that already exists is kept. One must be set before InitAdaptingResolution, which
    // reads its frame size.
    if (director->getOpenGLView() == nullptr) director->setOpenGLView(engine::GLView::create("lumenvale"));
    debugText.clear();
    director->setAnimationInterval(1.0 / 60);
    ScreenAdapter::InitAdaptingResolution();
    UserData::appVersion = Version::parse(AndroidControl::versionName);
    // The download root is the host's choice, or "download/" under the writable folder.
    SourceManager::downloadRoot = NativeBridge::downloadRoot;
    if (!SourceManager::GlobalInitial()) logx::error("the download folders could not be made under %s", SourceManager::downloadRoot.c_str());
    // The root must end with a slash here, since the folder name is simply appended: "download/"
    // gives "download/logs/".
    logx::default_global_init(SourceManager::downloadRoot + "logs/");
    // Navigation calls through the functions handed over here, so this has to come before the
    // start-up scene runs.
    registerGameServices();
    NetworkHelper::Impl->connect("");
    NetworkHelper::BgClient->connect("");
    AppLoading* loading = AppLoading::create();
    if (loading == nullptr) {
        logx::error("the start-up scene could not be built");
        return false;
    }
    loading->run();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    MusicPlayer::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    MusicPlayer::getInstance()->resumeBackgroundMusic();
}
