/*
 * Drives the reels through a spin with a per-frame state machine. beginSpin starts them and sends
 * either the ordinary or the tournament request; both replies lead to evaluate, which raises
 * evaluated one frame later. update waits for the last reel to hold and for that flag, hands out
 * staggered holds, may stretch the promising reels, and ends the spin when each reel has reported
 * and the last is at rest. Reports arrive through onWheelFinished, which can postpone one while a
 * wild sinks.
 */
#include "machine/spin/GeneralSpinImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <boost/make_shared.hpp>

#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/ItemXpWord.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/SpinSteps.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "net/handlers/ChampSpinHandler.h"
#include "net/handlers/SpinHandler.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr int kSinkingWildVenue = 11;
constexpr int kFirstTournamentVenue = 1000;

}  // namespace

GeneralSpinImpl* GeneralSpinImpl::create(GameBaseControl* control) {
    return engine::made(new GeneralSpinImpl(), [control](GeneralSpinImpl* s) { return s->initWithControl(control); });
}

GeneralSpinImpl::~GeneralSpinImpl() {
    for (Wheel1*& wheel : wheels) {
        // Covers the whole array, so reels made before a failed initWith are released and unused
        // slots are skipped.
        if (wheel) wheel->release();
        wheel = nullptr;
    }
}

bool GeneralSpinImpl::initWithControl(GameBaseControl* owner) {
    return initWith(owner, [this, owner](int reel) {
        return Wheel1::create(reel, owner, [this](int stopped) { onWheelFinished(stopped); });
    });
}

// Needs SceneType::_currentPtr to point at the venue being opened, since the reel count comes from
// it. A reel that cannot be made ends the setup before update is scheduled.
bool GeneralSpinImpl::initWith(GameBaseControl* owner, const WheelMaker& makeWheel) {
    if (!owner || !owner->view) {
        logx::error("a spin object needs a machine with its screen");
        return false;
    }
    control = owner;
    view = owner->view;
    showSlot = &owner->show;
    // Capped at the array size: a venue listing 6 reels would get 5.
    reelCount = std::min(SceneType::_currentPtr->slotType->reelCount, kMaxReels);
    for (int i = 0; i < reelCount; ++i) {
        Wheel1* wheel = makeWheel(i);
        if (!wheel) return false;
        wheel->retain();
        wheels[static_cast<std::size_t>(i)] = wheel;
    }
    // After the reels, so each frame moves the reels before this object looks at them.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void GeneralSpinImpl::movedByTouch(float speed, float dragged) {
    for (int i = 0; i < reelCount; ++i) wheels[static_cast<std::size_t>(i)]->movedByTouch(speed, dragged);
}

void GeneralSpinImpl::beginSpin(int swipe, float speed, float dragged) {
    drag = dragged;
    tickReel = 0;
    for (int i = 0; i < reelCount; ++i) wheels[static_cast<std::size_t>(i)]->runWithSpeed(swipe != 0, speed, dragged);
    wheels[static_cast<std::size_t>(tickReel)]->tickSound = true;
    phase = SpinPhase::speedingUp;
    // Cleared before sending, so update cannot stop the reels on an earlier result.
    evaluated = false;
    isExcited = false;
    if (MusicPlayer::EffectEnabled) spinsteps::fadeMusic(view, 1.0f, kDuckedVolume, kDuckTime);
    // Venue ids below 1000 take the ordinary request; 1000 and above take the tournament one.
    if (SceneType::_currentPtr->id < kFirstTournamentVenue) {
        SpinHandler::send([this](int status, void* data) { onNetworkFinished(status, data); }, this);
    } else {
        ChampSpinHandler::send(
            UserData::serialId, [this](int serial, void* data) { onChampSpinFinished(serial, data); }, this);
    }
    stopped = false;
}

void GeneralSpinImpl::onNetworkFinished(int, void*) { evaluateLater(); }

void GeneralSpinImpl::evaluateLater() {
    view->runAction(DelayFrame::create(1, [this] { evaluate(); }));
}

void GeneralSpinImpl::evaluate() {
    spinsteps::fitAndClassify();
    isExcited = EvaluatorImpl::Instance->isExcited;
    firstExcitedReel = EvaluatorImpl::Instance->firstExcitedReel;
    evaluated = true;
}

void GeneralSpinImpl::onChampSpinFinished(int serialId, void* data) {
    // Queued before the reply is looked at, so the early returns below still let the reels stop.
    evaluateLater();
    const auto* reply = static_cast<const com::brightharbor::lumenvale::dao::thrift::SpinChampResponse*>(data);
    if (!reply) return;
    // A spin sent in the round the screen has just left still counts as a plain refresh.
    if (reply->refresh.jumpChamp && serialId != view->lastJumpSerial) {
        // On a jump the cached standings stay as they are and the refresh is not rescheduled here.
        view->sendJumpRequest();
        return;
    }
    auto& standings = NetworkData::refreshChampResponse;
    // Allocated only the first time; later replies are written into the same object, so holders of
    // the shared pointer see the new standings.
    if (!standings) standings = boost::make_shared<com::brightharbor::lumenvale::dao::thrift::RefreshChampResponse>();
    *standings = reply->refresh;
    view->reScheduleRefresh();
}

bool GeneralSpinImpl::allReported() const {
    // Bounded by reelCount because the slots beyond it are null.
    return std::all_of(wheels.begin(), wheels.begin() + reelCount, [](const Wheel1* w) { return w->reported; });
}

void GeneralSpinImpl::update(float) {
    // Without reels the index of the last one would be -1.
    if (reelCount == 0) return;
    Wheel1& last = *wheels[static_cast<std::size_t>(reelCount - 1)];
    if (phase == SpinPhase::speedingUp && last.state == ReelMotionState::hold) phase = SpinPhase::waitingResult;
    if (phase == SpinPhase::waitingResult && evaluated) {
        const double firstSpeed = wheels[0]->speed;
        // Every start ends below 0, and the last reel holds only once reel 0 has left its dip.
        assert(firstSpeed < 0);
        // Faster reels get wider gaps: at speed -2500 the root is 50 and the factor 0.38, so five
        // reels hold for 0, 0.38, 0.76, 1.14 and 1.52.
        stopFactor = static_cast<float>(kStopFactor * std::sqrt(-firstSpeed));
        for (int i = 0; i < reelCount; ++i) {
            wheels[static_cast<std::size_t>(i)]->holdOn(static_cast<float>(i) * stopFactor);
        }
        phase = SpinPhase::stopping;
    }
    if (phase != SpinPhase::stopping) return;
    const int first = firstExcitedReel;
    // The lower bound protects the read of reel first - 1, and the upper one rejects
    // kNoExcitedReel, which is 10. Speeds are negative while spinning, so greater than -1000 means
    // slower.
    if (isExcited && first >= 1 && first < reelCount &&
        wheels[static_cast<std::size_t>(first - 1)]->speed > kExcitedStartSpeed) {
        for (int i = first; i < reelCount; ++i) {
            // With five reels, first = 3 and a stopFactor of 0.38, reel 3 gets 1.14 and reel 4
            // gets 2.28, so they still stop in order.
            wheels[static_cast<std::size_t>(i)]->speedUpExited(static_cast<float>(i - first + 1) * stopFactor *
                                                               kExcitedHoldFactor);
        }
        // Lets the anticipation start once per spin; otherwise each later frame would extend the
        // holds and replay the sound.
        isExcited = false;
        MusicPlayer::getInstance()->playEffect(kExcitedSound, false, 1.0f, 0.0f, 1.0f);
    }
    // Both are required: a reel that is sinking its wild has not reported yet, even if the last
    // reel is already at rest.
    if (allReported() && last.atRest) onSpinFinished();
}

void GeneralSpinImpl::onWheelFinished(int reel) {
    Wheel1* wheel = wheelAt(reel);
    if (!wheel) return;
    const auto& reply = NetworkData::spinResponse;
    if (SceneType::_currentPtr->id == kSinkingWildVenue && reply &&
        reel < static_cast<int>(reply->slot.size())) {
        auto& column = reply->slot[static_cast<std::size_t>(reel)];
        // The last entry of a column is its top row. A column such as 3, 5, wild becomes wild,
        // wild, wild in the cached reply, which is what later readers get.
        if (!column.empty() && column.back() == Constant::WILD_ITEM) {
            // The presentation sees the whole reel as wild; the reel reports when its wild has sunk.
            wheel->sink();
            std::fill(column.begin(), column.end(), Constant::WILD_ITEM);
            // Leaves without setting reported, which keeps allReported false and the spin open
            // during the sink.
            return;
        }
    }
    wheel->reported = true;
}

void GeneralSpinImpl::onSpinFinished() {
    // Reset before the controller is called, so a spin started from there keeps its own phase and
    // flags.
    evaluated = false;
    phase = SpinPhase::idle;
    stopped = true;
    if (MusicPlayer::EffectEnabled) spinsteps::fadeMusic(view, kDuckedVolume, 1.0f, kRestoreTime);
    // An anticipation took place on this spin.
    if (firstExcitedReel <= kMaxReels - 1) MusicPlayer::getInstance()->stopEffect(kExcitedSound);
    if (control) control->onSpinFinished();
}

void GeneralSpinImpl::showExpWord() {
    for (int i = 0; i < reelCount; ++i) {
        for (auto& cell : wheels[static_cast<std::size_t>(i)]->cells) {
            // Each cell gets a word node of its own; empty cells are skipped.
            if (cell) cell->setAddtionNodeAndIndex(ItemXpWord::create(), Constant::EXP_ADD_ITEM);
        }
    }
}

void GeneralSpinImpl::setMultiIcon(bool on) {
    for (int i = 0; i < reelCount; ++i) wheels[static_cast<std::size_t>(i)]->multiIcon = on;
}

void GeneralSpinImpl::updateItem(int row) {
    for (int i = 0; i < reelCount; ++i) wheels[static_cast<std::size_t>(i)]->updateItem(row);
}
