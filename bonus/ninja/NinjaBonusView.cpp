/*
 * Plays a round of three wheels, spun one after another to the results in the script. After
 * loading, createBg builds the scene and checks the script. A click on the spin button updates the
 * coins or the multiplier and starts the wheel in front; when it stops, onTableCompleted shows the
 * score. It then turns the carousel, which advances current_ and later gives the button back, or
 * after the last wheel schedules gameOver. The button stays disabled from the click until then, so
 * spins do not overlap.
 */
#include "bonus/ninja/NinjaBonusView.h"

#include <algorithm>
#include <climits>
#include <new>

#include "bonus/kit/WheelStop.h"
#include "bonus/ninja/NinjaPlateNode.h"
#include "bonus/over/NinjaBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/GraphicsUtil.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr std::size_t kResults = 0;  // the list of the three wheels' results
constexpr float kScoreWidth = 260;
constexpr float kScoreScale = 0.6f;
constexpr float kButterflyPause = 3.0f;
constexpr const char* kButterflyDance = "animation2";

// Keeps the score within int, so the casts for the label text lose nothing. The sum or product is
// formed in long long first, which has room for two int-sized factors.
long long clampedInt(long long v) { return std::clamp<long long>(v, INT_MIN, INT_MAX); }

}  // namespace

// Front, right and left: wheel i starts at place i, and turnCarousel moves the wheels between
// these places.
const std::array<engine::Vec2, NinjaBonusView::kWheels> NinjaBonusView::places{{
    {480, 377}, {800, 341}, {168, 341},
}};

NinjaBonusView* NinjaBonusView::create() {
    auto* view = new (std::nothrow) NinjaBonusView();
    return view ? engine::made(view) : nullptr;
}

// The place must be 0 to 2; it is not checked here.
engine::Vec2 NinjaBonusView::placeAt(int place) {
    const engine::Vec2& at = places[static_cast<std::size_t>(place)];
    return ScreenAdapter::getPosition(at.x, at.y);
}

bool NinjaBonusView::init() {
    if (!Node::init()) return false;
    setName("NinjaBonusView");
    loadRes();
    return openCurtain();
}

void NinjaBonusView::loadRes() {
    data.bonusId = kBonusId;
    // Kept in a field so that the loading list and createBg build their paths from the same
    // folder.
    resourceDir_ = NinjaPlateNode::currentResourceDir();
    data.addFiles(resourceDir_,
                  {"bonus/bn_bg.png", "bonus/bn_pointer.png", "bonus/bn_pole.png", "bonus/bn_spin_down.png",
                   "bonus/bn_spin_up.png", "bonus/bn_table_0.png", "bonus/bn_table_1.png", "bonus/bn_table_2.png",
                   "bonus/win.png", "bonus/bonus9_num.png"},
                  {"bonus/bonus9_num.plist"});
    data.addEffect("bonus_win", resourceDir_ + "music/bonus_win.mp3");
    data.addEffect("bonus_winnower", resourceDir_ + "music/bonus_winnower.mp3");
    data.addEffect("turn_tick", resourceDir_ + "music/turn_tick.ogg");
    // createBg makes its sprites by path from the files listed above, so it waits for loading to
    // end.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// List 0 holds the result of each wheel, and list p + 1 holds the segment values of wheel p. Sizes
// are checked first, so the last loop can index freely. If wheel 0's result is 50, list 1 must
// contain 50.
std::optional<std::string> NinjaBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < kWheels + 1) return "it holds " + std::to_string(lists.size()) + " lists, fewer than 4";
    if (lists[kResults].size() < kWheels) {
        return "list 0 holds " + std::to_string(lists[kResults].size()) + " results, fewer than 3";
    }
    for (int p = 0; p < kWheels; ++p) {
        const auto& values = lists[static_cast<std::size_t>(p + 1)];
        if (values.size() < NinjaPlateNode::kSegments) {
            return "list " + std::to_string(p + 1) + " holds " + std::to_string(values.size()) + " values, fewer than 8";
        }
    }
    // A wheel without its result would never turn, and the game would wait for ever.
    for (int p = 0; p < kWheels; ++p) {
        const std::int32_t v = lists[kResults][static_cast<std::size_t>(p)];
        if (wheelstop::indexOf(lists[static_cast<std::size_t>(p + 1)], v) < 0) {
            return "result " + std::to_string(v) + " of wheel " + std::to_string(p) + " is not among its values";
        }
    }
    return std::nullopt;
}

void NinjaBonusView::createBg() {
    const std::string& dir = resourceDir_;
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    auto* bg = engine::Sprite::create(dir + "bonus/bn_bg.png");
    if (bg) {
        bg->setPosition(centre);
        addChild(bg, -1, "background");
    }

    butterfly_ = engine::SkeletonAnimation::createWithJsonFile(dir + "bonus/butterfly.json", dir + "bonus/butterfly.atlas");
    if (butterfly_) {
        butterfly_->setPosition(centre);
        addChild(butterfly_, 200, "butterfly");
        engine::SkeletonAnimation* butterfly = butterfly_;
        // The dance does not loop: its end starts a pause of 3 seconds and then the next dance,
        // whose end comes back here.
        butterfly_->setCompleteListener([butterfly](engine::TrackEntry*) {
            butterfly->runAction(DelayCallFunc::create(kButterflyPause, [butterfly] {
                butterfly->setAnimation(0, kButterflyDance, false);
            }));
        });
        butterfly_->setAnimation(0, kButterflyDance, false);
    }

    bool built = bg != nullptr;
    for (int i = 0; i < kWheels; ++i) {
        NinjaPlateNode* wheel = NinjaPlateNode::create();
        // The slot in wheels_ stays null for a wheel that failed, so built turns false and the
        // scene is reported as incomplete below.
        if (!wheel || !wheel->init_(i)) {
            built = false;
            continue;
        }
        wheel->setPosition(placeAt(i));
        // Wheel 0 starts in front at full size; the other two wait small.
        if (i > 0) wheel->setScale(kSmallScale);
        ITurnplate* plate = wheel->getTurnplate();
        plate->setStrikedHandler([](ITurnplate*, float at) {
            // The strike at the start is no passage.
            if (at > 0.5f) MusicPlayer::getInstance()->playEffect("turn_tick");
        });
        plate->setCompletedHandler([this](ITurnplate* turned, float index) { onTableCompleted(turned, index); });
        addChild(wheel, 10);
        wheels_[static_cast<std::size_t>(i)] = wheel;
    }

    auto* up = engine::Sprite::create(dir + "bonus/bn_spin_up.png");
    auto* down = engine::Sprite::create(dir + "bonus/bn_spin_down.png");
    auto* grey = GraphicsUtil::setGray(engine::Sprite::create(dir + "bonus/bn_spin_up.png"));
    if (up && down && grey) {
        spinButton_ = engine::MenuItemSprite::create(up, down, grey, [this](engine::Ref* sender) { onClickSpinButton(sender); });
        spinButton_->setName("spin");
        spinButton_->setPosition(ScreenAdapter::getPosition(480, 134));
        auto* menu = engine::Menu::create();
        menu->setName("menu");
        menu->setPosition(engine::Vec2(0, 0));
        menu->addChild(spinButton_);
        addChild(menu, 100);
    }

    scoreLabel_ = FontManager::createBonus9Num();
    if (scoreLabel_) {
        scoreLabel_->setName("scoreLabel");
        scoreLabel_->setString("");
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setPosition(ScreenAdapter::getPosition(480, 41));
        addChild(scoreLabel_, 200);
    }

    dialog_ = makeOver<NinjaBonusOver>(900);
    current_ = 0;
    coins_ = 0;
    // 1 is the neutral factor: while no result has changed it, the label shows the coins alone.
    multiplier_ = 1;

    // Comes last because it needs to know whether wheels, button and label exist; the spin handler
    // uses wheels_ without a null check.
    refuseUnplayable(checkScript(BonusScript::currentLists()), built && spinButton_ && scoreLabel_);
}

void NinjaBonusView::onClickSpinButton(engine::Ref*) {
    // The enabled state is tested too, so a direct call during a spin does nothing.
    if (over_ || current_ >= kWheels || !spinButton_ || !spinButton_->isEnabled()) return;
    const int p = current_;
    const BonusScript::Lists& lists = BonusScript::currentLists();
    // Refused at build unless every wheel holds its result.
    if (checkScript(lists)) return;
    const std::int32_t v = lists[kResults][static_cast<std::size_t>(p)];
    // When a value stands in several segments, the wheel goes to the first of them.
    const int n = wheelstop::indexOf(lists[static_cast<std::size_t>(p + 1)], v);
    // Positive results add coins and negative ones multiply: 50, -3 and 20 give 70 coins and a
    // multiplier of 3, shown as "70 x 3".
    if (v > 0) {
        coins_ = clampedInt(coins_ + v);
    } else {
        // 0 counts as a multiplier too, and makes the product 0.
        multiplier_ = clampedInt(multiplier_ * -static_cast<long long>(v));
    }
    // turnCarousel enables it again after its delay; after the last wheel it stays disabled.
    spinButton_->setEnabled(false);
    MusicPlayer::getInstance()->playEffect("spin");  // the machine's sound; silent if it has none
    // The stop is reported to onTableCompleted through the handler set in createBg.
    wheelstop::spinTo(*wheels_[static_cast<std::size_t>(p)]->getTurnplate(), n, wheelstop::kWide);
}

// The score was already updated at the click. Showing it here keeps the result from appearing
// before the wheel has stopped.
void NinjaBonusView::onTableCompleted(ITurnplate*, float) {
    MusicPlayer::getInstance()->playEffect("bonus_winnower");
    if (scoreLabel_) {
        scoreLabel_->setString(multiplier_ > 1 ? bonustext::product(static_cast<int>(coins_), static_cast<int>(multiplier_))
                                               : std::to_string(coins_));
        Utils::CheckWordWidth(scoreLabel_, kScoreWidth, kScoreScale);
    }
    // Returning before turnCarousel leaves the third wheel in front and the button disabled until
    // the round ends.
    if (current_ == kWheels - 1) {
        runAction(DelayCallFunc::create(kEndDelay, [this] { gameOver(); }));
        return;
    }
    turnCarousel(current_);
}

// p is the wheel that just stopped. For p = 0, wheel 0 goes left, 1 comes to the front and 2 goes
// right; for p = 1 those parts fall to wheels 1, 2 and 0.
void NinjaBonusView::turnCarousel(int p) {
    NinjaPlateNode* stopped = wheels_[static_cast<std::size_t>(p)];
    NinjaPlateNode* next = wheels_[static_cast<std::size_t>((p + 1) % kWheels)];
    NinjaPlateNode* waiting = wheels_[static_cast<std::size_t>((p + 2) % kWheels)];
    // The stopped wheel goes left, the next one comes to the middle in front, the third moves right.
    stopped->setLocalZOrder(11);
    // The move and the scale are separate actions on one node, so they run side by side over the
    // same second.
    stopped->runAction(engine::EaseSineOut::create(engine::MoveTo::create(1.0f, placeAt(2))));
    stopped->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(1.0f, kSmallScale)));
    next->setLocalZOrder(12);
    next->runAction(engine::EaseSineIn::create(engine::MoveTo::create(1.0f, placeAt(0))));
    next->runAction(engine::EaseSineIn::create(engine::ScaleTo::create(1.0f, 1.0f)));
    waiting->setLocalZOrder(10);
    waiting->runAction(engine::EaseQuadraticActionOut::create(engine::MoveTo::create(1.25f, placeAt(1))));
    runAction(DelayCallFunc::create(kButtonBack, [this] {
        if (spinButton_) spinButton_->setEnabled(true);
    }));
    // Advanced at once, while the button comes back later, so the next click spins the wheel now
    // in front.
    current_ = (p + 1) % kWheels;
}

void NinjaBonusView::gameOver() {
    // A second call would finish the round twice, so over_ lets one through.
    if (over_) return;
    over_ = true;
    // The win comes from the reply, or is 0 without one; coins_ and multiplier_ serve the label.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
