/*
 * Turns touches on the reel area into spins and carries each spin through charge, reels and
 * presentation back to idle. A touch that begins on an idle machine claims it through touchId; its
 * moves add up a drag, update smooths that once per frame for the spin object, and lifting the
 * finger or leaving the area calls onSpinStart. From there idle stays false until the presentation
 * has ended. Arrival has its own path: once the transition is over, firstEnterCheck opens a
 * pending bonus game or starts the free spins left over.
 */
#include "machine/control/AbstractControl.h"

#include <algorithm>
#include <cmath>

#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/ExperienceGain.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/labels/Label.h"

namespace {
// The bonus entry is scheduled while the entry check's own callback is still running, so the two
// timers need separate keys.
constexpr const char* kEntryCheckKey = "firstEnterCheck";
constexpr const char* kBonusEntryKey = "bonusAtEntry";
constexpr float kWinLabelWidth = 100.0f;
}  // namespace

AbstractControl::~AbstractControl() {
    // The listener's callbacks capture this object, so it leaves the dispatcher before the
    // reference taken in init is given up.
    if (touchListener) {
        unregisterListener();
        touchListener->release();
    }
}

bool AbstractControl::init() {
    if (!Node::init()) return false;
    const engine::Vec2 offset = ScreenAdapter::detail::s_offset;
    // With an offset of 0 the area runs from x 110 to 856 and from y 132 to 574.
    touchRect = engine::Rect(offset.x + 110, offset.y + 132, 746, 442);

    touchListener = engine::EventListenerTouchOneByOne::create();
    // Touches on the reels still reach the listeners behind this one.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    // Keeps the listener alive while it is off the dispatcher between onExit and the next onEnter.
    touchListener->retain();
    registerListener();
    dragTotal = dragMax = dragVelocity = 0;

    // The first spin of a visit is always charged.
    NetworkData::spinResponse.reset();

    TutorialManager* tutorial = TutorialManager::getInstance();
    if (tutorial && !tutorial->isDone(TutorialManager::kMachineStep)) {
        tutorial->show(this, TutorialManager::kMachineStep, nullptr);
    }
    return true;
}

void AbstractControl::registerListener() {
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    listenerActive = true;
}

void AbstractControl::unregisterListener() {
    // The destructor may come after onExit has already removed the listener; the flag makes the
    // second call do nothing.
    if (!listenerActive) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    listenerActive = false;
}

void AbstractControl::onEnter() {
    // On the first entry init has already registered the listener, so this applies to a return
    // after onExit. The old touch id is dropped because that touch's end was never delivered.
    if (touchListener && !listenerActive) {
        registerListener();
        touchId = -1;
    }
    GameBaseControl::onEnter();
}

void AbstractControl::onExit() {
    // Touches stay off while a bonus game's scene covers the machine.
    if (listenerActive) {
        unregisterListener();
        touchId = -1;
    }
    GameBaseControl::onExit();
}

bool AbstractControl::checkGoldEnough() { return goldCoversBet(); }

// An idle machine is claimed by the touch, a busy one just shows the particle trail under the
// finger. Returning false means the moves and the end of this touch are not delivered.
bool AbstractControl::onTouchBegan(engine::Touch* touch, engine::Event*) {
    swipeState = 0;
    const engine::Vec2 point = touch->getLocation();
    if (!touchRect.containsPoint(point)) return false;
    if (idle) {
        // Checked before anything is locked, so a refused touch leaves the buttons and the running
        // show as they were.
        if (!checkGoldEnough()) return false;
        if (show) show->stopShow();
        setButtonsEnabled(false);
        touchId = touch->getID();
        return true;
    }
    if (view) {
        // The trail is created once per spin and moved afterwards; resumeAfterShow hides it and
        // clears the flag.
        if (!particleShown) {
            view->showParticle(point);
            particleShown = true;
        } else {
            view->moveParticle(point);
        }
    }
    return true;
}

void AbstractControl::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 current = touch->getLocation();
    const engine::Vec2 previous = touch->getPreviousLocation();
    // Being idle is not enough: a touch that began during a spin has no touchId, so it cannot
    // start dragging when the machine turns idle under it.
    const bool mayDrag = idle && touchId >= 0;
    if (touchRect.containsPoint(current)) {
        if (!mayDrag) {
            if (view) view->moveParticle(current);
            return;
        }
        const float d = current.y - previous.y;
        if (swipeState != 9) {
            if (show) show->stopShow();
            setButtonsEnabled(false);
            // The first step seeds the filter in update. If 10 is the whole first frame's move,
            // the speed comes out as 0.2 * 10 + 0.3 * 10 + 0.5 * 10 = 10, with no ramp from zero.
            lastFrameDrag = d;
            frameDrag = 0;
            dragVelocity = d;
            // The value 9 marks a running drag, the one state in which update feeds the spin
            // object.
            swipeState = 9;
        }
        frameDrag += d;
        dragTotal += d;
        // Holds the largest distance from the start in either direction: 8 up and then back to 1
        // leaves 8, so the gesture still counts as a swipe.
        dragMax = std::max({dragMax, dragTotal, -dragTotal});
        return;
    }
    // Just the move that crosses the edge acts; later moves outside the area are ignored.
    if (!touchRect.containsPoint(previous)) return;
    // The finger leaves the reel area: the spin starts now.
    if (mayDrag) {
        idle = false;
        touchId = -1;
        onSpinStart(1, 0);
        // Ends the drag state, so update stops moving the reels by touch once the spin has begun.
        swipeState = -3;
    } else if (view) {
        view->pauseParticle();
    }
}

void AbstractControl::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The previous point counts too, so a finger lifted just past the edge still spins. If a move
    // has already started the spin, idle is false and no second one begins.
    if (touchRect.containsPoint(touch->getLocation()) || touchRect.containsPoint(touch->getPreviousLocation())) {
        if (idle && touchId >= 0) {
            idle = false;
            onSpinStart(1, 0);
        } else if (view) {
            view->pauseParticle();
        }
    }
    swipeState = -1;
    if (touchId == touch->getID()) touchId = -1;
}

void AbstractControl::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    // A cancelled touch that had taken the idle machine gives the buttons back and ends its drag.
    if (idle && touchId >= 0 && touchId == touch->getID()) {
        setButtonsEnabled(true);
        swipeState = -1;
    }
    touchId = -1;
}

void AbstractControl::update(float) {
    if (swipeState != 9) return;
    // The weights add up to 1, so a steady drag keeps its speed. A last frame of 20, a speed of 10
    // and a current frame of 40 give 4 + 3 + 20 = 27; a result of -300 is held to -125.
    double v = 0.2 * static_cast<double>(lastFrameDrag) + 0.3 * static_cast<double>(dragVelocity) +
               0.5 * static_cast<double>(frameDrag);
    const double sign = v > 0 ? 1.0 : -1.0;
    if (std::fabs(v) >= kDragSpeedLimit) v = kDragSpeedLimit * sign;
    dragVelocity = static_cast<float>(v);
    if (spin) spin->movedByTouch(dragVelocity, dragTotal);
    // This frame becomes the last one, and the sum restarts so that a resting finger lets the
    // speed fall.
    lastFrameDrag = frameDrag;
    frameDrag = 0;
}

// The touch argument is nonzero for a spin from the reel area and 0 for the one firstEnterCheck
// starts, which can never be a swipe.
void AbstractControl::onSpinStart(int touch, float) {
    // Also cancels a running idle music fade.
    stopAllActions();
    UserData::totalWin = 0;
    UserData::bonusWin = 0;

    const auto& reply = NetworkData::spinResponse;
    // The reply is still that of the previous spin and tells whether this one is free.
    // freeSpinStart covers the first free spin after entry, when there is no reply yet.
    const bool freeSpin = freeSpinStart || (reply && reply->freeSpinLeft >= 1);
    if (!freeSpin) chargeBet();
    // The flag excuses a single spin from the charge.
    freeSpinStart = false;

    const double gain = spinExperienceGain();
    if (reply) {
        // The reply's experience replaces the local sum before the gain is added: 1000 in the
        // reply and a gain of 50 show 1050.
        UserData::experience = reply->experience + gain;
    } else {
        UserData::experience += gain;
    }
    TopPanel::getInstance()->updateExp(-1);

    if (show) show->stopShow();
    MusicPlayer* music = MusicPlayer::getInstance();
    // Undoes the idle fade, which may have left the music silent and paused.
    music->setBackgroundMusicVolume(1);
    music->resumeBackgroundMusic();

    setButtonsEnabled(false);
    idle = false;
    touchId = -1;
    if (view) view->onSpinStart();

    // A largest excursion of 5 makes a swipe, 4.9 does not. A filtered speed at the limit of 125
    // is passed on as 7500.
    const int swipe = touch != 0 && dragMax >= kSwipeDrag ? 1 : 0;
    if (spin) spin->beginSpin(swipe, dragVelocity * 60, dragTotal);
    // Reset after beginSpin has taken the values, so a later spin without a drag does not inherit
    // them.
    dragTotal = dragVelocity = dragMax = 0;
}

void AbstractControl::onSpinFinished() {
    if (const auto& reply = NetworkData::spinResponse) applyExpBuffChange(reply->expBuff);
    if (view) view->onSpinFinished();
    if (show) show->beginShow();
}

void AbstractControl::onShowFinished() {
    if (!resumeAfterShow(idle)) checkGoldEnough();

    // Idle music: silent and paused a while after the presentation; the next spin stops both.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kMusicFadeDelay), engine::CallFunc::create([this] {
            // The fade runs beside the sequence, not in it, so the sequence waits out the fade
            // time itself: the volume falls from 4 to 6.5 seconds after the show, then the music
            // pauses.
            runAction(DynamicNumber<float>::create(kMusicFadeTime, 1.0f, 0.0f, [](float volume) {
                MusicPlayer::getInstance()->setBackgroundMusicVolume(volume);
            }));
        }),
        engine::DelayTime::create(kMusicFadeTime),
        engine::CallFunc::create([] { MusicPlayer::getInstance()->pauseBackgroundMusic(); })));
}

void AbstractControl::stopAutoSpin() { cancelAutoSpin(idle); }

void AbstractControl::onEnterTransitionDidFinish() {
    GameBaseControl::onEnterTransitionDidFinish();
    const auto& entry = NetworkData::enterGameResponse;
    // Set when the bonus game was opened from here, so this is the return from it and not the
    // first arrival.
    if (bonusAtEntry) {
        bonusAtEntry = false;
        // The bonus win is paid here if no free spins follow; otherwise firstEnterCheck hands it
        // to the free spin box.
        if (entry && entry->hasFreeSpin < 1) {
            UserData::gold += UserData::bonusWin;
            if (view && view->winLabel) {
                view->winLabel->setString(Utils::formatNumber(UserData::bonusWin));
                Utils::CheckWordWidth(view->winLabel, kWinLabelWidth, 1);
            }
            TopPanel::getInstance()->updateGoldFlying(UserData::bonusWin);
        }
        // Must precede the check below, which would otherwise open the bonus game again.
        if (entry) entry->hasBonus = false;
        firstEnterCheck();
    }
    if (firstEnterPending) {
        firstEnterPending = false;
        scheduleOnce([this](float) { firstEnterCheck(); }, kEntryDelay, kEntryCheckKey);
    }
}

void AbstractControl::firstEnterCheck() {
    const auto& entry = NetworkData::enterGameResponse;
    if (!entry) return;
    // A bonus game goes before free spins; those start on the return, when hasBonus is false.
    if (entry->hasBonus) {
        scheduleOnce(
            [this](float) {
                bonusAtEntry = true;
                GameManager::gotoBonusGame(SceneType::getCurrentIndex());
            },
            kEntryDelay, kBonusEntryKey);
    } else if (entry->hasFreeSpin >= 1) {
        if (view && view->freeSpinBox) view->freeSpinBox->setSpinLeft(entry->hasFreeSpin, UserData::bonusWin);
        // Set before the call, because without a reply onSpinStart would charge the bet.
        freeSpinStart = true;
        onSpinStart(0, 0);
    }
    if (entry->bonusNotGet > 0.5) {
        UserData::gold += entry->bonusNotGet;
        // Zeroed so that the second check, after a bonus game, does not pay the sum again.
        entry->bonusNotGet = 0;
        TopPanel::getInstance()->setGold(UserData::gold);
    }
    if (view && NetworkData::refreshGameResponse) {
        view->jackpotValue = NetworkData::refreshGameResponse->jackpot.jackpotPool;
    }
}
