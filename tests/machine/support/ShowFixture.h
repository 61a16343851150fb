#pragma once

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/navigation/GameManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/show/GeneralShowImpl.h"
#include "net/NetworkData.h"
#include "platform/audio/AudioLog.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/MachineFixture.h"
#include "tests/machine/support/ShowScreen.h"

namespace lvtest {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// The reel controller, counting what the presentation tells it.
class CountingControl : public AbstractControl {
public:
    void onShowFinished() override {
        ++showsFinished;
        AbstractControl::onShowFinished();
    }
    void onSpinStart(int touch, float drag) override {
        ++spinsStarted;
        AbstractControl::onSpinStart(touch, drag);
    }
    int showsFinished = 0;
    int spinsStarted = 0;
};

// A reel machine with a presentation (the standard one unless said) on a recording screen (dialogs
// closed by the test), the spin object faked unless a maker is given: the presentation is driven
// with the replies the tests make.
template <class Show>
class ShowFixtureOf : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        venue(0);
        UserData::bets = 15;
        UserData::totalBet = 300;
        UserData::level = 5;
        MusicPlayer::getInstance()->preloadEffect("all_wins", "all_wins.mp3", false);
        GameManager::scenes.bonusGame = [this](int id) {
            bonusGames.push_back(id);
            engine::Director::getInstance()->pushScene(engine::Scene::create());
        };
    }
    void TearDown() override {
        GameManager::scenes.bonusGame = nullptr;
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }

    void venue(int id) { SceneType::setCurrentIndex(id); }

    // A machine of the current venue on the running scene.
    void build(bool autoClose = false, GameBaseSpin* (*makeSpin)(GameBaseControl*) = nullptr) {
        control = engine::made(new CountingControl());
        if (!makeSpin) {
            spin = new FakeSpin();
            control->setSpin(spin);
            spin->release();
        }
        const ShowMachineOf<Show> machine = equipForShow<Show>(control, autoClose, makeSpin);
        screen = machine.screen;
        presentation = machine.show;
        ASSERT_NE(presentation, nullptr);
        scene->addChild(control);
        engine::testing::stepFrames(1);
    }

    // A result of ordinary symbols in every cell of the layout, nothing won.
    static boost::shared_ptr<dao::SpinResponse> result() {
        auto r = boost::make_shared<dao::SpinResponse>();
        const SlotType& layout = *SceneType::_currentPtr->slotType;
        for (int reel = 0; reel < layout.reelCount; ++reel) {
            std::vector<int32_t> column;
            for (int row = 0; row < layout.rowsPerReel[static_cast<std::size_t>(reel)]; ++row) {
                column.push_back((reel + 2 * row) % 6);
            }
            r->slot.push_back(column);
        }
        r->gold = 20000;
        r->diamond = 30;
        r->level = 5;
        return r;
    }

    // The controller's spin reply arrives and the reels stop: the presentation begins.
    void present(const boost::shared_ptr<dao::SpinResponse>& reply) {
        NetworkData::spinResponse = reply;
        EvaluatorImpl::Instance->anlyze();
        engine::AudioLog::take();
        presentation->beginShow();
    }

    // Steps frames until the condition holds, at most `seconds` of virtual time.
    bool stepUntil(const std::function<bool()>& condition, double seconds = 30) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !condition(); ++i) engine::testing::stepFrames(1);
        return condition();
    }
    // Steps until a celebration dialog shows and closes it; its name, or "" when none showed.
    std::string closeNextDialog(double seconds = 30) {
        if (!stepUntil([this] { return screen->openDialog() != nullptr; }, seconds)) return "";
        RecordingDialog* dialog = screen->openDialog();
        const std::string name = dialog->name();
        dialog->close();
        return name;
    }
    bool settled() const { return presentation->settled(); }
    bool played(const std::string& file) const {
        for (const auto& line : engine::AudioLog::take()) {
            if (line.rfind("effect.play " + file, 0) == 0) return true;
        }
        return false;
    }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }

    CountingControl* control = nullptr;
    ShowScreen* screen = nullptr;
    Show* presentation = nullptr;
    std::vector<int> bonusGames;
};
using ShowFixture = ShowFixtureOf<TracingShow>;

}  // namespace lvtest
