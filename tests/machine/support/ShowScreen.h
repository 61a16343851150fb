#pragma once

// A machine screen for the win presentations, without gtest so that the fuzzer and the benchmark can
// use it too: it records what the presentation asks of it and lets its caller close the dialogs the
// presentation opens, by hand or, with `autoClose`, one frame after they showed.

#include <functional>
#include <string>
#include <vector>

#include "core/dialog/DialogDelegate.h"
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionSprite.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/labels/Label.h"

namespace lvtest {

// A label that keeps every text it was given.
class RecordingLabel : public engine::Label {
public:
    static RecordingLabel* create() {
        return engine::made(new RecordingLabel(), [](RecordingLabel* l) {
            return l->initWithSystemFont("", "Arial", 12, engine::Size::ZERO, engine::TextHAlignment::Left,
                                         engine::TextVAlignment::Top);
        });
    }
    void setString(const std::string& text) override {
        texts.push_back(text);
        Label::setString(text);
    }
    std::vector<std::string> texts;
};

// A celebration dialog: shows when asked, closes when told, and then calls its after-dismiss callback
// as the screens' dialogs do.
class RecordingDialog : public DialogDelegate {
public:
    static RecordingDialog* create(std::string name, std::vector<std::string>* journal) {
        auto* dialog = new RecordingDialog();
        dialog->name_ = std::move(name);
        dialog->journal_ = journal;
        return engine::made(dialog);
    }
    void setParentAndzOrder(engine::Node*, int) override {}
    void resetParentAndzOrder() override {}
    void show() override {
        if (shown) return;
        shown = true;
        ++shows;
        framesShown = 0;
        if (journal_) journal_->push_back(name_);
    }
    void dismiss() override { close(); }
    void onShowActionFinished() override {}
    void onDismissActionFinished() override {}
    void close() {
        if (!shown) return;
        shown = false;
        if (afterDismissCallback) afterDismissCallback(this);
    }
    const std::string& name() const { return name_; }

    int shows = 0;
    int framesShown = 0;

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

// The screen: the presentation layers, the labels, every celebration dialog, the free-spin box, the
// mission badge and dialog; each dialog's close resumes the controller's presentation.
class ShowScreen : public GameBaseView {
public:
    static ShowScreen* create(GameBaseControl* control, bool autoClose = false) {
        return engine::made(new ShowScreen(), [control, autoClose](ShowScreen* s) {
            s->autoClose = autoClose;
            return s->initWithControl(control);
        });
    }

    bool initWithControl(GameBaseControl* owner) override {
        GameBaseView::initWithControl(owner);
        for (engine::Node** layer : {&showCellLayer, &lineLayer, &backdropLayer, &frameLayer, &effectLayer}) {
            *layer = engine::Node::create();
            addChild(*layer);
        }
        // The reels' layers stand where the machine screens put them.
        const SourceTable& table = *SceneType::_currentPtr->sourceTable;
        for (int rows : {3, 4, 5}) {
            engine::Node* layer = engine::Node::create();
            layer->setPosition(table.layout[static_cast<std::size_t>(1 + rows)] + ScreenAdapter::detail::s_offset);
            addChild(layer);
            reelLayers[static_cast<std::size_t>(rows)] = layer;
        }
        if (SceneType::_currentPtr->bigIconType > 0) {
            reelLayers[0] = engine::Node::create();
            reelLayers[0]->setPosition(table.layout[1] + ScreenAdapter::detail::s_offset);
            addChild(reelLayers[0]);
        }
        showCellLayer->setVisible(false);
        backdropLayer->setVisible(false);
        frameLayer->setVisible(false);
        recordingInfo = RecordingLabel::create();
        recordingWin = RecordingLabel::create();
        infoLabel = recordingInfo;
        winLabel = recordingWin;
        addChild(infoLabel);
        addChild(winLabel);
        freeSpinBox = &box;
        struct Slot {
            DialogDelegate** member;
            const char* name;
        };
        for (const Slot& slot : {Slot{&jackpotDialog, "jackpotDialog"}, Slot{&megaWinDialog, "megaWinDialog"},
                                 Slot{&bigWinDialog, "bigWinDialog"}, Slot{&fruitSpecialDialog, "fruitSpecialDialog"},
                                 Slot{&specialWinDialog, "specialWinDialog"}, Slot{&fiveOfAKindDialog, "fiveOfAKindDialog"},
                                 Slot{&freeSpinDialog, "freeSpinDialog"}, Slot{&levelUpDialog, "levelUpDialog"}}) {
            RecordingDialog* dialog = RecordingDialog::create(slot.name, &journal);
            dialog->afterDismissCallback = [this](engine::Node*) { resumePresentation(); };
            addChild(dialog);
            dialogs.push_back(dialog);
            *slot.member = dialog;
        }
        missionButton = engine::Node::create();
        missionButton->setVisible(false);
        addChild(missionButton);
        missionProgress = MissionSprite::create();
        addChild(missionProgress);
        missionDialog = MissionDialog2::create(this, 600);
        // The screen keeps its dialog; the dialog leaves the screen whenever it closes.
        missionDialog->retain();
        missionDialog->afterDismissCallback = [this](engine::Node*) { resumePresentation(); };
        missionProgress->dialog = missionDialog;
        if (autoClose) scheduleUpdate();
        return true;
    }
    ~ShowScreen() override {
        if (missionDialog) missionDialog->release();
    }

    void showResult() override { journal.push_back("showResult"); }
    void stopAutoSpin() override {
        autoSpin = false;
        journal.push_back("stopAutoSpin");
        if (onStopAutoSpin) onStopAutoSpin();
    }
    void autoSpinStart() override { journal.push_back("autoSpinStart"); }
    void showGuessButton() override {
        journal.push_back("showGuessButton");
        if (onGuessOffered) onGuessOffered();
    }

    // Set: the auto-spin switch also tells the controller, as the machine screens' does.
    std::function<void()> onStopAutoSpin;
    // Set: runs as the card table's guess button is offered.
    std::function<void()> onGuessOffered;

    // Closes every dialog that has shown for a frame or more, the mission dialog as its page would.
    void update(float) override {
        for (RecordingDialog* dialog : dialogs) {
            if (dialog->isShown() && dialog->framesShown++ >= 1) dialog->close();
        }
        if (missionDialog->isShown() && !missionDialog->isDismissing()) {
            if (missionFrames++ >= 1) {
                missionFrames = 0;
                missionDialog->dismiss(true);
            }
        }
    }

    // The one dialog shown now, or null.
    RecordingDialog* openDialog() const {
        for (RecordingDialog* dialog : dialogs) {
            if (dialog->isShown()) return dialog;
        }
        return nullptr;
    }
    // The celebration dialogs shown so far, in order.
    std::vector<std::string> dialogsShown() const {
        std::vector<std::string> names;
        for (const std::string& entry : journal) {
            if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, "Dialog") == 0) names.push_back(entry);
        }
        return names;
    }

    std::vector<std::string> journal;
    std::vector<RecordingDialog*> dialogs;
    RecordingLabel* recordingInfo = nullptr;
    RecordingLabel* recordingWin = nullptr;
    FreeSpinBox box;
    bool autoClose = false;

private:
    void resumePresentation() {
        if (control && control->show) control->show->dispatchCenter();
    }
    int missionFrames = 0;
};

// A presentation (the standard one unless said), writing down each step as it runs: the state and
// the virtual time.
template <class Presentation>
class TracingShowOf : public Presentation {
public:
    using Presentation::kSettle;
    using Presentation::balancePending;
    using Presentation::running;
    using Presentation::state;
    struct Step {
        int state;
        double time;
    };
    static TracingShowOf* create(GameBaseControl* control) {
        return engine::made(new TracingShowOf(), [control](TracingShowOf* s) { return s->initWithControl(control); });
    }
    void dispatchCenter() override {
        if (running) steps.push_back({state, engine::Director::getInstance()->getTotalTime()});
        Presentation::dispatchCenter();
    }
    std::vector<int> states() const {
        std::vector<int> out;
        for (const Step& s : steps) out.push_back(s.state);
        return out;
    }
    // When the step ran for the n-th time; -1 when it did not.
    double timeOf(int state, int nth = 0) const {
        for (const Step& s : steps) {
            if (s.state == state && nth-- == 0) return s.time;
        }
        return -1;
    }
    bool reached(int state) const { return timeOf(state) >= 0; }
    // The balances of the result are settled.
    bool settled() const { return reached(kSettle) && !balancePending; }
    std::vector<Step> steps;
};
using TracingShow = TracingShowOf<GeneralShowImpl>;

// A controller that only counts what the presentation tells it.
class RecordingControl : public GameBaseControl {
public:
    static RecordingControl* create() { return engine::made(new RecordingControl()); }
    void onShowFinished() override { ++showsFinished; }
    void onSpinStart(int, float) override {
        ++spinsStarted;
        if (show) show->stopShow();
    }
    int showsFinished = 0;
    int spinsStarted = 0;
};

// A screen, a spin object when a maker is given, and the presentation (the standard one unless said)
// for a controller of the current venue, built in the order the venue controllers build theirs.
template <class Show = TracingShow>
struct ShowMachineOf {
    GameBaseControl* control = nullptr;
    ShowScreen* screen = nullptr;
    Show* show = nullptr;
};
using ShowMachine = ShowMachineOf<>;

template <class Show = TracingShow>
ShowMachineOf<Show> equipForShow(GameBaseControl* control, bool autoClose,
                                 GameBaseSpin* (*makeSpin)(GameBaseControl*) = nullptr) {
    ShowMachineOf<Show> machine{control, ShowScreen::create(control, autoClose), nullptr};
    control->view = machine.screen;
    control->addChild(machine.screen);
    if (makeSpin) control->setSpin(makeSpin(control));
    machine.show = Show::create(control);
    if (machine.show) {
        control->show = machine.show;
        control->addChild(machine.show);
    }
    return machine;
}

}  // namespace lvtest
