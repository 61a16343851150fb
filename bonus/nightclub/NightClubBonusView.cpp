/*
 * Runs a round in which windows reveal scripted amounts until a 0 ends it. When loading is done, a
 * callback enters the bonus, builds the scene and checks the script. From then on a window's click
 * stores its index in a shared static and calls clickCurtain, which reads the next value; a
 * delayed afterReveal closes the window and rolls the total label. A 0 leads to gameOver instead,
 * which ends the round with the win named in the reply, not the sum shown here.
 */
#include "bonus/nightclub/NightClubBonusView.h"

#include <algorithm>
#include <limits>
#include <new>

#include "bonus/nightclub/NightClubUnit.h"
#include "bonus/over/NightClubBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr const char* kRoot = "game/04SRC/";

}  // namespace

// Written by NightClubUnit::click just before its callback, and read by clickCurtain to find the
// picked window. Being static, it keeps its value between rounds.
int NightClubBonusView::nithtClubUnitIndex = 0;

NightClubBonusView* NightClubBonusView::create() {
    auto* view = new (std::nothrow) NightClubBonusView();
    return view ? engine::made(view) : nullptr;
}

bool NightClubBonusView::init() {
    if (!Node::init()) return false;
    setName("NightClubBonusView");
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // The background is loaded by path, so it is released with the round's other images.
    data.addFiles(root, {"bonus/over.png", "bonus/girl_heart.png", "bonus/win.png", "bonus/bonus.png",
                         "bonus/bonus_4_num.png", "bonus/bonus3bg.png"},
                  {"bonus/bonus.plist", "bonus/bonus_4_num.plist"});
    data.addEffect("bonus_win", "game/00SRC/music/bonus_win.mp3");
    for (const char* key : {"bonus_game_over", "bonus_girl_blue", "bonus_girl_red", "bonus_click"}) {
        data.addEffect(key, root + "music/" + key + ".mp3");
    }
    data.onLoaded = [this] {
        // Registered ahead of createBg and createNightClubUnit, which make sprites by frame name.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(kRoot) + "bonus/bonus.plist");
        k_ = 0;
        enterBonus();
        createBg();
        createEffect();
        createNightClubUnit();
        // The script is fixed: one that never says 0 is known before the first pick.
        const bool built = std::all_of(units_.begin(), units_.end(), [](NightClubUnit* u) { return u != nullptr; });
        // A window that could not be made leaves a null in units_, and clickCurtain uses the
        // entries unchecked, so an incomplete scene is reported here as well.
        refuseUnplayable(checkScript(BonusScript::currentLists()), built && totalLabel_ != nullptr);
    };
    data.onOpened = nullptr;
    return openCurtain();
}

// Values after the first 0 do not matter: {{50, 20, 0, 7}} passes, while {{50, 20}} gives a
// reason.
std::optional<std::string> NightClubBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.empty()) return "the script has no list";
    // Every pick reads the next value until the first 0; without one the windows open for ever.
    if (std::find(lists[0].begin(), lists[0].end(), 0) == lists[0].end()) {
        return "list 0 holds " + std::to_string(lists[0].size()) + " values and no 0 to end on";
    }
    return std::nullopt;
}

void NightClubBonusView::createBg() {
    bg_ = engine::Sprite::create(std::string(kRoot) + "bonus/bonus3bg.png");
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
    }
    if (auto* plate = engine::Sprite::createWithSpriteFrameName("bonus_score.png")) {
        plate->setPosition(ScreenAdapter::center(0, 200));
        addChild(plate, 100, "plate");
        totalLabel_ = FontManager::createBonus4Num();
        if (totalLabel_) {
            totalLabel_->setName("scoreLabel");
            totalLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            totalLabel_->setPosition(engine::Vec2(190, 52));
            totalLabel_->setString("");
            plate->addChild(totalLabel_);
        }
    }
    dialog_ = makeOver<NightClubBonusOver>(900);
}

void NightClubBonusView::createEffect() {}

// The index given to a unit is its slot in units_; that is how a click leads back to the right
// window.
void NightClubBonusView::createNightClubUnit() {
    for (int i = 0; i < kWindows; ++i) {
        NightClubUnit* unit = NightClubUnit::create();
        if (!unit) continue;
        addChild(unit, 10, "window" + std::to_string(i));
        unit->setPosition(ScreenAdapter::getPosition(74.5f + 276.0f * static_cast<float>(i), 94));
        unit->setIndex(i);
        unit->setClickCallback([this](engine::Ref* sender) { clickCurtain(sender); });
        units_[static_cast<std::size_t>(i)] = unit;
    }
}

// By the time this runs, the unit has disabled its button, stored its index and started its
// curtain's fall.
void NightClubBonusView::clickCurtain(engine::Ref* /*sender*/) {
    if (over_ || nithtClubUnitIndex < 0 || nithtClubUnitIndex >= kWindows) return;
    NightClubUnit* picked = units_[static_cast<std::size_t>(nithtClubUnitIndex)];
    MusicPlayer::getInstance()->playEffect("bonus_click");
    // Greying hides the other windows' menus, so a second window cannot be opened until
    // afterReveal brings them back.
    for (NightClubUnit* other : units_) {
        if (other != picked) other->setGrey(true);
    }
    const BonusScript::Lists& lists = BonusScript::currentLists();
    if (lists.empty() || k_ >= lists[0].size()) return;  // checked at build: a 0 comes first
    const std::int32_t v = lists[0][k_];
    if (v != 0) {
        // Kept as the start of the label's roll: with a total of 50 and a pick of 20, it counts
        // from 50 to 70.
        previousTotal_ = total_;
        // Must come before showGirl, which grows the label to the scale computed here.
        picked->setScore(v);
        // Hostile amounts stop at the int range; the total is only shown.
        total_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(total_) + v, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
        picked->showGirl();
        picked->runAction(DelayCallFunc::create(kRevealTime, [this, picked] { afterReveal(picked); }));
        ++k_;
        return;
    }
    k_ = 0;
    over_ = true;
    picked->showGameOver();
    // The other windows stay grey: no pick follows the end.
    picked->runAction(DelayCallFunc::create(kGameOverTime, [this] { gameOver(); }));
}

// Runs kRevealTime after the pick. It frees the windows at once, while the label goes on rolling
// for another second.
void NightClubBonusView::afterReveal(NightClubUnit* picked) {
    picked->reset();
    if (totalLabel_) {
        TextSprite* label = totalLabel_;
        // A roll still running under this tag would write to the same label, so it is stopped
        // first.
        label->stopActionByTag(kBonusCountTag);
        // The total is captured by value, so a later pick cannot change where this roll ends.
        engine::Action* count = label->runAction(DynamicNumber<int>::create(1.0f, previousTotal_, total_, [label](int step) {
            label->setString(Utils::formatNumber(step));
            Utils::CheckWordWidth(label, kTotalWidth, 1.0f);
        }, [label, total = total_] {
            // The roll ends on the total even when its last frame fell short of it.
            label->setString(Utils::formatNumber(total));
            Utils::CheckWordWidth(label, kTotalWidth, 1.0f);
        }));
        count->setTag(kBonusCountTag);
    }
    for (NightClubUnit* other : units_) {
        if (other != picked) other->setGrey(false);
    }
}

void NightClubBonusView::gameOver() {
    // Without a reply the win is 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
