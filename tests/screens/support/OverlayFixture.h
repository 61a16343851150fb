#pragma once

#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "core/dialog/SaleOfferDialog.h"
#include "core/screen/ScreenAdapter.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/RandomUtil.h"
#include "machine/control/GameBaseControl.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SourceTable.h"
#include "machine/control/GameBaseShow.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/textures/AssetPolicy.h"
#include "screens/ScreenOverlays.h"
#include "screens/WinCelebration.h"
#include "tests/core/topbar/support/TopPanelFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace lvtest {

// A presentation that counts the times an overlay resumed it, and when.
class ResumeCounter : public GameBaseShow {
public:
    static ResumeCounter* create() { return engine::made(new ResumeCounter()); }
    void dispatchCenter() override { times.push_back(engine::Director::getInstance()->getTotalTime()); }
    std::vector<double> times;
};

// A machine screen with every overlay the screens make, as they make them, that counts what the
// overlays ask of it; with the layers of the reels and the presentation, so that a whole machine can
// run on it.
class OverlayScreen : public GameBaseView {
public:
    static OverlayScreen* create(GameBaseControl* control) {
        return engine::made(new OverlayScreen(), [control](OverlayScreen* s) { return s->initWithControl(control); });
    }
    ~OverlayScreen() override { ScreenOverlays::release(this); }
    bool initWithControl(GameBaseControl* owner) override {
        if (!Node::init()) return false;
        GameBaseView::initWithControl(owner);
        for (engine::Node** layer : {&showCellLayer, &lineLayer, &backdropLayer, &frameLayer, &effectLayer}) {
            *layer = engine::Node::create();
            addChild(*layer);
        }
        const SourceTable& table = *SceneType::_currentPtr->sourceTable;
        for (int rows : {3, 4, 5}) {
            engine::Node* layer = engine::Node::create();
            layer->setPosition(table.layout[static_cast<std::size_t>(1 + rows)] + ScreenAdapter::detail::s_offset);
            addChild(layer);
            reelLayers[static_cast<std::size_t>(rows)] = layer;
        }
        infoLabel = engine::Label::create();
        addChild(infoLabel);
        winLabel = engine::Label::create();
        addChild(winLabel);
        ScreenOverlays::createCelebrations(this);
        ScreenOverlays::createFreeSpin(this);
        return true;
    }
    void showResult() override { ++results; }
    void stopAutoSpin() override {
        autoSpin = false;
        ++autoStops;
    }
    int results = 0;
    int autoStops = 0;
};

// A dialog of the top bar that counts its openings: the rating prompt and the sale offers.
class CountingOffer : public SaleOfferDialog {
public:
    static CountingOffer* create(int* opened) {
        auto* offer = new CountingOffer();
        offer->opened_ = opened;
        return engine::made(offer);
    }
    void show() override { ++*opened_; }
    void showNoviceSale() override { ++*opened_; }
    void showDailySale() override {}
    void showNewSpecialSale() override {}
    bool showSalesAllTypes() override { return false; }

private:
    int* opened_ = nullptr;
};

// A machine on the running scene, its screen holding the overlays, the top bar and the fly layer,
// and the latest spin reply; music playing, effects on, every overlay's sound registered. Skeletons
// written with writeSkeleton are found before the missing-art stand-ins (1 s per animation).
class OverlayFixture : public TopPanelFixture {
protected:
    static constexpr const char* kSounds[] = {"big_win", "mega_win", "jack_pot", "specialwin", "five_kind", "freespin",
                                              "level_up", "ui_fly", "click"};

    void SetUp() override {
        TopPanelFixture::SetUp();
        engine::SystemLog::setCapturing(true);
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::FileUtils::getInstance()->addSearchPath(art.path(), true);
        engine::KeyValueStore::resetInstance();
        engine::BackgroundMusicPlayer::resetInstance();
        engine::SkeletonAnimation::purgeCache();
        TopPanel::dialogMakers.rate = [this](engine::Node*, int) { return CountingOffer::create(&ratePrompts); };
        TopPanel::dialogMakers.sale = [this](engine::Node*, int) { return CountingOffer::create(&noviceOffers); };
        makePanel();
        MusicPlayer::MusicEnabled = true;
        MusicPlayer::EffectEnabled = true;
        for (const char* sound : kSounds) MusicPlayer::getInstance()->preloadEffect(sound, std::string(sound) + ".mp3", false);
        MusicPlayer::getInstance()->preloadBackgroundMusic("venue.mp3");
        MusicPlayer::getInstance()->playBackgroundMusic(true);
        shared = CelebrationShare::captureScreenAndShare;
        CelebrationShare::captureScreenAndShare = [this](const std::string& text) { shares.push_back(text); };
        reply = boost::make_shared<SpinResponse>();
        NetworkData::spinResponse = reply;
        UserData::totalBet = 100;
    }
    void TearDown() override {
        CelebrationShare::captureScreenAndShare = shared;
        TopPanel::dialogMakers.rate = nullptr;
        TopPanel::dialogMakers.sale = nullptr;
        TutorialManager::destroyInstance();
        MusicPlayer::MusicEnabled = true;
        MusicPlayer::EffectEnabled = true;
        engine::SkeletonAnimation::purgeCache();
        engine::AssetPolicy::getInstance()->reset();
        TopPanelFixture::TearDown();
        engine::FileUtils::resetInstance();
        engine::KeyValueStore::resetInstance();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
    }

    using SpinResponse = com::brightharbor::lumenvale::dao::thrift::SpinResponse;

    // The machine and its screen; built by each test once its art and settings are in place.
    OverlayScreen* makeMachine() {
        control = engine::made(new GameBaseControl(), [](GameBaseControl* c) { return c->init(); });
        scene->addChild(control);
        screen = OverlayScreen::create(control);
        control->view = screen;
        control->addChild(screen);
        show = ResumeCounter::create();
        show->initWithControl(control);
        control->show = show;
        control->addChild(show);
        return screen;
    }

    // A skeleton file of the art folder with the named animations and their lengths, and its atlas.
    void writeSkeleton(const std::string& json, const std::string& atlas,
                       const std::vector<std::pair<std::string, double>>& animations) const {
        std::string text = R"({"skeleton":{"width":200,"height":100},"animations":{)";
        for (std::size_t i = 0; i < animations.size(); ++i) {
            if (i) text += ",";
            text += "\"" + animations[i].first + R"(":{"bones":{"root":{"rotate":[{"time":0},{"time":)" +
                    std::to_string(animations[i].second) + "}]}}}";
        }
        text += "}}";
        art.write(json, text);
        art.write(atlas, "page.png\nsize: 64,64\n");
    }

    int resumes() const { return show ? static_cast<int>(show->times.size()) : 0; }
    // The audio calls since the last look.
    static std::vector<std::string> audio() { return engine::AudioLog::take(); }
    static bool played(const std::vector<std::string>& log, const std::string& line) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }
    // A seed whose first draw opens the rating prompt (below 0.5), so that one ask of the top bar
    // shows it.
    static void seedRatingDraw() {
        for (std::uint32_t seed = 1;; ++seed) {
            RandomUtil::seed(seed);
            if (RandomUtil::nextReal() < 0.5) {
                RandomUtil::seed(seed);
                return;
            }
        }
    }

    ScratchFolder device;
    ScratchFolder art;
    GameBaseControl* control = nullptr;
    OverlayScreen* screen = nullptr;
    ResumeCounter* show = nullptr;
    boost::shared_ptr<SpinResponse> reply;
    std::vector<std::string> shares;
    std::function<void(const std::string&)> shared;
    int ratePrompts = 0;
    int noviceOffers = 0;
};

}  // namespace lvtest
