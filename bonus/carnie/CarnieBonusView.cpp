/*
 * Runs a pick game in which ten rings give out the script's entries in the order of the taps, so
 * taps_ and not the chosen ring selects the result. Once loading is done, createBg builds the
 * scene and checks the script. Each tap then goes through ringCallBack, which updates the counts,
 * the total or the multiplier and hangs a mark on the ring. The tenth tap or the second miss locks
 * input, and gameover follows after a delay. The sums kept here feed the label, while finishRound
 * gets the amount from the network response.
 */
#include "bonus/carnie/CarnieBonusView.h"

#include <algorithm>
#include <climits>
#include <new>

#include "bonus/over/CarnieBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr const char* kRoot = "game/12SRC/";
// Indexes of the script's two parallel lists: entry n of the kinds belongs to entry n of the
// values.
constexpr std::size_t kKinds = 0;
constexpr std::size_t kValues = 1;
constexpr float kMarkWidth = 125;
constexpr float kMarkScale = 0.4f;
constexpr float kScoreWidth = 340;
constexpr float kScoreScale = 0.7f;
// The shadow layer and the ring menu are both placed here, so one entry of ringPos serves a ring
// and its shadow alike.
const engine::Vec2 kRingLayer(187, 65);

}  // namespace

// Counted from kRingLayer and not from the background: ring 0 at (184, 203) lies at (371, 268)
// inside the clipping node.
const std::array<engine::Vec2, CarnieBonusView::kRings> CarnieBonusView::ringPos{{
    {184, 203}, {129, 385}, {279, 534}, {384, 355}, {390, 176},
    {581, 213}, {526, 509}, {674, 379}, {792, 534}, {851, 315},
}};

CarnieBonusView* CarnieBonusView::create() {
    auto* view = new (std::nothrow) CarnieBonusView();
    return view ? engine::made(view) : nullptr;
}

bool CarnieBonusView::init() {
    if (!Node::init()) return false;
    setName("CarnieBonusView");
    loadRes();
    return openCurtain();
}

void CarnieBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // The background has to stay first, because createBg takes the first texture for it.
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bs_over_bg.png", "bonus/bonus.png", "bonus/bonus12_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus12_num.plist"});
    data.addEffect("bonus_win", root + "music/bonus_win.mp3");
    // Here the keys differ from the file names: ringCallBack asks for bonus_c1 on a prize and for
    // bonus_c2 on a miss.
    data.addEffect("bonus_c1", root + "music/bonus.mp3");
    data.addEffect("bonus_c2", root + "music/bonus2.mp3");
    // createBg needs the loaded textures, so it has to wait for this callback.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// Only the shape of the script is checked. The misses need no counting, because the tenth ring
// ends the game even when fewer than two come up.
std::optional<std::string> CarnieBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() != 2) return "it holds " + std::to_string(lists.size()) + " lists, not 2";
    for (std::size_t list = 0; list < lists.size(); ++list) {
        if (lists[list].size() != static_cast<std::size_t>(kRings)) {
            // The 10 in the text is written out and has to be changed along with kRings.
            return "list " + std::to_string(list) + " holds " + std::to_string(lists[list].size()) + " values, not 10";
        }
    }
    return std::nullopt;
}

void CarnieBonusView::createBg() {
    auto* bg = engine::Sprite::create(data.textures.front());
    if (bg) {
        bg->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg, 0, "background");

        // Rings and shadows show only above the water's edge.
        auto* stencil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 1334, 768);
        // The clipping node draws its children only where the stencil lies, so a sprite that
        // reaches below y 136 is cut off there.
        stencil->setPosition(engine::Vec2(0, 136));
        clip_ = engine::ClippingNode::create(stencil);
        clip_->setName("water");
        clip_->setContentSize(bg->getContentSize());
        bg->addChild(clip_);
        // Shadows get a layer of their own below the menu, which has z order 1, so a shadow is not
        // drawn over a neighbouring ring.
        auto* layer = engine::Node::create();
        layer->setName("shadows");
        layer->setPosition(kRingLayer);
        clip_->addChild(layer);
        auto* menu = engine::Menu::create();
        menu->setName("menu");
        menu->setAnchorPoint(engine::Vec2(0, 0));
        menu->setPosition(kRingLayer);
        clip_->addChild(menu, 1);

        for (int i = 0; i < kRings; ++i) {
            const engine::Vec2& at = ringPos[static_cast<std::size_t>(i)];
            auto* shadow = engine::Sprite::createWithSpriteFrameName("swimring_shadow.png");
            if (shadow) {
                shadow->setPosition(at - engine::Vec2(0, 70));
                layer->addChild(shadow);
            }
            auto* ring = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("swimring.png"), nullptr,
                                                        [this](engine::Ref* sender) { ringCallBack(sender); });
            if (!ring) continue;
            ring->setName("ring" + std::to_string(i));
            ring->setPosition(at);
            // The z order is the ring's index, and ringCallBack reads it back in its range test.
            menu->addChild(ring, i);
            rings_[static_cast<std::size_t>(i)] = ring;
            shadows_[static_cast<std::size_t>(i)] = shadow;
            // A ring and its shadow drift as one, each pair from its own moment.
            const auto delay = static_cast<float>(RandomUtil::nextReal() + 0.001);
            // One delay starts both, and as runMove gives them the same times and distances, ring
            // and shadow stay in step.
            runAction(DelayCallFunc::create(delay, [ring, shadow] {
                runMove(ring);
                if (shadow) runMove(shadow);
            }));
        }

        const engine::Vec2 signAt[kMissesToEnd] = {{1005, 152}, {1087, 144}};
        for (int i = 0; i < kMissesToEnd; ++i) {
            auto* sign = engine::Sprite::createWithSpriteFrameName("game_over_sign.png");
            if (!sign) continue;
            sign->setName("missSign" + std::to_string(i));
            sign->setPosition(signAt[i]);
            sign->setRotation(5);
            sign->setVisible(false);
            bg->addChild(sign);
            // The index is the number of earlier misses, as ringCallBack picks the sign by
            // misses_. A sprite that cannot be made leaves null here.
            signs_[static_cast<std::size_t>(i)] = sign;
        }
        endWord_ = engine::Sprite::createWithSpriteFrameName("word_game_over.png");
        if (endWord_) {
            endWord_->setName("endWord");
            endWord_->setPosition(engine::Vec2(1045, 108));
            endWord_->setVisible(false);
            bg->addChild(endWord_);
        }
    }

    scoreLabel_ = FontManager::createBonus12Num();
    if (scoreLabel_) {
        scoreLabel_->setName("scoreLabel");
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setString("");
        // The label hangs on the view and not on the background, so it is placed from the screen
        // centre.
        scoreLabel_->setPosition(ScreenAdapter::detail::s_center + engine::Vec2(46, -285));
        addChild(scoreLabel_, 10);
    }
    dialog_ = makeOver<CarnieBonusOver>(900);

    // A missing sign, end word or label does not refuse the game, because each is tested before
    // use. Without the background there would be no ring to tap.
    refuseUnplayable(checkScript(BonusScript::currentLists()), bg != nullptr);
}

// Running actions are stopped first, so a second call does not add a second drift. The moves are
// relative, 10 to the left and 10 back in 2.6 seconds, so each full round ends where it began and
// the node does not creep away.
void CarnieBonusView::runMove(engine::Node* node) {
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveBy::create(1.3f, engine::Vec2(-10, 0))),
        engine::EaseSineInOut::create(engine::MoveBy::create(1.3f, engine::Vec2(10, 0))), nullptr)));
}

// Goes by the names that ringCallBack gives: "mark" below the ring, then "value" below the mark.
// Both have to change together. A null ring, an untapped one or a mark without a label gives null.
TextSprite* CarnieBonusView::markLabel(engine::MenuItem* ring) {
    engine::Node* mark = ring ? ring->getChildByName("mark") : nullptr;
    return mark ? dynamic_cast<TextSprite*>(mark->getChildByName("value")) : nullptr;
}

// The counts and sums change during the tap itself, while the score label, the miss sign and the
// end follow on timers. Code that runs in between sees the new numbers before the player does.
void CarnieBonusView::ringCallBack(engine::Ref* sender) {
    auto* ring = dynamic_cast<engine::MenuItem*>(sender);
    if (!ring || inputLock_) return;
    // Never reached by a checked script: the tenth tap locks the rings.
    if (ring->getLocalZOrder() > kRings - 1 || taps_ > kRings - 1) {
        gameover();
        return;
    }
    const BonusScript script = BonusScript::current();
    // taps_ is raised only at the end of this method, so the first tap reads entry 0 of both
    // lists.
    const std::optional<std::int32_t> kind = script.at(kKinds, static_cast<std::size_t>(taps_));
    const std::optional<std::int32_t> value = script.at(kValues, static_cast<std::size_t>(taps_));
    if (!kind || !value) return;  // refused at build
    // A ring gives one result; disabled, it cannot use up a second entry.
    ring->setEnabled(false);

    // Starts with the picture for a miss; the prize branch below swaps it for score_bg.png.
    auto* mark = engine::Sprite::createWithSpriteFrameName("score_zero_bg.png");
    if (!mark) return;
    mark->setName("mark");
    // Anchored at the middle of its lower edge, the mark grows upward out of the ring when it is
    // scaled from 0.
    mark->setAnchorPoint(engine::Vec2(0.5f, 0));
    TextSprite* label = FontManager::createBonus12Num();
    if (label) {
        label->setName("value");
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mark->addChild(label);
    }
    std::string text;
    if (*kind == kMultiplier) {
        text = bonustext::times(*value);
        // Clamping at every step keeps the next product inside long long and lets resetLabel cast
        // to int without loss. A 2 and then a 5 give 10.
        multiplier_ = std::clamp<long long>(multiplier_ * *value, INT_MIN, INT_MAX);
    } else {
        text = Utils::formatNumber(*value);
        // A miss passes through here as well, so its value counts too. Ten 32-bit values cannot
        // overflow the long long sum.
        total_ += *value;
    }
    if (label) {
        label->setString(text);
        Utils::CheckWordWidth(label, kMarkWidth, kMarkScale);
    }
    // Half a second is also the time the mark takes to grow, so the total changes when the result
    // is fully shown.
    runAction(DelayCallFunc::create(0.5f, [this] { resetLabel(); }));

    if (*kind < 1) {
        MusicPlayer::getInstance()->playEffect("bonus_c2");
        if (label) label->setPosition(engine::Vec2(78, 85));
        // Guards the array index. misses_ still holds the count before this miss, so the first one
        // shows sign 0 and the second sign 1.
        if (misses_ < kMissesToEnd) {
            if (engine::Sprite* sign = signs_[static_cast<std::size_t>(misses_)]) {
                sign->setScale(2);
                sign->setOpacity(0);
                // The sign waits for the mark to grow, then fades in while it shrinks from double
                // size. It is done after 1 second, just when the end word would appear.
                sign->runAction(engine::Sequence::create(
                    engine::DelayTime::create(0.5f), engine::Show::create(),
                    engine::Spawn::create(engine::FadeIn::create(0.3f),
                                          engine::EaseExponentialIn::create(engine::ScaleTo::create(0.5f, 1)), nullptr),
                    nullptr));
            }
        }
        ++misses_;
    } else {
        MusicPlayer::getInstance()->playEffect("bonus_c1");
        mark->setSpriteFrame("score_bg.png");
        if (label) label->setPosition(engine::Vec2(78, 102));
    }
    mark->setPosition(engine::Vec2(73, 44));
    mark->setScale(0);
    mark->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1)));
    ring->addChild(mark);

    ++taps_;
    // Equality is enough: each count rises by one at a time, and the lock stops the taps as soon
    // as either limit is reached.
    if (taps_ == kRings || misses_ == kMissesToEnd) {
        inputLock_ = true;
        if (endWord_) {
            endWord_->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Show::create(),
                                                         engine::DelayTime::create(0.5f),
                                                         engine::CallFunc::create([this] { gameover(); }), nullptr));
        } else {
            // Without the end word the same 1.5 seconds pass before gameover, so the round ends
            // either way.
            runAction(DelayCallFunc::create(1.5f, [this] { gameover(); }));
        }
    }
}

void CarnieBonusView::resetLabel() {
    if (!scoreLabel_) return;
    // With a total of 300 and a multiplier of 4 both go to totalTimes; at 1 the total stands
    // alone.
    scoreLabel_->setString(multiplier_ >= 2 ? bonustext::totalTimes(total_, static_cast<int>(multiplier_))
                                            : Utils::formatNumber(total_));
    Utils::CheckWordWidth(scoreLabel_, kScoreWidth, kScoreScale);
}

void CarnieBonusView::gameover() {
    inputLock_ = true;
    // gameover can be reached from the timer and from ringCallBack, but finishRound must run only
    // once.
    if (over_) return;
    over_ = true;
    // With no response the round finishes with a win of 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
