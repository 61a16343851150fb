#include "screens/GeneralViewImpl.h"

#include <new>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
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
#include "core/widgets/HoldMenuItem.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseShow.h"
#include "net/ErrorDialog.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "screens/PaytableDialog.h"
#include "screens/ScreenOverlays.h"

namespace {

constexpr const char* kBetChangeEvent = "betChange";
constexpr int kBackdropCapacity = 29;

engine::Sprite* frameSprite(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

engine::MenuItemSprite* makeButton(const char* normal, const char* pressed, const engine::MenuItem::Callback& callback) {
    return engine::MenuItemSprite::create(frameSprite(normal), frameSprite(pressed),
                                          GraphicsUtil::setGray(frameSprite(normal)), callback);
}

void playEffect(const char* name) { MusicPlayer::getInstance()->playEffect(name); }

void releaseDialog(DialogDelegate*& dialog) {
    if (!dialog) return;
    dialog->release();
    dialog = nullptr;
}

}  // namespace

GeneralViewImpl* GeneralViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) GeneralViewImpl();
    if (!view) return nullptr;
    return engine::made(view, [control](GeneralViewImpl* v) { return v->initWithControl(control); });
}

GeneralViewImpl::~GeneralViewImpl() {
    for (DialogDelegate** dialog : {&jackpotDialog, &megaWinDialog, &bigWinDialog, &fruitSpecialDialog,
                                    &specialWinDialog, &fiveOfAKindDialog, &freeSpinDialog, &levelUpDialog,
                                    &paytableDialog}) {
        releaseDialog(*dialog);
    }
    if (missionDialog) missionDialog->release();
}

bool GeneralViewImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init()) return false;
    GameBaseView::initWithControl(owner);
    setName("GeneralViewImpl");
    createBg();
    createButton();
    createLabel();
    createBatch();
    createDialog();
    MusicPlayer::getInstance()->playBackgroundMusic(true);
    listenToKeys();
    borrowSharedLayers();
    return true;
}

void GeneralViewImpl::createBg() {
    // The whole first backdrop behind the reels.
    if (auto* backdrop = engine::Sprite::create(SceneType::_currentPtr->sourceTable->backdropImage)) {
        backdrop->setName("backdrop");
        backdrop->setPosition(ScreenAdapter::center(0, 0));
        addChild(backdrop, -1);
    }
}

void GeneralViewImpl::createButton() {
    payTableButton = makeButton("paytable_up.png", "paytable_down.png", [this](engine::Ref* s) { clickPaytableButton(s); });
    subBetButton = makeButton("subbet_up.png", "subbet_down.png", [this](engine::Ref* s) { clickSubBetButton(s); });
    addBetButton = makeButton("addbet_up.png", "addbet_down.png", [this](engine::Ref* s) { clickAddBetButton(s); });
    maxBetButton = makeButton("maxbet_up.png", "maxbet_down.png", [this](engine::Ref* s) { clickMaxBetButton(s); });
    spinButton = HoldMenuItem::create(frameSprite("spin_up.png"), frameSprite("spin_down.png"),
                                      GraphicsUtil::setGray(frameSprite("spin_up.png")),
                                      [this](engine::Ref* s) { clickSpinButton(s); },
                                      [this](engine::Ref* s) { holdSpineButton(s); });
    autoSpinButton = makeButton("auto_up.png", "auto_down.png", [this](engine::Ref* s) { clickAutoSpinButton(s); });

    const struct {
        engine::MenuItem* item;
        const char* name;
        float x, y;
    } placed[] = {
        {payTableButton, "payTableButton", 122, 66}, {subBetButton, "subBetButton", 206, 57},
        {addBetButton, "addBetButton", 305, 57},     {maxBetButton, "maxBetButton", 700, 64},
        {spinButton, "spinButton", 820, 74},         {autoSpinButton, "autoSpinButton", 820, 74},
    };
    auto* menu = engine::Menu::create();
    menu->setName("buttons");
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, kButtonZ);
    auto* autoMenu = engine::Menu::create();
    autoMenu->setName("autoButtons");
    autoMenu->setPosition(engine::Vec2(0, 0));
    addChild(autoMenu, kButtonZ);
    for (const auto& p : placed) {
        if (!p.item) continue;
        p.item->setName(p.name);
        p.item->setPosition(ScreenAdapter::getPosition(p.x, p.y));
        (p.item == autoSpinButton ? autoMenu : menu)->addChild(p.item);
    }
    if (autoSpinButton) {
        autoSpinButton->setVisible(false);
        autoSpinButton->setEnabled(false);
    }
}

void GeneralViewImpl::createLabel() {
    lineBetLabel = FontManager::createGoldNum();
    totalBetLabel = FontManager::createGoldNum();
    winLabel = engine::Label::create();
    const struct {
        engine::Node* label;
        const char* name;
        float x;
    } counters[] = {
        {lineBetLabel, "lineBetLabel", 256},
        {totalBetLabel, "totalBetLabel", 409},
        {winLabel, "winLabel", 565},
    };
    for (const auto& c : counters) {
        if (!c.label) continue;
        c.label->setName(c.name);
        c.label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        c.label->setPosition(ScreenAdapter::getPosition(c.x, 55));
        addChild(c.label, kLabelZ);
    }
    // The status label takes every presentation text and is never shown.
    infoLabel = engine::Label::createWithBMFont(Constant::labelFontNormal, "Good Luck!");
    if (infoLabel) {
        infoLabel->setName("infoLabel");
        infoLabel->setColor(Constant::numberColor);
        infoLabel->setPosition(ScreenAdapter::getPosition(489, 123));
        infoLabel->setVisible(false);
        addChild(infoLabel, kLabelZ);
    }
    if (winLabel) {
        if (FlyingGold* gold = AllFlyingManager::getInstance()->getFlyingGold()) {
            gold->setStartPosition(winLabel->getPosition());
        }
    }
    UserData::checkBetId();
    UserData::refreshBet();
    updateLabel();
}

void GeneralViewImpl::createBatch() {
    const SceneType& venue = *SceneType::_currentPtr;
    const SourceTable& table = *venue.sourceTable;
    const SlotType& layout = *venue.slotType;
    // The reels of n rows put their cells into the layer of n rows, at the venue's point of n rows.
    for (int rows = 3; rows <= 6; ++rows) {
        const int reel = rows - 3;
        if (reel >= layout.reelCount || layout.rowsPerReel[static_cast<std::size_t>(reel)] != rows) continue;
        auto* layer = engine::Node::create();
        layer->setName("reelLayer" + std::to_string(rows));
        const engine::Vec2 point = table.layout[static_cast<std::size_t>(rows + 1)];
        layer->setPosition(ScreenAdapter::getPosition(point.x, point.y));
        addChild(layer, kReelZ);
        reelLayers[static_cast<std::size_t>(rows)] = layer;
    }
    if (venue.bigIconType > 0) {
        auto* block = engine::Node::create();
        block->setName("bigIconLayer");
        block->setPosition(ScreenAdapter::getPosition(table.layout[1].x, table.layout[1].y));
        addChild(block, kReelZ);
        reelLayers[0] = block;
    }

    auto layerAt = [this](const char* name, int z, bool visible) {
        auto* layer = engine::Node::create();
        layer->setName(name);
        layer->setVisible(visible);
        addChild(layer, z);
        return layer;
    };
    effectLayer = layerAt("effectLayer", kEffectZ, true);
    showCellLayer = layerAt("showCellLayer", kShowCellZ, false);
    lineLayer = layerAt("lineLayer", kLineZ, true);
    if (auto* batch = engine::SpriteBatchNode::create(table.backdropImage, kBackdropCapacity)) {
        batch->setName("backdropLayer");
        batch->setVisible(false);
        addChild(batch, kBackdropBatchZ);
        backdropLayer = batch;
    }
    frameLayer = layerAt("frameLayer", kFrameZ, false);
}

void GeneralViewImpl::createDialog() {
    // The celebrations, five of a kind and level-up, the pay table, then the free-spin announcement
    // and box; each overlay's closing lets the presentation go on.
    ScreenOverlays::createCelebrations(this);
    if (auto* table = PaytableDialog::create(this, Constant::dialogzOrder)) {
        table->retain();
        paytableDialog = table;
    }
    ScreenOverlays::createFreeSpin(this);
}

void GeneralViewImpl::listenToKeys() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event*) {};
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { clickBackMenu(code, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void GeneralViewImpl::borrowSharedLayers() {
    TopPanel* top = TopPanel::getInstance();
    top->setParentAndzOrder(this, Constant::topPanelzOrder);
    top->setOptionButton([this](engine::Ref*) { leave(); }, 2);
    AllFlyingManager::getInstance()->setParentAndzOrder(this, Constant::dialogzOrder + 1);
}

void GeneralViewImpl::leave() {
    if (control) control->onEnded();
    GameManager::gotoLumenvale(SceneType::getWorldIdBySceneId(SceneType::getCurrentIndex()), true);
}

void GeneralViewImpl::clickBackMenu(engine::EventKeyboard::KeyCode code, engine::Event*) {
    using Key = engine::EventKeyboard::KeyCode;
    if (code != Key::KEY_BACK && code != Key::KEY_BACKSPACE) return;
    if (ErrorDialog::_sharedInstance && ErrorDialog::_sharedInstance->isSpinning()) return;
    if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial && tutorial->running) return;
    TopPanel* top = TopPanel::getInstance();
    if (DialogDelegate* shop = top->getShopDialog(); shop && shop->isShown()) {
        shop->dismiss();
        return;
    }
    if (paytableDialog && paytableDialog->isShown()) {
        paytableDialog->dismiss();
        return;
    }
    // The option button is off while a spin runs; so is the way out.
    if (auto* option = top->getOptionButton(); option && option->isEnabled()) leave();
}

void GeneralViewImpl::onEnter() {
    MusicPlayer::getInstance()->resumeBackgroundMusic();
    GameBaseView::onEnter();
}

void GeneralViewImpl::updateLabel() {
    updateBetLabel();
    if (winLabel) winLabel->setString("0");
}

void GeneralViewImpl::updateBetLabel() {
    // The tournament venues play at their own bets.
    if (SceneType::getCurrentIndex() < 1000) LocalData::getInstance().saveBetId(UserData::betId);
    if (auto* line = dynamic_cast<TextSprite*>(lineBetLabel)) {
        line->setString(Utils::formatNumber(UserData::bets));
        Utils::CheckWordWidth(line, kLineBetWidth, 1);
    }
    if (auto* total = dynamic_cast<TextSprite*>(totalBetLabel)) {
        total->setString(Utils::formatNumber(UserData::totalBet));
        Utils::CheckWordWidth(total, kCounterWidth, 1);
    }
    const double rate = NetworkData::enterGameResponse ? NetworkData::enterGameResponse->expValueRate : 0;
    UserData::expAddValue = static_cast<int>(UserData::totalBet * rate);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kBetChangeEvent);
}

void GeneralViewImpl::onSpinStart() {
    if (winLabel) winLabel->setString("0");
    if (infoLabel) infoLabel->setString("Good Luck!");
}

void GeneralViewImpl::onSpinFinished() {}

void GeneralViewImpl::showResult() {
    const std::string win = Utils::formatNumber(UserData::totalWin);
    if (winLabel) {
        winLabel->setString(win);
        Utils::CheckWordWidth(winLabel, kCounterWidth, 1);
    }
    if (infoLabel) infoLabel->setString("Total Win: " + win);
}

void GeneralViewImpl::setButtonEnabled(bool enabled) {
    if (enabled == buttonEnabled) return;
    // The pay table and the auto-spin button stay as they are.
    for (engine::MenuItem* button : {subBetButton, addBetButton, maxBetButton, spinButton}) {
        if (button) button->setEnabled(enabled);
    }
    if (TopPanel* top = TopPanel::peekInstance()) {
        if (auto* option = top->getOptionButton()) option->setEnabled(enabled);
    }
    buttonEnabled = enabled;
}

void GeneralViewImpl::clickPaytableButton(engine::Ref*) {
    playEffect("click");
    if (paytableDialog) paytableDialog->show();
}

void GeneralViewImpl::clickSubBetButton(engine::Ref*) {
    playEffect("click");
    UserData::subBet();
    updateBetLabel();
}

void GeneralViewImpl::clickAddBetButton(engine::Ref*) {
    playEffect("click");
    UserData::addBet();
    updateBetLabel();
}

void GeneralViewImpl::clickMaxBetButton(engine::Ref* sender) {
    playEffect("spin");
    UserData::addBetMax();
    updateBetLabel();
    clickSpinButton(sender);
}

void GeneralViewImpl::clickSpinButton(engine::Ref*) {
    playEffect("spin");
    if (UserData::gold < UserData::totalBet) {
        TopPanel::getInstance()->showNotNotEnoughMoney();
        return;
    }
    if (control) control->onSpinStart(0, 0);
}

void GeneralViewImpl::holdSpineButton(engine::Ref*) {
    if (autoSpinButton) {
        autoSpinButton->setEnabled(true);
        autoSpinButton->setVisible(true);
    }
    if (spinButton) spinButton->setVisible(false);
    autoSpin = true;
    autoSpinStart();
}

void GeneralViewImpl::autoSpinStart() {
    playEffect("spin");
    if (UserData::gold < UserData::totalBet) {
        if (autoSpinButton) {
            autoSpinButton->setVisible(false);
            autoSpinButton->setEnabled(false);
        }
        if (spinButton) spinButton->setVisible(true);
        autoSpin = false;
        TopPanel::getInstance()->showNotNotEnoughMoney();
        return;
    }
    if (control) control->onSpinStart(0, 0);
}

void GeneralViewImpl::clickAutoSpinButton(engine::Ref*) { stopAutoSpin(); }

void GeneralViewImpl::stopAutoSpin() {
    playEffect("click");
    if (autoSpinButton) {
        autoSpinButton->setEnabled(false);
        autoSpinButton->setVisible(false);
    }
    if (spinButton) spinButton->setVisible(true);
    if (control) control->stopAutoSpin();
    autoSpin = false;
}

void GeneralViewImpl::setPaytableButtonsOffsetY(float y) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setButtonsOffsetY(y);
}

void GeneralViewImpl::setPaytablePageClippingSize(float width, float height) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setPageClippingSize(width, height);
}

void GeneralViewImpl::setPaytablePageOffsetY(float y) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setPageOffsetY(y);
}
