/*
 * Plays a guessing round over a pile of cards in which one server reply settles one guess.
 * createBg builds the board behind the curtain, moveCardCenter deals the top card and unlocks the
 * two colour buttons, and a press travels through send_helper, onTakeBonusResponse and
 * moveCardRight to onOpenCardFinished. That last step either ends the round or hands the card to
 * pushToHistory, whose animation deals the next one. A reply's result waits in reveal_ while its
 * card turns, and UserData::bonusWin holds the amount the round leaves behind.
 */
#include "bonus/casino/CasinoBonusView.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "bonus/casino/CasinoBonusCard.h"
#include "bonus/over/CasinoBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/screen/GraphicsUtil.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/GeneralUtils.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "net/handlers/TakeBonusHandler.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr const char* kRoot = "game/06SRC/";
// Has the same y as historyPosition, so a played card slides straight to the right.
const engine::Vec2 kCentre(0, 16);

// The clamp comes before the cast because converting a double outside the int range is undefined.
// Negative wins become 0 and fractions are cut: 149.9 gives 149.
int wholeWin(double win) { return static_cast<int>(std::clamp(win, 0.0, static_cast<double>(INT_MAX))); }

// The caller supplies the disabled look, since two buttons use a greyed copy of their normal frame
// and black has a frame of its own. A failed item comes back as null and createBg checks for it.
engine::MenuItem* button(const char* name, const char* up, const char* down, engine::Node* disabled,
                         const engine::MenuItem::Callback& pressed) {
    auto* item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(up),
                                                engine::Sprite::createWithSpriteFrameName(down), disabled, pressed);
    if (item) item->setName(name);
    return item;
}

}  // namespace

CasinoBonusView* CasinoBonusView::create() {
    auto* view = new (std::nothrow) CasinoBonusView();
    return view ? engine::made(view) : nullptr;
}

bool CasinoBonusView::init() {
    if (!Node::init()) return false;
    setName("CasinoBonusView");
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // createBg draws the front texture as its background, which is why the background picture
    // leads this list.
    data.addFiles(root, {"bonus/cs_bonus_bg.png", "bonus/bonus.png", "bonus/bonus_6_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus_6_num.plist"});
    data.addEffect("deal_card", root + "music/deal_card.mp3");
    data.addEffect("show_card", root + "music/show_card.mp3");
    // The build step checks the script before it enters the game.
    data.onLoaded = [this] { createBg(); };
    data.onOpened = [this] { moveCardCenter(); };
    if (!openCurtain()) return false;
    // The board is laid out from the screen's centre; the curtain still covers the whole screen.
    setPosition(ScreenAdapter::detail::s_center);
    if (BonusLoading* curtain = getLoading()) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // Children move with the view, so the curtain is shifted back by half the window: in a
        // 1280 by 720 window it goes to (-640, -360).
        curtain->setPosition(engine::Vec2(win.width * -0.5f, win.height * -0.5f));
    }
    return true;
}

// Each card rests 5 units above the one below: card 0 at y -21, card 4 at y -1.
engine::Vec2 CasinoBonusView::pilePosition(int k) { return {-192, 5.0f * static_cast<float>(k) - 21}; }

// The step of 80 must match the MoveBy in pushToHistory, which moves each older card by one place.
engine::Vec2 CasinoBonusView::historyPosition(int n) { return {200 + 80.0f * static_cast<float>(n), 16}; }

void CasinoBonusView::createBg() {
    const auto& reply = NetworkData::bonusResponse;
    const int times = reply ? reply->bonusTimes : 0;
    const int toWin = reply ? reply->bonusToWin : 0;
    // A missing reply counts as zeros and is refused here too. The pile holds five cards, so fewer
    // than five times cannot fill a round.
    if (times <= 4 || toWin <= 0) {
        // Nothing is built: the curtain opens on the card table again and takes the view with it.
        logx::warn("Casino Bonus Bad Request, times:%d, gold:%d.", times, toWin);
        data.networkOk = false;
        return;
    }
    stake_ = toWin;
    enterBonus();

    // Failures are collected rather than returned at once, so the decision about an incomplete
    // board is made in one place at the end.
    bool built = true;
    if (auto* bg = engine::Sprite::create(data.textures.front())) {
        bg->setName("background");
        addChild(bg, -10);
    } else {
        built = false;
    }

    winLabel_ = FontManager::createBonus6Num();
    counterLabel_ = FontManager::createBonus6Num();
    nextWinLabel_ = FontManager::createBonus6Num();
    if (winLabel_ && counterLabel_ && nextWinLabel_) {
        // The headless road reports the win as the game's score.
        winLabel_->setName("scoreLabel");
        // Anchored at the right edge, so a longer win grows to the left.
        winLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
        winLabel_->setPosition(engine::Vec2(-38, 264));
        addChild(winLabel_, 10);
        showWin(winLabel_, stake_);
        counterLabel_->setName("counterLabel");
        counterLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        counterLabel_->setString(Utils::formatNumber(times));
        counterLabel_->setPosition(engine::Vec2(32, 200));
        counterLabel_->setScale(0.7f);
        addChild(counterLabel_, 10);
        nextWinLabel_->setName("nextWinLabel");
        nextWinLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        nextWinLabel_->setPosition(engine::Vec2(-2, -209));
        addChild(nextWinLabel_, 10);
        // Doubled as a double, because a large stake would overflow an int: 1,500,000,000 shows as
        // 3,000,000,000.
        showWin(nextWinLabel_, 2.0 * stake_);
    } else {
        built = false;
    }

    takeWin_ = button("takeWin", "cs_takewin_up.png", "cs_takewin_down.png",
                      GraphicsUtil::setGray(engine::Sprite::createWithSpriteFrameName("cs_takewin_up.png")),
                      [this](engine::Ref* sender) { onClickTakeWinButton(sender); });
    red_ = button("red", "cs_red_up.png", "cs_red_down.png",
                  GraphicsUtil::setGray(engine::Sprite::createWithSpriteFrameName("cs_red_up.png")),
                  [this](engine::Ref* sender) { onClickGuessRedButton(sender); });
    black_ = button("black", "cs_black_up.png", "cs_black_down.png",
                    engine::Sprite::createWithSpriteFrameName("cs_black_disa.png"),
                    [this](engine::Ref* sender) { onClickGuessBlackButton(sender); });
    menu_ = engine::Menu::create();
    if (menu_ && takeWin_ && red_ && black_) {
        menu_->setName("menu");
        menu_->setPosition(engine::Vec2(0, 0));
        takeWin_->setPosition(engine::Vec2(-370, -6));
        red_->setPosition(engine::Vec2(-229, -208));
        black_->setPosition(engine::Vec2(226, -208));
        menu_->addChild(takeWin_);
        menu_->addChild(red_);
        menu_->addChild(black_);
        addChild(menu_, 100);
        // The colours stay locked until moveCardCenter has a card in the centre. The take button
        // is left enabled, so the stake can be taken before the first guess.
        setGuessEnabled(false);
    } else {
        built = false;
    }

    // Cards are stacked from the bottom up, so pile_.back() is the topmost one and the next to be
    // dealt.
    for (int k = 0; k < kCards; ++k) {
        CasinoBonusCard* card = CasinoBonusCard::create();
        if (!card) {
            built = false;
            break;
        }
        card->setName("pile" + std::to_string(k));
        card->setPosition(pilePosition(k));
        card->setScale(0.5f);
        addChild(card, kPileZ + k);
        pile_.push_back(card);
    }

    // The faces of earlier guesses, kept oldest first, are laid out newest first.
    const std::vector<int>& record = LocalData::getInstance().casinoGuessRecord;
    const int size = static_cast<int>(record.size());
    // With a record of {3, 17, 8}, n = 0 shows face 8 at x 200 with z-order 122, and n = 2 shows
    // face 3 at x 360 with z-order 120. The newest card therefore lies on top, and history_ ends
    // up newest first.
    for (int n = 0; n < size; ++n) {
        CasinoBonusCard* card = CasinoBonusCard::create();
        if (!card) {
            built = false;
            break;
        }
        card->setName("record" + std::to_string(n));
        card->setNum(0, record[static_cast<std::size_t>(size - 1 - n)]);
        card->showFront();
        card->setPosition(historyPosition(n));
        card->setScale(0.5f);
        addChild(card, kPileZ - 1 + size - n);
        history_.push_back(card);
    }

    dialog_ = makeOver<CasinoBonusOver>(999);
    if (dialog_) dialog_->setPosition(engine::Vec2(0, 0));
    if (built && dialog_) {
        // A take before the first guess keeps the stake: the card table settles it as a win of the stake.
        UserData::bonusWin = stake_;
        return;
    }
    // A refused board leaves the spin's win as it was paid.
    const auto& spin = NetworkData::spinResponse;
    UserData::bonusWin = spin ? spin->totalWin : 0;
    refuseUnplayable(std::nullopt, false);
}

// Switches the colours only: the win can still be taken while a card is dealt, a request is out or
// a card turns. Null buttons are skipped because createBg may call this or fail with some of them
// missing.
void CasinoBonusView::setGuessEnabled(bool enabled) {
    if (red_) red_->setEnabled(enabled);
    if (black_) black_->setEnabled(enabled);
}

void CasinoBonusView::showWin(TextSprite* label, double win) {
    if (!label) return;
    // The text is set before the width check, which has to fit the new number and not the old one.
    label->setString(Utils::formatNumberWithStr(GeneralUtils::doubleString(win)));
    Utils::CheckWordWidth(label, kLabelWidth, 1);
}

// Runs once the curtain has opened and again at the end of each pushToHistory animation. The card
// stays in pile_ while it lies in the centre; onOpenCardFinished removes it after the guess.
void CasinoBonusView::moveCardCenter() {
    if (returned || pile_.empty()) return;
    CasinoBonusCard* card = pile_.back();
    dealing_ = true;
    card->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::Spawn::create(engine::MoveTo::create(kDealTime, kCentre),
                                                         engine::ScaleTo::create(kDealTime, 1), nullptr)),
        engine::CallFunc::create([this] {
            dealing_ = false;
            MusicPlayer::getInstance()->playEffect("deal_card");
            // Unlocked only when the card has arrived, so a guess cannot be sent for a card still
            // on its way.
            setGuessEnabled(true);
        }),
        nullptr));
}

void CasinoBonusView::onClickGuessRedButton(engine::Ref*) {
    if (!red_ || !red_->isEnabled()) return;
    // Both colours are locked before the request goes out, which limits each dealt card to one
    // guess.
    setGuessEnabled(false);
    send_helper(kRed);
}

void CasinoBonusView::onClickGuessBlackButton(engine::Ref*) {
    if (!black_ || !black_->isEnabled()) return;
    setGuessEnabled(false);
    send_helper(kBlack);
}

// Leaves without waiting for the server. If a card worth 400 is turning over an earlier win of
// 200, the round returns with 400; if the reply is still out, the earlier 200 stands.
void CasinoBonusView::onClickTakeWinButton(engine::Ref*) {
    // The menu itself is the guard: an earlier take or the end of the round has switched it off,
    // so the take is sent once at most.
    if (!menu_ || !menu_->isEnabled()) return;
    menu_->setEnabled(false);
    // A card already answered for counts, though it is still turning.
    if (reveal_) UserData::bonusWin = wholeWin(reveal_->win);
    send_helper(kTake);
    gameOver();
}

void CasinoBonusView::send_helper(int guess) {
    boost::shared_ptr<TakeBonusHandler::Record> request = TakeBonusHandler::getRequest();
    request->__set_sceneID(kBonusId);
    request->__set_msg("");
    request->__set_inum1(guess);
    if (guess == kTake) {
        // Nobody waits for the take: no spinner, no retry dialog.
        TakeBonusHandler::send(request, nullptr, nullptr);
        return;
    }
    // Set before the send: if the callback ran inside it, setting the flag afterwards would leave
    // it true with no reply to come.
    waiting_ = true;
    TakeBonusHandler::send(request, [this](int status, void* reply) { onTakeBonusResponse(status, reply); }, this);
}

// The reply is read from NetworkData::simpleResponse, not from the pointer passed in. A failed or
// missing reply ends the game with bonusWin as the last settled card left it.
void CasinoBonusView::onTakeBonusResponse(int status, void*) {
    waiting_ = false;
    // The player may have taken the win while this guess was out; the late reply is then dropped.
    if (returned) return;
    if (status != 0 || !NetworkData::simpleResponse) {
        returnGame();
        return;
    }
    moveCardRight();
}

void CasinoBonusView::moveCardRight() {
    if (pile_.empty()) return;
    const auto& reply = *NetworkData::simpleResponse;
    // Copied before the flip starts, because the labels change only when the card has turned and
    // the take button needs the win in the meantime.
    reveal_ = Reveal{reply.dnum1, reply.inum1};
    MusicPlayer::getInstance()->playEffect("show_card");
    CasinoBonusCard* card = pile_.back();
    const int face = reply.inum2;
    // Faces run from 0 to kBack - 1. A number outside that range affects only the picture and the
    // record; the win in reveal_ still counts.
    if (face >= 0 && face < CasinoBonusCard::kBack) {
        card->setNum(0, face);
        LocalData::getInstance().pushCasinoGuessCard(face);
    } else {
        logx::error("bonus %d: the server's card %d is no face; it stays face down", kBonusId, face);
    }
    card->open(kFlipTime);
    // Waits exactly as long as the flip, so the labels do not give the result away early.
    runAction(DelayCallFunc::create(kFlipTime, [this, card] { onOpenCardFinished(card); }));
}

void CasinoBonusView::onOpenCardFinished(CasinoBonusCard* card) {
    if (returned || !reveal_) return;
    ++guessesMade_;
    const Reveal shown = *reveal_;
    // Cleared once copied, so a later take uses bonusWin instead of this result.
    reveal_.reset();
    const double w = shown.win;
    // The win is a double, so a loss is anything below 0.5 rather than an exact zero; wholeWin
    // turns it into 0.
    if (w < 0.5) {
        showWin(winLabel_, 0);
        showWin(nextWinLabel_, 0);
        if (counterLabel_) counterLabel_->setString("0");
        UserData::bonusWin = wholeWin(w);
        if (menu_) menu_->setEnabled(false);
        runAction(DelayCallFunc::create(kEndDelay, [this] { gameOver(); }));
        return;
    }
    showWin(winLabel_, w);
    showWin(nextWinLabel_, 2 * w);
    if (counterLabel_) counterLabel_->setString(Utils::formatNumber(shown.counter));
    UserData::bonusWin = wholeWin(w);
    if (guessesMade_ >= kCards) {
        if (menu_) menu_->setEnabled(false);
        // The dialog gets the stake and a factor instead of the win: a stake of 100 and a win of
        // 3200 give 32. The check on stake_ keeps the division from a zero divisor.
        const int multiplier = stake_ > 0 ? wholeWin(w / stake_) : 0;
        runAction(DelayCallFunc::create(kEndDelay, [this, multiplier] {
            if (dialog_) dialog_->showWith(stake_, multiplier);
        }));
        return;
    }
    auto played = std::find(pile_.begin(), pile_.end(), card);
    // The card must leave the pile before pushToHistory runs, since the animation there ends by
    // dealing pile_.back() and would deal this card again.
    if (played != pile_.end()) pile_.erase(played);
    if (pile_.empty()) {
        if (menu_) menu_->setEnabled(false);
        runAction(DelayCallFunc::create(kEndDelay, [this] { gameOver(); }));
        return;
    }
    pushToHistory(card);
}

void CasinoBonusView::pushToHistory(CasinoBonusCard* card) {
    // One above the highest card in the row: with three older cards at up to 122, this one gets
    // 123.
    card->setLocalZOrder(kPileZ + static_cast<int>(history_.size()));
    dealing_ = true;
    card->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f),
        engine::EaseSineIn::create(engine::Spawn::create(engine::MoveTo::create(kDealTime, historyPosition(0)),
                                                         engine::ScaleTo::create(kDealTime, 0.5f), nullptr)),
        engine::CallFunc::create([this] {
            MusicPlayer::getInstance()->playEffect("deal_card");
            moveCardCenter();
        }),
        nullptr));
    // The older cards wait 0.6 and move for 0.4 seconds, landing together with the new card, which
    // waits 0.5 and moves for 0.5. The new card joins history_ after this loop, otherwise it would
    // be pushed aside as well.
    for (CasinoBonusCard* older : history_) {
        older->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                  engine::MoveBy::create(0.4f, engine::Vec2(80, 0)), nullptr));
    }
    history_.insert(history_.begin(), card);
}

// Adds no settling of its own: bonusWin must already hold the final amount when this is called.
void CasinoBonusView::gameOver() { returnGame(); }
