/*
 * Supplies the building blocks from which a machine screen assembles itself, each working on the
 * members of the screen it is given. Creation has an order: the buttons come before
 * addButtonMenus, which places them in menus, the mission button before createMissionDialog, which
 * needs its badge, and the counters before the functions that fill them. During play, the counter
 * and button functions refresh those members, while handleBackKey and the option button both end
 * in leave. The online bonus is reached through the shared hooks, and releaseDialogs returns the
 * references taken for the pay table and mission dialog.
 */
#include "screens/ScreenSetup.h"

#include <utility>

#include "core/audio/MusicPlayer.h"
#include "core/log/logx.h"
#include "core/widgets/ScaleButton.h"
#include "machine/catalog/SourceTable.h"
#include "machine/catalog/SlotType.h"
#include "net/NetworkData.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/dialog/DialogDelegate.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/navigation/GameManager.h"
#include "core/screen/GraphicsUtil.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/Utils.h"
#include "core/actions/DelayCallFunc.h"
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionPage.h"
#include "machine/control/GameBaseShow.h"
#include "core/widgets/HoldMenuItem.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/view/GameBaseView.h"
#include "net/ErrorDialog.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"
#include "screens/PaytableDialog.h"

namespace ScreenSetup {

namespace {

constexpr float kLineBetWidth = 60;
constexpr float kCounterWidth = 100;
constexpr float kBetTouchWidening = 1.6f;
constexpr float kBetTouchShift = 0.3f;
constexpr int kLinesBadgeZ = 89;
constexpr int kFirstVenueWithoutMissions = 12;
// The badge's progress of a star just begun, and the pause before the dialog shows it.
constexpr float kNewStarPercent = 0.0001f;
constexpr float kReshowDelay = 1.0f;

engine::Sprite* frameSprite(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

// The disabled picture is a second sprite of the normal frame, since setGray must not work on the
// one shown when the button is up.
engine::MenuItemSprite* makeButton(const char* normal, const char* pressed, const engine::MenuItem::Callback& callback) {
    return engine::MenuItemSprite::create(frameSprite(normal), frameSprite(pressed),
                                          GraphicsUtil::setGray(frameSprite(normal)), callback);
}

}  // namespace

void createPlayButtons(GameBaseView* screen, const PlayButtonHandlers& on) {
    screen->payTableButton = makeButton("paytable_up.png", "paytable_down.png", on.payTable);
    screen->subBetButton = makeButton("subbet_up.png", "subbet_down.png", on.subBet);
    screen->addBetButton = makeButton("addbet_up.png", "addbet_down.png", on.addBet);
    screen->maxBetButton = makeButton("maxbet_up.png", "maxbet_down.png", on.maxBet);
    screen->spinButton = HoldMenuItem::create(frameSprite("spin_up.png"), frameSprite("spin_down.png"),
                                              GraphicsUtil::setGray(frameSprite("spin_up.png")), on.spin, on.holdSpin);
    screen->autoSpinButton = makeButton("auto_up.png", "auto_down.png", on.autoSpin);
    // The bet buttons are small: their touch area reaches further right.
    for (engine::MenuItem* item : {screen->subBetButton, screen->addBetButton}) {
        auto* bet = dynamic_cast<engine::MenuItemSprite*>(item);
        engine::Node* normal = bet ? bet->getNormalImage() : nullptr;
        if (!normal) continue;
        const engine::Size size = normal->getContentSize();
        // For a picture 50 wide the content becomes 80 wide and moves right by 15, which is half
        // of the 30 added. The height stays the same.
        normal->setContentSize(engine::Size(size.width * kBetTouchWidening, size.height));
        normal->setPositionX(normal->getPositionX() + size.width * kBetTouchShift);
        // The pressed and disabled pictures follow to the same x, or the button would jump when
        // its state changes.
        for (engine::Node* other : {bet->getSelectedImage(), bet->getDisabledImage()}) {
            if (other) other->setPositionX(normal->getPositionX());
        }
        // The item has to take over the wider size too, because the size set above belongs to the
        // picture and not to the item.
        bet->setContentSize(normal->getContentSize());
    }

    const struct {
        engine::MenuItem* item;
        const char* name;
        float x, y;
    } placed[] = {
        {screen->payTableButton, "payTableButton", 122, 66}, {screen->subBetButton, "subBetButton", 206, 57},
        {screen->addBetButton, "addBetButton", 305, 57},     {screen->maxBetButton, "maxBetButton", 700, 64},
        {screen->spinButton, "spinButton", 820, 74},         {screen->autoSpinButton, "autoSpinButton", 820, 74},
    };
    // Positions are design coordinates that ScreenAdapter converts for the actual screen. A button
    // that could not be made is skipped.
    for (const auto& p : placed) {
        if (!p.item) continue;
        p.item->setName(p.name);
        p.item->setPosition(ScreenAdapter::getPosition(p.x, p.y));
    }
    // Auto spin stands at the same place as the spin button, (820, 74), so it starts hidden and
    // disabled and leaves the place to spin.
    if (screen->autoSpinButton) {
        screen->autoSpinButton->setVisible(false);
        screen->autoSpinButton->setEnabled(false);
    }
}

void createMissionButton(GameBaseView* screen, const engine::MenuItem::Callback& onPress) {
    // Venue 11 is the last one to get the button; from 12 on both members stay unset.
    if (SceneType::getCurrentIndex() >= kFirstVenueWithoutMissions) return;
    MissionSprite* badge = MissionSprite::create();
    if (!badge) return;
    ScaleButton* button = ScaleButton::create(badge, onPress);
    if (!button) return;
    button->setName("missionButton");
    button->setPosition(ScreenAdapter::detail::s_topRight + engine::Vec2(-67, -183));
    // Set only when both the badge and its button exist; createMissionDialog takes a null badge as
    // a sign that the screen has no missions.
    screen->missionProgress = badge;
    screen->missionButton = button;
}

// Call this after the buttons are made, since the auto-spin button is read from the screen. Leave
// that button out of `items`: it gets its parent below, and a node can have only one.
void addButtonMenus(GameBaseView* screen, std::initializer_list<engine::MenuItem*> items, int z) {
    auto* menu = engine::Menu::create();
    menu->setName("buttons");
    menu->setPosition(engine::Vec2(0, 0));
    screen->addChild(menu, z);
    for (engine::MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    auto* autoMenu = engine::Menu::create();
    autoMenu->setName("autoButtons");
    autoMenu->setPosition(engine::Vec2(0, 0));
    screen->addChild(autoMenu, z);
    if (screen->autoSpinButton) autoMenu->addChild(screen->autoSpinButton);
}

// Entry 0 of the layout is used as the cell size and entry 1 + rows as the point to start from.
// With 3 rows, a cell of 100 by 80, a point of (200, 150) and k of 42, x is 200 - 50 - 42 = 108
// and y is 150 + 80 * 2 = 310, before ScreenAdapter converts them.
engine::Vec2 linesBadgePosition() {
    const SceneType& venue = *SceneType::_currentPtr;
    const SourceTable& table = *venue.sourceTable;
    const int rows = venue.slotType->rowsPerReel[0];
    const engine::Vec2 point = table.layout[static_cast<std::size_t>(1 + rows)];
    const engine::Vec2 cell = table.layout[0];
    // Venues 3 and 7 put the badge 10 units further left than the others.
    const float k = venue.id == 3 || venue.id == 7 ? 52 : 42;
    return ScreenAdapter::getPosition(point.x - cell.x / 2 - k, point.y + cell.y * (0.5f + 0.5f * static_cast<float>(rows)));
}

// The position is used as given, so it must already be converted for the screen, as the result of
// linesBadgePosition is.
void createLinesBadge(GameBaseView* screen, const engine::Vec2& position) {
    auto* badge = engine::Sprite::create("lines_bg.png");
    if (!badge) return;
    badge->setName("linesBadge");
    badge->setPosition(position);
    screen->addChild(badge, kLinesBadgeZ);
    if (TextSprite* lines = FontManager::createGeneral()) {
        lines->setName("lines");
        // The text is a child of the badge, so this position is in the badge's space and needs no
        // ScreenAdapter.
        lines->setPosition(engine::Vec2(23, 19));
        lines->setScale(0.6f);
        lines->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        lines->setString(Utils::formatNumber(SceneType::_currentPtr->lines));
        badge->addChild(lines);
    }
}

void createCounters(GameBaseView* screen, int z) {
    screen->lineBetLabel = FontManager::createGoldNum();
    screen->totalBetLabel = FontManager::createGoldNum();
    screen->winLabel = engine::Label::create();
    const struct {
        engine::Node* label;
        const char* name;
        float x;
    } counters[] = {
        {screen->lineBetLabel, "lineBetLabel", 256},
        {screen->totalBetLabel, "totalBetLabel", 409},
        {screen->winLabel, "winLabel", 565},
    };
    for (const auto& c : counters) {
        if (!c.label) continue;
        c.label->setName(c.name);
        c.label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        c.label->setPosition(ScreenAdapter::getPosition(c.x, 55));
        screen->addChild(c.label, z);
    }
    // The status label takes every presentation text and is never shown.
    screen->infoLabel = engine::Label::createWithBMFont(Constant::labelFontNormal, "Good Luck!");
    if (screen->infoLabel) {
        screen->infoLabel->setName("infoLabel");
        screen->infoLabel->setColor(Constant::numberColor);
        screen->infoLabel->setPosition(ScreenAdapter::getPosition(489, 123));
        screen->infoLabel->setVisible(false);
        screen->addChild(screen->infoLabel, z);
    }
    // The start is read from the label's position, so this has to come after the loop that places
    // the counters.
    if (screen->winLabel) {
        if (FlyingGold* gold = AllFlyingManager::getInstance()->getFlyingGold()) {
            gold->setStartPosition(screen->winLabel->getPosition());
        }
    }
}

void showBetCounters(GameBaseView* screen) {
    // The cast yields null both for a missing label and for one that is not a TextSprite, and
    // either is skipped.
    if (auto* line = dynamic_cast<TextSprite*>(screen->lineBetLabel)) {
        line->setString(Utils::formatNumber(UserData::bets));
        Utils::CheckWordWidth(line, kLineBetWidth, 1);
    }
    if (auto* total = dynamic_cast<TextSprite*>(screen->totalBetLabel)) {
        total->setString(Utils::formatNumber(UserData::totalBet));
        Utils::CheckWordWidth(total, kCounterWidth, 1);
    }
}

void showTotalWin(GameBaseView* screen) {
    // Formatted once, so that the counter and the status text show the same number. Only the
    // counter is fitted to a width.
    const std::string win = Utils::formatNumber(UserData::totalWin);
    if (screen->winLabel) {
        screen->winLabel->setString(win);
        Utils::CheckWordWidth(screen->winLabel, kCounterWidth, 1);
    }
    if (screen->infoLabel) screen->infoLabel->setString("Total Win: " + win);
}

void setPlayButtonsEnabled(GameBaseView* screen, bool enabled) {
    // Compares with the last state set through here and not with the buttons themselves: a button
    // switched elsewhere is not corrected by a repeated call with the same value.
    if (enabled == screen->buttonEnabled) return;
    for (engine::MenuItem* button : {screen->subBetButton, screen->addBetButton, screen->maxBetButton, screen->spinButton,
                                     dynamic_cast<engine::MenuItem*>(screen->missionButton)}) {
        if (button) button->setEnabled(enabled);
    }
    if (TopPanel* top = TopPanel::peekInstance()) {
        if (auto* option = top->getOptionButton()) option->setEnabled(enabled);
    }
    // Stored last and only here in this function, so the next call can tell whether there is a
    // change to make.
    screen->buttonEnabled = enabled;
}

// Asking has a visible effect: a refusal opens the top bar's notice, so call it only when the
// player really tries to bet. Gold equal to the bet is enough: 500 pays a bet of 500, 499 does
// not.
bool canPayBet() {
    if (UserData::gold >= UserData::totalBet) return true;
    TopPanel::getInstance()->showNotNotEnoughMoney();
    return false;
}

void listenToBackKey(GameBaseView* screen, std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)> onRelease) {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    keys->onKeyReleased = std::move(onRelease);
    // The listener is bound to the screen as a node and takes its priority from the screen's place
    // in the scene graph.
    screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
}

// One key release does at most one thing, because each branch returns. The order decides what
// closes first: with the shop and the mission dialog both open, the first release closes the shop
// and the next one the missions.
void handleBackKey(GameBaseView* screen, engine::EventKeyboard::KeyCode code) {
    using Key = engine::EventKeyboard::KeyCode;
    if (code != Key::KEY_BACK && code != Key::KEY_BACKSPACE) return;
    if (ErrorDialog::_sharedInstance && ErrorDialog::_sharedInstance->isSpinning()) return;
    if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial && tutorial->running) return;
    TopPanel* top = TopPanel::getInstance();
    if (DialogDelegate* shop = top->getShopDialog(); shop && shop->isShown()) {
        shop->dismiss();
        return;
    }
    if (screen->missionDialog && screen->missionDialog->isShown()) {
        screen->missionDialog->dismiss();
        return;
    }
    if (screen->paytableDialog && screen->paytableDialog->isShown()) {
        screen->paytableDialog->dismiss();
        return;
    }
    // The option button is off while a spin runs; so is the way out.
    if (auto* option = top->getOptionButton(); option && option->isEnabled()) leave(screen);
}

// Calling an empty std::function throws, so each use below tests its hook first.
OnlineBonusHooks onlineBonus;

void borrowSharedLayers(GameBaseView* screen) {
    // The orders are set around dialogzOrder: one below for the bonus and one above for the flying
    // rewards, so that dialogs cover the first but not the second.
    if (onlineBonus.setParentAndzOrder) onlineBonus.setParentAndzOrder(screen, Constant::dialogzOrder - 1);
    TopPanel* top = TopPanel::getInstance();
    top->setParentAndzOrder(screen, Constant::topPanelzOrder);
    // The option button takes the same way out as the back key. The handler keeps a bare pointer,
    // so it must not be pressed once the screen is gone.
    top->setOptionButton([screen](engine::Ref*) { leave(screen); }, 2);
    AllFlyingManager::getInstance()->setParentAndzOrder(screen, Constant::dialogzOrder + 1);
}

// The control is told of the end first, then the bonus is handed back to its own parent, and only
// then does the scene change, so the bonus is not left under a screen that is going away.
void leave(GameBaseView* screen) {
    if (screen->control) screen->control->onEnded();
    if (onlineBonus.resetParentAndzOrder) onlineBonus.resetParentAndzOrder();
    GameManager::gotoLumenvale(SceneType::getWorldIdBySceneId(SceneType::getCurrentIndex()), true);
}

void setSceneReady(bool ready) {
    if (onlineBonus.setSceneReady) onlineBonus.setSceneReady(ready);
}

void createPaytable(GameBaseView* screen) {
    if (auto* table = PaytableDialog::create(screen, Constant::dialogzOrder)) {
        // This reference is the member's own; releaseDialogs gives it back. If the dialog cannot
        // be made, the member is not touched.
        table->retain();
        screen->paytableDialog = table;
    }
}

// The result points into the mission list itself, so it lasts only as long as that list is
// unchanged; fetch it anew for each use. In a list of 5 nodes the indices 0 to 4 are valid, and an
// empty list gives null for every index.
MissionSprite::MissionNode* currentMissionNode() {
    if (!NetworkData::missionInfo) return nullptr;
    auto& info = *NetworkData::missionInfo;
    const int size = static_cast<int>(info.nodeList.size());
    if (info.currentNode < 0 || info.currentNode >= size) {
        logx::error("mission node %d is outside the mission list of %d nodes; the badge stays as it is",
                    info.currentNode, size);
        return nullptr;
    }
    return &info.nodeList[static_cast<std::size_t>(info.currentNode)];
}

// Needs the badge from createMissionButton. If only the dialog fails, the button's visibility and
// the badge are still set, and the collect wiring is left out.
void createMissionDialog(GameBaseView* screen) {
    MissionSprite* badge = screen->missionProgress;
    if (!badge) return;
    MissionDialog2* dialog = MissionDialog2::create(screen, Constant::dialogzOrder);
    if (!dialog) {
        logx::error("mission dialog could not be built; the badge shows alone");
    } else {
        dialog->retain();
        screen->missionDialog = dialog;
        badge->dialog = dialog;
    }
    // Without a logon response the lock level counts as 0. With a lock level of 8, a player at
    // level 7 does not see the button and one at level 8 does.
    const int lockLevel = NetworkData::logonResponse ? NetworkData::logonResponse->missionLockLevel : 0;
    if (screen->missionButton) screen->missionButton->setVisible(UserData::level >= lockLevel);
    if (MissionSprite::MissionNode* node = currentMissionNode()) badge->updateInfo(*node, false, true);
    if (!dialog) return;

    // After a collect the badge takes the next star; a star just begun is shown once more, closable,
    // before the presentation (if one waits for the dialog) goes on.
    auto goOn = [screen] {
        if (screen->control && screen->control->show) screen->control->show->resumeFromMission();
    };
    // The node is looked up again here because the current mission may have changed since the
    // dialog was built. The badge must be updated before lastPercent is read, as the choice below
    // is about the new star. Each path leads on to goOn, so that a waiting presentation is not
    // left hanging.
    dialog->getPage()->setCollectCallBack([screen, dialog, badge, goOn] {
        dialog->dismiss(true);
        MissionSprite::MissionNode* node = currentMissionNode();
        if (node) badge->updateInfo(*node, true, false);
        // A progress of 0 lies below the 0.0001 limit and brings the dialog back after one second;
        // a progress of 0.5 goes straight on, as does a missing node.
        if (node && badge->lastPercent < kNewStarPercent) {
            screen->runAction(DelayCallFunc::create(kReshowDelay, [dialog, goOn] {
                // When the dialog opens, goOn is handed to it; when it refuses, nothing would call
                // goOn later, so it is called at once.
                if (!dialog->show(true, goOn, true)) goOn();
            }));
        } else {
            goOn();
        }
    });
    // A star finished elsewhere is collected before the first spin.
    if (badge->complete) dialog->show(false, nullptr, false);
}

// Gives back the references taken in createPaytable and createMissionDialog. The members are
// nulled, so a second call does nothing and handleBackKey finds no dialog to close.
void releaseDialogs(GameBaseView* screen) {
    if (screen->paytableDialog) {
        screen->paytableDialog->release();
        screen->paytableDialog = nullptr;
    }
    if (screen->missionDialog) {
        screen->missionDialog->release();
        screen->missionDialog = nullptr;
    }
}

}  // namespace ScreenSetup
