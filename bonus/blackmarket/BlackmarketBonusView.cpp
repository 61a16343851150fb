/*
 * Runs a pick game in which the order of the taps, not the box tapped, decides the result: tap n
 * shows entry n of the script's kind list and value list. Once loading is done, createBg builds
 * the scene and checks the script. boxCallBack then applies one entry per tap, and a clock goes on
 * through timerStep, which starts the ending at the third. ready_ blocks taps while a result
 * plays, and locked_ blocks them for good. The score and multiplier kept here feed the label,
 * while finishRound gets the amount from the network response.
 */
#include "bonus/blackmarket/BlackmarketBonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/blackmarket/BlackmarketBonusBox.h"
#include "bonus/over/BlackmarketBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/audio/MusicPlayer.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kRoot = "game/15SRC/";

// Hostile values must not overflow the score or the multiplier: they stop at the int range.
int clamped(long long value) {
    // Callers do their arithmetic in long long first: 2000000000 + 2000000000 is 4000000000 there
    // and comes back as 2147483647, whereas an int sum would already have overflowed.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const engine::Vec2 BlackmarketBonusView::timerPos(1043, 552);

BlackmarketBonusView* BlackmarketBonusView::create() {
    auto* view = new (std::nothrow) BlackmarketBonusView();
    return view ? engine::made(view) : nullptr;
}

bool BlackmarketBonusView::init() {
    if (!Node::init()) return false;
    setName("BlackmarketBonusView");
    locked_ = false;
    loadRes();
    return openCurtain();
}

void BlackmarketBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // bs_bg.png has to stay first in the list, because createBg takes the first texture as the
    // background.
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bs_over_bg.png", "bonus/bonus.png", "bonus/bonus15_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus15_num.plist"});
    // Each key is also its file name: bonus_win becomes game/15SRC/music/bonus_win.mp3.
    for (const char* key : {"bonus_win", "bonus_clock", "bonus_open", "bonus_pointer", "bonus_boom"}) {
        data.addEffect(key, root + "music/" + key + ".mp3");
    }
    // The scene is built here and not in init because createBg needs the loaded textures.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// Checks two lists, then twelve values in each, then the clocks, and returns the first failure as
// text. The order matters, since the clock count reads lists[0], and boxCallBack indexes both
// lists without a bounds check, relying on these sizes.
std::optional<std::string> BlackmarketBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() != 2) return "the script holds " + std::to_string(lists.size()) + " lists, not 2";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].size() != static_cast<std::size_t>(kBoxes)) {
            return "list " + std::to_string(i) + " holds " + std::to_string(lists[i].size()) + " values, not 12";
        }
    }
    // Without a third clock the boxes lock after the twelfth and the end never comes.
    const auto clocks = std::count_if(lists[0].begin(), lists[0].end(), [](std::int32_t kind) { return kind <= 0; });
    // The test for a clock is the same as in boxCallBack, any kind of 0 or below: kinds 0, -1 and
    // 0 among the twelve make three clocks and pass.
    if (clocks < kClocksToEnd) return "the twelve boxes hold " + std::to_string(clocks) + " clocks, fewer than 3";
    return std::nullopt;
}

void BlackmarketBonusView::createBg() {
    const std::string root = kRoot;
    bg_ = engine::Sprite::create(data.textures.front());
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
        boxMenu_ = engine::Menu::create();
        // With anchor and position at zero the menu's space matches that of bg_. The flying clock
        // is a child of bg_ and takes over a box's position unchanged, so moving the menu would
        // make it start in the wrong place.
        boxMenu_->setAnchorPoint(engine::Vec2(0, 0));
        boxMenu_->setPosition(engine::Vec2(0, 0));
        bg_->addChild(boxMenu_, 1, "boxes");
        for (int i = 0; i < kBoxes; ++i) {
            BlackmarketBonusBox* box = BlackmarketBonusBox::create([this](engine::Ref* sender) { boxCallBack(sender); });
            // A box that cannot be made leaves its slot in boxes_ null, which the test at the end
            // of this method finds.
            if (!box) continue;
            // Four columns 173 apart and three rows 140 apart, counted downward: box 6 has column
            // 2 and row 1, so it lies at (652, 408).
            box->setPosition(engine::Vec2(306.0f + 173.0f * static_cast<float>(i % 4), 548.0f - 140.0f * static_cast<float>(i / 4)));
            box->setName("box" + std::to_string(i));
            boxMenu_->addChild(box, i);
            boxes_[static_cast<std::size_t>(i)] = box;
        }
        // One sprite serves for all clock results; it is hidden again after each flight.
        clock_ = engine::Sprite::createWithSpriteFrameName("bs_clock.png");
        if (clock_) {
            clock_->setVisible(false);
            bg_->addChild(clock_, 10, "flyingClock");
        }
        if (auto* timer = engine::Sprite::createWithSpriteFrameName("bs_timer_icon.png")) {
            timer->setPosition(timerPos);
            bg_->addChild(timer, 5, "timer");
            pointer_ = engine::Sprite::createWithSpriteFrameName("bs_timer_pointer.png");
            if (pointer_) {
                pointer_->setPosition(engine::Vec2(53, 64));
                // Rotation turns about the anchor, so the pivot lies at 37 percent of the
                // picture's height and not in its middle.
                pointer_->setAnchorPoint(engine::Vec2(0.5f, 0.37f));
                // Each clock adds 90 degrees in timerStep, so the third one brings the pointer
                // from 90 to 360.
                pointer_->setRotation(90);
                timer->addChild(pointer_);
            }
        }
        timerMask_ = engine::Sprite::createWithSpriteFrameName("bs_timer_mask.png");
        if (timerMask_) {
            timerMask_->setPosition(timerPos);
            timerMask_->setVisible(false);
            bg_->addChild(timerMask_, 10, "timerMask");
        }
        dimMask_ = engine::Sprite::createWithSpriteFrameName("bs_mask.png");
        if (dimMask_) {
            dimMask_->setPosition(engine::Vec2(1036, 309));
            dimMask_->setVisible(false);
            bg_->addChild(dimMask_, 0, "dimMask");
        }
        gameoverPic_ = engine::Sprite::createWithSpriteFrameName("bs_game_over.png");
        if (gameoverPic_) {
            gameoverPic_->setPosition(engine::Vec2(1045, 290));
            gameoverPic_->setVisible(false);
            bg_->addChild(gameoverPic_, 0, "gameOver");
        }
        const std::string boom = root + "bonus/boom";
        boom_ = engine::SkeletonAnimation::createWithJsonFile(boom + ".json", boom + ".atlas", 1.0f);
        if (boom_) {
            boom_->setScale(1.5f);
            boom_->setPosition(timerPos);
            boom_->setVisible(false);
            engine::SkeletonAnimation* explosion = boom_;
            boom_->setCompleteListener([explosion](auto*) { explosion->setVisible(false); });
            bg_->addChild(boom_, 30, "explosion");
        }
        scoreLabel_ = FontManager::createBonus15Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setString("");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            scoreLabel_->setPosition(engine::Vec2(678, 113));
            bg_->addChild(scoreLabel_, 10);
        }
    }
    dialog_ = makeOver<BlackmarketBonusOver>(900);

    // The script is fixed: one the game cannot finish is known before the first box opens.
    const bool boxes = std::all_of(boxes_.begin(), boxes_.end(), [](BlackmarketBonusBox* b) { return b != nullptr; });
    // clock_, pointer_ and timerMask_ are used without a null check during play, so they are
    // required here. boom_, dimMask_ and gameoverPic_ are tested where they are used and may be
    // missing. Without a background no box was made, so that case fails this test too.
    refuseUnplayable(checkScript(BonusScript::currentLists()), boxes && clock_ && pointer_ && timerMask_ && scoreLabel_);
}

void BlackmarketBonusView::boxCallBack(engine::Ref* sender) {
    // A tap dropped here uses up no script entry and leaves the box closed.
    if (locked_ || !ready_) return;
    auto* box = dynamic_cast<BlackmarketBonusBox*>(sender);
    if (!box || opened_ >= kBoxes) return;
    // Stays false until the delayed call at the end of this method, so results play one at a time.
    ready_ = false;
    box->setEnabled(false);
    // Read before opened_ is raised: the first tap takes entry 0 and the twelfth entry 11.
    const auto k = static_cast<std::size_t>(opened_);
    const std::int32_t t = BonusScript::currentLists()[0][k];
    const std::int32_t v = BonusScript::currentLists()[1][k];
    float wait = 1.0f;
    if (t == kMultiplier) {
        box->showMoney(false, bonustext::times(v));
        // Multipliers build on each other from the starting 1: a 2 and then a 3 give 6. The score
        // itself is left as it is.
        multiplier_ = clamped(static_cast<long long>(multiplier_) * v);
        MusicPlayer::getInstance()->playEffect("bonus_open");
    } else if (t <= 0) {
        // A clock carries a value too, and it is added to the score just like money.
        box->showMoney(true, Utils::formatNumber(v));
        score_ = clamped(static_cast<long long>(score_) + v);
        MusicPlayer::getInstance()->playEffect("bonus_clock");
        // The sprite is used again for each clock, so what the last flight left is cleared first:
        // its actions, size and place.
        clock_->stopAllActions();
        clock_->setScale(0);
        clock_->setPosition(box->getPosition());
        clock_->setVisible(true);
        // Half a second of growing and one of flying bring timerStep at 1.5 seconds. Its
        // half-second turn then ends at about 2 seconds, the wait set below, so the next tap comes
        // after the pointer has stopped.
        clock_->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
            engine::EaseSineInOut::create(engine::MoveTo::create(1.0f, timerPos)), engine::Hide::create(),
            engine::CallFunc::create([this] { timerStep(); })));
        // Counted at the tap and not on landing, so both the lock test below and the later
        // timerStep see the new number.
        ++clocks_;
        wait = 2.0f;
    } else {
        box->showMoney(false, Utils::formatNumber(v));
        score_ = clamped(static_cast<long long>(score_) + v);
        MusicPlayer::getInstance()->playEffect("bonus_open");
    }
    // The score has already changed; only its label waits. ready_ turns true even after the last
    // box, and from then on locked_ alone keeps taps out.
    runAction(DelayCallFunc::create(wait, [this] {
        resetLabel();
        ready_ = true;
    }));
    ++opened_;
    // Locking does not end the game by itself: gameover is reached through timerStep, once the
    // third clock has landed and the pointer has turned.
    if (opened_ > kBoxes - 1 || clocks_ > kClocksToEnd - 1) locked_ = true;
}

// Runs when a flying clock reaches the timer. The ending waits for the pointer's turn, because the
// count is tested in the callback after it.
void BlackmarketBonusView::timerStep() {
    timerMask_->setVisible(true);
    MusicPlayer::getInstance()->playEffect("bonus_pointer");
    pointer_->runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::RotateBy::create(0.5f, 90)),
                                                 engine::CallFunc::create([this] {
                                                     timerMask_->setVisible(false);
                                                     if (clocks_ >= kClocksToEnd) showGameover();
                                                 })));
}

void BlackmarketBonusView::showGameover() {
    MusicPlayer::getInstance()->playEffect("bonus_boom");
    if (boom_) {
        boom_->setVisible(true);
        boom_->setAnimation(0, "animation", false);
    }
    if (dimMask_) dimMask_->setVisible(true);
    // The picture appears after 1 second and gameover follows at 1.5. The sequence runs on the
    // view and not on a sprite, so the round still ends when the explosion or the picture is
    // missing.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([this] {
                                           if (gameoverPic_) gameoverPic_->setVisible(true);
                                       }),
                                       engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { gameover(); })));
}

void BlackmarketBonusView::resetLabel() {
    if (!scoreLabel_) return;
    // At 1 the multiplier adds nothing to show, so the score stands alone; with a score of 500 and
    // a multiplier of 6 both numbers go to totalTimes.
    scoreLabel_->setString(multiplier_ < 2 ? Utils::formatNumber(score_) : bonustext::totalTimes(score_, multiplier_));
    Utils::CheckWordWidth(scoreLabel_, 380, 0.7f);
}

void BlackmarketBonusView::gameover() {
    locked_ = true;
    // finishRound has to run once, however often gameover is called.
    if (over_) return;
    over_ = true;
    // Without a response the round still finishes, with a win of 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
