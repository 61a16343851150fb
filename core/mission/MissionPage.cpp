/*
 * Shows one mission node with its reward and lets the player collect it. `init` builds every
 * sprite, counter and button once; `updateAll` then only shows, hides, moves and relabels them,
 * and ends in `changeButton`. The mode stored there is what `showAddition` reads, so that call
 * belongs after an update. A tap on collect sends the request, and `onNetworkFinished` credits the
 * reward, starts the flights and finally calls `collectCallback`. The badge, stamp and caption may
 * be null and are checked at each use.
 */
#include "core/mission/MissionPage.h"

#include <algorithm>
#include <cstdio>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingGold.h"
#include "core/log/logx.h"
#include "core/screen/GraphicsUtil.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "net/handlers/TakeMissionHandler.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kButtonX = 230;
constexpr float kButtonY = -150;
constexpr float kRewardWidth = 100;
// The delay before the collect callback when nothing flies, so that the callback still comes from
// an action and not from inside the network reply.
constexpr float kMinWait = 0.001f;

// The places of the reward icons, by how many rewards the star pays.
const engine::Vec2 kRewardPlaces[2][2] = {
    {{13, -146}, {0, 0}},
    {{-152, -146}, {13, -146}},
};

// The greyed look is a second sprite made from the `up` frame, as a node can have only one parent.
// The callback starts empty and is set later.
engine::MenuItemSprite* makeButton(const char* up, const char* down, bool greyWhenOff) {
    auto* normal = engine::Sprite::createWithSpriteFrameName(up);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(down);
    engine::Sprite* disabled = greyWhenOff ? GraphicsUtil::setGray(engine::Sprite::createWithSpriteFrameName(up)) : nullptr;
    return engine::MenuItemSprite::create(normal, pressed, disabled, engine::MenuItem::Callback());
}

// Earlier actions are stopped first, so that two pops never scale the node at once. It stays at
// scale 0 for 0.3 seconds and grows to 1 over the next 0.5, a little past it on the way because of
// the back easing.
void popIn(engine::Node* node) {
    node->stopAllActions();
    node->setScale(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)), nullptr));
}

}  // namespace

MissionPage* MissionPage::create() { return engine::made(new MissionPage()); }

bool MissionPage::init() {
    if (!engine::Node::init()) return false;
    setName("missionPage");
    if (auto* backdrop = engine::Sprite::create("mission/ms_dialog_bg.png")) {
        addChild(backdrop, -1);
        setContentSize(backdrop->getContentSize());
    }

    titleGroup = engine::Node::create();
    titleGroup->setPosition(engine::Vec2(0, 190));
    addChild(titleGroup, 10);
    titleNumber = FontManager::createMissionBigNum();
    if (!titleNumber) return false;
    titleNumber->setName("nodeNumber");
    titleNumber->setAnchorPoint(engine::Vec2(0, 0));
    titleNumber->setPosition(engine::Vec2(94, -27));
    titleGroup->addChild(titleNumber);
    if (auto* title = engine::Sprite::createWithSpriteFrameName("ms_dialog_title.png")) {
        // Anchored by its right edge at 70, while the number starts at 94: both grow outwards, and
        // the gap of 24 stays the same however long the number is.
        title->setAnchorPoint(engine::Vec2(1, 0.5f));
        title->setPositionX(70);
        titleGroup->addChild(title);
    }
    // Takes the place of the title group at the same height; the two are never visible together.
    titleBadge = engine::Sprite::createWithSpriteFrameName("ms_dialog_title_c.png");
    if (titleBadge) {
        titleBadge->setPosition(engine::Vec2(10, 190));
        titleBadge->setVisible(false);
        addChild(titleBadge, 10);
    }
    completedStamp = engine::Sprite::createWithSpriteFrameName("ms_completed.png");
    if (completedStamp) {
        completedStamp->setName("completed");
        completedStamp->setPosition(engine::Vec2(0, 28));
        completedStamp->setVisible(false);
        addChild(completedStamp, 0);
    }
    rewardCaption = engine::Sprite::createWithSpriteFrameName("ms_awards.png");
    if (rewardCaption) {
        rewardCaption->setPosition(engine::Vec2(-238, -120));
        addChild(rewardCaption, 0);
    }
    const char* icons[kRewardKinds] = {"panel_gold.png", "panel_diamond.png"};
    // Kind 0 is gold and 1 is diamond, the same order as in `updateBonus` and `rewardInWorld`. The
    // counter is a child of its icon, so it moves and hides with it.
    for (int kind = 0; kind < kRewardKinds; ++kind) {
        auto* icon = engine::Sprite::createWithSpriteFrameName(icons[kind]);
        TextSprite* counter = kind == 0 ? FontManager::createGoldNum() : FontManager::createDiamondNum();
        if (!icon || !counter) return false;
        icon->setName(kind == 0 ? "goldReward" : "diamondReward");
        icon->setVisible(false);
        counter->setName("amount");
        counter->setAnchorPoint(engine::Vec2(0, 0.5f));
        counter->setPosition(engine::Vec2(47, 18));
        icon->addChild(counter);
        addChild(icon, 10);
        rewardIcons[static_cast<std::size_t>(kind)] = icon;
        rewardCounters[static_cast<std::size_t>(kind)] = counter;
    }

    auto* collect = makeButton("ms_collect_up.png", "ms_collect_down.png", true);
    auto* go = makeButton("ms_go_up.png", "ms_go_down.png", true);
    auto* ok = makeButton("ms_ok_up.png", "ms_ok_down.png", true);
    auto* close = makeButton("general_dialog_close_up.png", "general_dialog_close_down.png", false);
    if (!collect || !go || !ok || !close) return false;
    collect->setName("missionCollect");
    go->setName("missionGo");
    ok->setName("missionOk");
    close->setName("missionClose");
    // The three can share one place because at most one of them is visible at a time.
    for (engine::MenuItem* item : {static_cast<engine::MenuItem*>(collect), static_cast<engine::MenuItem*>(go),
                                   static_cast<engine::MenuItem*>(ok)}) {
        item->setPosition(engine::Vec2(kButtonX, kButtonY));
    }
    close->setPosition(engine::Vec2(354, 210));
    collect->setCallback([this](engine::Ref* sender) { onClickCollectButton(sender); });
    collectButton = collect;
    goButton = go;
    okButton = ok;
    closeButton = close;
    menu = engine::Menu::create(collect, go, ok, close, nullptr);
    menu->setName("missionButtons");
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, 100);
    changeButton(OK);
    return true;
}

void MissionPage::setCloseCallBack(const engine::MenuItem::Callback& callback) { closeButton->setCallback(callback); }

void MissionPage::setOKCallBack(const engine::MenuItem::Callback& callback) { okButton->setCallback(callback); }

void MissionPage::setGoCallBack(const engine::MenuItem::Callback& callback) {
    goButton->setCallback(callback);
    // Only `changeButton` reads this, so a callback set after an update does not bring up the go
    // button until the next one.
    hasGoCallback = static_cast<bool>(callback);
}

// Relation 1 asks for all tasks, other values for any one. With tasks at 3 of 3 and 1 of 5 the
// star is incomplete under the first rule and complete under the second. A star without tasks is
// never complete; `all_of` alone would say yes to an empty list.
bool MissionPage::checkCompleted(const MissionStar& star) {
    const auto done = [](const auto& task) { return task.count >= task.total; };
    if (star.relation == 1) return !star.taskList.empty() && std::all_of(star.taskList.begin(), star.taskList.end(), done);
    return std::any_of(star.taskList.begin(), star.taskList.end(), done);
}

void MissionPage::updateAll(int index) {
    if (!NetworkData::missionInfo) return;
    auto& list = NetworkData::missionInfo->nodeList;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        logx::error("mission page asked for node %d of a list of %d; it stays as it is", index, static_cast<int>(list.size()));
        return;
    }
    updateAll(list[static_cast<std::size_t>(index)]);
}

void MissionPage::updateAll(MissionNode& node) {
    // Kept for the collect request and for the comparison with `currentNode`. The title shows one
    // more, so node 0 reads "#1".
    nodeIndex = node.nodeID;
    char number[16];
    std::snprintf(number, sizeof number, "#%d", node.nodeID + 1);
    titleNumber->setString(number);
    // Undoes what a finished star or an earlier `showAddition` left behind, before the code below
    // decides again.
    if (titleBadge) {
        titleBadge->stopAllActions();
        titleBadge->setVisible(false);
    }
    titleGroup->setVisible(true);
    if (rewardCaption) rewardCaption->setVisible(false);
    // A node without stars is shown as completed, which also keeps `front` below from being called
    // on an empty list.
    if (node.completed || node.starList.empty()) {
        updateCompleted();
        return;
    }
    if (completedStamp) completedStamp->setVisible(false);
    updateStar(node.starList.front());
}

void MissionPage::updateCompleted() {
    if (completedStamp) completedStamp->setVisible(true);
    for (engine::Sprite* icon : rewardIcons) icon->setVisible(false);
    // Leaves only the close button visible.
    changeButton(NONE);
}

void MissionPage::updateStar(const MissionStar& star) {
    updateBonus(star);
    updateButton(star);
}

void MissionPage::updateBonus(const MissionStar& star) {
    if (rewardCaption) rewardCaption->setVisible(true);
    const int amounts[kRewardKinds] = {star.gold, star.diamond};
    const int shown = static_cast<int>(std::count_if(std::begin(amounts), std::end(amounts), [](int a) { return a > 0; }));
    int place = 0;
    for (int kind = 0; kind < kRewardKinds; ++kind) {
        engine::Sprite* icon = rewardIcons[static_cast<std::size_t>(kind)];
        icon->setVisible(false);
        if (amounts[kind] <= 0) continue;
        // The row is chosen by how many rewards are paid, the column by how many are placed so
        // far. Gold alone or diamond alone goes to x 13; with both, gold goes to -152 and diamond
        // to 13. `shown` is at least 1 here, since this amount was counted.
        icon->setPosition(kRewardPlaces[shown - 1][place++]);
        icon->setVisible(true);
        TextSprite* counter = rewardCounters[static_cast<std::size_t>(kind)];
        counter->setString(Utils::formatNumber(amounts[kind]));
        Utils::CheckWordWidth(counter, kRewardWidth, 1);
    }
}

void MissionPage::updateButton(const MissionStar& star) {
    // A finished star comes first: it offers collect inside the in-game dialog too.
    if (checkCompleted(star)) {
        changeButton(COLLECT);
        titleGroup->setVisible(false);
        if (titleBadge) titleBadge->setVisible(true);
        return;
    }
    if (inGameDialog) {
        changeButton(GO_TO_MAP);
        return;
    }
    // Outside the dialog the current node gets no main button and other nodes get OK. Without
    // mission info no node counts as current.
    const bool current = NetworkData::missionInfo && NetworkData::missionInfo->currentNode == nodeIndex;
    changeButton(current ? NONE : OK);
}

void MissionPage::changeButton(int mode) {
    buttonMode = mode;
    collectButton->setVisible(mode == COLLECT);
    collectButton->setEnabled(true);
    // Without a way to the mission map the page lets the player close it instead.
    goButton->setVisible(mode == GO_TO_MAP && hasGoCallback);
    okButton->setVisible(mode == OK || (mode == GO_TO_MAP && !hasGoCallback));
    // In collect mode the collect button is the only one left on the page.
    closeButton->setVisible(mode != COLLECT);
}

void MissionPage::showAddition(bool animate) {
    if (buttonMode == COLLECT) {
        titleGroup->setVisible(false);
        if (titleBadge) {
            // The badge may still carry the other frame from an earlier call, so the frame is set
            // each time.
            titleBadge->setSpriteFrame("ms_dialog_title_c.png");
            titleBadge->setVisible(true);
            popIn(titleBadge);
        }
        MusicPlayer::getInstance()->playEffect("task_window_open");
        return;
    }
    if (buttonMode == GO_TO_MAP && animate) {
        titleGroup->setVisible(false);
        if (titleBadge) {
            titleBadge->setSpriteFrame("ms_dialog_title_n.png");
            titleBadge->setVisible(true);
            popIn(titleBadge);
        }
        // OK stands in for the go button here while `buttonMode` stays `GO_TO_MAP`; the next
        // `changeButton` chooses between them afresh.
        goButton->setVisible(false);
        okButton->setVisible(true);
    }
}

void MissionPage::onClickCollectButton(engine::Ref*) {
    // Visibility doubles as the lock: the first tap hides the button, so a second one returns here
    // and sends no second request.
    if (!collectButton->isVisible()) return;
    collectButton->setVisible(false);
    TakeMissionHandler::send(nodeIndex, [this](int status, void*) { onNetworkFinished(status); }, this);
}

engine::Vec2 MissionPage::rewardInWorld(int kind) const {
    const engine::Sprite* icon = rewardIcons[static_cast<std::size_t>(kind)];
    // The icon's position is in its parent's space, so the parent has to convert it.
    return icon->getParent()->convertToWorldSpace(icon->getPosition());
}

void MissionPage::onNetworkFinished(int status) {
    // On a failed request nothing is credited and the collect callback is not called.
    if (status != 0) return;
    float wait = kMinWait;
    const auto reply = NetworkData::takeMissionResponse;
    // Without a ready reply no reward is added, yet the collect callback still runs after the
    // minimum wait.
    if (reply && reply->ready) {
        AllFlyingManager* flights = AllFlyingManager::getInstance();
        if (reply->gold > 0) {
            // The balance rises before the flight starts, so it does not depend on the animation
            // reaching its end.
            UserData::gold += reply->gold;
            UserData::addtionGetGold += reply->gold;
            // The longest wait wins: if the two flights return 1.2 and 1.5, the callback comes
            // after 1.5.
            wait = std::max(wait, flights->getFlyingGold()->flyingGold(kFlyingPieces, true, rewardInWorld(0), true));
        }
        if (reply->diamond > 0) {
            UserData::diamond += reply->diamond;
            UserData::addtionGetDiamond += reply->diamond;
            wait = std::max(wait, flights->getFlyingDiamond()->flyingDiamond(kFlyingPieces, true, rewardInWorld(1), true));
        }
    }
    // The callback comes last because the screen may close the dialog in it, and the flights
    // should have had their time by then.
    runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create([this] {
                                           if (collectCallback) collectCallback();
                                       }),
                                       nullptr));
}
