/*
 * Builds nine tappable pots and plays a fixed script over five waterings, then passes the server's
 * prize to the end of the round. init queues the assets and opens the curtain; once they are
 * loaded, createBg builds the scene and checks the script. An accepted tap goes through
 * ringCallBack, which reads the value at index waterings_, updates the total or the multiplier and
 * starts the timed animations, and resetLabel then shows the sums. ready_ holds off taps during
 * one watering, while inputLock_ closes the pots for good after the fifth.
 */
#include "bonus/garden/GardenBonusView.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "bonus/over/GardenBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Animation.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr const char* kRoot = "game/14SRC/";
constexpr std::size_t kValues = 1;      // the list the waterings read
constexpr std::size_t kValueCount = 9;
constexpr float kValueWidth = 125;
constexpr float kScoreWidth = 150;
constexpr float kScoreScale = 0.7f;
constexpr float kEndDelay = 3.0f;

// The water pouring from the big can: two frames, 0.1 s each, for as long as the can shows.
engine::Animation* waterAnimation() {
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* name : {"bs_water_1.png", "bs_water_2.png"}) {
        // A frame missing from the cache is skipped, so no null pointer gets into the animation.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return engine::Animation::createWithSpriteFrames(frames, 0.1f);
}

}  // namespace

// The offsets run row by row from the bottom of the diamond to its top. createBg uses the index as
// the pot's z-order too, so a new order here also changes which pot overlaps which.
const std::array<engine::Vec2, GardenBonusView::kPots> GardenBonusView::ringPos{{
    {0, -160}, {-160, -80}, {160, -80}, {-320, 0}, {0, 0}, {320, 0}, {-160, 80}, {160, 80}, {0, 160},
}};

GardenBonusView* GardenBonusView::create() {
    auto* view = new (std::nothrow) GardenBonusView();
    return view ? engine::made(view) : nullptr;
}

bool GardenBonusView::init() {
    if (!Node::init()) return false;
    setName("GardenBonusView");
    inputLock_ = false;
    ready_ = false;
    loadRes();
    // Taps do nothing for the first half second. After that ringCallBack clears the flag at each
    // watering and has it set again.
    runAction(DelayCallFunc::create(0.5f, [this] { ready_ = true; }));
    return openCurtain();
}

void GardenBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bs_over_bg.png", "bonus/bonus.png", "bonus/bonus14_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus14_num.plist"});
    data.addEffect("bonus_win", root + "music/bonus_win.mp3");
    data.addEffect("bonus_flower", root + "music/bonus_flower.mp3");
    data.addEffect("bonus_water", root + "music/bonus_water.mp3");
    // The scene has to wait for the files: createBg takes the background from the front of
    // data.textures, so bs_bg.png must stay the first picture listed.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// The script must hold exactly two lists and nine values in the second, although five waterings
// read only indexes 0 to 4.
std::optional<std::string> GardenBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() != 2) return "it holds " + std::to_string(lists.size()) + " lists, not 2";
    if (lists[kValues].size() != kValueCount) {
        return "list 1 holds " + std::to_string(lists[kValues].size()) + " values, not 9";
    }
    return std::nullopt;
}

void GardenBonusView::createBg() {
    auto* bg = engine::Sprite::create(data.textures.front());
    if (bg) {
        bg->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg, 0, "background");
        const engine::Size size = bg->getContentSize();

        // The pots slide down into place as the curtain opens.
        auto* holder = engine::Node::create();
        holder->setName("pots");
        // The holder starts 300 too high and moves down by the same 300, so its children can be
        // placed in the background's own coordinates. The menu sits inside it, which keeps the tap
        // areas moving with the pictures.
        holder->setPosition(engine::Vec2(0, 300));
        holder->runAction(engine::EaseSineOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -300))));
        bg->addChild(holder);
        auto* menu = engine::Menu::create();
        menu->setName("menu");
        menu->setAnchorPoint(engine::Vec2(0, 0));
        menu->setPosition(engine::Vec2(0, 0));
        holder->addChild(menu);
        for (int i = 0; i < kPots; ++i) {
            const engine::Vec2& at = ringPos[static_cast<std::size_t>(i)];
            // Children are placed from the background's lower left corner, so half its size turns
            // a centre offset into a position, and 20 lifts the whole diamond. On a background of
            // 1000 by 600, pot 0 at {0, -160} lands at (500, 160).
            const engine::Vec2 p(at.x + size.width / 2, at.y + size.height / 2 + 20);
            if (auto* flowerpot = engine::Sprite::createWithSpriteFrameName("bs_flowerpot.png")) {
                flowerpot->setPosition(p + engine::Vec2(0, 140));
                holder->addChild(flowerpot);
            }
            auto* item = engine::MenuItem::create([this](engine::Ref* sender) { ringCallBack(sender); });
            item->setContentSize(engine::Size(kPotSize, kPotSize));
            item->setPosition(p);
            item->setName("pot" + std::to_string(i));
            menu->addChild(item, i);
            pots_[static_cast<std::size_t>(i)] = item;
        }

        for (int i = 0; i < kWaterings; ++i) {
            auto* can = engine::Sprite::createWithSpriteFrameName("bs_kettle_small.png");
            // A can without a picture leaves its slot null, which ringCallBack tests before hiding
            // it.
            if (!can) continue;
            can->setPosition(engine::Vec2(285.0f + 100.0f * static_cast<float>(i), 105));
            can->setName("can" + std::to_string(i));
            bg->addChild(can);
            cans_[static_cast<std::size_t>(i)] = can;
        }

        scoreLabel_ = FontManager::createBonus14Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            scoreLabel_->setString("");
            scoreLabel_->setPosition(engine::Vec2(930, 115));
            bg->addChild(scoreLabel_, 10);
        }
    }
    dialog_ = makeOver<GardenBonusOver>(900);

    // Checked when the scene is built, so an unplayable script or a missing background is known
    // before the first watering.
    refuseUnplayable(checkScript(BonusScript::currentLists()), bg != nullptr);
}

// Finds the label by the name "value" that ringCallBack gives it, so the two must agree. A null
// pot gives null.
TextSprite* GardenBonusView::valueLabel(engine::MenuItem* pot) {
    return pot ? dynamic_cast<TextSprite*>(pot->getChildByName("value")) : nullptr;
}

void GardenBonusView::ringCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    // A tap while a watering runs leaves the pot for later.
    if (!item || inputLock_ || !ready_ || waterings_ >= kWaterings) return;
    const BonusScript script = BonusScript::current();
    // The order of the taps picks the value, not the pot: the third watering reads index 2
    // wherever it lands. waterings_ is raised only further down, so here it is still the
    // zero-based index.
    const std::optional<std::int32_t> read = script.at(kValues, static_cast<std::size_t>(waterings_));
    if (!read) return;  // refused at build; nothing to show
    // Cleared before any animation starts, so waterings cannot start on top of each other; it
    // comes back after 1.5 seconds. The pot itself stays disabled, as it can be watered only once.
    ready_ = false;
    MusicPlayer::getInstance()->playEffect("bonus_water");
    item->setEnabled(false);
    const std::int32_t v = *read;

    auto* flower = engine::Sprite::createWithSpriteFrameName("bs_flower.png");
    if (flower) {
        flower->setName("flower");
        flower->setAnchorPoint(engine::Vec2(0.5f, 0));
        flower->setPosition(engine::Vec2(75, 110));
        flower->setScale(0);
        flower->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                                   engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)),
                                                   nullptr));
        item->addChild(flower);
    }
    if (TextSprite* value = FontManager::createBonus14Num()) {
        value->setName("value");
        value->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        value->setPosition(engine::Vec2(75, 75));
        if (v < 0) {
            // A negative value is a factor: -3 shows as x3. It is widened before the sign flips,
            // because the lowest 32-bit value has no positive partner in 32 bits. The cap at
            // INT_MAX keeps the next product inside long long and lets resetLabel cast to int. The
            // values 100, -3, 50, -2, 20 end as a total of 170 and a multiplier of 6.
            const long long factor = -static_cast<long long>(v);
            value->setString("x" + std::to_string(factor));
            multiplier_ = std::min<long long>(multiplier_ * factor, INT_MAX);
        } else {
            value->setString(Utils::formatNumber(v));
            total_ += v;
        }
        Utils::CheckWordWidth(value, kValueWidth, 1.0f);
        // The fitted scale is saved before the label shrinks to nothing, so the pop-up ends at the
        // width-limited size and not at full scale.
        const float fitted = value->getScale();
        value->setScale(0);
        value->runAction(engine::Sequence::create(engine::DelayTime::create(1.75f),
                                                  engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, fitted)),
                                                  nullptr));
        item->addChild(value);
    }

    // The big can tips over the pot and pours; its flower sound makes the pots ready again.
    if (auto* can = engine::Sprite::createWithSpriteFrameName("bs_kettle_big.png")) {
        can->setName("bigCan");
        can->setPosition(engine::Vec2(-20, 210));
        can->setRotation(-30);
        can->setOpacity(0);
        // Half a second each to tip and fade in, to pour and to fade out, so the callback runs at
        // 1.5 seconds, just as the flower begins to grow. The rotation starts at -30 and ends
        // level.
        can->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::RotateBy::create(0.5f, 30), engine::FadeIn::create(0.5f), nullptr),
            engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f), engine::CallFunc::create([this] {
                MusicPlayer::getInstance()->playEffect("bonus_flower");
                ready_ = true;
            }),
            engine::RemoveSelf::create(), nullptr));
        if (auto* water = engine::Sprite::createWithSpriteFrameName("bs_water_1.png")) {
            water->setName("water");
            water->setPosition(engine::Vec2(130, -20));
            water->setOpacity(0);
            water->runAction(engine::RepeatForever::create(engine::Animate::create(waterAnimation())));
            // Runs beside the endless frame loop and repeats the can's fade times, so water and
            // can appear and vanish together.
            water->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f),
                                                      engine::FadeOut::create(0.5f), nullptr));
            can->addChild(water, -1);
        }
        item->addChild(can);
    } else {
        // Without the can's picture nothing would set ready_ again and the game would stall, so a
        // timer of the same 1.5 seconds does it.
        runAction(DelayCallFunc::create(1.5f, [this] {
            MusicPlayer::getInstance()->playEffect("bonus_flower");
            ready_ = true;
        }));
    }

    // The sums appear when the flower is full grown: 1.5 seconds of waiting plus 0.5 of growth.
    runAction(DelayCallFunc::create(2.0f, [this] { resetLabel(); }));

    // The small cans vanish from right to left: the first watering hides can 4, the fifth can 0.
    // This needs the count from before the increment below.
    if (engine::Sprite* small = cans_[static_cast<std::size_t>(kWaterings - 1 - waterings_)]) small->setVisible(false);
    ++waterings_;
    if (waterings_ == kWaterings) {
        inputLock_ = true;
        // Three seconds let the last label update at 2.0 and the value's growth, over at 2.25,
        // finish first.
        runAction(DelayCallFunc::create(kEndDelay, [this] { gameover(); }));
    }
}

void GardenBonusView::resetLabel() {
    if (!scoreLabel_) return;
    // A multiplier of 1 is left out and the plain total shown.
    scoreLabel_->setString(multiplier_ >= 2 ? bonustext::totalTimes(total_, static_cast<int>(multiplier_))
                                            : Utils::formatNumber(total_));
    Utils::CheckWordWidth(scoreLabel_, kScoreWidth, kScoreScale);
}

void GardenBonusView::gameover() {
    inputLock_ = true;
    if (over_) return;
    over_ = true;
    // The prize comes from the server's response, not from total_ and multiplier_, which only feed
    // the label; without a response it is 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
