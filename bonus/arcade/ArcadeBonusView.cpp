/*
 * Runs the round from loading to result. init registers the assets and two callbacks: the first
 * builds the board, the second loads the first shell, and from then on the cannon drives the game
 * by calling setEnable, updateScore and gameover. The menu's enabled state is the gate for taps:
 * it closes on each accepted tap and opens again when the next shell is in. total_ and multiplier_
 * are kept apart and joined only in the label. After the last hit the result waits for both the
 * fade and the confirmation, whichever comes first.
 */
#include "bonus/arcade/ArcadeBonusView.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <new>

#include "bonus/arcade/ArcadeBonusCannon.h"
#include "bonus/arcade/ArcadeBonusMonster.h"
#include "bonus/over/ArcadeBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/ParticleSystemQuad.h"

namespace {

constexpr const char* kRoot = "game/01SRC/";
constexpr std::size_t kValues = 0;
constexpr float kScoreWidth = 250;
constexpr float kScoreScale = 0.7f;

// A globe's place in design coordinates, its size, and how far it moves above and below that
// place.
struct Globe {
    float x, y, scale, amplitude;
};
constexpr Globe kGlobes[] = {{761, 479, 1.0f, 50}, {91, 456, 0.6f, 25}, {886, 201, 0.6f, 25}};

// Item i's place; items 0-3 are green, 4-7 yellow, 8-11 red.
constexpr float kMonsterAt[ArcadeBonusView::kMonsters][2] = {
    {642, 518}, {887, 294}, {651, 64}, {412, 287}, {787, 415}, {780, 166},
    {517, 154}, {511, 415}, {644, 378}, {742, 289}, {646, 190}, {547, 287},
};

// The globes bob on a triangle wave of the rolled value.
float triangle(float x) {
    // Takes 0 to 8 and folds it into one period of 4, through 0, 1, 0, -1 and back to 0. So 5.5
    // becomes 1.5 and gives 0.5.
    float a = x > 4 ? x - 4 : x;
    if (a > 3) return a - 4;
    if (a > 1) return 2 - a;
    return a;
}

// Holds a result at the int limits instead of letting it wrap. The callers compute in long long,
// where even the product of two extreme ints fits.
int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

ArcadeBonusView* ArcadeBonusView::create() {
    auto* view = new (std::nothrow) ArcadeBonusView();
    return view ? engine::made(view) : nullptr;
}

bool ArcadeBonusView::init() {
    if (!Node::init()) return false;
    setName("ArcadeBonusView");
    data.bonusId = kBonusId;
    data.addFiles(kRoot, {"bonus/bs_bg.png", "bonus/bs_can_base.png", "bonus/bonus.png", "bonus/bonus_1_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus_1_num.plist"});
    // The win sound is the circus venue's.
    data.addEffect("bonus_win", "game/00SRC/music/bonus_win.mp3");
    // The names have to match those the cannon and the monsters pass to playEffect.
    data.addEffect("bonus_launch", "game/01SRC/music/bonus_launch.mp3");
    data.addEffect("bonus_hit", "game/01SRC/music/bonus_hit.mp3");
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    // The first shell waits for the opening, so no monster takes a tap before it. The cannon is
    // absent if its creation failed.
    data.onOpened = [this] {
        if (cannon_) cannon_->loadShell();
    };
    // Comes last, when the asset lists and both callbacks are in place.
    return openCurtain();
}

std::optional<std::string> ArcadeBonusView::checkScript(const BonusScript::Lists& lists) {
    // One value per shell.
    const std::size_t values = lists.empty() ? 0 : lists[kValues].size();
    // Extra values do no harm, as each shot reads just one. No lists at all count as zero values.
    if (values < static_cast<std::size_t>(ArcadeBonusCannon::kShells)) {
        return "list 0 holds " + std::to_string(values) + " values, fewer than the " +
               std::to_string(ArcadeBonusCannon::kShells) + " shells";
    }
    return std::nullopt;
}

void ArcadeBonusView::createBg() {
    auto* bg = engine::Sprite::create(data.textures.front());
    if (bg) {
        bg->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg, -10, "background");
    }
    for (const Globe& globe : kGlobes) {
        auto* planet = engine::Sprite::createWithSpriteFrameName("bs_planet.png");
        if (!planet) continue;
        const engine::Vec2 at = ScreenAdapter::getPosition(globe.x, globe.y);
        planet->setPosition(at);
        planet->setScale(globe.scale);
        addChild(planet);
        // A random phase, so that the globes don't rise and fall together.
        const auto r = static_cast<float>(RandomUtil::nextReal(4.0));
        // Smaller globes move faster: at scale 0.6 a period takes 30 to 48 seconds, at full size
        // 50 to 80.
        const auto duration = static_cast<float>(RandomUtil::nextReal(50.0, 80.0)) * globe.scale;
        const float baseY = at.y;
        const float amplitude = globe.amplitude;
        // The run from r to r + 4 covers exactly one period, so each repeat starts at the height
        // where the last one ended and no jump shows.
        planet->runAction(engine::RepeatForever::create(DynamicNumber<float>::create(
            duration, r, r + 4, [planet, baseY, amplitude](float x) { planet->setPositionY(baseY + amplitude * triangle(x)); })));
    }
    if (auto* stars = engine::ParticleSystemQuad::create(std::string(kRoot) + "bonus/ufostar.plist")) {
        stars->setPosition(ScreenAdapter::detail::s_center);
        stars->resetSystem();
        addChild(stars, 1, "stars");
    }
    scoreLabel_ = FontManager::createBonus1Num();
    if (scoreLabel_) {
        scoreLabel_->setName("scoreLabel");
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setString("");
        scoreLabel_->setPosition(ScreenAdapter::getPosition(480, 608));
        addChild(scoreLabel_, 20);
    }

    // The menu sits at the view's origin, as the cannon does: a monster's place is the cannon's target.
    menu_ = engine::Menu::create();
    menu_->setName("menu");
    menu_->setAnchorPoint(engine::Vec2(0, 0));
    menu_->setPosition(engine::Vec2(0, 0));
    addChild(menu_, 10);
    // A failed piece clears this flag but doesn't stop the building; the outcome goes to
    // refuseUnplayable at the end. A monster that fails leaves null in its slots, so users of the
    // arrays have to check.
    bool built = bg != nullptr;
    for (int i = 0; i < kMonsters; ++i) {
        ArcadeBonusMonster* monster = ArcadeBonusMonster::create();
        if (!monster || !monster->createBg(i / 4)) {
            built = false;
            continue;
        }
        auto* item = engine::MenuItemSprite::create(monster, nullptr, [this](engine::Ref* sender) { onClickMonster(sender); });
        if (!item) {
            built = false;
            continue;
        }
        // Centred in its item, so that the monster swells about its middle.
        monster->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        monster->setPosition(engine::Vec2(ArcadeBonusMonster::kSize / 2, ArcadeBonusMonster::kSize / 2));
        // The tag carries the index back to onClickMonster: item 5 has tag 205.
        item->setTag(kFirstTag + i);
        item->setName("monster" + std::to_string(i));
        item->setPosition(ScreenAdapter::getPosition(kMonsterAt[i][0], kMonsterAt[i][1]));
        menu_->addChild(item);
        monsters_[static_cast<std::size_t>(i)] = monster;
        items_[static_cast<std::size_t>(i)] = item;
    }
    dialog_ = makeOver<ArcadeBonusOver>(900);
    cannon_ = ArcadeBonusCannon::create();
    if (cannon_) {
        cannon_->setGame(this, 0);
        addChild(cannon_, 250, "cannon");
    } else {
        built = false;
    }
    // The board starts closed; the cannon opens it once a shell is loaded.
    setEnable(false);

    // The script is fixed: a round this game cannot finish is known before the first shell.
    refuseUnplayable(checkScript(BonusScript::currentLists()), built);
}

void ArcadeBonusView::setEnable(bool enabled) {
    // Once the round is over, a request to open the menu has no effect.
    if (menu_) menu_->setEnabled(enabled && !over_);
}

bool ArcadeBonusView::isEnabled() const { return menu_ && menu_->isEnabled(); }

void ArcadeBonusView::onClickMonster(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item || !isEnabled() || !cannon_) return;
    const int index = item->getTag() - kFirstTag;
    if (index < 0 || index >= kMonsters) return;
    ArcadeBonusMonster* monster = monsters_[static_cast<std::size_t>(index)];
    if (!monster) return;
    // The item stays disabled for the rest of the round, so a monster can be hit only once. The
    // menu as a whole closes just until the next shell is loaded.
    item->setEnabled(false);
    setEnable(false);
    // The tapped monster stays swollen for a second to mark the target while the barrel turns.
    monster->runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.25f, 1.4f)),
                                                engine::DelayTime::create(1.0f),
                                                engine::EaseSineOut::create(engine::ScaleTo::create(0.25f, 1.0f)),
                                                nullptr));
    cannon_->shootAt(monster);
}

void ArcadeBonusView::updateScore(int value) {
    // Zero counts as a multiplier here, just as in the monster's show.
    const bool multiplying = value <= 0;
    int from = 0;
    int to = 0;
    if (multiplying) {
        from = multiplier_;
        // Widened before the sign changes, since the negative of INT_MIN doesn't fit an int. The
        // factors multiply together: -2 followed by -3 gives 6. With hits of 100, -3 and 50 the
        // round stands at total 150 and multiplier 3.
        multiplier_ = clampToInt(-static_cast<long long>(value) * multiplier_);
        to = multiplier_;
    } else {
        from = total_;
        total_ = clampToInt(static_cast<long long>(total_) + value);
        to = total_;
    }
    TextSprite* label = scoreLabel_;
    if (!label) return;
    // Only the moving number counts; the other one is where the round already stands.
    const std::function<void(int)> show = [this, label, multiplying](int step) {
        if (multiplying) {
            // Without coins there is nothing to multiply yet, so the factor stands alone.
            label->setString(total_ != 0 ? bonustext::product(total_, step) : bonustext::times(step));
        } else {
            // A multiplier of 1 is left out and the coins show as a plain number.
            label->setString(multiplier_ > 1 ? bonustext::product(step, multiplier_) : std::to_string(step));
        }
        Utils::CheckWordWidth(label, kScoreWidth, kScoreScale);
    };
    // Two counts at once would write to the same label in turn. Cutting one short loses nothing,
    // because total_ and multiplier_ already hold the final values.
    stopActionByTag(kBonusCountTag);
    // The closing call writes the exact end value, whatever the last step was.
    engine::Action* count = runAction(DynamicNumber<int>::create(kCountTime, from, to, show, [show, to] { show(to); }));
    count->setTag(kBonusCountTag);
}

void ArcadeBonusView::gameover() {
    if (over_) return;
    over_ = true;
    setEnable(false);
    for (ArcadeBonusMonster* monster : monsters_) {
        // Monsters that were hit stay, so the revealed values can still be read.
        if (monster && !monster->isShooted()) monster->runAction(engine::FadeOut::create(kFadeTime));
    }
    // The dialog shows the win from the bonus response, or 0 without one, and not the sum counted
    // on the board.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    if (dialog_) dialog_->setValue(toWin);
    runAction(DelayCallFunc::create(kFadeTime, [this] {
        faded_ = true;
        openResult();
    }));
    // The fade and this answer can finish in either order. Each sets its own flag and calls
    // openResult, and the later one opens the dialog.
    bonusend::finish(static_cast<double>(toWin), this, [this](bool confirmed) {
        // Without confirmation the game returns at once and the dialog stays closed.
        if (!confirmed) {
            returnGame();
            return;
        }
        confirmed_ = true;
        openResult();
    });
}

void ArcadeBonusView::openResult() {
    // A view that has already returned opens no dialog, even if the fade ends afterwards.
    if (faded_ && confirmed_ && dialog_ && !isReturned()) dialog_->show();
}
