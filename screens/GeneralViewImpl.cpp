/*
 * Builds and runs the standard machine screen: backdrop, buttons, counters, reel layers, dialogs
 * and decorations are set up in one fixed sequence from the current venue's tables. Button
 * handlers change the bet in UserData or ask the control for a spin, and the control's side calls
 * back through onSpinStart, onSpinFinished and showResult. The bet, gold and experience per spin
 * live in UserData, so a bet change must be followed by updateBetLabel to bring the counters, the
 * saved bet and the hint into line. Decorations are picked by venue number and by their position
 * in bgSpines.
 */
#include "screens/GeneralViewImpl.h"

#include <cmath>
#include <limits>
#include <new>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingExp.h"
#include "core/fly/FlyingGold.h"
#include "core/actions/DelayCallFunc.h"
#include "core/data/SlotConfig.h"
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
#include "net/handlers/RefreshGameHandler.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "screens/BgSpineGenerate.h"
#include "screens/ExpChangeHint.h"
#include "screens/PaytableDialog.h"
#include "screens/ScreenOverlays.h"
#include "screens/ScreenSetup.h"

namespace {

constexpr const char* kBetChangeEvent = "betChange";
constexpr int kBackdropCapacity = 29;

void playEffect(const char* name) { MusicPlayer::getInstance()->playEffect(name); }

// The experience rate is the server's double: a product beyond an int holds at its end, no number is 0.
int saturatedInt(double value) {
    // NaN compares false with both limits and would reach the cast, which is undefined for it as
    // it is for values outside the int range.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

GeneralViewImpl* GeneralViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) GeneralViewImpl();
    if (!view) return nullptr;
    // Initialising after the constructor has finished lets the virtual steps inside
    // initWithControl reach a derived screen's overrides.
    return engine::made(view, [control](GeneralViewImpl* v) { return v->initWithControl(control); });
}

GeneralViewImpl::~GeneralViewImpl() {
    ScreenOverlays::release(this);
    ScreenSetup::releaseDialogs(this);
}

bool GeneralViewImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init()) return false;
    // The base comes before the create steps so that they work on a view already bound to its
    // control.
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

void GeneralViewImpl::createSpine() { BgSpineGenerate(this).generateSpine(SceneType::getCurrentIndex()); }

void GeneralViewImpl::createTrail() {
    trailParticle = engine::ParticleSystemQuad::create("game/tuowei.plist");
    if (!trailParticle) return;
    trailParticle->setName("trailParticle");
    trailParticle->setLife(kTrailLife);
    // The trail is added stopped; showParticle restarts it when there is something to follow.
    trailParticle->stopSystem();
    addChild(trailParticle, kTrailZ);
}

void GeneralViewImpl::scheduleRefresh() {
    // One sender serves both the early single request and the repeating one. Passing this along
    // with the callback tells the handler which screen asked.
    auto send = [this] {
        RefreshGameHandler::send([this](int status, void* data) { onRefreshRequestFinished(status, data); }, this);
    };
    runAction(DelayCallFunc::create(kFirstRefreshDelay, send));
    // The repeat first fires after a whole interval, which is why the single delayed request above
    // exists: it brings the first refresh forward.
    schedule([send](float) { send(); }, SlotConfig::GAME_SCENE_REFRESH_TIME, kRefreshKey);
}

void GeneralViewImpl::onRefreshRequestFinished(int, void*) {}

GeneralViewImpl::Window GeneralViewImpl::backdropWindow() {
    // The reel window of the 1024 x 768 backdrop, measured from its top-left corner.
    const SceneType& venue = *SceneType::_currentPtr;
    Window window{engine::Vec2(148, 145), engine::Size(729, 420)};
    if (venue.id == 7) window = {engine::Vec2(135, 145), engine::Size(754, 420)};
    if (venue.id == 8) window = {engine::Vec2(141, 145), engine::Size(739, 420)};
    // The reel count is tested last and so wins over the venue's own window: a three-reel venue
    // gets the narrow window whatever its id.
    if (venue.slotType->reelCount == 3) window = {engine::Vec2(277, 145), engine::Size(470, 422)};
    return window;
}

// Cuts the backdrop image into the reel window and the four pieces round it, so that they can lie
// at different heights. What stands between 5 and 12 is drawn over the window but under the pieces
// above and below, which hide symbols running past the window's top and bottom edges.
void GeneralViewImpl::createBg() {
    const SourceTable& table = *SceneType::_currentPtr->sourceTable;
    const engine::Size design(kBackdropWidth, kBackdropHeight);
    const engine::Size& smallest = ScreenAdapter::detail::s_min;
    const Window window = backdropWindow();
    const engine::Vec2 o = window.origin;
    const engine::Size s = window.size;
    // Turns the window's centre from top-left image coordinates into the bottom-up ones of the
    // smallest screen area. For the default window the centre is 148 + 364.5 = 512.5 across and
    // 768 - 145 - 210 = 413 up; if the smallest area were 960 x 640, half the difference, 32 and
    // 64, would come off, giving 480.5 and 349.
    const engine::Vec2 c = ScreenAdapter::getPosition(o.x + s.width / 2 - (design.width - smallest.width) / 2,
                                                      design.height - o.y - s.height / 2 - (design.height - smallest.height) / 2);
    const float h = ScreenAdapter::detail::s_win.height;
    // What is left beside and below the window: for the default one 1024 - 148 - 729 = 147 and 768
    // - 145 - 420 = 203.
    const float rightWidth = design.width - o.x - s.width;
    const float belowHeight = design.height - o.y - s.height;
    // Sprites are placed by their centres, so each offset is half the window plus half the piece,
    // which makes the edges meet. The side pieces span the image's full height and are centred on
    // the screen's height; the other two follow the window's centre.
    const struct {
        const char* name;
        engine::Rect rect;
        engine::Vec2 at;
        int z;
    } pieces[] = {
        {"backdropWindow", engine::Rect(o.x, o.y, s.width, s.height), c, 5},
        {"backdropLeft", engine::Rect(0, 0, o.x, design.height), engine::Vec2(c.x - s.width / 2 - o.x / 2, h / 2), -1},
        {"backdropRight", engine::Rect(o.x + s.width, 0, rightWidth, design.height),
         engine::Vec2(c.x + s.width / 2 + rightWidth / 2, h / 2), -1},
        {"backdropAbove", engine::Rect(o.x, 0, s.width, o.y), engine::Vec2(c.x, c.y + s.height / 2 + o.y / 2), 12},
        {"backdropBelow", engine::Rect(o.x, o.y + s.height, s.width, belowHeight),
         engine::Vec2(c.x, c.y - s.height / 2 - belowHeight / 2), 12},
    };
    for (const auto& piece : pieces) {
        auto* sprite = engine::Sprite::create(table.backdropImage, piece.rect);
        // An image that fails to load costs its own piece and leaves the rest of the setup
        // running.
        if (!sprite) continue;
        sprite->setName(piece.name);
        sprite->setPosition(piece.at);
        addChild(sprite, piece.z);
    }
    // A window wider than the backdrop shows the second image's strips at its sides.
    if (ScreenAdapter::detail::s_win.width <= kSideStripsAbove) return;
    const engine::Vec2 centre = ScreenAdapter::center(0, 0);
    // The strips continue outwards from the backdrop's edges: half the backdrop plus half a strip
    // from the centre puts the inner edge of a strip exactly at the backdrop's side.
    const float half = design.width / 2;
    const struct {
        const char* name;
        engine::Rect rect;
        float x;
    } strips[] = {
        {"backdropStripLeft", engine::Rect(0, 0, kStripWidth, design.height), centre.x - half - kStripWidth / 2},
        {"backdropStripRight", engine::Rect(kStripImageWidth - kStripWidth, 0, kStripWidth, design.height),
         centre.x + half + kStripWidth / 2},
    };
    for (const auto& strip : strips) {
        auto* sprite = engine::Sprite::create(table.overlayImage, strip.rect);
        if (!sprite) continue;
        sprite->setName(strip.name);
        sprite->setPosition(engine::Vec2(strip.x, centre.y));
        addChild(sprite, -1);
    }
}

void GeneralViewImpl::createButton() {
    // The handlers capture this, and the buttons they end up on are gathered into menus under this
    // same screen. They go through the click methods, so a press and a direct call of the method
    // do the same work.
    ScreenSetup::PlayButtonHandlers on;
    on.payTable = [this](engine::Ref* s) { clickPaytableButton(s); };
    on.subBet = [this](engine::Ref* s) { clickSubBetButton(s); };
    on.addBet = [this](engine::Ref* s) { clickAddBetButton(s); };
    on.maxBet = [this](engine::Ref* s) { clickMaxBetButton(s); };
    on.spin = [this](engine::Ref* s) { clickSpinButton(s); };
    on.holdSpin = [this](engine::Ref* s) { holdSpineButton(s); };
    on.autoSpin = [this](engine::Ref* s) { clickAutoSpinButton(s); };
    on.mission = [this](engine::Ref* s) { clickMissionButton(s); };
    ScreenSetup::createPlayButtons(this, on);
    ScreenSetup::createMissionButton(this, on.mission);
    ScreenSetup::addButtonMenus(
        this, {payTableButton, subBetButton, addBetButton, maxBetButton, spinButton, dynamic_cast<engine::MenuItem*>(missionButton)},
        kButtonZ);
}

void GeneralViewImpl::createLabel() {
    ScreenSetup::createLinesBadge(this, ScreenSetup::linesBadgePosition());
    ScreenSetup::createCounters(this, kLabelZ);
    // The bet id is checked before the bet is refreshed from it, and both come before updateLabel,
    // which reads the resulting total. The counters are made earlier still, since updateLabel
    // writes to them.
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
        // A row count n is looked up at reel n - 3 alone. With reels of 3, 4, 5 and 6 rows this
        // makes four layers; with 3 rows throughout, reel 0 matches and reel 1 would need 4, so
        // there is one. The reel count is tested first to keep the index within the reels in use.
        if (reel >= layout.reelCount || layout.rowsPerReel[static_cast<std::size_t>(reel)] != rows) continue;
        auto* layer = engine::Node::create();
        layer->setName("reelLayer" + std::to_string(rows));
        // Points for 3 to 6 rows are entries 4 to 7 of the venue's layout; entry 1 is the big
        // icon's.
        const engine::Vec2 point = table.layout[static_cast<std::size_t>(rows + 1)];
        layer->setPosition(ScreenAdapter::getPosition(point.x, point.y));
        addChild(layer, kReelZ);
        // The layers are indexed by the row count itself, so slots 3 to 6 are used here and slot 0
        // is free for the big icon's layer.
        reelLayers[static_cast<std::size_t>(rows)] = layer;
    }
    if (venue.bigIconType > 0) {
        auto* block = engine::Node::create();
        block->setName("bigIconLayer");
        block->setPosition(ScreenAdapter::getPosition(table.layout[1].x, table.layout[1].y));
        addChild(block, kReelZ);
        reelLayers[0] = block;
    }

    // The returned layer belongs to the screen as its child; the members hold plain pointers to
    // it. Layers made invisible stay so until a presentation shows them.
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
    // A batch node draws children of a single texture, so whatever is put into this layer must be
    // cut from the backdrop image. The member stays as it was if the batch cannot be made.
    if (auto* batch = engine::SpriteBatchNode::create(table.backdropImage, kBackdropCapacity)) {
        batch->setName("backdropLayer");
        batch->setVisible(false);
        addChild(batch, kBackdropBatchZ);
        backdropLayer = batch;
    }
    frameLayer = layerAt("frameLayer", kFrameZ, false);
}

void GeneralViewImpl::createDialog() {
    // The celebrations, five of a kind and level-up, the pay table, the mission badge's node, then
    // the free-spin announcement and box; each overlay's closing lets the presentation go on. The
    // mission dialog waits for its page, whose collect is the only way on from it.
    ScreenOverlays::createCelebrations(this);
    ScreenSetup::createPaytable(this);
    ScreenSetup::createMissionDialog(this);
    ScreenOverlays::createFreeSpin(this);
}

void GeneralViewImpl::listenToKeys() {
    // Going through clickBackMenu keeps the key's handling in one method of the screen.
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
    // The ready flag goes up before the base class enters, and in onExit it goes down before the
    // base class leaves, so code run by either base call already sees the new state.
    ScreenSetup::setSceneReady(true);
    GameBaseView::onEnter();
}

void GeneralViewImpl::onExit() {
    ScreenSetup::setSceneReady(false);
    GameBaseView::onExit();
}

void GeneralViewImpl::updateLabel() {
    updateBetLabel();
    if (winLabel) winLabel->setString("0");
}

// The steps depend on their order: the experience per spin is worked out from the current total
// bet before the event goes out, and the hint comes last because its text is read from
// expAddValue.
void GeneralViewImpl::updateBetLabel() {
    // The tournament venues play at their own bets.
    if (SceneType::getCurrentIndex() < 1000) LocalData::getInstance().saveBetId(UserData::betId);
    ScreenSetup::showBetCounters(this);
    // Without an enter-game response the rate is 0 and so is the experience. A total bet of 2000
    // at a rate of 0.05 gives 100; the fraction of a product is cut off.
    const double rate = NetworkData::enterGameResponse ? NetworkData::enterGameResponse->expValueRate : 0;
    UserData::expAddValue = saturatedInt(static_cast<double>(UserData::totalBet) * rate);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kBetChangeEvent);
    // The hint exists once showExpChangeHint has made it, so bet updates before that, such as the
    // one during setup, pass it by.
    if (auto* hint = dynamic_cast<ExpChangeHint*>(expChangeHint)) hint->show();
}

void GeneralViewImpl::onSpinStart() {
    // The last spin's win is wiped before the reels move, so the counter does not show an old
    // amount beside the new spin.
    if (winLabel) winLabel->setString("0");
    if (infoLabel) infoLabel->setString("Good Luck!");
    startAnimation();
}

void GeneralViewImpl::onSpinFinished() { stopAnimation(); }

void GeneralViewImpl::showResult() { ScreenSetup::showTotalWin(this); }

void GeneralViewImpl::setButtonEnabled(bool enabled) { ScreenSetup::setPlayButtonsEnabled(this, enabled); }

void GeneralViewImpl::clickPaytableButton(engine::Ref*) {
    playEffect("click");
    if (paytableDialog) paytableDialog->show();
}

void GeneralViewImpl::clickSubBetButton(engine::Ref*) {
    playEffect("click");
    // UserData does the stepping; the refresh after it is what saves the new bet and shows it.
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
    // The bet has to be raised before this call, because the spin checks whether the current bet
    // can be paid.
    clickSpinButton(sender);
}

void GeneralViewImpl::clickSpinButton(engine::Ref*) {
    playEffect("spin");
    TutorialManager::getInstance()->removeCurrentTutorial();
    // The payment check stands before the control is asked, so a bet that cannot be paid starts no
    // spin.
    if (ScreenSetup::canPayBet() && control) control->onSpinStart(0, 0);
    // Coming last, this also hides the hint that a max-bet press has just opened through
    // updateBetLabel. It runs even when no spin started.
    if (auto* hint = dynamic_cast<ExpChangeHint*>(expChangeHint)) hint->dismiss();
}

// Swaps the spin button for the stop button and starts the first automatic spin.
void GeneralViewImpl::holdSpineButton(engine::Ref*) {
    if (autoSpinButton) {
        autoSpinButton->setEnabled(true);
        autoSpinButton->setVisible(true);
    }
    if (spinButton) spinButton->setVisible(false);
    // The flag must be set before autoSpinStart, which clears it again when the gold is short; set
    // afterwards, it would leave auto-spin on with no spin running.
    autoSpin = true;
    autoSpinStart();
}

void GeneralViewImpl::autoSpinStart() {
    playEffect("spin");
    TutorialManager::getInstance()->removeCurrentTutorial();
    // Gold equal to the bet is enough. When it is less, the buttons and the flag go back to manual
    // play before the player is told, so the screen is not left waiting in auto-spin.
    if (UserData::gold < UserData::totalBet) {
        if (autoSpinButton) {
            autoSpinButton->setVisible(false);
            autoSpinButton->setEnabled(false);
        }
        if (spinButton) spinButton->setVisible(true);
        autoSpin = false;
        TopPanel::getInstance()->showNotNotEnoughMoney();
    } else if (control) {
        control->onSpinStart(0, 0);
    }
    if (auto* hint = dynamic_cast<ExpChangeHint*>(expChangeHint)) hint->dismiss();
}

void GeneralViewImpl::clickAutoSpinButton(engine::Ref*) { stopAutoSpin(); }

// Undoes holdSpineButton: the buttons swap back, and both the control and this screen's own flag
// are told, since each keeps its part of the auto-spin state.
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

// This and the two setters below reach past the dialog's general type to the pay table's layout.
// They do nothing when there is no dialog or it is of another kind, so they must be called after
// createDialog to have an effect.
void GeneralViewImpl::setPaytableButtonsOffsetY(float y) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setButtonsOffsetY(y);
}

void GeneralViewImpl::setPaytablePageClippingSize(float width, float height) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setPageClippingSize(width, height);
}

void GeneralViewImpl::setPaytablePageOffsetY(float y) {
    if (auto* dialog = dynamic_cast<PaytableDialog*>(paytableDialog)) dialog->setPageOffsetY(y);
}

void GeneralViewImpl::clickMissionButton(engine::Ref*) {
    // A press counts when there is mission progress and the badge is in sight; otherwise it makes
    // no sound and leaves the tutorial alone.
    if (!missionProgress || !missionButton || !missionButton->isVisible()) return;
    playEffect("click");
    if (missionDialog) missionDialog->show(true, nullptr, false);
    TutorialManager::getInstance()->removeCurrentTutorial();
}

void GeneralViewImpl::showParticle(const engine::Vec2& point) {
    if (!trailParticle) return;
    // The count is set anew because pauseParticle leaves it at 0, and a restart with that count
    // would emit nothing. Rate times life is the number of particles alive at once in a steady
    // trail.
    trailParticle->setTotalParticles(static_cast<int>(kTrailRate * trailParticle->getLife()));
    trailParticle->resetSystem();
    trailParticle->setPosition(point);
}

void GeneralViewImpl::moveParticle(const engine::Vec2& point) {
    if (!trailParticle) return;
    // Restoring the count here lets a trail paused at one point go on as soon as it moves, without
    // the restart that showParticle makes.
    trailParticle->setTotalParticles(static_cast<int>(kTrailRate * trailParticle->getLife()));
    trailParticle->setPosition(point);
}

void GeneralViewImpl::pauseParticle() {
    // No new particles; those alive fade out.
    if (trailParticle) trailParticle->setTotalParticles(0);
}

void GeneralViewImpl::hideParticle() {
    // Unlike a pause, this ends the emission itself: moving the trail does not bring it back, and
    // showParticle has to reset the system.
    if (trailParticle) trailParticle->stopSystem();
}

// Makes the hint and the flying experience on the first call and keeps them, so repeated calls add
// no second copy. The hint is still hidden afterwards; the next updateBetLabel shows it.
void GeneralViewImpl::showExpChangeHint() {
    if (!expChangeHint) {
        if (auto* hint = ExpChangeHint::create()) {
            hint->setPosition(ScreenAdapter::center(0, 0));
            addChild(hint, Constant::topPanelzOrderLower);
            expChangeHint = hint;
        }
    }
    if (!flyingExp) {
        if (FlyingExp* fly = FlyingExp::create()) {
            fly->setName("flyingExp");
            fly->setTargetPosition(TopPanel::getInstance()->getExpTargetPosition());
            // One below the dialogs, so an open dialog covers the flight.
            addChild(fly, Constant::dialogzOrder - 1);
            flyingExp = fly;
        }
    }
}

namespace {

using engine::SkeletonAnimation;

constexpr const char* kAnimation = "animation";

// Stops what the animation was doing, makes it transparent and fades it to full over `seconds`.
void fadeIn(SkeletonAnimation* animation, float seconds) {
    animation->stopAllActions();
    animation->setOpacity(0);
    animation->runAction(engine::FadeTo::create(seconds, 255));
}

// The edge frame round the reels: on while they spin, fading out once they stop.
void edgeOn(SkeletonAnimation* edge) {
    edge->clearTracks();
    edge->setVisible(true);
    edge->setAnimation(0, kAnimation, true);
    // Stopping the actions inside fadeIn also cancels a fade-out still running from edgeOff, whose
    // callback would otherwise clear and hide the edge during the new spin.
    fadeIn(edge, 0.5f);
}

void edgeOff(SkeletonAnimation* edge) {
    edge->stopAllActions();
    // The track is cleared after the fade, so the edge keeps moving while it disappears. The
    // action belongs to the edge it captures and cannot outlive it.
    edge->runAction(engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::CallFunc::create([edge] {
                                                 edge->clearTracks();
                                                 edge->setVisible(false);
                                             }),
                                             nullptr));
}

}  // namespace

void GeneralViewImpl::startAnimation() {
    const int venue = SceneType::getCurrentIndex();
    // Gives null past the end of the list. The branches test the highest index they use, which
    // shows that the lower ones are within the list too.
    const auto at = [this](std::size_t i) { return i < bgSpines.size() ? bgSpines[i] : nullptr; };
    if (venue == 1 && at(1)) {
        SkeletonAnimation* cat = at(0);
        cat->clearTracks();
        cat->setAnimation(0, kAnimation, false);
        // The cat plays once per spin and drops its track at the end, while the edge loops until
        // the stop.
        cat->setCompleteListener([cat](engine::TrackEntry*) { cat->clearTracks(); });
        edgeOn(at(1));
    } else if ((venue == 4 || venue == 8) && at(0)) {
        edgeOn(at(0));
    } else if (venue == 7 && at(2)) {
        // Three animations share the place: the resting one gives way to a single run of the
        // second, and when that completes the third loops for the rest of the spin. The two not
        // wanted yet are cleared and hidden first, whatever state the last spin left them in.
        SkeletonAnimation* rest = at(0);
        SkeletonAnimation* play = at(1);
        SkeletonAnimation* loop = at(2);
        rest->clearTracks();
        rest->setVisible(false);
        loop->clearTracks();
        loop->setVisible(false);
        play->clearTracks();
        play->setVisible(true);
        play->setAnimation(0, kAnimation, false);
        // The change to the loop hangs on the second animation's completion. If the reels stop
        // earlier, stopAnimation clears that track, so the loop does not appear over the resting
        // animation.
        play->setCompleteListener([play, loop](engine::TrackEntry*) {
            play->clearTracks();
            play->setVisible(false);
            loop->setVisible(true);
            loop->setAnimation(0, kAnimation, true);
        });
    } else if (venue == 11 && at(0)) {
        SkeletonAnimation* ship = at(0);
        ship->stopAllActions();
        ship->clearTracks();
        ship->setAnimation(0, kAnimation, true);
        // The fade starts from the ship's present opacity, so a spin begun during the short
        // fade-out brings it back without a jump to transparent.
        ship->runAction(engine::FadeTo::create(1.5f, 255));
    }
}

// Uses the same venue tests as startAnimation, and the two must be changed together, or a
// decoration started for a spin would not be ended.
void GeneralViewImpl::stopAnimation() {
    const int venue = SceneType::getCurrentIndex();
    const auto at = [this](std::size_t i) { return i < bgSpines.size() ? bgSpines[i] : nullptr; };
    if (venue == 1 && at(1)) {
        // Cuts the cat short if the reels stop before its single run is over.
        at(0)->clearTracks();
        edgeOff(at(1));
    } else if ((venue == 4 || venue == 8) && at(0)) {
        edgeOff(at(0));
    } else if (venue == 7 && at(2)) {
        at(0)->clearTracks();
        at(0)->setVisible(true);
        // The resting animation is started from the beginning and plays once, not in a loop.
        at(0)->setAnimation(0, kAnimation, false);
        for (SkeletonAnimation* hidden : {at(1), at(2)}) {
            hidden->clearTracks();
            hidden->setVisible(false);
        }
    } else if (venue == 11 && at(0)) {
        SkeletonAnimation* ship = at(0);
        ship->stopAllActions();
        // The ship's track goes before the fade, unlike the edge's, so it stops moving at once and
        // disappears within 0.1 s.
        ship->clearTracks();
        ship->runAction(engine::FadeTo::create(0.1f, 0));
        ship->clearTracks();
    }
}
