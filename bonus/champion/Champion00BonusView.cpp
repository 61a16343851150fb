/*
 * Runs a rock-breaking round whose contents are fixed by the script before the first tap; only the
 * places, tilts and mirroring are random. createBg checks the script and builds the board, and
 * onClickRock opens a rock, shows what it holds and schedules updateScore. The tap on the last
 * rock also schedules gameOver, which passes the total to finishRound. The counter broken_ ties
 * these steps together: it picks the next break animation and tells when the round is over.
 */
#include "bonus/champion/Champion00BonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/over/Champion00Over.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kRoot = "game/1000SRC/";
constexpr int kBackgroundZ = -10;
constexpr int kMenuZ = 50;
// One above the menu, so a break plays over neighbouring rocks, while pictures and values lie
// below the menu.
constexpr int kBreakZ = 51;
constexpr int kPictureZ = 1;
constexpr int kValueZ = 2;
constexpr float kValueBelow = 50;
constexpr float kValueWidth = 180;
constexpr float kScoreWidth = 265;
constexpr float kRevealDelay = 0.5f;
constexpr float kRollTime = 0.5f;
// Must not be shorter than kRevealDelay, or gameOver would read total_ before the last value is
// added. At 1.0 it also covers the 0.5 second roll that follows the 0.5 second reveal.
constexpr float kEndDelay = 1.0f;

// Hostile values must not overflow the total: it stops at the int range.
int clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const std::array<std::string, 3> Champion00BonusView::_itemName{"bs_mine.png", "bs_gold.png", "bs_gem.png"};
const std::array<engine::Vec2, Champion00BonusView::kMaxRocks> Champion00BonusView::_rockPos{{
    {398, 302}, {572, 243}, {455, 482}, {602, 386}, {752, 285}, {742, 488}, {906, 450}, {936, 262},
}};
int Champion00BonusView::nextBonusId_ = Champion00BonusView::kBonusId;

Champion00BonusView* Champion00BonusView::create() {
    auto* view = new (std::nothrow) Champion00BonusView();
    return view ? engine::made(view) : nullptr;
}

// The id travels through a static because Run takes no argument and init reads it from there. It
// is put back afterwards, so a plain Run gets kBonusId again.
Champion00BonusView* Champion00BonusView::runFor(int bonusId) {
    nextBonusId_ = bonusId;
    Champion00BonusView* view = Run();
    nextBonusId_ = kBonusId;
    return view;
}

// Matches the retain calls in createBg one for one. The menu, the score label and the dialog are
// not retained here, so they must not be released.
Champion00BonusView::~Champion00BonusView() {
    if (bg_) bg_->release();
    for (engine::MenuItem* button : rockButtons_) button->release();
    for (engine::SkeletonAnimation* animation : breaks_) animation->release();
}

bool Champion00BonusView::init() {
    if (!Node::init()) return false;
    setName("Champion00BonusView");
    data.bonusId = nextBonusId_;
    const std::string root = kRoot;
    // The background picture comes first because createBg uses the front texture for it.
    data.addFiles(root, {"bonus/bonus_bg.png", "bonus/championship.png", "bonus/bonus.png"}, {"bonus/bonus.plist"});
    data.addEffect("bonus_win", "game/00SRC/music/bonus_win.mp3");
    data.addEffect("bonus_break", root + "music/bonus_break.mp3");
    data.addEffect("bonus_diamond", root + "music/bonus_diamond.mp3");
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    // No step follows the opening of the curtain; createBg leaves the board complete.
    data.onOpened = nullptr;
    return openCurtain();
}

// The number of lists is tested first, since the next test indexes into them. A short or empty
// value list is accepted because createBg fills the gaps with 0, and surplus rocks are cut rather
// than refused.
std::optional<std::string> Champion00BonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < 2) return "the script holds " + std::to_string(lists.size()) + " lists, fewer than 2";
    // No rock, no last rock: the round would never end.
    if (lists[kRockKinds].empty()) return "list 0 holds no rock";
    return std::nullopt;
}

// Every result is a valid index into kindValues_: a script kind of 7 or -1 is treated as 0, which
// has no picture.
int Champion00BonusView::kindOf(int rock) const {
    if (rock < 0 || rock >= rocks_) return 0;
    const std::int32_t kind = script_[kRockKinds][static_cast<std::size_t>(rock)];
    return kind >= 0 && kind < kKinds ? kind : 0;
}

void Champion00BonusView::createBg() {
    script_ = BonusScript::currentLists();
    broken_ = 0;
    if (script_.size() < 2) {
        logx::debug("Champion00 Bonus View Error Info Size: size:%d", static_cast<int>(script_.size()));
    }
    // Nothing is built for a script the game cannot finish.
    if (const auto why = checkScript(script_)) {
        bonusend::refuse(this, data, *why);
        return;
    }

    // A script with 11 rocks plays the first 8, the number of places there are.
    rocks_ = static_cast<int>(std::min<std::size_t>(script_[kRockKinds].size(), kMaxRocks));
    // A value list of {0, 5} gives the kinds 0, 5, 0 and 0; entries beyond the fourth are ignored.
    for (std::size_t k = 0; k < kindValues_.size(); ++k) {
        kindValues_[k] = k < script_[kKindValues].size() ? script_[kKindValues][k] : 0;
    }

    bg_ = engine::Sprite::create(data.textures.front());
    // The whole board hangs from the background and uses its coordinates, so without it nothing
    // else is built and the check at the end fails.
    if (bg_) {
        bg_->retain();
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, kBackgroundZ, "background");
        scoreLabel_ = engine::Label::createWithBMFont(Constant::labelFontLarge, "");
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            scoreLabel_->setPosition(engine::Vec2(676, 100));
            bg_->addChild(scoreLabel_);
        }
        menu_ = engine::Menu::create();
        menu_->setName("rocks");
        menu_->setAnchorPoint(engine::Vec2(0, 0));
        menu_->setPosition(engine::Vec2(0, 0));
        bg_->addChild(menu_, kMenuZ);

        // Distinct places in random order.
        std::vector<int> free{0, 1, 2, 3, 4, 5, 6, 7};
        // Each draw removes its place, so no two rocks share one: after index 2 has taken place 2,
        // index 2 means place 3. The list cannot run empty because rocks_ is at most 8.
        for (int i = 0; i < rocks_; ++i) {
            const auto at = static_cast<std::size_t>(RandomUtil::nextInt(static_cast<int>(free.size())));
            places_.push_back(free[at]);
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
        }

        // One skeleton data for every break; each rock gets a node of its own.
        const std::string skeleton = std::string(kRoot) + "bonus/championship";
        engine::SkeletonAnimation* first = engine::SkeletonAnimation::createWithJsonFile(skeleton + ".json", skeleton + ".atlas");
        for (int i = 0; first && i < rocks_; ++i) {
            engine::SkeletonAnimation* animation = i == 0 ? first : engine::SkeletonAnimation::createWithData(*first);
            // Stopping here leaves breaks_ short, which the count at the end detects.
            if (!animation) break;
            animation->retain();
            animation->setVisible(false);
            animation->setName("break" + std::to_string(i));
            bg_->addChild(animation, kBreakZ);
            breaks_.push_back(animation);
        }

        for (int i = 0; i < rocks_; ++i) {
            const engine::Vec2& at = _rockPos[static_cast<std::size_t>(places_[static_cast<std::size_t>(i)])];
            // A draw of 0.75 gives a tilt of 5 degrees. The base and the button share tilt and
            // mirroring, so the rock keeps sitting in its bed.
            const float turn = static_cast<float>(RandomUtil::nextReal() * 20 - 10);
            const bool mirrored = RandomUtil::nextReal() < 0.5;
            if (auto* base = engine::Sprite::createWithSpriteFrameName("bs_common_bg.png")) {
                base->setPosition(at);
                base->setRotation(turn);
                if (mirrored) base->setScaleX(-1);
                bg_->addChild(base);
            }
            auto* normal = engine::Sprite::createWithSpriteFrameName("bs_stone.png");
            auto* pressed = engine::Sprite::createWithSpriteFrameName("bs_stone.png");
            auto* button = normal && pressed ? engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) {
                onClickRock(sender);
            }) : nullptr;
            // A skipped rock leaves rockButtons_ shorter than rocks_, and the board then counts as
            // not built.
            if (!button) continue;
            button->retain();
            button->setPosition(at);
            button->setRotation(turn);
            if (mirrored) button->setScaleX(-1);
            button->setName("rock" + std::to_string(i));
            // The button's z-order says which rock it is.
            menu_->addChild(button, i);
            rockButtons_.push_back(button);
        }
    }
    dialog_ = makeOver<Champion00Over>(900);

    // Both counts must match: a missing button could never be broken, so the round would not end,
    // and onClickRock indexes breaks_ without a check of its own.
    const bool built = bg_ && scoreLabel_ && static_cast<int>(rockButtons_.size()) == rocks_ &&
                       static_cast<int>(breaks_.size()) == rocks_;
    refuseUnplayable(std::nullopt, built);
}

void Champion00BonusView::onClickRock(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    // A hidden button is a rock already broken. The test on broken_ also keeps the index into
    // breaks_ in range.
    if (!button || !button->isVisible() || broken_ >= rocks_) return;
    const int i = button->getLocalZOrder();
    button->setVisible(false);
    const engine::Vec2 at = button->getPosition();

    // Animations are used in the order of the taps, not by rock: the first tap takes number 0
    // whichever rock it hits. They share one skeleton, so any of them fits.
    engine::SkeletonAnimation* animation = breaks_[static_cast<std::size_t>(broken_)];
    animation->setPosition(at);
    animation->setVisible(true);
    animation->setAnimation(0, "animation", false);
    MusicPlayer::getInstance()->playEffect("bonus_break");

    const int kind = kindOf(i);
    if (kind >= 1) {
        // Names start at kind 1, so the mine is entry 0.
        if (auto* picture = engine::Sprite::createWithSpriteFrameName(_itemName[static_cast<std::size_t>(kind - 1)])) {
            picture->setPosition(at);
            picture->setName("item" + std::to_string(i));
            bg_->addChild(picture, kPictureZ);
        }
    }
    const int v = kindValues_[static_cast<std::size_t>(kind)];
    // A kind worth 0 or less shows at most its picture and leaves the score alone.
    if (v > 0) {
        auto* value = engine::Node::create();
        value->setName("value" + std::to_string(i));
        value->setPosition(at - engine::Vec2(0, kValueBelow));
        // Lets the fade of this empty node reach the plate and the label; without it both would
        // appear at full strength.
        value->setCascadeOpacityEnabled(true);
        value->setOpacity(0);
        value->setVisible(false);
        bg_->addChild(value, kValueZ);
        if (auto* plate = engine::Sprite::createWithSpriteFrameName("bs_text_bg.png")) value->addChild(plate);
        if (auto* label = engine::Label::createWithBMFont(Constant::labelFontBig, Utils::formatNumber(v))) {
            label->setName("label");
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            value->addChild(label);
            Utils::CheckWordWidth(label, kValueWidth, 1.0f);
        }
        value->runAction(engine::Sequence::create(engine::DelayTime::create(kRevealDelay), engine::Show::create(),
                                                  engine::CallFunc::create([] {
                                                      MusicPlayer::getInstance()->playEffect("bonus_diamond");
                                                  }),
                                                  engine::FadeIn::create(kRevealDelay)));
        // Timed to the moment the value appears, so the score starts to roll with its sound.
        runAction(DelayCallFunc::create(kRevealDelay, [this, v] { updateScore(v); }));
    }
    // Counts this rock first, so the comparison holds only for the last one.
    if (++broken_ == rocks_) runAction(DelayCallFunc::create(kEndDelay, [this] { gameOver(); }));
}

// total_ is the true sum and shownScore_ the number on screen, which lags behind during a roll.
// The total is updated even when there is no label.
void Champion00BonusView::updateScore(int value) {
    // Added as long long before clamping: 2,000,000,000 plus 500,000,000 stops at 2,147,483,647.
    total_ = clamped(static_cast<long long>(total_) + value);
    engine::Label* label = scoreLabel_;
    if (!label) return;
    // Two rolls would fight over the label. The new one starts where the old one stopped: with 60
    // shown of 100, a value of 50 rolls from 60 to 150.
    stopActionByTag(kBonusCountTag);
    auto show = [this, label](int step) {
        shownScore_ = step;
        label->setString(Utils::formatNumber(step));
        Utils::CheckWordWidth(label, kScoreWidth, 1.0f);
    };
    const int to = total_;
    engine::Action* roll = runAction(DynamicNumber<int>::create(kRollTime, shownScore_, to, show, [show, to] { show(to); }));
    roll->setTag(kBonusCountTag);
}

void Champion00BonusView::gameOver() {
    // Makes a second call harmless, so the round is finished once.
    if (over_) return;
    over_ = true;
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), total_);
}
