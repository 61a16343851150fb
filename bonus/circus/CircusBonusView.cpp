/*
 * Leads the circus game through its rounds, one train per round and one script list per train.
 * Every reveal, whether by tap, shoot-all or leftover, takes its value from nextValue, which reads
 * the list of round_ at cursor_. A siren or a finished shoot-all leads to refresh, which brings up
 * the next train; the last clown or the end of the last round leads to gameOver. The pop and siren
 * skeletons belong to this view and are lent to the current train. Taps are enabled only while a
 * train stands still and no ending is under way.
 */
#include "bonus/circus/CircusBonusView.h"

#include <new>

#include "bonus/circus/CircusBonusBalloon.h"
#include "bonus/over/CircusBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kRoot = "game/00SRC/";
constexpr float kScoreWidth = 170;

// The two files of a skeleton share one base name.
engine::SkeletonAnimation* skeleton(const std::string& base) {
    return engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
}

}  // namespace

CircusBonusView* CircusBonusView::create() {
    auto* view = new (std::nothrow) CircusBonusView();
    return view ? engine::made(view) : nullptr;
}

CircusBonusView::~CircusBonusView() {
    // Matches the retain calls in createBg. The view needs its own reference because the skeletons
    // are without a parent before they are handed out and while they change balloons.
    for (engine::SkeletonAnimation* pop : pops_) {
        if (pop) pop->release();
    }
    if (siren_) siren_->release();
}

bool CircusBonusView::init() {
    if (!Node::init()) return false;
    setName("CircusBonusView");
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    // The backdrop must stay first in this list, since createBg draws data.textures.front() as the
    // background.
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bs_train.png", "bonus/bs_train_bridge.png",
                         "bonus/redballoon.png", "bonus/blueballoon.png", "bonus/siren.png", "bonus/bonus.png",
                         "bonus/bonus_0_num.png"},
                  {"bonus/bonus.plist", "bonus/bonus_0_num.plist"});
    // The key is also the file name, so an effect is added by its name alone.
    for (const char* key : {"bonus_win", "bonus_ball", "bonus_dead", "bonus_dead_1", "bonus_siren", "bonus_train",
                            "bonus_sight"}) {
        data.addEffect(key, root + "music/" + key + ".mp3");
    }
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    // The trains roll in only when the curtain is open, so their arrival is seen.
    data.onOpened = [this] { move_to_center(); };
    return openCurtain();
}

// Returns the reason why the script cannot be played, or nothing. A round must end within twelve
// taps, by a shoot-all, a siren or the last clown.
std::optional<std::string> CircusBonusView::checkScript(const BonusScript::Lists& lists) {
    // Plays the script as the quickest player would: every tap in a round reads the next value.
    int clowns = 0;
    // The clown count is kept outside this loop because clowns add up over the rounds, as clowns_
    // does in play.
    for (std::size_t round = 0; round < static_cast<std::size_t>(kRounds); ++round) {
        const std::string name = "round " + std::to_string(round);
        if (round >= lists.size()) return name + " is missing";
        const auto& list = lists[round];
        const std::size_t balloons = CircusBonusTrain::kBalloons;
        bool ended = false;
        for (std::size_t taps = 0; taps < balloons && !ended;) {
            if (taps >= list.size()) return name + " holds " + std::to_string(list.size()) + " values, fewer than its taps";
            const int value = list[taps++];
            const std::size_t left = balloons - taps;
            if (value == SHOOT_ALL) {
                // A shoot-all over a list of another length is the game's own end (it returns).
                if (list.size() != balloons) return std::nullopt;
                // Clowns among the shot balloons are not counted, since shootEnded does not count
                // them either.
                ended = true;
            } else if (value == SIREN || (value == CLOWN && ++clowns == kClownsToEnd)) {
                // The reveals need a value for each balloon left. A siren on the sixth tap leaves
                // six, so the list must hold 12 values.
                if (list.size() < taps + left) {
                    return name + " holds " + std::to_string(list.size()) + " values, fewer than its " +
                           (value == SIREN ? "siren" : "third clown") + " reveals";
                }
                // The last clown ends the game, so the lists of later rounds do not matter.
                if (value == CLOWN) return std::nullopt;
                ended = true;
            }
        }
        if (!ended) return name + " never ends";
    }
    return std::nullopt;
}

void CircusBonusView::createBg() {
    const std::string root = kRoot;
    if (auto* bg = engine::Sprite::create(data.textures.front())) {
        bg->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg, -10, "background");
    }
    if (auto* panel = engine::Sprite::createWithSpriteFrameName("bs_score_bg.png")) {
        panel->setAnchorPoint(engine::Vec2(0, 0));
        panel->setPosition(ScreenAdapter::getPosition(704, -130));
        addChild(panel, 100, "score");
        for (int i = 0; i < kClownsToEnd; ++i) {
            auto* marker = engine::Sprite::createWithSpriteFrameName("bs_clown.png");
            if (!marker) continue;
            // The markers stand at x 43, 118 and so on, and stay hidden until their clown is
            // found.
            marker->setPosition(engine::Vec2(43.0f + 75.0f * static_cast<float>(i), 304));
            marker->setVisible(false);
            panel->addChild(marker);
            markers_[static_cast<std::size_t>(i)] = marker;
        }
        scoreLabel_ = FontManager::createBonus0Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            scoreLabel_->setPosition(engine::Vec2(120, 248));
            scoreLabel_->setString("");
            panel->addChild(scoreLabel_);
        }
    }
    for (std::size_t i = 0; i < pops_.size(); ++i) {
        // The first six are red and the rest blue, the order loadBallAnimation expects when it
        // takes from both ends.
        pops_[i] = skeleton(root + (i < 6 ? "bonus/redballoon" : "bonus/blueballoon"));
        if (!pops_[i]) continue;
        pops_[i]->setPosition(engine::Vec2(-1.8f, 3.5f));
        pops_[i]->retain();
    }
    // One siren serves all trains; it is moved to the balloon that needs it.
    siren_ = skeleton(root + "bonus/siren");
    if (siren_) {
        siren_->setPosition(engine::Vec2(-1.8f, 3.5f));
        siren_->setScaleX(-1);
        siren_->retain();
    }
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    for (int i = 0; i < kRounds; ++i) {
        CircusBonusTrain* train = CircusBonusTrain::create();
        if (!train) continue;
        // The trains wait in a row to the right, one kTrainGap apart. Each move shifts them all by
        // that gap, so the next one arrives where the last one stood.
        train->setPosition(engine::Vec2(centre.x + 895 + kTrainGap * static_cast<float>(i), centre.y + 28));
        train->createBalloons([this](engine::Ref* sender) { onClickBalloon(sender); }, this, siren_);
        addChild(train, 10, "train" + std::to_string(i));
        trains_[static_cast<std::size_t>(i)] = train;
    }
    current_ = trains_[0];
    // There is one set of pops, so only the first train gets them now; refresh passes them on.
    if (current_) current_->loadBallAnimation(pops_);
    dialog_ = makeOver<CircusBonusOver>(900);
    cursor_ = 0;

    // The script is fixed: a round this game cannot finish is known before the first tap.
    refuseUnplayable(checkScript(BonusScript::currentLists()), current_ != nullptr);
}

void CircusBonusView::enableCurrent(bool enabled) {
    if (current_ && current_->getMenu()) current_->getMenu()->setEnabled(enabled);
}

// Returns nothing, and leaves the cursor alone, when the round or its list is used up. Otherwise
// the cursor moves on, so a call cannot be used just to look at the value.
std::optional<int> CircusBonusView::nextValue() {
    const BonusScript::Lists& lists = BonusScript::currentLists();
    const auto round = static_cast<std::size_t>(round_);
    if (round >= lists.size() || cursor_ >= lists[round].size()) return std::nullopt;
    return lists[round][cursor_++];
}

void CircusBonusView::move_to_center() {
    for (CircusBonusTrain* train : trains_) {
        if (train) train->beginMove(kMoveTime, engine::Vec2(-kTrainGap, 0));
    }
    // The delay equals the move time, so balloons cannot be tapped while the train rolls.
    runAction(DelayCallFunc::create(kMoveTime, [this] { enableCurrent(true); }));
}

void CircusBonusView::onClickBalloon(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item || !current_) return;
    const int index = item->getTag() - CircusBonusTrain::kFirstTag;
    // Checked before nextValue, so that a foreign tag does not use up a script value.
    if (index < 0 || index >= CircusBonusTrain::kBalloons) return;
    CircusBonusBalloon* balloon = current_->balloon(index);
    const std::optional<int> next = nextValue();
    // An opened balloon cannot be tapped again, which would take a second value for it.
    item->setEnabled(false);
    if (!balloon || !next) return;
    const int value = *next;
    switch (value) {
        case SHOOT_ALL:
            // No further taps, since the remaining values now belong to the balloons about to be
            // shot.
            enableCurrent(false);
            balloon->showGetall();
            runAction(DelayCallFunc::create(0.5f, [this] { getAll(); }));
            break;
        case CLOWN: {
            ++clowns_;
            // The first clown lights marker 0; the min keeps the index inside the array if the
            // count ever goes past the last marker.
            if (engine::Sprite* marker = markers_[static_cast<std::size_t>(std::min(clowns_, kClownsToEnd) - 1)]) {
                marker->setVisible(true);
                marker->runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.4f, 1.2f)),
                                                           engine::ScaleTo::create(0.4f, 1.0f), nullptr));
            }
            // Earlier clowns cost nothing but the balloon, and the round goes on.
            if (clowns_ < kClownsToEnd) {
                balloon->showNum(CLOWN, false);
                break;
            }
            enableCurrent(false);
            balloon->showLastClown();
            // The train is captured itself, because current_ may have changed when the delay ends.
            CircusBonusTrain* train = current_;
            runAction(DelayCallFunc::create(1.0f, [train] { train->hideAllLeft(); }));
            break;
        }
        case SIREN: {
            enableCurrent(false);
            balloon->showRefresh();
            CircusBonusTrain* train = current_;
            // Must come before refresh, which resets the cursor and moves to the next list; the
            // leftovers would then show the wrong round's values. refresh follows after one second
            // at the earliest.
            runAction(DelayCallFunc::create(0.7f, [train] { train->hideAllLeft(); }));
            break;
        }
        default:
            balloon->showNum(value, false);
            updateScore(value);
            break;
    }
}

// score_ is right at once and only the label counts up. A gain of 30 during the count from 100 to
// 150 stops that count and starts a new one from 150 to 180.
void CircusBonusView::updateScore(int value) {
    const int from = score_;
    score_ += value;
    TextSprite* label = scoreLabel_;
    if (!label) return;
    // Two counts running together would both write the label.
    stopActionByTag(kBonusCountTag);
    engine::Action* count = runAction(DynamicNumber<int>::create(0.5f, from, score_, [this, label](int step) {
        shownScore_ = step;
        label->setString(Utils::formatNumber(step));
        Utils::CheckWordWidth(label, kScoreWidth, 1.0f);
    }, [this, label] {
        shownScore_ = score_;
        label->setString(Utils::formatNumber(score_));
        Utils::CheckWordWidth(label, kScoreWidth, 1.0f);
    }));
    count->setTag(kBonusCountTag);
}

void CircusBonusView::getAll() {
    const BonusScript::Lists& lists = BonusScript::currentLists();
    const auto round = static_cast<std::size_t>(round_);
    const std::size_t size = round < lists.size() ? lists[round].size() : 0;
    // The shots need exactly one value for each balloon: a shoot-all on the third tap leaves nine
    // balloons and, with a list of 12, nine values. With another length the view goes back to the
    // game instead.
    if (size != static_cast<std::size_t>(CircusBonusTrain::kBalloons)) {
        logx::debug("circus bonus: round %d holds %d values", round_, static_cast<int>(size));
        returnGame();
        return;
    }
    if (current_) current_->shootAllLeft();
}

void CircusBonusView::refresh() {
    ++round_;
    // After the last round there is no train to fetch, and stopping here keeps the index into
    // trains_ in range.
    if (round_ >= kRounds) {
        gameOver();
        return;
    }
    cursor_ = 0;
    current_ = trains_[static_cast<std::size_t>(round_)];
    for (CircusBonusTrain* train : trains_) {
        if (train) train->beginMove(kMoveTime, engine::Vec2(-kTrainGap, 0));
    }
    runAction(DelayCallFunc::create(kMoveTime, [this] {
        // The pops change trains after the move, when the old train has left, and before taps are
        // enabled, so that the first balloon tapped already has its animation.
        if (current_) current_->loadBallAnimation(pops_);
        enableCurrent(true);
    }));
}

void CircusBonusView::gameOver() {
    // Both refresh and the last clown can lead here, and the round must be finished only once.
    if (over_) return;
    over_ = true;
    enableCurrent(false);
    // The first amount passed on is the server's, or 0 without a response; the second is the score
    // counted up here.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), score_);
}
