/*
 * Lets the player open three cups and pours each into a tube whose level sets the multiplier shown
 * with the total. The script's first list gives the amounts in pick order, and its second gives
 * the capacity of a cup and then of the tube. clickCup takes the next amount, opens the cup and
 * calls pourWater, which counts the amount down to zero while cup, tube and label follow. The menu
 * stays disabled during a pour, so pours never overlap, and the third one schedules gameOver,
 * which pays the server's prize.
 */
#include "bonus/gymnasium/GymnasiumBonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/gymnasium/GymnasiumBonusCup.h"
#include "bonus/over/GymnasiumBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr const char* kRoot = "game/05SRC/";

// Clamps instead of wrapping, so a total beyond the int range shows as the nearest limit.
int toInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A value of the script, or 0 where the script has none (such a script is refused at build).
std::int32_t scriptValue(std::size_t list, std::size_t index) {
    const BonusScript::Lists& lists = BonusScript::currentLists();
    return list < lists.size() && index < lists[list].size() ? lists[list][index] : 0;
}

// The midpoint at the bottom and a change rate of (0, 1) make the level rise from the bottom at
// full width. A missing frame gives null, which createBg counts as unplayable when it is the
// tube's.
engine::ProgressTimer* verticalBar(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    engine::ProgressTimer* bar = sprite ? engine::ProgressTimer::create(sprite) : nullptr;
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(engine::Vec2(0.5f, 0));
    bar->setBarChangeRate(engine::Vec2(0, 1));
    bar->setPercentage(0);
    return bar;
}

}  // namespace

GymnasiumBonusView* GymnasiumBonusView::create() {
    auto* view = new (std::nothrow) GymnasiumBonusView();
    return view ? engine::made(view) : nullptr;
}

bool GymnasiumBonusView::init() {
    if (!Node::init()) return false;
    setName("GymnasiumBonusView");
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // The left shelf's picture is loaded by path, so it is released with the round's other images.
    data.addFiles(root, {"bonus/items.png", "bonus/bonus5bg.png", "bonus/bubble.png", "bonus/bonus_5_num.png",
                         "bonus/shief_left_new.png"},
                  {"bonus/items.plist", "bonus/bonus_5_num.plist"});
    data.addEffect("bonus_win", root + "/music/bonus_win.mp3");
    data.addEffect("bonus_water", root + "/music/bonus_water.mp3");
    data.onLoaded = [this] {
        // createBg looks its pictures up by frame name, so the frames must be registered before it
        // runs.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(kRoot) + "bonus/items.plist");
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
    return openCurtain();
}

// Extra lists and values are accepted, since only the first three amounts and the first two
// capacities are read. An amount of 0 passes, and so does one above the cup's capacity, which just
// pours longer than a full cup.
std::optional<std::string> GymnasiumBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < 2) return "the script holds " + std::to_string(lists.size()) + " lists, fewer than 2";
    if (lists[0].size() < kPicks) return "list 0 holds " + std::to_string(lists[0].size()) + " amounts, fewer than 3";
    if (lists[1].size() < 2) return "list 1 holds " + std::to_string(lists[1].size()) + " capacities, fewer than 2";
    // Both capacities divide: the pour's time and the tube's level.
    if (lists[1][0] <= 0) return "the cup holds " + std::to_string(lists[1][0]);
    if (lists[1][1] <= 0) return "the tube holds " + std::to_string(lists[1][1]);
    for (std::size_t k = 0; k < kPicks; ++k) {
        // Its pour would last a negative time.
        if (lists[0][k] < 0) return "pick " + std::to_string(k) + " pours " + std::to_string(lists[0][k]);
    }
    return std::nullopt;
}

std::string GymnasiumBonusView::totalText(std::int64_t poured, std::int32_t tube) {
    // Counts the quarter marks that have been passed, not just reached; the - 1 makes that
    // difference. With a tube of 1000, 250 gives 999 / 1000 = 0 and the plain "250", 251 gives 1
    // and a factor of 2, and 1000 gives 3 and a factor of 4. An empty tube gives 0 as well.
    const std::int64_t level = tube > 0 ? (4 * poured - 1) / tube : 0;
    return level > 0 ? bonustext::product(toInt(poured), toInt(level + 1)) : std::to_string(toInt(poured));
}

engine::Sprite* GymnasiumBonusView::leftShelf(const std::string& file) {
    engine::Sprite* picture = engine::Sprite::create(file);
    // A sprite can come back as a placeholder when its file fails to load, so a null test alone
    // would not catch that.
    if (picture && !picture->isPlaceholder()) return picture;
    logx::debug("gymnasium bonus: %s cannot be loaded, the shelf's frame stands in", file.c_str());
    return engine::Sprite::createWithSpriteFrameName("shief_left.png");
}

void GymnasiumBonusView::createBg() {
    const std::string root = kRoot;
    // A script too short for this reads as 0. The marks then show 0 and the scene is still built,
    // as the script is only judged at the end.
    const std::int32_t tube = scriptValue(1, 1);
    bg_ = engine::Sprite::create(root + "bonus/bonus5bg.png");
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
        const engine::Size size = bg_->getContentSize();
        const engine::Vec2 c(size.width / 2, size.height / 2);
        shelfRight_ = engine::Sprite::createWithSpriteFrameName("shief_right.png");
        if (shelfRight_) {
            shelfRight_->setPosition(engine::Vec2(175, -40) + c);
            bg_->addChild(shelfRight_, 0, "shelfRight");
            menu_ = engine::Menu::create();
            menu_->setPosition(engine::Vec2(0, 0));
            shelfRight_->addChild(menu_, 1, "cups");
            for (int i = 0; i < kCups; ++i) {
                GymnasiumBonusCup* cup = GymnasiumBonusCup::create();
                auto* item = cup ? engine::MenuItemSprite::create(cup, nullptr, [this](engine::Ref* sender) { clickCup(sender); })
                                 : nullptr;
                if (!item) continue;
                // Three cups to a row, filled from the top left: cup 4 is in column 1 of row 1, at
                // (302, 389.5).
                item->setPosition(engine::Vec2(130.0f + 172.0f * static_cast<float>(i % 3), 567.5f - 178.0f * static_cast<float>(i / 3)));
                menu_->addChild(item, 0, "cup" + std::to_string(i));
                // The tag ties the menu item to its cup: clickCup uses it as the index into cups_.
                item->setTag(i);
                cups_[static_cast<std::size_t>(i)] = cup;
                items_[static_cast<std::size_t>(i)] = item;
            }
        }
        shelfLeft_ = leftShelf(root + "bonus/shief_left_new.png");
        if (shelfLeft_) {
            shelfLeft_->setPosition(engine::Vec2(-274, -40) + c);
            bg_->addChild(shelfLeft_, 0, "shelfLeft");
            if (auto* tubeSprite = engine::Sprite::createWithSpriteFrameName("tube.png")) {
                tubeSprite->setPosition(engine::Vec2(-566, 20) + c);
                shelfLeft_->addChild(tubeSprite, 0, "tube");
                tubeLiquid_ = verticalBar("tube_liquid.png");
                if (tubeLiquid_) {
                    const engine::Size half = tubeSprite->getContentSize() / 2;
                    tubeLiquid_->setPosition(engine::Vec2(0, -55) + engine::Vec2(half.width, half.height));
                    tubeSprite->addChild(tubeLiquid_, -1, "liquid");
                }
            }
            for (std::size_t j = 0; j < marks_.size(); ++j) {
                TextSprite* mark = FontManager::createBonus5Num();
                if (!mark) continue;
                mark->setPosition(engine::Vec2(190, 263.0f + 70.0f * static_cast<float>(j)));
                // Mark j stands for j + 1 quarters of the tube, the same steps totalText counts.
                // It multiplies in 64 bits before dividing, so a tube of 1000 gives 250, 500, 750
                // and so on, and a large one does not overflow.
                mark->setString(std::to_string(static_cast<std::int64_t>(j + 1) * tube / 4));
                Utils::CheckWordWidth(mark, 130, 0.4f);
                shelfLeft_->addChild(mark, 1, "mark" + std::to_string(j));
                marks_[j] = mark;
            }
        }
        totalLabel_ = FontManager::createBonus5Num();
        if (totalLabel_) {
            totalLabel_->setString("");
            totalLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            totalLabel_->setPosition(engine::Vec2(-280, -258) + c);
            bg_->addChild(totalLabel_, 2, "scoreLabel");
        }
    }
    dialog_ = makeOver<GymnasiumBonusOver>(900);

    // The script is fixed: one that cannot be poured is known before the first cup opens.
    const bool cups = std::all_of(items_.begin(), items_.end(), [](engine::MenuItemSprite* item) { return item != nullptr; });
    refuseUnplayable(checkScript(BonusScript::currentLists()), cups && tubeLiquid_ && totalLabel_);
}

void GymnasiumBonusView::clickCup(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(sender);
    if (over_ || !item || k_ >= kPicks) return;
    const int tag = item->getTag();
    if (tag < 0 || tag >= kCups) return;
    // Closed before the pour starts: pourWater takes the tube's level and the total as its
    // starting point, and a second pour in between would begin from stale numbers.
    menu_->setEnabled(false);
    // A picked cup is empty: it takes no second pick.
    item->setEnabled(false);
    // The amount depends on the pick's number and not on the cup tapped. k_ is raised before
    // pourWater, which compares it with kPicks to tell whether this was the last pick.
    const std::int32_t v = scriptValue(0, k_);
    ++k_;
    cups_[static_cast<std::size_t>(tag)]->show(v, scriptValue(1, 0));
    pourWater(tag, v);
}

void GymnasiumBonusView::pourWater(int cupIndex, int amount) {
    MusicPlayer::getInstance()->playEffect("bonus_water");
    const std::int64_t t0 = totalPoured_;
    const double p0 = tubeLiquid_->getPercentage();
    const std::int32_t cupFull = scriptValue(1, 0);
    const std::int32_t tube = scriptValue(1, 1);
    // The time grows with the amount: half a cup takes half of kFullPour. The divisions here and
    // in the step below rely on checkScript having refused capacities of 0 or less.
    const auto seconds = static_cast<float>(static_cast<double>(amount) * kFullPour / cupFull);
    GymnasiumBonusCup* cup = cups_[static_cast<std::size_t>(cupIndex)];
    // r is what is left in the cup. Everything is worked out from r and the starting values, never
    // added up step by step, so running a step twice does no harm. With a cup of 300, a tube of
    // 1000 and 150 poured from an empty start, r = 50 puts the cup at 16.7 percent, the tube at 10
    // and the total at 100.
    auto step = [this, cup, amount, t0, p0, cupFull, tube](int r) {
        cup->showWater(static_cast<float>(static_cast<double>(r) * 100 / cupFull));
        tubeLiquid_->setPercentage(static_cast<float>(p0 + static_cast<double>(amount - r) * 100 / tube));
        if (r == 0) MusicPlayer::getInstance()->stopEffect("bonus_water");
        totalLabel_->setString(totalText(t0 + amount - r, tube));
        Utils::CheckWordWidth(totalLabel_, 240, 0.6f);
    };
    engine::Action* pour = runAction(DynamicNumber<int>::create(seconds, amount, 0, step, [this, step, amount] {
        // An empty cup pours in no time and reports no step of its own.
        step(0);
        if (k_ < kPicks) menu_->setEnabled(true);
        // The total grows only once the pour is over; until then the steps add their part to the
        // saved t0.
        totalPoured_ += amount;
    }));
    pour->setTag(kBonusCountTag);
    // Counted from the start of the last pour, so the end comes kEndWait after the cup has run
    // dry.
    if (k_ == kPicks) runAction(DelayCallFunc::create(seconds + kEndWait, [this] { gameOver(); }));
}

void GymnasiumBonusView::gameOver() {
    if (over_) return;
    over_ = true;
    if (menu_) menu_->setEnabled(false);
    // The label's total does not decide the prize; the server's response does, and without one it
    // is 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
