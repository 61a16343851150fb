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
#include "screens/ScreenSetup.h"

namespace {

constexpr const char* kBetChangeEvent = "betChange";
constexpr int kBackdropCapacity = 29;

void playEffect(const char* name) { MusicPlayer::getInstance()->playEffect(name); }

}  // namespace

GeneralViewImpl* GeneralViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) GeneralViewImpl();
    if (!view) return nullptr;
    return engine::made(view, [control](GeneralViewImpl* v) { return v->initWithControl(control); });
}

GeneralViewImpl::~GeneralViewImpl() {
    ScreenOverlays::release(this);
    ScreenSetup::releaseDialogs(this);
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
    createSpine();
    MusicPlayer::getInstance()->playBackgroundMusic(true);
    createTrail();
    listenToKeys();
    borrowSharedLayers();
    scheduleRefresh();
    return true;
}

void GeneralViewImpl::createSpine() {}

void GeneralViewImpl::createTrail() {}

void GeneralViewImpl::scheduleRefresh() {}

void GeneralViewImpl::createBg() {
    // The whole first backdrop behind the reels.
    if (auto* backdrop = engine::Sprite::create(SceneType::_currentPtr->sourceTable->backdropImage)) {
        backdrop->setName("backdrop");
        backdrop->setPosition(ScreenAdapter::center(0, 0));
        addChild(backdrop, -1);
    }
}

void GeneralViewImpl::createButton() {
    ScreenSetup::PlayButtonHandlers on;
    on.payTable = [this](engine::Ref* s) { clickPaytableButton(s); };
    on.subBet = [this](engine::Ref* s) { clickSubBetButton(s); };
    on.addBet = [this](engine::Ref* s) { clickAddBetButton(s); };
    on.maxBet = [this](engine::Ref* s) { clickMaxBetButton(s); };
    on.spin = [this](engine::Ref* s) { clickSpinButton(s); };
    on.holdSpin = [this](engine::Ref* s) { holdSpineButton(s); };
    on.autoSpin = [this](engine::Ref* s) { clickAutoSpinButton(s); };
    ScreenSetup::createPlayButtons(this, on);
    ScreenSetup::addButtonMenus(this, {payTableButton, subBetButton, addBetButton, maxBetButton, spinButton}, kButtonZ);
}

void GeneralViewImpl::createLabel() {
    ScreenSetup::createCounters(this, kLabelZ);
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
    ScreenSetup::createPaytable(this);
    ScreenOverlays::createFreeSpin(this);
}

void GeneralViewImpl::listenToKeys() {
    ScreenSetup::listenToBackKey(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        clickBackMenu(code, event);
    });
}

void GeneralViewImpl::borrowSharedLayers() { ScreenSetup::borrowSharedLayers(this); }

void GeneralViewImpl::leave() { ScreenSetup::leave(this); }

void GeneralViewImpl::clickBackMenu(engine::EventKeyboard::KeyCode code, engine::Event*) {
    ScreenSetup::handleBackKey(this, code);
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
    ScreenSetup::showBetCounters(this);
    const double rate = NetworkData::enterGameResponse ? NetworkData::enterGameResponse->expValueRate : 0;
    UserData::expAddValue = static_cast<int>(UserData::totalBet * rate);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kBetChangeEvent);
}

void GeneralViewImpl::onSpinStart() {
    if (winLabel) winLabel->setString("0");
    if (infoLabel) infoLabel->setString("Good Luck!");
}

void GeneralViewImpl::onSpinFinished() {}

void GeneralViewImpl::showResult() { ScreenSetup::showTotalWin(this); }

void GeneralViewImpl::setButtonEnabled(bool enabled) { ScreenSetup::setPlayButtonsEnabled(this, enabled); }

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
    if (!ScreenSetup::canPayBet()) return;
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
