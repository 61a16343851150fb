#pragma once

#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "core/dialog/DialogDelegate.h"
#include "core/data/UserData.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/StaticAutoRelease.h"
#include "machine/control/AbstractControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/base/Create.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "tests/core/topbar/support/TopPanelFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace lvtest {

// The coin shop the top bar offers when the gold is short; counts its openings.
class CountingShop : public DialogDelegate {
public:
    static CountingShop* create(int* opened) {
        auto* shop = new CountingShop();
        // The counter stays the caller's and must outlive the shop, because show() writes through
        // the pointer without a null check.
        shop->opened_ = opened;
        return engine::made(shop);
    }
    void setParentAndzOrder(engine::Node*, int) override {}
    void resetParentAndzOrder() override {}
    void show() override { ++*opened_; }
    void dismiss() override {}
    void onShowActionFinished() override {}
    void onDismissActionFinished() override {}

private:
    int* opened_ = nullptr;
};

// A screen that writes down what the machine asks of it.
class RecordingView : public GameBaseView {
public:
    static RecordingView* create(GameBaseControl* control) {
        return engine::made(new RecordingView(), [control](RecordingView* v) { return v->initWithControl(control); });
    }
    bool initWithControl(GameBaseControl* owner) override {
        GameBaseView::initWithControl(owner);
        winLabel = engine::Label::create();
        addChild(winLabel);
        // The box is a member of the view, so this pointer is good for as long as the view and is
        // not to be deleted.
        freeSpinBox = &box;
        return true;
    }
    void onSpinStart() override { calls.push_back("onSpinStart"); }
    void onSpinFinished() override { calls.push_back("onSpinFinished"); }
    void setButtonEnabled(bool enabled) override {
        buttonEnabled = enabled;
        calls.push_back(enabled ? "buttons on" : "buttons off");
    }
    void showParticle(const engine::Vec2&) override { calls.push_back("showParticle"); }
    void moveParticle(const engine::Vec2&) override { calls.push_back("moveParticle"); }
    void pauseParticle() override { calls.push_back("pauseParticle"); }
    void hideParticle() override { calls.push_back("hideParticle"); }
    void autoSpinStart() override { calls.push_back("autoSpinStart"); }

    // Matches the whole text: "buttons on" is found, "buttons" alone is not. It tells neither
    // position nor count; read calls for those.
    bool saw(const std::string& call) const {
        for (const auto& c : calls) {
            if (c == call) return true;
        }
        return false;
    }

    std::vector<std::string> calls;
    FreeSpinBox box;
};

struct SpinCall {
    int swipe;
    float speed;
    float drag;
};

class FakeSpin : public GameBaseSpin {
public:
    // A touch move has no swipe, so 0 fills that field: movedByTouch(2, 5) is kept as {0, 2, 5}.
    void movedByTouch(float speed, float drag) override { moves.push_back({0, speed, drag}); }
    void beginSpin(int swipe, float speed, float drag) override { spins.push_back({swipe, speed, drag}); }
    std::vector<SpinCall> spins;
    std::vector<SpinCall> moves;
};

// Stands in for the presentation; the journal shows its calls among the screen's.
class FakeShow : public GameBaseShow {
public:
    static FakeShow* create() { return engine::made(new FakeShow()); }
    void beginShow() override {
        ++begun;
        // Null until makeMachine sets it; a show created alone just counts. stopShow is counted
        // but never enters the journal.
        if (journal) journal->push_back("beginShow");
    }
    void stopShow() override { ++stopped; }
    int begun = 0;
    int stopped = 0;
    std::vector<std::string>* journal = nullptr;
};

// A reel machine with a recording screen, a fake spin object and a fake presentation, built as the
// venue controllers build theirs; a player with 10,000 gold at a total bet of 100.
class MachineFixture : public TopPanelFixture {
protected:
    void SetUp() override {
        TopPanelFixture::SetUp();
        engine::SystemLog::setCapturing(true);
        engine::FileUtils::resetInstance();
        // The path is set on the instance made after the reset; set before it, the path would go
        // with the old one.
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        engine::BackgroundMusicPlayer::resetInstance();
        UserData::gold = 10000;
        UserData::totalBet = 100;
        UserData::bets = 5;
        UserData::expBuff = 0;
        UserData::experience = 0;
        // The maker captures this fixture but sits in static storage, so TearDown has to clear it
        // before the fixture is gone.
        TopPanel::dialogMakers.shop = [this](engine::Node*, int) { return CountingShop::create(&shopOpened); };
        makePanel();
    }
    void TearDown() override {
        TutorialManager::destroyInstance();
        StaticAutoRelease::purge();
        TopPanel::dialogMakers.shop = nullptr;
        VipManager::setLogonTable({}, 0, -1);
        TopPanelFixture::TearDown();
        // Taken after the base teardown, so that lines logged there are discarded too and do not
        // reach the next test.
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
    }

    // Each call overwrites view, spin and show, which then refer to the newest machine only.
    template <class Control = AbstractControl>
    Control* makeMachine() {
        auto* control = engine::made(new Control());
        view = RecordingView::create(control);
        control->view = view;
        control->addChild(view);
        spin = new FakeSpin();
        control->setSpin(spin);
        // Gives up the reference that new left here. It must follow setSpin: by then the control
        // holds the spin object, while an earlier release would destroy it.
        spin->release();
        show = FakeShow::create();
        show->initWithControl(control);
        show->journal = &view->calls;
        control->show = show;
        control->addChild(show);
        control->scheduleUpdate();
        return control;
    }
    // A machine entered as navigation enters one: its scene replaces the running one.
    AbstractControl* enterMachine() {
        AbstractControl* control = makeMachine();
        control->run();
        engine::testing::stepFrames(1);
        return control;
    }
    engine::Vec2 inside() const { return {480, 350}; }
    engine::Vec2 outside() const { return {50, 50}; }

    static float musicVolume() { return engine::BackgroundMusicPlayer::getInstance()->getBackgroundMusicVolume(); }
    static bool musicPaused() { return engine::BackgroundMusicPlayer::getInstance()->isPaused(); }

    ScratchFolder device;
    int shopOpened = 0;
    // Plain pointers without ownership, null until makeMachine and not to be used once the machine
    // is gone.
    RecordingView* view = nullptr;
    FakeSpin* spin = nullptr;
    FakeShow* show = nullptr;
};

}  // namespace lvtest
