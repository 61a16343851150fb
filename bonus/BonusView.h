#pragma once

#include <cassert>
#include <optional>
#include <string>

#include "bonus/BonusData.h"
#include "bonus/BonusLoading.h"
#include "bonus/BonusOver.h"
#include "bonus/kit/BonusEnd.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/log/logx.h"
#include "machine/control/GameBaseControl.h"
#include "net/handlers/EnterBonusHandler.h"
#include "platform/director/Director.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"

// The base of every bonus game view T (which derives from BonusView<T>): it puts the game over the
// machine behind its curtain, moves it into a scene of its own once the round's files and script are
// in, and takes the player back to the machine with the win counted. T provides a static create().
template <class T>
class BonusView : public engine::Node {
public:
    static constexpr float kReturnFade = 0.8f;
    static constexpr int kViewZOrder = 10;
    static constexpr int kCurtainZOrder = 999;

    // Puts a new game over the running scene (the machine's).
    static T* Run() {
        // A round started at entry has no spin start before it: an earlier round's win must not be
        // credited by a refused or unconfirmed one.
        UserData::bonusWin = 0;
        T* view = T::create();
        if (!view) return nullptr;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        running->addChild(view, kViewZOrder);
        MusicPlayer::getInstance()->stopBackgroundMusic(true);
        GeneralDialogManager::setParent(view);
        GeneralDialogManager::updateDialog();
        return view;
    }

    // Moves the view into a scene of its own and pushes it over the machine.
    virtual void enterBonus() {
        if (entered_) return;
        entered_ = true;
        auto* scene = engine::Scene::create();
        scene->setName("BonusScene");
        retain();
        removeFromParentAndCleanup(false);
        scene->addChild(this, 0);
        release();
        MusicPlayer::getInstance()->setBackgroundMusicVolume(MusicPlayer::EffectEnabled ? 0.2f : 1.0f);
        MusicPlayer::getInstance()->playBackgroundMusic(true);
        engine::Director::getInstance()->pushScene(scene);
    }

    // Ends the round and fades back to the machine; later calls do nothing.
    virtual void returnGame() {
        if (returned) return;
        // The curtain's second hand-over would free a pushed view's scene content.
        assert(data.networkOk || !entered_);
        if (MusicPlayer::EffectEnabled) {
            if (isRunning()) {
                runAction(DynamicNumber<float>::create(0.4f, 0.2f, 1.0f, [](float volume) {
                    MusicPlayer::getInstance()->setBackgroundMusicVolume(volume);
                }));
            } else {
                // A round refused in the frame it entered never shows: no ramp can run.
                MusicPlayer::getInstance()->setBackgroundMusicVolume(1.0f);
            }
        }
        returned = true;
        if (entered_) {
            engine::Director::getInstance()->popSceneWithTransition<engine::TransitionFade>(kReturnFade);
        } else {
            retain();
            autorelease();
            removeFromParentAndCleanup(true);
        }
        UserData::totalWin += UserData::bonusWin;
    }

    bool isReturned() const { return returned; }
    bool isEntered() const { return entered_; }
    BonusData& getData() { return data; }
    // The curtain while it exists.
    BonusLoading* getLoading() const { return dynamic_cast<BonusLoading*>(getChildByName("BonusLoading")); }

    ~BonusView() override {
        // The generic dialogs must not keep a freed parent.
        if (GeneralDialogManager::getParent() == this) {
            GeneralDialogManager::setParent(GameBaseControl::getInstance());
            GeneralDialogManager::updateDialog();
        }
        if (overDialog_) overDialog_->release();
        BonusLoading::purge(data);
    }

protected:
    // The end of every game's init: the curtain, then "bonus/enter", which the view owns.
    bool openCurtain() {
        // The back key does nothing in a bonus game, and the machine below never hears it.
        auto* keys = engine::EventListenerKeyboard::create();
        auto swallowBack = [](engine::EventKeyboard::KeyCode code, engine::Event* event) {
            if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE) {
                event->stopPropagation();
            }
        };
        keys->onKeyPressed = swallowBack;
        keys->onKeyReleased = swallowBack;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        BonusLoading* curtain = BonusLoading::create(data);
        if (!curtain) return false;
        addChild(curtain, kCurtainZOrder);
        EnterBonusHandler::send(data.bonusId, [this](int status, void* reply) {
            if (BonusLoading* loading = getLoading()) loading->onNetworkFinished(status, reply);
        }, this);
        return true;
    }

    // The round's result dialog, made at build and kept until the view goes; it closes this view.
    template <class Over>
    Over* makeOver(int zOrder) {
        Over* over = Over::create(this, zOrder);
        if (!over) return nullptr;
        over->retain();
        over->setView(static_cast<T*>(this));
        if (overDialog_) overDialog_->release();
        overDialog_ = over;
        return over;
    }

    // The last build step: a script the game cannot play to its end (`why`) or a board missing a
    // part refuses the round. True when refused.
    bool refuseUnplayable(const std::optional<std::string>& why, bool built) {
        if (why) {
            bonusend::refuse(static_cast<T*>(this), data, *why);
            return true;
        }
        if (!built || !overDialog_) {
            bonusend::refuse(static_cast<T*>(this), data, "the board could not be built");
            return true;
        }
        return false;
    }

    // Sends the round's end with its win: once the server confirmed it the result dialog counts up
    // to `shown`, otherwise the player goes straight back with nothing paid.
    void finishRound(double win, int shown) {
        bonusend::finish(win, this, [this, shown](bool confirmed) {
            if (confirmed && overDialog_) {
                overDialog_->showMsg(shown);
            } else {
                returnGame();
            }
        });
    }

    BonusData data;
    bool returned = false;

private:
    bool entered_ = false;
    BonusOver* overDialog_ = nullptr;
};
