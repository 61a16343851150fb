/*
 * Runs the supermarket bonus: the player picks a board to learn the number of scissors, then cuts
 * gift boxes for coins or multipliers until the scissors run out. Once the resources are loaded,
 * createBg() builds the scene and showStart() raises the boards; clickTable() reveals them and
 * unlocks the boxes, and boxCallBack() handles each cut up to gameover(). Script list 0 holds the
 * board counts and list 1 the cuts, both used in script order, so the player's choices decide only
 * where a value appears.
 */
#include "bonus/supermarket/SupermarketBonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/kit/BonusEnd.h"
#include "bonus/over/SupermarketBonusOver.h"
#include "bonus/supermarket/ScissorCountNode.h"
#include "bonus/supermarket/ScissorTable.h"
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
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr const char* kRoot = "game/13SRC/";
constexpr int kFirstBoxTag = 100;
constexpr float kRise = 768;
constexpr std::size_t kMaxScissors = 9;  // one box a pair: a tenth pair would find none left

// A position outside the script reads as 0, so callers need no range test of their own.
std::int32_t scriptValue(std::size_t list, std::size_t index) {
    const BonusScript::Lists& lists = BonusScript::currentLists();
    return list < lists.size() && index < lists[list].size() ? lists[list][index] : 0;
}

// Hostile values must not overflow the score or the multiplier: they stop at the int range.
int clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Positions inside the background, whose box menu sits at (0, 0); a cut's value, halves and
// scissors are children of the background too, so they use the same coordinates.
const std::array<engine::Vec2, SupermarketBonusView::kBoxes> SupermarketBonusView::boxPos{{
    {410, 454}, {470, 311}, {592, 422}, {630, 583}, {703, 305}, {755, 465}, {859, 594}, {927, 454}, {906, 302},
}};
// Offsets from the screen centre, where showStart() puts the board menu; clickTable() adds that
// centre itself to place the counter on the picked board.
const std::array<engine::Vec2, SupermarketBonusView::kBoards> SupermarketBonusView::boardPos{{
    {-168, -86}, {168, -86}, {0, 123},
}};

SupermarketBonusView* SupermarketBonusView::create() {
    auto* view = new (std::nothrow) SupermarketBonusView();
    return view ? engine::made(view) : nullptr;
}

// The scene is not built here: createBg() waits for the onLoaded callback, which loadRes() sets
// before the curtain opens.
bool SupermarketBonusView::init() {
    if (!Node::init()) return false;
    setName("SupermarketBonusView");
    locked_ = false;
    loadRes();
    return openCurtain();
}

void SupermarketBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // createBg() draws the front texture as the background, so the order of the images matters.
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bs_over_bg.png", "bonus/bonus.png", "bonus/bonus13_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus13_num.plist"});
    data.addEffect("bonus_win", root + "music/bonus_win.mp3");
    data.addEffect("bonus_c1", root + "music/bonus_curtain.mp3");
    data.addEffect("bonus_c2", root + "music/bonus_scissors_cut.mp3");
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// The sizes are tested before lists[0][0] is read, as an empty list has no such value. Only that
// first count is bounded, because it is the one the player gets whichever board is tapped: 9
// passes and 10 is refused. A count of 0 or less passes as well, and boxCallBack() then ends the
// game on the first tap.
std::optional<std::string> SupermarketBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() != 2) return "the script holds " + std::to_string(lists.size()) + " lists, not 2";
    if (lists[0].size() < 3) return "the board list holds " + std::to_string(lists[0].size()) + " values, fewer than 3";
    if (lists[1].size() < kBoxes) {
        return "the cut list holds " + std::to_string(lists[1].size()) + " values, fewer than " + std::to_string(kBoxes);
    }
    if (lists[0][0] > static_cast<std::int32_t>(kMaxScissors)) {
        return std::to_string(lists[0][0]) + " scissors for " + std::to_string(kBoxes) + " boxes never end";
    }
    return std::nullopt;
}

void SupermarketBonusView::createBg() {
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    bg_ = engine::Sprite::create(data.textures.front());
    if (bg_) {
        bg_->setPosition(centre);
        addChild(bg_, 0, "background");
        boxMenu_ = engine::Menu::create();
        boxMenu_->setAnchorPoint(engine::Vec2(0, 0));
        boxMenu_->setPosition(engine::Vec2(0, 0));
        bg_->addChild(boxMenu_, 0, "boxes");
        for (int i = 0; i < kBoxes; ++i) {
            auto* art = engine::Sprite::createWithSpriteFrameName("gift_box.png");
            auto* item = art ? engine::MenuItemSprite::create(art, nullptr, [this](engine::Ref* sender) {
                boxCallBack(sender);
            }) : nullptr;
            if (!item) continue;
            item->setPosition(boxPos[static_cast<std::size_t>(i)]);
            // The tag is how box() finds the item again: box 4 has tag 104. Once cut, a box has
            // left the menu and box() gives null for it.
            item->setTag(kFirstBoxTag + i);
            item->setName("box" + std::to_string(i));
            boxMenu_->addChild(item, i);
        }
    }
    scoreLabel_ = FontManager::createBonus13Num();
    if (scoreLabel_) {
        scoreLabel_->setName("scoreLabel");
        scoreLabel_->setString("");
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setPosition(centre + engine::Vec2(-4, -240));
        addChild(scoreLabel_, 10);
    }
    dialog_ = makeOver<SupermarketBonusOver>(900);

    // The script is fixed: one the game cannot finish is known before the boards rise.
    if (refuseUnplayable(checkScript(BonusScript::currentLists()), boxMenu_ && scoreLabel_)) return;
    // The boxes stay locked until the last step of clickTable(), or a tap could cut one before a
    // board is picked.
    boxMenu_->setEnabled(false);
    // The number of scissors is settled here, before the boards can be tapped.
    scissors_ = scriptValue(0, 0);
    counter_ = ScissorCountNode::create();
    // Without a counter clickTable() would return before it unlocks the boxes and the round would
    // hang, so it is refused here.
    if (!counter_) {
        bonusend::refuse(this, data, "the board could not be built");
        return;
    }
    counter_->setCount(scissors_);
    // Hidden until clickTable() has put it over the picked board and its Show step runs.
    counter_->setVisible(false);
    addChild(counter_, 10, "counter");
    showStart();
}

void SupermarketBonusView::showStart() {
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    // The layer starts fully transparent and darkens to 140 of 255. Depth 5 puts it over the
    // background and under the boards at 6.
    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (dim_) {
        addChild(dim_, 5, "dim");
        dim_->runAction(engine::FadeTo::create(0.5f, 140));
    }
    boardMenu_ = engine::Menu::create();
    boardMenu_->setAnchorPoint(engine::Vec2(0, 0));
    boardMenu_->setPosition(centre);
    addChild(boardMenu_, 6, "boards");
    for (int i = 0; i < kBoards; ++i) {
        auto* art = engine::Sprite::createWithSpriteFrameName("board_green.png");
        auto* board = art ? engine::MenuItemSprite::create(art, nullptr, [this, i](engine::Ref*) { clickTable(i); }) : nullptr;
        if (!board) continue;
        // Each board starts kRise below its place and climbs by the same amount, so it lands
        // exactly on boardPos: board 2 goes from y -645 to 123.
        board->setPosition(boardPos[static_cast<std::size_t>(i)] - engine::Vec2(0, kRise));
        board->runAction(engine::EaseBackOut::create(engine::MoveBy::create(0.5f, engine::Vec2(0, kRise))));
        board->setName("board" + std::to_string(i));
        boardMenu_->addChild(board, i);
        boards_[static_cast<std::size_t>(i)] = board;
        if (ScissorTable* table = ScissorTable::create()) {
            table->setPosition(engine::Vec2(154.5f, 88));
            board->addChild(table, 3);
            tables_[static_cast<std::size_t>(i)] = table;
        }
    }
}

void SupermarketBonusView::clickTable(int board) {
    if (board < 0 || board >= kBoards) return;
    MusicPlayer::getInstance()->playEffect("bonus_c1");
    // The boards are disabled at the first pick, so a second tap cannot start another reveal.
    for (engine::MenuItemSprite* b : boards_) {
        if (b) b->setEnabled(false);
    }
    const auto picked = static_cast<std::size_t>(board);
    if (ScissorTable* table = tables_[picked]) {
        table->showTable(scissors_);
        if (auto* glow = engine::Sprite::createWithSpriteFrameName("board_yellow.png")) {
            glow->setPosition(table->getPosition());
            glow->setOpacity(0);
            // A table is made only after its board is stored, so a table here means that
            // boards_[picked] is set. Depth 1 keeps the glow under the table at 3.
            boards_[picked]->addChild(glow, 1, "picked");
            glow->runAction(engine::FadeIn::create(0.5f));
        }
    }
    // The boards not picked show, in board order, what they would have given.
    std::size_t shown = 1;
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        if (i == picked) continue;
        ScissorTable* table = tables_[i];
        // The index moves on before the null test, so a missing table does not shift the other
        // board's value. With board 1 picked, board 0 shows lists[0][1] and board 2 shows
        // lists[0][2].
        const int value = scriptValue(0, shown++);
        if (!table) continue;
        // The delay runs on the table itself, so it cannot outlive the table its callback points
        // to.
        table->runAction(DelayCallFunc::create(0.5f, [table, value] {
            MusicPlayer::getInstance()->playEffect("bonus_c1");
            table->showTable(value);
        }));
    }
    if (!counter_) return;
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    counter_->setPosition(centre + boardPos[picked]);
    // The counter waits 2 s while the counts are read, then appears and glides to its place in
    // play as the boards sink and the dimming fades. Both moves take 0.5 s, so the boxes unlock
    // 2.5 s after the pick, when the boards are down.
    counter_->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::CallFunc::create([this] {
            for (engine::MenuItemSprite* b : boards_) {
                if (b) b->runAction(engine::EaseBackIn::create(engine::MoveBy::create(0.5f, engine::Vec2(0, -kRise))));
            }
            if (dim_) dim_->runAction(engine::FadeTo::create(0.5f, 0));
        }),
        engine::Show::create(),
        engine::EaseSineInOut::create(engine::MoveTo::create(0.5f, centre + engine::Vec2(255, -240))),
        engine::CallFunc::create([this] {
            if (boxMenu_) boxMenu_->setEnabled(true);
        })));
}

engine::MenuItemSprite* SupermarketBonusView::box(int i) const {
    if (!boxMenu_) return nullptr;
    return dynamic_cast<engine::MenuItemSprite*>(boxMenu_->getChildByTag(kFirstBoxTag + i));
}

void SupermarketBonusView::boxCallBack(engine::Ref* sender) {
    if (locked_) return;
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (!item) return;
    MusicPlayer::getInstance()->playEffect("bonus_c2");
    if (used_ >= scissors_ || used_ > kBoxes - 1) {
        // No scissors to cut with (a count of 0 or less): the game ends on this tap.
        gameover();
        return;
    }
    item->setEnabled(false);
    // The value follows the number of cuts made, not the box: the third cut takes lists[1][2]
    // wherever the player taps.
    const std::int32_t v = scriptValue(1, static_cast<std::size_t>(used_));
    // A copy of the position, because openBox() removes the item and still needs the place
    // afterwards.
    const engine::Vec2 at = item->getPosition();
    if (TextSprite* value = FontManager::createBonus13Num()) {
        value->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        value->setPosition(at);
        if (v < 0) {
            // Widened before negating, since the lowest int32 value has no positive int; clamped()
            // holds it to the top of the range. A value of -3 gives the factor 3, which turns a
            // multiplier of 2 into 6.
            const int factor = clamped(-static_cast<long long>(v));
            value->setString(bonustext::times(factor));
            multiplier_ = clamped(static_cast<long long>(multiplier_) * factor);
        } else {
            value->setString(Utils::formatNumber(v));
            score_ = clamped(static_cast<long long>(score_) + v);
        }
        Utils::CheckWordWidth(value, 100, 1);
        // Depth 2 puts the value over the box halves at 1 and under the moving scissors at 3.
        if (bg_) bg_->addChild(value, 2, "cut" + std::to_string(used_));
    }
    openBox(item, at);
    // The total changes when the scissors have crossed the box. The callback reads the fields as
    // it runs, so it already sees this cut counted: with 5 scissors and 2 used, the counter shows
    // 3.
    runAction(DelayCallFunc::create(0.5f, [this] { resetLabel(); }));
    ++used_;
    // The last cut locks the boxes at once, then leaves 1.5 s before the end, enough for the
    // halves' 1.3 s of waiting, parting and fading.
    if (used_ == scissors_) {
        if (boxMenu_) boxMenu_->setEnabled(false);
        locked_ = true;
        runAction(DelayCallFunc::create(1.5f, [this] { gameover(); }));
    }
}

// Swaps the box for two halves of its own picture, which look whole for 0.5 s while the scissors
// pass, then move 25 apart from their places and fade out.
void SupermarketBonusView::openBox(engine::MenuItemSprite* item, const engine::Vec2& at) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("gift_box.png");
    if (frame && bg_) {
        // The halves come from the frame's own rectangle in its sheet: a turned frame keeps its top
        // on the right of that rectangle, a trimmed one sits off the box's centre by its offset.
        const engine::Rect r = frame->getRect();
        const float w = r.size.width;
        const float h = r.size.height;
        const bool turned = frame->isRotated();
        // For a frame at (100, 200), 80 wide and 60 high, the upright halves start at (100, 200)
        // and (100, 230). Turned, the upper one starts at (130, 200) and the lower at (100, 200);
        // the size stays 80 by 30 in both cases, as the turned flag tells the sprite how to read
        // it.
        const engine::Rect upper = turned ? engine::Rect(r.origin.x + h / 2, r.origin.y, w, h / 2)
                                          : engine::Rect(r.origin.x, r.origin.y, w, h / 2);
        const engine::Rect lower = turned ? engine::Rect(r.origin.x, r.origin.y, w, h / 2)
                                          : engine::Rect(r.origin.x, r.origin.y + h / 2, w, h / 2);
        const engine::Vec2 middle = at + frame->getOffset();
        // A half is h / 2 high and placed by its centre, so it sits h / 4 from the middle: 15 up
        // or down for a height of 60.
        const float quarter = h / 4;
        for (int side : {1, -1}) {
            auto* half = engine::Sprite::createWithTexture(frame->getTexture(), side > 0 ? upper : lower, turned);
            if (!half) continue;
            half->setPosition(middle + engine::Vec2(0, quarter * static_cast<float>(side)));
            bg_->addChild(half, 1, side > 0 ? "upperHalf" : "lowerHalf");
            half->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.5f),
                engine::EaseSineOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 25.0f * static_cast<float>(side)))),
                engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
        }
    }
    item->removeFromParentAndCleanup(true);
    if (auto* cut = engine::Sprite::createWithSpriteFrameName("scissors.png")) {
        // The scissors start 60 right of the centre and end 60 left of it after 0.5 s, just as the
        // halves begin to part.
        cut->setPosition(at + engine::Vec2(60, 0));
        cut->setRotation(-45);
        if (bg_) bg_->addChild(cut, 3, "cutting");
        cut->runAction(engine::Sequence::create(
            engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, engine::Vec2(-120, 0))), engine::RemoveSelf::create()));
    }
}

void SupermarketBonusView::resetLabel() {
    if (scoreLabel_) {
        // Below 2 the multiplier is left out and the score stands alone; from 2 on both are shown.
        scoreLabel_->setString(multiplier_ < 2 ? Utils::formatNumber(score_) : bonustext::totalTimes(score_, multiplier_));
        Utils::CheckWordWidth(scoreLabel_, 340, 0.7f);
    }
    if (counter_) counter_->setCount(scissors_ - used_);
}

// Reached from a tap with no scissors to use or from the delay after the last cut; over_ lets only
// the first call finish the round. The win comes from the network response, or is 0 without one,
// while score_ and multiplier_ feed only the label.
void SupermarketBonusView::gameover() {
    locked_ = true;
    if (over_) return;
    over_ = true;
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
