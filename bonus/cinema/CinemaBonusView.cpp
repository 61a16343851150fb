/*
 * Runs a one-tap wheel round whose outcome is already fixed by the script. init names the files
 * and effects and opens the curtain; once they are loaded, createView builds the frame, wheels,
 * lights and button, tests the script and lets the frame rise. The tap reads the result from list
 * 0, finds each value on its wheel's own list and starts the two wheels half a second apart. Their
 * stops come back through onTableCompleted, where the first one shows the product and leads to
 * gameover. The static runPlate links the starts, the stops and the clicking sound.
 */
#include "bonus/cinema/CinemaBonusView.h"

#include <new>

#include "bonus/cinema/CinemaBonusPlateNode.h"
#include "bonus/kit/WheelStop.h"
#include "bonus/over/CinemaBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/widgets/ITurnplate.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr const char* kRoot = "game/02SRC/";
// List 0 of the script is the result, coins first and multiplier second; lists 1 and 2 hold the
// segments of the left and right wheel.
constexpr std::size_t kResult = 0;
constexpr std::size_t kResultValues = 2;
// Both are offsets from the screen centre with the same x, so the frame rises straight up, by 806
// units.
const engine::Vec2 kFrameBelow(-25, -1000);
const engine::Vec2 kFrameShown(-25, -194);

}  // namespace

int CinemaBonusView::runPlate = 0;

CinemaBonusView* CinemaBonusView::create() {
    auto* view = new (std::nothrow) CinemaBonusView();
    return view ? engine::made(view) : nullptr;
}

// Falls back to the shared root when there is no current venue or it has no source table, so the
// result can always be used as a path prefix.
std::string CinemaBonusView::venueDir() {
    const SceneType* venue = SceneType::_currentPtr;
    return venue && venue->sourceTable ? venue->sourceTable->resourceDir : std::string(kRoot);
}

bool CinemaBonusView::init() {
    if (!Node::init()) return false;
    setName("CinemaBonusView");
    // The counter is static and outlives a view, so a round left with wheels still turning would
    // otherwise upset the clicks of the next one.
    runPlate = 0;
    // Must be set before loadRes, which builds the venue's file paths from it.
    resourceDir_ = venueDir();
    loadRes();
    return openCurtain();
}

void CinemaBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    data.addFiles(root,
                  {"bonus/bonus2.png", "bonus/glow.png", "bonus/glow2.png", "bonus/glow3.png", "bonus/glow4.png",
                   "bonus/star.png", "bonus/win.png", "bonus/win2.png", "bonus/bonus_2_num.png"},
                  {"bonus/bonus2.plist", "bonus/bonus_2_num.plist"});
    // The pictures the board loads by path go with the round's files, so they are released with them.
    data.addFiles(resourceDir_, {"bonus/bonus2bg.png", "bonus/bg_light.png", "bonus/spin_up.png", "bonus/spin_down.png",
                                 "bonus/plate.png", "bonus/plate_pointer.png"},
                  {});
    data.addEffect("bonus_win", root + "music/plate_win.mp3");
    data.addEffect("plate_turn", root + "music/plate_turn.mp3");
    // Building waits for the load because the frame is created by sprite frame name, which needs
    // the plists registered above.
    data.onLoaded = [this] { createView(); };
    data.onOpened = nullptr;
}

// Returns the first reason found, or nothing for a playable script. The number of lists is tested
// first, which keeps the later indexing within bounds. Lists of 2, 6 and 5 values give "list 2
// holds 5 values, not at least 6"; longer lists are accepted.
std::optional<std::string> CinemaBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < 3) return "it holds " + std::to_string(lists.size()) + " lists, not at least 3";
    if (lists[kResult].size() < kResultValues) {
        return "list 0 holds " + std::to_string(lists[kResult].size()) + " values, not at least 2";
    }
    for (std::size_t wheel = 1; wheel <= kWheels; ++wheel) {
        if (lists[wheel].size() < kSegments) {
            return "list " + std::to_string(wheel) + " holds " + std::to_string(lists[wheel].size()) +
                   " values, not at least 6";
        }
    }
    return std::nullopt;
}

void CinemaBonusView::createView() {
    // The order matters: createBg makes frame_, and both crateTurn and createButton return at once
    // without it.
    enterBonus();
    createBg();
    crateTurn();
    createEffect();
    createButton();
    // These are the parts a round cannot do without. A missing background or light only costs
    // decoration and is not counted.
    bool built = frame_ && spinButton_ && scoreLabel_;
    for (CinemaBonusPlateNode* plate : plates_) built = built && plate;
    // The code below uses frame_ unchecked, so it relies on a true result here whenever built is
    // false.
    if (refuseUnplayable(checkScript(BonusScript::currentLists()), built)) return;
    // After one second of waiting the frame takes another to rise, passing its place slightly and
    // settling back.
    frame_->runAction(engine::Sequence::create(
        engine::DelayTime::create(kRiseDelay),
        engine::EaseBackOut::create(engine::MoveTo::create(kRiseTime, ScreenAdapter::center(kFrameShown.x, kFrameShown.y))),
        nullptr));
}

void CinemaBonusView::createBg() {
    if (auto* bg = engine::Sprite::create(resourceDir_ + "bonus/bonus2bg.png")) {
        bg->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg, 0, "background");
    }
    frame_ = engine::Sprite::createWithSpriteFrameName("bframework.png");
    if (frame_) {
        frame_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        frame_->setPosition(ScreenAdapter::center(kFrameBelow.x, kFrameBelow.y));
        addChild(frame_, 1, "frame");
        scoreLabel_ = FontManager::createBonus2Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size size = frame_->getContentSize();
            // The label is a child of the frame and placed from the frame's middle, so it rises
            // with it.
            scoreLabel_->setPosition(engine::Vec2(size.width / 2 - 10, size.height / 2 + 78));
            scoreLabel_->setString("");
            frame_->addChild(scoreLabel_);
        }
    }
    dialog_ = makeOver<CinemaBonusOver>(900);
}

void CinemaBonusView::crateTurn() {
    if (!frame_) return;
    for (int i = 0; i < kWheels; ++i) {
        CinemaBonusPlateNode* plate = CinemaBonusPlateNode::create();
        // A wheel that fails leaves its slot in plates_ null, which createView then counts as not
        // built.
        if (!plate || !plate->init_(i)) continue;
        // In frame coordinates the left wheel stands at x 265 and the right one at 660.
        plate->setPosition(engine::Vec2(265.0f + 395.0f * static_cast<float>(i), 475));
        plate->setName("plate" + std::to_string(i));
        ITurnplate* wheel = plate->plate();
        wheel->setCompletedHandler([this](ITurnplate* w, float index) { onTableCompleted(w, index); });
        // The start's own strike is no passage; the right wheel clicks only once the left has stopped.
        const bool alone = i == 1;
        wheel->setStrikedHandler([alone](ITurnplate*, float index) {
            if (index > 0.5f && (!alone || runPlate == 1)) MusicPlayer::getInstance()->playEffect("plate_turn");
        });
        frame_->addChild(plate, 10);
        plates_[static_cast<std::size_t>(i)] = plate;
    }
}

void CinemaBonusView::createEffect() {
    const float sides[] = {-1, 1};
    for (float side : sides) {
        auto* light = engine::Sprite::create(resourceDir_ + "bonus/bg_light.png");
        if (!light) continue;
        light->setScale(1.5f);
        light->setAnchorPoint(engine::Vec2(0.5f, 0));
        light->setPosition(ScreenAdapter::center(200 * side, -500));
        light->setRotation(15 * side);
        light->setName(side < 0 ? "lightLeft" : "lightRight");
        // The left light starts at -15 degrees, swings to 15 and back; the right one mirrors it.
        // The two turns cancel out, so the endless repeat does not drift.
        light->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::RotateBy::create(2, -30 * side), engine::RotateBy::create(2, 30 * side), nullptr)));
        addChild(light, 0);
    }
}

void CinemaBonusView::createButton() {
    if (!frame_) return;
    auto* normal = engine::Sprite::create(resourceDir_ + "bonus/spin_up.png");
    auto* pressed = engine::Sprite::create(resourceDir_ + "bonus/spin_down.png");
    // The disabled state needs its own sprite, even with the same picture, because a node can have
    // only one parent.
    auto* disabled = engine::Sprite::create(resourceDir_ + "bonus/spin_down.png");
    if (!normal) return;
    spinButton_ = engine::MenuItemSprite::create(normal, pressed, disabled,
                                                 [this](engine::Ref* sender) { onClickSpinButton(sender); });
    if (!spinButton_) return;
    spinButton_->setName("spin");
    spinButton_->setPosition(engine::Vec2(460, 168));
    auto* menu = engine::Menu::create();
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    menu->addChild(spinButton_);
    frame_->addChild(menu, 100);
}

void CinemaBonusView::startWheel(int i, int index) {
    // Counted before the spin starts, so that strikes during it see the right number;
    // onTableCompleted takes it off again.
    ++runPlate;
    stops_[static_cast<std::size_t>(i)] = wheelstop::spinTo(*plates_[static_cast<std::size_t>(i)]->plate(), index);
}

void CinemaBonusView::onClickSpinButton(engine::Ref*) {
    // The button is switched off by the first tap, so a second tap cannot start the wheels again.
    if (!spinButton_ || !spinButton_->isEnabled()) return;
    spinButton_->setEnabled(false);
    const BonusScript script = BonusScript::current();
    const auto c = script.at(kResult, 0);
    const auto m = script.at(kResult, 1);
    if (!c || !m) return;  // refused at build
    const BonusScript::Lists& lists = BonusScript::currentLists();
    const int i = wheelstop::indexOf(lists[1], *c);
    const int j = wheelstop::indexOf(lists[2], *m);
    // The script stores the multiplier as a negative number: -3 becomes 3. A value with the wrong
    // sign leaves the field at 0.
    if (*c > 0) coins_ = *c;
    if (*m < 0) multiplier_ = -*m;
    startWheel(0, i);
    runAction(DelayCallFunc::create(kSecondWheelDelay, [this, j] { startWheel(1, j); }));
}

void CinemaBonusView::onTableCompleted(ITurnplate*, float) {
    // Lowered before the ended_ test, so that the second stop is counted too.
    --runPlate;
    // The first wheel to stop ends the round; the other one only turns on.
    if (ended_) return;
    ended_ = true;
    if (scoreLabel_) scoreLabel_->setString(bonustext::product(coins_, multiplier_));
    runAction(DelayCallFunc::create(kEndDelay, [this] { gameover(); }));
}

void CinemaBonusView::gameover() {
    if (over_) return;
    over_ = true;
    // The amount handed on comes from the server's response, not from coins times multiplier;
    // without a response it is 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
