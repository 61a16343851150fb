/*
 * Plays a scripted round as a chain of callbacks. Loading builds the wheel and then the board;
 * taps use up the outcome list and gather total_ and multiplier_; the third battery leads through
 * openMask, the spin and showScore to gameover. The script is checked once when the board is built
 * and again before the later steps index into it. What the player sees is total_ times
 * multiplier_, but the amount handed to finishRound comes from the server's response.
 */
#include "bonus/cruise/CruiseShipBonusView.h"

#include <algorithm>
#include <climits>
#include <new>

#include "bonus/cruise/CruiseShipBonusPlateNode.h"
#include "bonus/kit/WheelStop.h"
#include "bonus/over/CruiseShipBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/ProgressActions.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr std::size_t kOutcomes = 0;  // what each gate tap opens, in tap order
constexpr std::size_t kCoins = 1;     // the point tokens' coins, then the wheel's stop segment
constexpr std::size_t kLabels = 2;
constexpr std::size_t kStopAt = 3;
constexpr std::size_t kWheelLabels = 18;
constexpr float kGateAnchorX = 0.874f;
constexpr float kScoreWidth = 270;
constexpr float kTokenDelay = 0.3f;
constexpr float kFadeTime = 1.0f;
constexpr float kJumpTime = 1.0f;
constexpr float kJumpHeight = 100;
constexpr float kBatteryGap = 89;

// Keeps total_ and multiplier_ within int range although they are stored as long long. That makes
// the int casts in showScore lossless, and the product of two such values still fits in a long
// long.
long long clampedInt(long long v) { return std::clamp<long long>(v, INT_MIN, INT_MAX); }

}  // namespace

CruiseShipBonusView* CruiseShipBonusView::create() {
    auto* view = new (std::nothrow) CruiseShipBonusView();
    return view ? engine::made(view) : nullptr;
}

// Nothing of the board is made directly here: bg_, plate_ and the gates stay null until
// data.onLoaded runs, so code that may run earlier has to check them.
bool CruiseShipBonusView::init() {
    if (!Node::init()) return false;
    setName("CruiseShipBonusView");
    loadRes();
    return openCurtain();
}

void CruiseShipBonusView::loadRes() {
    data.bonusId = kBonusId;
    // The folder is taken once and kept, so createBg loads its background from the same path that
    // is registered below.
    resourceDir_ = CruiseShipBonusPlateNode::currentResourceDir();
    const std::string& dir = resourceDir_;
    // The background and the wheel's plate are loaded by path, so they are released with the rest.
    data.addFiles(dir, {"bonus/items.png", "bonus/bonus11_num.png", "bonus/bonus11bg.png", "bonus/plate.png"},
                  {"bonus/items.plist", "bonus/bonus11_num.plist"});
    // The first argument is the name that playEffect is given later; renaming one here means
    // renaming it at its call too.
    data.addEffect("bonus_click", dir + "music/music/bonus_click.mp3");
    data.addEffect("bonus_get_battery", dir + "music/bonus_get_battery.mp3");
    data.addEffect("bonus_get_point", dir + "music/bonus_get_point.mp3");
    data.addEffect("bonus_get_x", dir + "music/bonus_get_x.mp3");
    data.addEffect("bonus_plate_turn", dir + "music/bonus_plate_turn.mp3");
    data.addEffect("bonus_win", dir + "music/bonus_win.mp3");
    // The wheel comes before the board because createBg counts a null plate_ as a failed build;
    // swapped, the round would be reported as unplayable.
    data.onLoaded = [this] {
        enterBonus();
        initPlate();
        createBg();
    };
    data.onOpened = nullptr;
}

// Returns the first reason found, so the later checks may rely on the earlier ones: the list count
// is settled before lists 0, 1 and 2 are indexed. clickGate and openMask call it again for the
// same guarantee.
std::optional<std::string> CruiseShipBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < 3) return "it holds " + std::to_string(lists.size()) + " lists, fewer than 3";
    // The gates read one outcome a tap; only the nine gates can find the batteries that open the wheel.
    const auto& outcomes = lists[kOutcomes];
    int batteries = 0;
    // Stops at the third battery or after nine outcomes. With 0, 2, 0, -2, 0 the count reaches
    // three at the fifth entry and the script passes; a third battery in tenth place would come
    // too late, as there is no tenth gate.
    for (std::size_t k = 0; k < outcomes.size() && k < kGates && batteries < kBatteriesToOpen; ++k) {
        batteries += outcomes[k] == BATTERY;
    }
    if (batteries < kBatteriesToOpen) {
        return "list 0 holds " + std::to_string(outcomes.size()) + " outcomes without a third battery in the first 9";
    }
    // Entries 0 to 2 are the coins for tokens 1 to 3 and entry 3 is the wheel's stop, hence at
    // least four values.
    if (lists[kCoins].size() <= kStopAt) {
        return "list 1 holds " + std::to_string(lists[kCoins].size()) + " values, fewer than 4";
    }
    if (lists[kLabels].size() < kWheelLabels) {
        return "list 2 holds " + std::to_string(lists[kLabels].size()) + " labels, fewer than 18";
    }
    return std::nullopt;
}

// Children of the background are placed from its lower left corner, while the layout is measured
// from its middle. On a background of 1000 by 600, the offset (-250, 270) becomes (250, 570).
// Without a background the offset comes back unchanged.
engine::Vec2 CruiseShipBonusView::fromCentre(const engine::Vec2& offset) const {
    const engine::Size size = bg_ ? bg_->getContentSize() : engine::Size();
    return engine::Vec2(size.width / 2 + offset.x, size.height / 2 + offset.y);
}

void CruiseShipBonusView::initPlate() {
    plate_ = CruiseShipBonusPlateNode::create();
    // A half-built wheel is dropped by clearing plate_, which createBg then takes as a failed
    // build.
    if (!plate_ || !plate_->init_(0)) {
        plate_ = nullptr;
        return;
    }
    plate_->setPosition(ScreenAdapter::getPosition(227, 340));
    // Under the background, which leaves the wheel's window open once the shutters part.
    addChild(plate_, -2);
    ITurnplate* wheel = plate_->getTurnplate();
    wheel->setStrikedHandler([](ITurnplate*, float at) {
        // The strike at the start is no passage.
        if (at > 0.5f) MusicPlayer::getInstance()->playEffect("bonus_plate_turn");
    });
    wheel->setCompletedHandler([this](ITurnplate* turned, float index) { onTableCompleted(turned, index); });
}

void CruiseShipBonusView::createBg() {
    bg_ = engine::Sprite::create(resourceDir_ + "bonus/bonus11bg.png");
    // Collects failures while the build goes on, so a missing picture does not cut the method
    // short; the verdict is given once at the end.
    bool built = bg_ != nullptr && plate_ != nullptr;
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");

        if (auto* box = engine::Sprite::createWithSpriteFrameName("b11scorebox.png")) {
            box->setPosition(fromCentre(engine::Vec2(-250, 270)));
            bg_->addChild(box, 3, "scoreBox");
            scoreLabel_ = FontManager::createBonus11Num();
            if (scoreLabel_) {
                const engine::Size size = box->getContentSize();
                scoreLabel_->setName("scoreLabel");
                scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                scoreLabel_->setString("");
                scoreLabel_->setPosition(engine::Vec2(size.width / 2, size.height / 2 + 5));
                box->addChild(scoreLabel_, 10);
            }
        }
        lower_ = engine::Sprite::createWithSpriteFrameName("b11down.png");
        upper_ = engine::Sprite::createWithSpriteFrameName("b11up.png");
        // Order -1 puts the shutters behind the background but in front of the wheel, which lies
        // at -2, so they hide it until openMask moves them.
        if (lower_) {
            lower_->setPosition(fromCentre(engine::Vec2(-250, -48)));
            bg_->addChild(lower_, -1, "lowerShutter");
        }
        if (upper_) {
            upper_->setPosition(fromCentre(engine::Vec2(-250, 94)));
            bg_->addChild(upper_, -1, "upperShutter");
        }

        gateMenu_ = engine::Menu::create();
        gateMenu_->setName("gates");
        gateMenu_->setPosition(engine::Vec2(0, 0));
        for (int i = 0; i < kGates; ++i) {
            auto* normal = engine::Sprite::createWithSpriteFrameName("gate.png");
            auto* pressed = engine::Sprite::createWithSpriteFrameName("gate.png");
            // A gate without its pictures leaves a null slot in gates_, which is why clickGate
            // tests each entry before disabling it.
            if (!normal || !pressed) {
                built = false;
                continue;
            }
            auto* gate = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { clickGate(sender); });
            // The anchor near the right edge is the line the gate turns about, so the position set
            // next is that of the hinge, not of the gate's middle.
            gate->setAnchorPoint(engine::Vec2(kGateAnchorX, 0.5f));
            // Three columns and three rows, filled from the top left: gate 5 is column 2, row 1,
            // at offset (457, 15).
            gate->setPosition(fromCentre(engine::Vec2(131.0f + 163.0f * static_cast<float>(i % 3),
                                                      162.0f - 147.0f * static_cast<float>(i / 3))));
            // The tag gives clickGate the column for the swing; it has no part in choosing the
            // outcome.
            gate->setTag(i);
            gate->setName("gate" + std::to_string(i));
            gateMenu_->addChild(gate, 10);
            gates_[static_cast<std::size_t>(i)] = gate;
        }
        bg_->addChild(gateMenu_, 10);
    }
    dialog_ = makeOver<CruiseShipBonusOver>(900);

    // Comes last because it needs the finished build. Without a background the score label and
    // shutters are null too, so the flag is false.
    refuseUnplayable(checkScript(BonusScript::currentLists()), built && scoreLabel_ && lower_ && upper_);
}

// The outcome is picked by the number of taps so far, not by the gate. The guards come before any
// change of state, so a refused tap uses up nothing.
void CruiseShipBonusView::clickGate(engine::Ref* sender) {
    auto* gate = dynamic_cast<engine::MenuItem*>(sender);
    // After the third battery no gate opens, even while that battery still jumps.
    if (!gate || !bg_ || over_ || batteries_ >= kBatteriesToOpen) return;
    const BonusScript::Lists& lists = BonusScript::currentLists();
    // Refused at build unless the outcomes reach the third battery.
    if (checkScript(lists) || static_cast<std::size_t>(taps_) >= lists[kOutcomes].size()) return;
    MusicPlayer::getInstance()->playEffect("bonus_click");
    // An opened gate cannot be tapped again, which limits the round to nine taps, the same bound
    // checkScript counts with.
    gate->setEnabled(false);
    gate->setVisible(true);
    // The gate swings open like a door, hinged by its column.
    const float swing = 15.0f * static_cast<float>(gate->getTag() % 3) - 90.0f;
    // The swing depends on the column: -90 degrees for column 0, -75 for column 1 and -60 for
    // column 2.
    gate->runAction(engine::OrbitCamera::create(0.5f, 10, 0, 0, swing, 0, 0));

    // k keeps this tap's index for the outcome and for the token's name, while the counter already
    // points at the next one.
    const int k = taps_++;
    const std::int32_t v = lists[kOutcomes][static_cast<std::size_t>(k)];
    // Steps left from the hinge to the gate's opening: for a gate 100 wide, 43.7 units.
    const engine::Vec2 at = gate->getPosition() - engine::Vec2(kGateAnchorX * gate->getContentSize().width / 2, 0);
    if (v == BATTERY) {
        ++batteries_;
        MusicPlayer::getInstance()->playEffect("bonus_get_battery");
        if (auto* battery = engine::Sprite::createWithSpriteFrameName("battery.png")) {
            battery->setName("battery" + std::to_string(batteries_));
            battery->setPosition(at);
            battery->setOpacity(0);
            bg_->addChild(battery, 10);
            // The slot is the one this battery takes now, whatever is found while it moves.
            const float slide = kBatteryGap * static_cast<float>(batteries_ - kBatteriesToOpen);
            // Every battery jumps to the same spot and then slides to its own slot: the first by
            // -178, the second by -89, the third by 0. The closing nullptr ends the argument list
            // and must stay.
            battery->runAction(engine::Sequence::create(
                engine::DelayTime::create(kTokenDelay), engine::FadeIn::create(kFadeTime),
                engine::JumpTo::create(kJumpTime, fromCentre(engine::Vec2(-173, -226)), kJumpHeight, 1),
                engine::DelayTime::create(0.2f), engine::MoveBy::create(0.4f, engine::Vec2(slide, 0)), nullptr));
        }
        if (batteries_ == kBatteriesToOpen) {
            for (engine::MenuItem* each : gates_) {
                if (each) each->setEnabled(false);
            }
            // The third battery lands about 2.3 seconds after the tap (0.3 + 1 + 1), so the
            // shutters start to part just before that.
            runAction(DelayCallFunc::create(kMaskDelay, [this] { openMask(); }));
        }
    } else if (v >= 1 && v <= 3) {
        MusicPlayer::getInstance()->playEffect("bonus_get_point");
        if (auto* token = engine::Sprite::createWithSpriteFrameName("bpoint11_" + std::to_string(v) + ".png")) {
            token->setName("point" + std::to_string(k));
            token->setPosition(at);
            token->setOpacity(0);
            bg_->addChild(token, 2);
            // The token's value also picks its landing place: 1, 2 and 3 go to -206, -251 and -296
            // from the centre, so equal tokens land on one another.
            token->runAction(engine::Sequence::create(
                engine::DelayTime::create(kTokenDelay), engine::FadeIn::create(kFadeTime),
                engine::JumpTo::create(kJumpTime, fromCentre(engine::Vec2(-161.0f - 45.0f * static_cast<float>(v), 190)),
                                       kJumpHeight, 1),
                engine::DelayTime::create(0.2f), nullptr));
        }
        // Token 2 adds the second entry of the coin list, and a token found again pays again. As v
        // is 1 to 3, the stop segment in entry 3 is never added.
        total_ = clampedInt(total_ + lists[kCoins][static_cast<std::size_t>(v - 1)]);
    } else if (v == DOUBLE) {
        // Two of these give 1, 2, 4. The factor is applied in showScore to the whole total, so it
        // also covers coins found earlier.
        multiplier_ = clampedInt(multiplier_ * 2);
        MusicPlayer::getInstance()->playEffect("bonus_get_x");
        if (auto* token = engine::Sprite::createWithSpriteFrameName("b11x2.png")) {
            token->setName("x2_" + std::to_string(k));
            token->setPosition(at);
            token->setOpacity(0);
            bg_->addChild(token, 10);
            token->runAction(engine::Sequence::create(engine::DelayTime::create(kTokenDelay),
                                                      engine::FadeIn::create(kFadeTime), nullptr));
        }
    }
    // Any other outcome opens the gate on nothing.
}

void CruiseShipBonusView::openMask() {
    if (gateMenu_) gateMenu_->setEnabled(false);
    if (lower_) lower_->runAction(engine::MoveBy::create(kMaskTime, engine::Vec2(0, -180)));
    if (upper_) upper_->runAction(engine::MoveBy::create(kMaskTime, engine::Vec2(0, 190)));
    // Waits as long as the shutters move, so the wheel starts turning once they are fully apart.
    runAction(DelayCallFunc::create(kMaskTime, [this] {
        const BonusScript::Lists& lists = BonusScript::currentLists();
        if (checkScript(lists) || !plate_) return;
        const std::int32_t s = lists[kCoins][kStopAt];
        if (s < 0) {
            // A wheel that stays still never completes: the score shows now and the round ends.
            showScore();
            return;
        }
        // The spin's end reaches onTableCompleted through the handler set in initPlate, and the
        // round goes on from there.
        wheelstop::spinTo(*plate_->getTurnplate(), s, wheelstop::kNarrow);
    }));
}

void CruiseShipBonusView::onTableCompleted(ITurnplate*, float) {
    MusicPlayer::getInstance()->playEffect("turn_end");  // only when another list registered it
    showScore();
}

// Both endings meet here, after a spin or straight from openMask when the stop is negative, and it
// starts the timer that closes the round.
void CruiseShipBonusView::showScore() {
    if (scoreLabel_) {
        scoreLabel_->setString(bonustext::product(static_cast<int>(total_), static_cast<int>(multiplier_)));
        Utils::CheckWordWidth(scoreLabel_, kScoreWidth, 1.0f);
    }
    // The wheel's own label counts for nothing; the round pays the server's win either way.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    // A mismatch is only logged. With a total of 150 and a multiplier of 4, a win of 600 passes
    // silently; without a response the win counts as 0.
    if (total_ * multiplier_ != toWin) {
        logx::warn("bonus %d: the score %lld x %lld is not the win %d; the win is paid", kBonusId, total_, multiplier_, toWin);
    }
    runAction(DelayCallFunc::create(kEndDelay, [this] { gameover(); }));
}

// over_ is set before finishRound, so a second call does nothing and clickGate ignores further
// taps.
void CruiseShipBonusView::gameover() {
    if (over_) return;
    over_ = true;
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
