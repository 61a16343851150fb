/*
 * Runs a slot game as a card table: fifteen cards in five columns and three rows stand for the
 * reels. A round deals the cards face down, waits until the deal is over and the flip has been
 * allowed, gives the cards the symbols of the reply and turns them column by column. The last card
 * to turn frees the buttons. The next spin turns the cards back, sends them to the deck and deals
 * again, except for the first spin, which uses the cards dealt during the build. A win can also be
 * gambled in another scene, and the result is settled on return.
 */
#include "screens/CasinoViewImpl.h"

#include <cstddef>
#include <new>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/navigation/GameManager.h"
#include "core/screen/GraphicsUtil.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/CardinalSplineTo.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "screens/Card.h"
#include "screens/ScreenOverlays.h"
#include "screens/ScreenSetup.h"

namespace {

constexpr const char* kTablePicture = "game/06SRC/gamebg07.png";
constexpr const char* kTableAnimation = "game/06SRC/deco/bg";

engine::Sprite* frameSprite(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

void playEffect(const char* name) { MusicPlayer::getInstance()->playEffect(name); }

// Accepts null because a deck card that could not be made leaves no node to show or hide.
void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

CasinoViewImpl* CasinoViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) CasinoViewImpl();
    if (!view) return nullptr;
    return engine::made(view, [control](CasinoViewImpl* v) { return v->initWithControl(control); });
}

// The overlays and dialogs are let go here, while the view's own members still exist.
CasinoViewImpl::~CasinoViewImpl() {
    ScreenOverlays::release(this);
    ScreenSetup::releaseDialogs(this);
}

// Index 0 is the top left and the count runs along the rows. Index 7 is column 2, row 1: x = -276
// + 280 = 4 and y = 165 - 138 = 27 from the centre.
engine::Vec2 CasinoViewImpl::tableOffset(int index) {
    return engine::Vec2(-276 + 140 * static_cast<float>(index % kColumns), 165 - 138 * static_cast<float>(index / kColumns));
}

bool CasinoViewImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init()) return false;
    GameBaseView::initWithControl(owner);
    setName("CasinoViewImpl");
    // A screen left in the middle of a collect must not make this one deal early.
    arrivals = 0;
    // The order matters from here on: the labels and cards must exist before they are filled or
    // dealt, so `handOut` comes after all the building steps.
    createBg();
    createButton();
    createLabel();
    createCards();
    createBatch();
    createDialog();
    createSpine();
    MusicPlayer::getInstance()->playBackgroundMusic(true);
    scheduleUpdate();
    listenToKeys();
    borrowSharedLayers();
    handOut();
    hideGuessButton();
    // The buttons stay off until the last card of this first deal has landed; `handOut` turns them
    // on again.
    setButtonEnabled(false);
    return true;
}

void CasinoViewImpl::createBg() {
    if (auto* backdrop = engine::Sprite::create(kTablePicture)) {
        backdrop->setName("backdrop");
        backdrop->setPosition(ScreenAdapter::center(0, 0));
        addChild(backdrop, 0);
    }
}

void CasinoViewImpl::createButton() {
    ScreenSetup::PlayButtonHandlers on;
    on.payTable = [this](engine::Ref* s) { clickPaytableButton(s); };
    on.subBet = [this](engine::Ref* s) { clickSubBetButton(s); };
    on.addBet = [this](engine::Ref* s) { clickAddBetButton(s); };
    on.maxBet = [this](engine::Ref* s) { clickMaxBetButton(s); };
    on.spin = [this](engine::Ref* s) { clickSpinButton(s); };
    on.holdSpin = [this](engine::Ref* s) { holdSpineButton(s); };
    on.autoSpin = [this](engine::Ref* s) { clickAutoSpinButton(s); };
    // Has to run before the spin button is adjusted and before the button members are gathered
    // into menus below.
    ScreenSetup::createPlayButtons(this, on);
    // The disabled spin button is the grey pressed picture here.
    if (auto* spin = dynamic_cast<engine::MenuItemSprite*>(spinButton)) spin->setDisabledImage(GraphicsUtil::setGray(frameSprite("spin_down.png")));
    // Each state gets a sprite of its own, because a node can have only one parent.
    guessButton = engine::MenuItemSprite::create(frameSprite("casino_guess.png"),
                                                 GraphicsUtil::setGray(frameSprite("casino_guess.png")),
                                                 GraphicsUtil::setGray(frameSprite("casino_guess.png")),
                                                 [this](engine::Ref* s) { clickGuessButton(s); });
    if (guessButton) {
        guessButton->setName("guessButton");
        guessButton->setScale(kGuessScale);
        guessButton->setPosition(ScreenAdapter::getPosition(570, 120));
    }
    ScreenSetup::addButtonMenus(this, {payTableButton, subBetButton, addBetButton, spinButton, maxBetButton, guessButton},
                                kMenuZ);
    if (guessButton) {
        // The ring is placed relative to the button and starts hidden; `showGuessButton` shows it
        // and sets it turning.
        guessCircle = frameSprite("casino_circle.png");
        if (guessCircle) {
            guessCircle->setName("guessCircle");
            guessCircle->setScale(kGuessScale);
            guessCircle->setPosition(guessButton->getPosition() + engine::Vec2(-2, 4));
            guessCircle->setVisible(false);
            addChild(guessCircle, kCircleZ);
        }
    }
}

void CasinoViewImpl::createLabel() {
    ScreenSetup::createCounters(this, kLabelZ);
    // The bet is checked and refreshed before the labels are written, as `updateLabel` both shows
    // the bet and saves its id.
    UserData::checkBetId();
    UserData::refreshBet();
    updateLabel();
}

void CasinoViewImpl::createCards() {
    // The ten deck cards lie 10 apart, so card 9 is 90 to the right of card 0 and drawn on top.
    // Cards 7 to 9 serve as the three piles that empty and fill; the others stay visible
    // throughout.
    const engine::Vec2 deck = ScreenAdapter::getPosition(-20, 200);
    for (int k = 0; k < kDeckCards; ++k) {
        Card* card = Card::create();
        if (!card) continue;
        card->setPosition(deck + engine::Vec2(10 * static_cast<float>(k), 0));
        addChild(card, kCardZ);
        deckCards[static_cast<std::size_t>(k)] = card;
    }
    // The table cards wait hidden on the top deck card, so the first deal seems to come from it.
    const engine::Vec2 start = deckCards[kDeckCards - 1] ? deckCards[kDeckCards - 1]->getPosition() : deck;
    for (int i = 0; i < kCards; ++i) {
        Card* card = Card::create();
        if (!card) continue;
        card->index = i;
        card->setPosition(start);
        card->setVisible(false);
        addChild(card, kCardZ);
        cards[static_cast<std::size_t>(i)] = card;
    }
    // The last card is in the rightmost column, which turns last, so the end of its turn marks the
    // end of the whole flip.
    if (Card* last = cards[kCards - 1]) last->onShown = [this] { enableSpin(); };
}

void CasinoViewImpl::createBatch() {
    // All four layers start hidden and empty, and they differ only in depth and position.
    auto layerAt = [this](const char* name, int z, const engine::Vec2& at) {
        auto* layer = engine::Node::create();
        layer->setName(name);
        layer->setPosition(at);
        layer->setVisible(false);
        addChild(layer, z);
        return layer;
    };
    showCellLayer = layerAt("showCellLayer", kShowCellZ, engine::Vec2(0, 0));
    lineLayer = layerAt("lineLayer", kLineZ, engine::Vec2(0, 0));
    backdropLayer = layerAt("backdropLayer", kBackdropPiecesZ, ScreenAdapter::getPosition(200, 64));
    frameLayer = layerAt("frameLayer", kFrameZ, engine::Vec2(0, 0));
}

void CasinoViewImpl::createDialog() {
    ScreenOverlays::createCelebrations(this);
    ScreenSetup::createPaytable(this);
}

void CasinoViewImpl::createSpine() {
    const std::string base = kTableAnimation;
    auto* animation = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    if (!animation) {
        // The table plays on without its decoration.
        logx::error("background animation %s not loaded", base.c_str());
        return;
    }
    animation->setName("backgroundAnimation");
    animation->setAnimation(0, "animation", true);
    animation->setPosition(ScreenAdapter::center(0, 0));
    addChild(animation, kSpineZ);
}

void CasinoViewImpl::listenToKeys() {
    ScreenSetup::listenToBackKey(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        clickBackMenu(code, event);
    });
}

void CasinoViewImpl::borrowSharedLayers() { ScreenSetup::borrowSharedLayers(this); }


void CasinoViewImpl::clickBackMenu(engine::EventKeyboard::KeyCode code, engine::Event*) {
    ScreenSetup::handleBackKey(this, code);
}

void CasinoViewImpl::onEnter() {
    MusicPlayer::getInstance()->resumeBackgroundMusic();
    // True only when this scene was left through the guess button. It is cleared at once so that a
    // later return does not settle the same gamble again.
    if (backFromGuess) {
        backFromGuess = false;
        // The gamble's result replaces the spin's win, which the presentation has already paid.
        const int spinTotal = NetworkData::spinResponse ? NetworkData::spinResponse->totalWin : 0;
        // The spin's win is already in the gold, so only the difference is added. With a spin win
        // of 100, a gamble ending at 200 adds 100, and one ending at 0 takes 100 away. Without a
        // reply the spin's win counts as 0.
        UserData::gold += static_cast<double>(UserData::bonusWin) - spinTotal;
        if (winLabel) {
            winLabel->setString(Utils::formatNumber(UserData::bonusWin));
            Utils::CheckWordWidth(winLabel, kCounterWidth, 1);
        }
        if (UserData::bonusWin != 0) {
            TopPanel::getInstance()->updateGoldFlying(UserData::bonusWin);
        } else {
            // A lost gamble has no win to fly to the panel, so the panel's gold is lowered by the
            // spin's win.
            TopPanel::getInstance()->addGold(-spinTotal);
        }
    }
    ScreenSetup::setSceneReady(true);
    GameBaseView::onEnter();
}

void CasinoViewImpl::onExit() {
    ScreenSetup::setSceneReady(false);
    GameBaseView::onExit();
}

void CasinoViewImpl::update(float) {
    // The end of the deal and the permission to flip can come in either order, so each sets its
    // own flag and this check waits for both. Clearing both before the flip keeps it to one flip a
    // round.
    if (!flipEnabled || !dealt) return;
    flipEnabled = false;
    dealt = false;
    flipCard();
}

// For the build: this also sets the win back to 0, which a change of bet must not do, so the bet
// buttons call `updateBetLabel` instead.
void CasinoViewImpl::updateLabel() {
    updateBetLabel();
    if (winLabel) winLabel->setString("0");
}

void CasinoViewImpl::updateBetLabel() {
    // Every venue id keeps its bet here; nothing else hears of the change.
    LocalData::getInstance().saveBetId(UserData::betId);
    ScreenSetup::showBetCounters(this);
}

void CasinoViewImpl::onSpinStart() {
    if (winLabel) winLabel->setString("0");
    if (infoLabel) infoLabel->setString("Good Luck!");
    hideGuessButton();
    // The build dealt the first cards face down.
    if (firstDeal) {
        // Nothing lies face up yet, so there is nothing to collect. Clearing the flag also stops
        // later deals from enabling the buttons when they end.
        firstDeal = false;
        return;
    }
    collect();
}

void CasinoViewImpl::onSpinFinished() { ScreenSetup::showTotalWin(this); }

void CasinoViewImpl::setButtonEnabled(bool enabled) { ScreenSetup::setPlayButtonsEnabled(this, enabled); }

// Restarts the emitter at the point, while `moveParticle` shifts it without a restart.
void CasinoViewImpl::showParticle(const engine::Vec2& point) {
    if (!trailParticle) return;
    trailParticle->resetSystem();
    trailParticle->setPosition(point);
}

void CasinoViewImpl::hideParticle() {
    if (trailParticle) trailParticle->stopSystem();
}

void CasinoViewImpl::moveParticle(const engine::Vec2& point) {
    if (trailParticle) trailParticle->setPosition(point);
}

void CasinoViewImpl::pauseParticle() {
    // The emitter stops; live particles fade out.
    if (trailParticle) trailParticle->stopSystem();
}

// Only raises the flag; the flip itself happens in `update`, once the cards have been dealt.
void CasinoViewImpl::enableFlip() { flipEnabled = true; }

// Starts each card a little after the one before, so they leave one by one, row after row. The
// first deal starts from the top of the deck, later ones from the piles the cards were collected
// into.
void CasinoViewImpl::handOut() {
    playEffect("card_out");
    const engine::Vec2 centre = ScreenAdapter::center(0, 0);
    for (int i = 0; i < kCards; ++i) {
        Card* card = cards[static_cast<std::size_t>(i)];
        if (!card) continue;
        // Each third of the deal takes a pile away: deck cards 9, 8 and 7.
        Card* pile = i % kColumns == kColumns - 1 ? deckCards[static_cast<std::size_t>(kDeckCards - 1 - i / kColumns)] : nullptr;
        // The moves are equally long and this card starts last, so its landing means that the
        // whole deal is down.
        const bool last = i == kCards - 1;
        card->stopAllActions();
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(kDealGap * static_cast<float>(i)), engine::CallFunc::create([card, pile] {
                card->setVisible(true);
                setShown(pile, false);
            }),
            engine::MoveTo::create(kDealMove, centre + tableOffset(i)), engine::CallFunc::create([this, last] {
                if (!last) return;
                dealt = true;
                // Only the first deal frees the buttons. In later rounds a spin is already
                // running, and they must stay off until its cards have been turned.
                if (firstDeal) setButtonEnabled(true);
            }),
            nullptr));
    }
}

// Flipping only toggles, so this relies on the cards being face up. The delay must outlast the
// first 0.15 s of the turn: at that point `Card::back` stops every action on the card, and a
// collecting move already started would be lost.
void CasinoViewImpl::collect() {
    for (Card* card : cards) {
        if (card) card->flip();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kCollectDelay),
                                       engine::CallFunc::create([this] { collectCards(); }), nullptr));
}

void CasinoViewImpl::collectCards() {
    playEffect("card_in");
    const engine::Vec2 middlePile = deckCards[6] ? deckCards[6]->getPosition() : engine::Vec2();
    for (int i = 0; i < kCards; ++i) {
        Card* card = cards[static_cast<std::size_t>(i)];
        if (!card) continue;
        const int column = i % kColumns;
        const int row = i / kColumns;
        // The cards nearest the piles go first and fastest.
        const float x = static_cast<float>(column - row + 2);
        // Row 0 goes to deck card 7, row 1 to 8 and row 2 to 9.
        Card* pile = deckCards[static_cast<std::size_t>(7 + row)];
        const engine::Vec2 from = card->getPosition();
        // The middle point lies halfway to deck card 6, shifted by a random 20 to 120: down for
        // row 0, up for row 2, not at all for row 1.
        const engine::Vec2 bend = (from + middlePile) / 2 +
                                  engine::Vec2(0, static_cast<float>((row - 1) * RandomUtil::nextInt(20, 120)));
        engine::PointArray* points = engine::PointArray::create(3);
        points->addControlPoint(from);
        points->addControlPoint(bend);
        points->addControlPoint(pile ? pile->getPosition() : middlePile);
        card->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCollectStartStep * x),
            engine::EaseExponentialIn::create(engine::CardinalSplineTo::create(kCollectMoveStep * x, points, 0)),
            engine::DelayTime::create(kCollectRest), engine::CallFunc::create([this, card] { arrive(card); }), nullptr));
    }
}

void CasinoViewImpl::arrive(Card* card) {
    card->setVisible(false);
    // Counts the cards in the order they come in, whatever their row: the 5th shows deck card 7,
    // the 10th deck card 8 and the 15th deck card 9.
    ++arrivals;
    // Every fifth card back fills a pile again: deck cards 7, 8 and 9.
    if (arrivals % kColumns == 0) setShown(deckCards[static_cast<std::size_t>(6 + arrivals / kColumns)], true);
    if (arrivals == kCards) {
        // Reset before the new deal, so that the next collect counts from 0 again.
        arrivals = 0;
        handOut();
    }
}

void CasinoViewImpl::flipCard() {
    playEffect("card_flip");
    const auto reply = NetworkData::spinResponse;
    // Symbols are set only while the cards are face down; doing it later would change faces in
    // plain sight.
    if (cards[0] && !cards[0]->faceUp && reply) {
        // The reply's reels list their rows from the bottom; card 0 is at the top left.
        for (std::size_t c = 0; c < reply->slot.size() && c < kColumns; ++c) {
            const auto& column = reply->slot[c];
            for (std::size_t j = 0; j < column.size() && j < 3; ++j) {
                // For reel 2 the rows 0, 1 and 2 go to cards 12, 7 and 2, from the bottom up. The
                // limits on both loops keep longer replies inside the grid.
                setCard(10 + static_cast<int>(c) - kColumns * static_cast<int>(j), column[j]);
            }
        }
    }
    for (int i = 0; i < kCards; ++i) {
        Card* card = cards[static_cast<std::size_t>(i)];
        if (!card) continue;
        // The wait depends on the column alone, so the three cards of a column turn together and
        // the columns follow from left to right.
        card->runAction(engine::Sequence::create(engine::DelayTime::create(kColumnGap * static_cast<float>(i % kColumns)),
                                                 engine::CallFunc::create([card] { card->flip(); }), nullptr));
    }
    // Called as the turning begins, so the total win is shown without waiting for the last card.
    onSpinFinished();
}

void CasinoViewImpl::setCard(int index, int symbol) {
    // An index outside the table or a card that could not be made is passed over in silence.
    if (index < 0 || index >= kCards || !cards[static_cast<std::size_t>(index)]) return;
    cards[static_cast<std::size_t>(index)]->setSuit(symbol);
}

// Runs from the last card's `onShown`, after its face has fully opened. From here the player may
// start the next spin.
void CasinoViewImpl::enableSpin() {
    cardShowPending = true;
    setButtonEnabled(true);
}

void CasinoViewImpl::showGuessButton() {
    // Does nothing when the button is already showing, so repeated calls do not restart the ring's
    // turn.
    if (!guessButton || guessButton->isVisible()) return;
    guessButton->setVisible(true);
    if (guessCircle) {
        guessCircle->setVisible(true);
        guessCircle->stopAllActions();
        guessCircle->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, kCircleDegreesPerSecond)));
    }
}

void CasinoViewImpl::hideGuessButton() {
    // A visible button is the sign that the ring is turning too, so both are hidden and the
    // endless turn is stopped together.
    if (!guessButton || !guessButton->isVisible()) return;
    guessButton->setVisible(false);
    if (guessCircle) {
        guessCircle->setVisible(false);
        guessCircle->stopAllActions();
    }
}

void CasinoViewImpl::clickPaytableButton(engine::Ref*) {
    playEffect("click");
    if (paytableDialog) paytableDialog->show();
}

void CasinoViewImpl::clickSubBetButton(engine::Ref*) {
    UserData::subBet();
    updateBetLabel();
}

void CasinoViewImpl::clickAddBetButton(engine::Ref*) {
    UserData::addBet();
    updateBetLabel();
}

// The bet is raised and shown first, so the check in `clickSpinButton` applies to the new bet. If
// that cannot be paid, no spin starts but the raised bet stays.
void CasinoViewImpl::clickMaxBetButton(engine::Ref* sender) {
    playEffect("spin");
    UserData::addBetMax();
    updateBetLabel();
    clickSpinButton(sender);
}

void CasinoViewImpl::clickSpinButton(engine::Ref*) {
    playEffect("spin");
    if (!ScreenSetup::canPayBet()) return;
    if (control) control->onSpinStart(0, 0);
}

// Puts the auto button in place of the spin button and sets the flag before the first spin,
// because `autoSpinStart` may have to undo all of it.
void CasinoViewImpl::holdSpineButton(engine::Ref*) {
    if (autoSpinButton) {
        autoSpinButton->setEnabled(true);
        autoSpinButton->setVisible(true);
    }
    if (spinButton) spinButton->setVisible(false);
    autoSpin = true;
    autoSpinStart();
}

void CasinoViewImpl::autoSpinStart() {
    playEffect("spin");
    // When the bet cannot be paid the run ends here: the buttons are swapped back and the flag is
    // cleared, the reverse of `holdSpineButton`.
    if (!ScreenSetup::canPayBet()) {
        if (autoSpinButton) {
            autoSpinButton->setVisible(false);
            autoSpinButton->setEnabled(false);
        }
        if (spinButton) spinButton->setVisible(true);
        autoSpin = false;
        return;
    }
    if (control) control->onSpinStart(0, 0);
}

// Also called by `clickGuessButton`, so it has to work when no auto run is on; it then just sets
// the buttons to their normal state.
void CasinoViewImpl::clickAutoSpinButton(engine::Ref*) {
    // The screen's stopAutoSpin stays empty: only the player ends an auto run here.
    playEffect("click");
    if (autoSpinButton) {
        autoSpinButton->setEnabled(false);
        autoSpinButton->setVisible(false);
    }
    if (spinButton) spinButton->setVisible(true);
    if (control) control->stopAutoSpin();
    autoSpin = false;
}

void CasinoViewImpl::clickGuessButton(engine::Ref* sender) {
    hideGuessButton();
    // Ends an auto run before leaving, so that it does not go on spinning around the gamble.
    clickAutoSpinButton(sender);
    // Set before the scene changes, since `onEnter` reads it on return to decide whether a gamble
    // has to be settled.
    backFromGuess = true;
    GameManager::gotoBonusGame(SceneType::getCurrentIndex());
}
