/*
 * Plays a fixed script of prizes as four rounds of tapping a fish. init() lists the files and
 * opens the curtain; once they are loaded, createBg() builds the board, checks the script and
 * sends in the first shoal. From there each accepted tap runs clickShell(), which shows the prizes
 * through fishAnimation() and schedules either the next moveFish() or gameOver(). stage_ counts
 * from 1 while the stage table, fish_ and the script lists count from 0, and tapped_ limits each
 * shoal to one tap.
 */
#include "bonus/aquarium/AquariumBonusView.h"

#include <algorithm>
#include <new>

#include "bonus/aquarium/AquariumBonusFish.h"
#include "bonus/over/AquariumBonusOver.h"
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
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr const char* kRoot = "game/10SRC/";
constexpr float kPrizeWidth = 140;
constexpr float kScoreWidth = 300;

}  // namespace

// Each direction has to agree with the parity rule in fishAnimation(): shoals of six and four swim
// left (-1), shoals of five and three swim right (1). Changing the number of places in a row can
// therefore turn the way its fish leave.
const std::array<AquariumBonusView::Stage, AquariumBonusView::kStages> AquariumBonusView::stages{{
    {0, {171, 172}, {{-320, 130}, {0, 130}, {320, 130}, {-160, -20}, {160, -20}, {0, -170}}, -1},
    {1, {206, 169}, {{-320, 80}, {0, 80}, {320, 80}, {-160, -100}, {160, -100}}, 1},
    {2, {163, 266}, {{-330, -50}, {-110, -50}, {110, -50}, {330, -50}}, -1},
    {3, {230, 179}, {{-250, 0}, {0, 0}, {250, 0}}, 1},
}};

AquariumBonusView* AquariumBonusView::create() {
    auto* view = new (std::nothrow) AquariumBonusView();
    return view ? engine::made(view) : nullptr;
}

bool AquariumBonusView::init() {
    if (!Node::init()) return false;
    setName("AquariumBonusView");
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    data.addFiles(root,
                  {"bonus/items.png", "bonus/bonus_10_num.png", "bonus/bonus_bg.png", "bonus/win.png", "bonus/win2.png",
                   "bonus/win3.png", "bonus/win4.png", "bonus/fish1.png", "bonus/fish2.png", "bonus/fish3.png",
                   "bonus/fish4.png"},
                  {"bonus/items.plist", "bonus/bonus_10_num.plist"});
    data.addEffect("bonus_win", root + "music/bonus_win.mp3");
    data.addEffect("bonus_click", root + "music/bonus_click.mp3");
    // The view moves into its own scene first, so the board is built and its actions are started
    // there.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
    // Comes last because it hands data to the curtain and sends data.bonusId with the request.
    return openCurtain();
}

// Guards the unchecked indexing in fishAnimation(). A shoal of five needs five prizes, entry 0 for
// the tapped fish and entries 1 to 4 for the rest; surplus lists or prizes are accepted and left
// unused.
std::optional<std::string> AquariumBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < static_cast<std::size_t>(kStages)) {
        return "the script holds " + std::to_string(lists.size()) + " lists, fewer than 4";
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(kStages); ++r) {
        const std::size_t fish = stages[r].places.size();
        if (lists[r].size() < fish) {
            return "list " + std::to_string(r) + " holds " + std::to_string(lists[r].size()) + " prizes for " +
                   std::to_string(fish) + " fish";
        }
    }
    return std::nullopt;
}

// A negative prize is a multiplier: -3 becomes "x3". Widening before the negation keeps the lowest
// 32-bit value from overflowing.
std::string AquariumBonusView::prizeText(std::int32_t prize) {
    return prize < 0 ? "x" + std::to_string(-static_cast<long long>(prize)) : std::to_string(prize);
}

// The stage counts from 1 and the place from 0. Null means out of range, not built yet, or a fish
// whose creation failed.
engine::MenuItem* AquariumBonusView::fish(int stage, int place) const {
    if (stage < 1 || stage > kStages) return nullptr;
    const auto& items = fish_[static_cast<std::size_t>(stage - 1)];
    return place >= 0 && place < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(place)] : nullptr;
}

// A missing part does not stop the build at once; it is remembered in built or as a null pointer,
// and the round is refused in one place near the end.
void AquariumBonusView::createBg() {
    bg_ = engine::Sprite::create(std::string(kRoot) + "bonus/bonus_bg.png");
    bool built = bg_ != nullptr;
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
        const engine::Size size = bg_->getContentSize();
        const engine::Vec2 centre(size.width / 2, size.height / 2);
        menu_ = engine::Menu::create();
        menu_->setName("fish");
        menu_->setAnchorPoint(engine::Vec2(0, 0));
        // With the menu's origin at the background's centre, the places in the stage table can be
        // used directly as item positions. Nodes added to the background itself need half its size
        // added.
        menu_->setPosition(centre);
        bg_->addChild(menu_, 1);
        createFish1();
        createFish2();
        createFish3();
        createFish4();
        for (const auto& items : fish_) {
            built = built && std::none_of(items.begin(), items.end(), [](engine::MenuItem* i) { return i == nullptr; });
        }
        if (auto* window = engine::Sprite::createWithSpriteFrameName("scoreWindow.png")) {
            window->setPosition(centre + engine::Vec2(300, -250));
            bg_->addChild(window, 2, "scoreWindow");
            scoreLabel_ = FontManager::createBonus10Num();
            if (scoreLabel_) {
                scoreLabel_->setName("scoreLabel");
                scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                scoreLabel_->setScale(0.8f);
                scoreLabel_->setPosition(engine::Vec2(199, 52.5f));
                scoreLabel_->setString("");
                window->addChild(scoreLabel_);
            }
        }
    }
    // Made before the refusal check, which also counts a missing dialog as an unbuilt board. Its z
    // order of 900 keeps it below the curtain's 999.
    dialog_ = makeOver<AquariumBonusOver>(900);

    // The script is fixed: one the game cannot finish is known before the first fish swims in.
    if (refuseUnplayable(checkScript(BonusScript::currentLists()), built && scoreLabel_)) return;
    moveFish1();
}

// Fills one shoal, waiting off stage. A failed fish still takes a null entry, so an item's index
// stays equal to its place and its tag.
void AquariumBonusView::createFish(int stage) {
    const Stage& look = stages[static_cast<std::size_t>(stage - 1)];
    auto& items = fish_[static_cast<std::size_t>(stage - 1)];
    for (std::size_t i = 0; i < look.places.size(); ++i) {
        AquariumBonusFish* picture = AquariumBonusFish::create();
        if (!picture || !picture->createBg(look.kind, look.size.width, look.size.height)) {
            items.push_back(nullptr);
            continue;
        }
        auto* item = engine::MenuItemSprite::create(picture, nullptr, [this](engine::Ref* sender) { clickShell(sender); });
        if (!item) {
            items.push_back(nullptr);
            continue;
        }
        item->setName("stage" + std::to_string(stage) + "fish" + std::to_string(i));
        item->setTag(static_cast<int>(i));
        // The fish waits one swim length against its direction: in shoal 2 the fish for x = -320
        // starts at -1320, and moving by +1000 brings it to its place.
        item->setPosition(look.places[i] - engine::Vec2(look.direction * kSwim, 0));
        menu_->addChild(item, 0);
        items.push_back(item);
    }
}

// Makes the given shoal the current one and allows it one tap. The stage is not range-checked, so
// callers must pass 1 to 4.
void AquariumBonusView::moveFish(int stage) {
    stage_ = stage;
    tapped_ = false;
    // On a window wider than the design area fish of other shoals show at the edges: only this
    // shoal's fish take taps.
    for (std::size_t s = 0; s < fish_.size(); ++s) {
        for (engine::MenuItem* item : fish_[s]) {
            if (item) item->setEnabled(static_cast<int>(s) + 1 == stage);
        }
    }
    const Stage& look = stages[static_cast<std::size_t>(stage - 1)];
    for (engine::MenuItem* item : fish_[static_cast<std::size_t>(stage - 1)]) {
        if (!item) continue;
        item->runAction(engine::Sequence::create(
            engine::EaseCubicActionOut::create(engine::MoveBy::create(1.0f, engine::Vec2(look.direction * kSwim, 0))),
            engine::CallFunc::create([this] {
                // Stage 1 takes its tap while it swims in; its arrival must not reopen a prize show.
                if (!tapped_) menu_->setEnabled(true);
            })));
    }
}

// Accepts a tap only from a fish of the current shoal, and only the first one. Before the first
// moveFish() stage_ is 0, so nothing is accepted.
void AquariumBonusView::clickShell(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item || tapped_ || over_ || stage_ < 1 || stage_ > kStages) return;
    const auto& items = fish_[static_cast<std::size_t>(stage_ - 1)];
    if (std::find(items.begin(), items.end(), item) == items.end()) return;
    tapped_ = true;
    menu_->setEnabled(false);
    // createFish() set the tag to the item's index, which fishAnimation() uses to look the fish up
    // again.
    const int index = item->getTag();
    MusicPlayer::getInstance()->playEffect("bonus_click");
    const int r = stage_ - 1;
    fishAnimation(items, static_cast<int>(items.size()), index, r);
    const int next = stage_ + 1;
    // The 3 s wait matches the prize show: the bubble and the other prizes have both shrunk away
    // by then.
    runAction(DelayCallFunc::create(kNextStage, [this, next] {
        if (next > kStages) {
            gameOver();
        } else {
            moveFish(next);
        }
    }));
}

// The tapped fish gets the list's first prize whichever one it is, so the choice changes only
// where the prizes appear. Needs a script that passed checkScript() and a non-null item at index.
void AquariumBonusView::fishAnimation(const std::vector<engine::MenuItem*>& items, int count, int index, int r) {
    const BonusScript::Lists& lists = BonusScript::currentLists();
    const auto& prizes = lists[static_cast<std::size_t>(r)];
    const engine::Size size = bg_->getContentSize();
    const engine::Vec2 half(size.width / 2, size.height / 2);
    // Leaves the way the shoal came in, so the fish cross the tank instead of turning back.
    const engine::Vec2 away(count % 2 == 0 ? -kSwim : kSwim, 0);
    engine::MenuItem* tapped = items[static_cast<std::size_t>(index)];

    auto* bubble = engine::Sprite::createWithSpriteFrameName("score_bubble.png");
    if (bubble) {
        bubble->setName("bubble" + std::to_string(r + 1));
        // Read before the exit move starts, so the bubble stays where the fish was tapped, even if
        // that was halfway through its swim in.
        bubble->setPosition(tapped->getPosition() + half);
        bg_->addChild(bubble, 3);
    }
    tapped->runAction(engine::EaseCubicActionIn::create(engine::MoveBy::create(1.0f, away)));
    total_ += prizes[0];
    if (bubble) {
        if (TextSprite* label = FontManager::createBonus10Num()) {
            label->setName("prize");
            label->setString(prizeText(prizes[0]));
            Utils::CheckWordWidth(label, kPrizeWidth, 1.0f);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(engine::Vec2(97, 97));
            bubble->addChild(label, -1);
        }
        bubble->setScale(0);
        // Both parts start together: the bubble grows until 0.5 s, stands until 2.5 s and is gone
        // at 3 s.
        bubble->runAction(engine::Spawn::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
            engine::Sequence::create(engine::DelayTime::create(2.5f), engine::ScaleTo::create(0.5f, 0.0f))));
    }
    refreshScore();

    const std::vector<engine::Vec2>& places = stages[static_cast<std::size_t>(r)].places;
    std::vector<engine::MenuItem*> others(items);
    // Runs after this method has returned, so everything is captured by value, including a copy of
    // the prize list behind the reference.
    runAction(DelayCallFunc::create(kReveal, [this, others, places, prizes, index, half, away, r] {
        std::size_t j = 0;
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (static_cast<int>(i) == index) continue;
            // j counts revealed fish and skips the tapped one, so no prize is lost: with index 2
            // of five, places 0, 1, 3 and 4 get prizes 1, 2, 3 and 4.
            const std::int32_t prize = prizes[j + 1];
            ++j;
            if (TextSprite* label = FontManager::createBonus10Num()) {
                label->setName("prize" + std::to_string(r + 1) + "_" + std::to_string(i));
                label->setString(prizeText(prize));
                Utils::CheckWordWidth(label, kPrizeWidth, 1.0f);
                label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                label->setPosition(places[i] + half);
                bg_->addChild(label, 3);
                // The reveal at 1.5 s, 1 s of standing and 0.5 s of shrinking add up to the same 3
                // s.
                label->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.5f, 0.0f)));
            }
            if (others[i]) others[i]->runAction(engine::EaseCubicActionIn::create(engine::MoveBy::create(1.0f, away)));
        }
    }));
}

// Counts the window from the last finished score to the new total: from 100 to 250 it runs through
// the values between in 1 s. shownScore_ changes only when a count completes, so one cut short is
// restarted from its old starting value.
void AquariumBonusView::refreshScore() {
    if (!scoreLabel_) return;
    TextSprite* label = scoreLabel_;
    stopActionByTag(kBonusCountTag);
    const long long to = total_;
    engine::Action* count = runAction(DynamicNumber<long long>::create(1.0f, shownScore_, to, [label](long long step) {
        label->setString(Utils::formatNumber(step));
        Utils::CheckWordWidth(label, kScoreWidth, 1.0f);
    }, [this, label, to] {
        shownScore_ = to;
        label->setString(Utils::formatNumber(to));
        Utils::CheckWordWidth(label, kScoreWidth, 1.0f);
    }));
    // The tag lets the next call find and stop this count, so two counts never write to the label
    // at once.
    count->setTag(kBonusCountTag);
}

void AquariumBonusView::gameOver() {
    if (over_) return;
    over_ = true;
    menu_->setEnabled(false);
    // The amount paid and shown comes from the server's response, not from total_; without a
    // response it is 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
