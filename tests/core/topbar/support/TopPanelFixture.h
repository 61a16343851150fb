/*
 * Puts a TopPanel over a known player state and a clock that advances with the engine's frames.
 * SetUp installs the clock, the player's values and an event counter but makes no panel, so a test
 * can still change UserData before it calls makePanel(). That call also empties the audio log,
 * from which clicks() later counts. TearDown destroys the singletons and gives the wall clock
 * back.
 */
#pragma once

#include <algorithm>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "platform/audio/AudioLog.h"
#include "platform/base/WallClock.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "tests/core/support/SceneFixture.h"

namespace lvtest {

// A top bar on a fresh scene, for a level-5 player with 1,000 gold and 10 diamonds; its countdowns
// run on the engine's virtual clock.
class TopPanelFixture : public SceneFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr long long kEpoch = 1800000000000LL;

    // Turns the director's running time from seconds into milliseconds on top of kEpoch: after 1.5
    // s it returns 1800000001500. It is static because its address is handed to WallClock as a
    // plain function.
    static long long virtualNow() {
        return kEpoch + static_cast<long long>(engine::Director::getInstance()->getTotalTime() * 1000);
    }

    void SetUp() override {
        SceneFixture::SetUp();
        ScreenAdapter::InitAdaptingResolution();
        engine::WallClock::setSource(&virtualNow);
        NetworkData::resetAll();
        // The reset has to come before the assignments below, which it would otherwise undo.
        UserData::reset();
        UserData::level = 5;
        UserData::experience = SceneType::getNextLevelExperience(4);
        UserData::gold = 1000;
        UserData::diamond = 10;
        UserData::bets = 1;
        UserData::totalBet = 20;
        // The file name given here is the one clicks() searches the audio log for.
        MusicPlayer::getInstance()->preloadEffect("click", "click.mp3", false);
        buffEvents = 0;
        auto* listener = engine::EventListenerCustom::create(TopPanel::expBuffChangeEvent,
                                                             [this](engine::EventCustom*) { ++buffEvents; });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override {
        TopPanel::destroyInstance();
        AllFlyingManager::destroyInstance();
        VipManager::destroyInstance();
        NetworkData::resetAll();
        UserData::reset();
        MusicPlayer::destroyInstance();
        engine::WallClock::reset();
        SceneFixture::TearDown();
    }
    TopPanel* makePanel() {
        panel = TopPanel::getInstance();
        EXPECT_NE(panel, nullptr);
        panel->setParentAndzOrder(scene, 500);
        // 510 puts flying objects at a higher z-order than the bar's 500.
        AllFlyingManager::getInstance()->setParentAndzOrder(scene, 510);
        // Drops whatever was logged during setup, so the first clicks() counts from a finished
        // panel.
        engine::AudioLog::take();
        return panel;
    }
    // The "click" effects played since the last call.
    static int clicks() {
        // Taking the log empties it, including lines of other effects, so a second call straight
        // afterwards returns 0. The rfind at position 0 is a prefix test: anything may follow the
        // file name in a line.
        const auto log = engine::AudioLog::take();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("effect.play click.mp3", 0) == 0;
        }));
    }

    TopPanel* panel = nullptr;
    int buffEvents = 0;
};

}  // namespace lvtest
