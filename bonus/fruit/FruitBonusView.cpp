/*
 * Plays a picking game over 16 fruits, where each tap takes the next result from the script's
 * first list, whichever fruit was tapped. A positive result adds coins, a negative one multiplies,
 * and zero is a bad fruit. After loading, createBg lays out the fruits; clickFruit plays an
 * opening animation, whose end calls reveal, which marks the place and passes the result to
 * updateScore. The tap that brings the last result or the third bad fruit locks the game and
 * schedules gameOver. The coins and multiplier are only shown: the round pays the server's win.
 */
#include "bonus/fruit/FruitBonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/over/FruitBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/audio/MusicPlayer.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/audio/EffectPlayer.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kRoot = "game/03SRC/";
constexpr float kMarkWidth = 100;

// Hostile values must not overflow the coins or the multiplier: they stop at the int range.
int clamped(long long value) {
    // Callers do the arithmetic in long long, so the excess is still visible here: 2147483647 + 5
    // arrives whole and comes back as 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Offsets from the middle of the background. The index is the fruit's tag and also its place in
// kinds_, fruits_ and marks_.
const std::array<engine::Vec2, FruitBonusView::kFruits> FruitBonusView::fruitPos{{
    {-320, 146}, {-320, -6}, {-320, -170}, {-218, 63}, {-204, -83}, {-101, 141}, {-73, 6}, {-81, -136},
    {38, 114}, {50, -35}, {143, -140}, {291, -158}, {320, -25}, {188, 1}, {180, 149}, {320, 133},
}};

FruitBonusView* FruitBonusView::create() {
    auto* view = new (std::nothrow) FruitBonusView();
    return view ? engine::made(view) : nullptr;
}

FruitBonusView::~FruitBonusView() {
    // Balances the retain in createBg; menu_ stays null when the background could not be made.
    if (menu_) menu_->release();
}

bool FruitBonusView::init() {
    if (!Node::init()) return false;
    setName("FruitBonusView");
    loadRes();
    return openCurtain();
}

void FruitBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    data.addFiles(root,
                  {"bonus/items.png", "bonus/bonus4bg.png", "bonus/win.png", "bonus/win2.png", "bonus/fruit5.png",
                   "bonus/bonusgame.png", "bonus/fruit1.png", "bonus/fruit2.png", "bonus/fruit3.png", "bonus/fruit4.png",
                   "bonus/bonus3_num.png"},
                  {"bonus/items.plist", "bonus/bonus3_num.plist"});
    data.addEffect("bonus_win", "game/00SRC/music/bonus_win.mp3");
    data.addEffect("bonus_click_fruit", root + "music/bonus_click_fruit.mp3");
    data.addEffect("bonus_dead", root + "music/bonus_dead.mp3");
    // createBg uses sprite frames from the loaded sheets, so it has to wait for this callback.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// Up to 16 results always pass, since the list runs out no later than the fruits. With 20 results,
// bad ones at taps 2, 5 and 9 pass as well, but only two among the first 16 are refused.
std::optional<std::string> FruitBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.empty() || lists[0].empty()) return std::string("the first list holds no result");
    // The game ends at the third bad fruit or the last result; either must come by the last fruit.
    int bad = 0;
    for (std::size_t k = 0; k < lists[0].size() && k < static_cast<std::size_t>(kFruits); ++k) {
        // The count goes up only for a zero, because the second test is not reached otherwise.
        if (lists[0][k] == 0 && ++bad == kBadToEnd) return std::nullopt;
    }
    if (lists[0].size() > static_cast<std::size_t>(kFruits)) {
        return "the first list holds " + std::to_string(lists[0].size()) + " results and no third bad fruit among the first 16";
    }
    return std::nullopt;
}

void FruitBonusView::createBg() {
    const std::string root = kRoot;
    bg_ = engine::Sprite::create(root + "bonus/bonus4bg.png");
    // Everything but the dialog hangs on the background, so without it nothing is built and the
    // game is refused below.
    bool built = bg_ != nullptr;
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
        const engine::Size size = bg_->getContentSize();
        // Children of the background are placed from its lower left corner; adding half its size
        // turns offsets from the middle into such positions.
        const engine::Vec2 half(size.width / 2, size.height / 2);
        const std::string banner = root + "bonus/bonusgame";
        if (auto* skeleton = engine::SkeletonAnimation::createWithJsonFile(banner + ".json", banner + ".atlas", 1.0f)) {
            skeleton->setAnimation(0, "animation", true);
            skeleton->setPosition(ScreenAdapter::detail::s_center + engine::Vec2(-34.5f, 256.5f));
            addChild(skeleton, 1, "banner");
        }
        menu_ = engine::Menu::create();
        // Held by the view itself, so the pointer stays valid for clickFruit until the destructor
        // lets go.
        menu_->retain();
        menu_->setName("fruits");
        menu_->setAnchorPoint(engine::Vec2(0, 0));
        menu_->setPosition(engine::Vec2(0, 0));
        for (int i = 0; i < kFruits; ++i) {
            // The kind decides only the look: the frame shown here and the opening animation in
            // clickFruit. It has no bearing on the result.
            const int kind = RandomUtil::nextInt(1, 6);
            kinds_[static_cast<std::size_t>(i)] = kind;
            const std::string frame = std::to_string(kind) + ".png";
            // The normal and the pressed state each need a sprite of their own, even with the same
            // picture.
            auto* item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frame),
                                                        engine::Sprite::createWithSpriteFrameName(frame),
                                                        [this](engine::Ref* sender) { clickFruit(sender); });
            if (!item) {
                built = false;
                continue;
            }
            item->setName("fruit" + std::to_string(i));
            // clickFruit reads the tag back as the index into kinds_ and fruitPos.
            item->setTag(i);
            item->setPosition(fruitPos[static_cast<std::size_t>(i)] + half);
            menu_->addChild(item, 0);
            fruits_[static_cast<std::size_t>(i)] = item;
        }
        bg_->addChild(menu_, 1);
        scoreLabel_ = FontManager::createBonus3Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            scoreLabel_->setPosition(half + engine::Vec2(-5, -245));
            scoreLabel_->setString("");
            bg_->addChild(scoreLabel_, 5);
        }
    }
    dialog_ = makeOver<FruitBonusOver>(900);

    // The script is fixed: one the player would run out of fruits on is known before the first tap.
    refuseUnplayable(checkScript(BonusScript::currentLists()), built && scoreLabel_);
}

// Results follow the order of taps: with 50, -2, 0 in the list, the first tap gives 50 on any
// fruit. Bad fruits and taps are counted here at once and not when the animation ends, so quick
// taps cannot run past the end.
void FruitBonusView::clickFruit(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item || ending_) return;
    const BonusScript::Lists& lists = BonusScript::currentLists();
    if (lists.empty() || static_cast<std::size_t>(taps_) >= lists[0].size()) return;  // refused at build
    // An opened fruit is disabled and hidden, so it cannot use up a second result.
    item->setEnabled(false);
    item->setVisible(false);
    const int i = item->getTag();
    const std::int32_t v = lists[0][static_cast<std::size_t>(taps_)];
    if (v != 0) {
        MusicPlayer::getInstance()->playEffect("bonus_click_fruit");
    } else {
        MusicPlayer::getInstance()->playEffect("bonus_dead");
        if (++bad_ == kBadToEnd) menu_->setEnabled(false);
    }

    const std::string file = std::string(kRoot) + "bonus/fruit" + std::to_string(kinds_[static_cast<std::size_t>(i)]);
    auto* opening = engine::SkeletonAnimation::createWithJsonFile(file + ".json", file + ".atlas", 1.0f);
    if (opening) {
        opening->setName("opening" + std::to_string(i));
        const engine::Size size = bg_->getContentSize();
        opening->setPosition(fruitPos[static_cast<std::size_t>(i)] + engine::Vec2(size.width / 2, size.height / 2));
        bg_->addChild(opening, 2);
        // Each opening reveals its own tap's result, however the reveals overlap.
        opening->setCompleteListener([this, opening, v, i](engine::TrackEntry*) {
            opening->setCompleteListener(nullptr);
            reveal(v, i);
        });
        opening->setAnimation(0, "animation", false);
    } else {
        // Without its animation the result is revealed at once, so it still reaches the score.
        reveal(v, i);
    }

    ++taps_;
    // Tested after the tap is counted: with three results and fewer than three bad ones, the third
    // tap brings taps_ to 3 and ends the game.
    if (bad_ >= kBadToEnd || static_cast<std::size_t>(taps_) >= lists[0].size()) {
        taps_ = 0;
        // Set together with the disabled menu, it makes clickFruit return early, so taps_ going
        // back to 0 cannot replay the list.
        ending_ = true;
        menu_->setEnabled(false);
        // The wait leaves time in which openings already playing can still reveal their results.
        runAction(DelayCallFunc::create(kEndDelay, [this] {
            engine::EffectPlayer::getInstance()->playEffect(kEndSound);
            gameOver();
        }));
    }
}

// Shows 50 as "+50", -3 as "x3" and 0 as the bad fruit's picture, then updates the score. A mark
// that cannot be made is left out, but the score still changes.
void FruitBonusView::reveal(std::int32_t value, int place) {
    const engine::Size size = bg_->getContentSize();
    const engine::Vec2 at = fruitPos[static_cast<std::size_t>(place)] + engine::Vec2(size.width / 2, size.height / 2);
    engine::Node* mark = nullptr;
    if (value > 0) {
        if (TextSprite* label = FontManager::createBonus3Num()) {
            label->setString("+" + std::to_string(value));
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(at + engine::Vec2(-10, 0));
            Utils::CheckWordWidth(label, kMarkWidth, 1.0f);
            mark = label;
        }
    } else if (value < 0) {
        if (TextSprite* label = FontManager::createBonus3Num()) {
            // Negated in long long because the lowest 32-bit value has no positive counterpart in
            // 32 bits.
            label->setString("x" + std::to_string(-static_cast<long long>(value)));
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(at);
            Utils::CheckWordWidth(label, kMarkWidth, 1.0f);
            // Read after the width check, so the pulse keeps to the fitted size: at 0.5 it goes to
            // 0.4, then 1.0, and back to 0.5.
            const float s = label->getScale();
            label->runAction(engine::Sequence::create(
                engine::EaseSineOut::create(engine::ScaleTo::create(0.7f, 0.8f * s)),
                engine::EaseExponentialOut::create(engine::ScaleTo::create(0.5f, 2 * s)),
                engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, s))));
            mark = label;
        }
    } else {
        if (auto* bad = engine::Sprite::createWithSpriteFrameName("0.png")) {
            bad->setPosition(at);
            mark = bad;
        }
    }
    if (mark) {
        mark->setName("mark" + std::to_string(place));
        bg_->addChild(mark, 3);
        marks_[static_cast<std::size_t>(place)] = mark;
    }
    updateScore(value);
}

// Coins and multiplier share one tag because they write to the same label, so a new count stops
// the old one. The end handler keeps a copy of show and writes the exact final number.
void FruitBonusView::roll(int from, int to, const std::function<void(int)>& show) {
    stopActionByTag(kBonusCountTag);
    engine::Action* count = runAction(DynamicNumber<int>::create(1.0f, from, to, show, [show, to] { show(to); }));
    count->setTag(kBonusCountTag);
}

void FruitBonusView::updateScore(int result) {
    if (!scoreLabel_) return;
    TextSprite* label = scoreLabel_;
    if (result > 0) {
        // Counts from the stored coins, not from the number on screen: if +20 arrives while 0 to
        // 50 is still running, the label goes on from 50 to 70.
        const int from = coins_;
        coins_ = clamped(static_cast<long long>(coins_) + result);
        roll(from, coins_, [this, label](int step) {
            // multiplier_ is read at each step, so the text shows the multiplier as it stands at
            // that moment.
            label->setString(multiplier_ > 1 ? bonustext::product(step, multiplier_) : std::to_string(step));
            Utils::CheckWordWidth(label, 200, 0.7f);
        });
    } else if (result < 0) {
        const int from = multiplier_;
        // The result's sign only marks it as a multiplier: 2 with a result of -3 becomes 6.
        multiplier_ = clamped(static_cast<long long>(multiplier_) * -static_cast<long long>(result));
        roll(from, multiplier_, [this, label](int step) {
            if (coins_ != 0) {
                label->setString(bonustext::product(coins_, step));
                Utils::CheckWordWidth(label, 200, 1.0f);
            } else {
                // With no coins yet there is no product to show, so the label gives the final
                // multiplier at once instead of counting.
                label->setString(bonustext::times(multiplier_));
                Utils::CheckWordWidth(label, 50, 1.0f);
            }
        });
    } else if (coins_ == 0) {
        // A running multiplier count must not write over the bad fruit's "0".
        stopActionByTag(kBonusCountTag);
        label->setString("0");
    }
}

void FruitBonusView::gameOver() {
    if (over_) return;
    over_ = true;
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    // Pays the server's win whatever coins_ and multiplier_ came to, or 0 without a response.
    finishRound(static_cast<double>(toWin), toWin);
}
