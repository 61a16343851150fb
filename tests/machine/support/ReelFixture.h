#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/audio/MusicPlayer.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/EffectPlayer.h"
#include "tests/machine/support/MachineFixture.h"
#include "tests/machine/support/ReelView.h"

namespace lvtest {

// A reel machine of a chosen venue with a screen that has its reel layers: the real controller and,
// when asked, the real spin object; the presentation is a fake. The venue's sounds are registered, so
// the audio log names what plays. Spin replies are handed to the spin object as the spin handler
// would, after the test has put the reply in the cache.
class ReelFixture : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        MusicPlayer::EffectEnabled = true;
        RandomUtil::seed(19);
    }
    void TearDown() override {
        // The spins these tests send never reach a server; their requests let their owners go here.
        NetworkHelper::Impl->cancel_all();
        MusicPlayer::EffectEnabled = true;
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }

    // The venue the machine is built for, with its sounds.
    void enterVenue(int venue) {
        SceneType::setCurrentIndex(venue);
        UserData::placeId = 20000 + venue;
        MusicPlayer::getInstance()->preloadEffect(SceneType::_currentPtr->sourceTable->sounds);
        engine::AudioLog::take();
    }

    // A machine on the running scene with a reel screen and no spin object yet.
    AbstractControl* makeReelMachine(int venue) {
        enterVenue(venue);
        control = engine::made(new AbstractControl());
        reelView = ReelView::create(control);
        control->view = reelView;
        control->addChild(reelView);
        show = FakeShow::create();
        show->initWithControl(control);
        show->journal = &reelView->calls;
        control->show = show;
        control->addChild(show);
        control->scheduleUpdate();
        scene->addChild(control);
        engine::testing::stepFrames(1);
        return control;
    }

    // The same with the venue's standard spin object.
    GeneralSpinImpl* makeSpinMachine(int venue) {
        makeReelMachine(venue);
        realSpin = GeneralSpinImpl::create(control);
        EXPECT_NE(realSpin, nullptr);
        control->setSpin(realSpin);
        return realSpin;
    }

    // A cached spin reply with these columns, reel 0 first, each bottom row first.
    static com::brightharbor::lumenvale::dao::thrift::SpinResponse& cacheReply(const std::vector<std::vector<int>>& slot) {
        NetworkData::spinResponse = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::SpinResponse>();
        NetworkData::spinResponse->__set_slot(slot);
        return *NetworkData::spinResponse;
    }

    // The files of the effects played since the last call, in order.
    static std::vector<std::string> playedPaths() {
        std::vector<std::string> played;
        for (const std::string& line : engine::AudioLog::take()) {
            const std::string prefix = "effect.play ";
            if (line.rfind(prefix, 0) != 0) continue;
            played.push_back(line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
        }
        return played;
    }
    // The names of the effects played since the last call, in order; where keys share a file, the
    // last of them in key order.
    static std::vector<std::string> playedEffects() {
        std::map<std::string, std::string> names;
        for (const auto& [name, entry] : MusicPlayer::getInstance()->getSounds()) names[entry.path] = name;
        std::vector<std::string> played;
        for (const std::string& path : playedPaths()) played.push_back(names.count(path) ? names[path] : path);
        return played;
    }
    static std::string soundPath(const std::string& name) { return MusicPlayer::getInstance()->getSounds().at(name).path; }

    static int countOf(const std::vector<std::string>& played, const std::string& name) {
        int n = 0;
        for (const auto& p : played) n += p == name;
        return n;
    }

    // The symbols a reel shows in its visible rows, bottom row first.
    static std::vector<int> visibleColumn(const Wheel1& reel) {
        std::vector<int> column;
        for (int order = 1; order <= reel.rows(); ++order) column.push_back(reel.itemAtOrder(order)->symbol);
        return column;
    }

    AbstractControl* control = nullptr;
    ReelView* reelView = nullptr;
    GeneralSpinImpl* realSpin = nullptr;
};

}  // namespace lvtest
