/*
 * Plays a catch game from a script whose list 0 gives each kind of item a value and whose later
 * lists are the rows that fall. Once the resources are in, createBg builds the scene and either
 * begins the countdown or leaves that to the first drag of the tutorial; the countdown's end calls
 * start, which drops rows on a repeating action. The touch handlers only set a target, a direction
 * and the drag, while update tests for a catch and then moves the character. The bomb and the end
 * of the rows both lead to gameOver, which pays once.
 */
#include "bonus/egypt/EgyptBonusView.h"

#include <algorithm>
#include <new>

#include "bonus/over/EgyptBonusOver.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/data/Constant.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/Label.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/ParticleSystemQuad.h"

namespace {

constexpr const char* kRoot = "game/08SRC/";
constexpr const char* kTutorialImage = "bonus/tutorial_egypt_bonus.png";
constexpr const char* kTutorialSheet = "bonus/tutorial_egypt_bonus.plist";
// List 0 maps a kind to its value, so the falling rows are lists 1 and up; checkScript, drop and
// checkColision all rely on this split.
constexpr std::size_t kValues = 0;
constexpr float kScoreWidth = 300;
constexpr float kPopupTime = 1.0f;
constexpr float kFlashTime = 0.25f;
constexpr int kLastSlowingRow = 24;

// The names are effect keys that loadRes registers, so a change here needs the same change there.
// Kinds 2 and 3 share the default.
const char* catchSound(int kind) {
    switch (kind) {
        case 0: return "eat_boom";
        case 1: return "eat_gold";
        default: return "eat_diamond";
    }
}

}  // namespace

EgyptBonusView* EgyptBonusView::create() {
    auto* view = new (std::nothrow) EgyptBonusView();
    return view ? engine::made(view) : nullptr;
}

bool EgyptBonusView::init() {
    if (!Node::init()) return false;
    setName("EgyptBonusView");
    loadRes();
    return openCurtain();
}

// Both the image and its sheet must be there; one without the other counts as no tutorial.
bool EgyptBonusView::isTutorialFileExist() {
    const std::string root = kRoot;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(root + kTutorialImage) && files->isFileExist(root + kTutorialSheet);
}

void EgyptBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    TutorialManager* tutorial = TutorialManager::getInstance();
    // Decided once and kept, so that createBg shows the tutorial only when its files were queued
    // here.
    tutorialFiles_ = tutorial && !tutorial->isDone(TutorialManager::kEgyptStep) && isTutorialFileExist();
    // createBg takes the first texture as the background, so bs_bg.png has to stay at the head of
    // this list.
    data.addFiles(root, {"bonus/bs_bg.png", "bonus/bonus_8_num.png", "bonus/bonus.png"},
                  {"bonus/bonus_8_num.plist", "bonus/bonus.plist"});
    if (tutorialFiles_) data.addFiles(root, {kTutorialImage}, {kTutorialSheet});
    data.addFiles(root, {"bonus/blue fire.png", "bonus/fire.png", "bonus/green.png", "bonus/orange.png", "bonus/win.png",
                         "bonus/win2.png", "bonus/win3.png"},
                  {});
    for (const char* key : {"bonus_win", "eat_boom", "eat_diamond", "eat_gold"}) {
        data.addEffect(key, root + "music/" + key + ".mp3");
    }
    // createBg needs the loaded textures and frames, so it runs from this callback and not from
    // init.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
    };
    data.onOpened = nullptr;
}

// Walks the rows from list 1 and reports the first bad kind. With three values in list 0, a 3 in
// row 2 gives "row 2 holds kind 3, which list 0 gives no value". Empty rows pass, as does an empty
// script: drop then finds no row and ends the game.
std::optional<std::string> EgyptBonusView::checkScript(const BonusScript::Lists& lists) {
    const std::size_t values = lists.empty() ? 0 : lists[kValues].size();
    for (std::size_t row = 1; row < lists.size(); ++row) {
        for (const std::int32_t kind : lists[row]) {
            const std::string where = "row " + std::to_string(row) + " holds kind " + std::to_string(kind);
            // The sign is tested before the cast below, so a negative kind is reported as out of
            // range and not as a missing value.
            if (kind < 0 || kind >= kKinds) return where + ", outside 0 to 3";
            if (static_cast<std::size_t>(kind) >= values) return where + ", which list 0 gives no value";
        }
    }
    return std::nullopt;
}

// Row 1 falls in 1.92 s, row 10 in 1.2 s, and row 24 and later in 0.08 s.
float EgyptBonusView::fallTime(int row) {
    // The Part's pace reaches 0.08 s at row 24 and would reach nothing after it: later rows keep it.
    return 2.0f - 0.08f * static_cast<float>(std::min(row, kLastSlowingRow));
}

void EgyptBonusView::createBg() {
    using A = ScreenAdapter::detail;
    const std::string root = kRoot;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    auto* bg = engine::Sprite::create(data.textures.front());
    if (bg) {
        bg->setPosition(A::s_center);
        addChild(bg, -10, "background");
    }
    // Must come before the rope is built, because the rope moves the flame made here to its own
    // end.
    createEffect();

    const char* playerFrames[] = {"bs_player_0.png", "bs_player_1.png", "bs_player_2.png"};
    const float playerRise[] = {113, 180, 180};
    // The items sit at 10, so player 0 stands in front of them, while the other two stand behind
    // them and just in front of the background at -10.
    const int playerZ[] = {20, -8, -7};
    for (std::size_t i = 0; i < players_.size(); ++i) {
        players_[i] = engine::Sprite::createWithSpriteFrameName(playerFrames[i]);
        if (!players_[i]) continue;
        players_[i]->setName("player" + std::to_string(i));
        players_[i]->setPosition(A::s_bottom + engine::Vec2(0, playerRise[i]));
        addChild(players_[i], playerZ[i]);
    }
    if (players_[2]) players_[2]->setOpacity(0);  // the catch flash

    scoreLabel_ = FontManager::createBonus8Num();
    if (scoreLabel_) {
        scoreLabel_->setName("scoreLabel");
        scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        scoreLabel_->setString("");
        scoreLabel_->setPosition(A::s_center + engine::Vec2(30, 120));
        addChild(scoreLabel_, 10);
    }

    // The items come from one batch and are used again in turn; their pop-ups are made once too.
    batch_ = engine::SpriteBatchNode::create(root + "bonus/bonus.png", 29);
    if (batch_) {
        batch_->setName("items");
        addChild(batch_, 10);
        for (int i = 0; i < kPool; ++i) {
            auto* sprite = engine::Sprite::createWithSpriteFrameName("bs_item_1.png");
            if (!sprite) continue;
            sprite->setName("item" + std::to_string(i));
            // Hidden means free: checkColision skips hidden slots, and dropItem shows a slot when
            // it takes it.
            sprite->setVisible(false);
            // The batch stays at the origin, so an item's position can be compared with catchBox
            // and copied to a pop-up without conversion.
            batch_->addChild(sprite);
            items_[static_cast<std::size_t>(i)] = sprite;
        }
    }
    // Pop-up i belongs to item i, so a catch finds its label by the slot number.
    for (int i = 0; i < kPool; ++i) {
        engine::Label* label = engine::Label::createWithBMFont(Constant::labelFontBig, "");
        if (!label) continue;
        label->setName("popup" + std::to_string(i));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setVisible(false);
        addChild(label, 30);
        popups_[static_cast<std::size_t>(i)] = label;
    }

    // onTouchEnded also serves cancelled touches, so a finger the system takes away stops the
    // character as a lifted one does.
    listener_ = engine::EventListenerTouchOneByOne::createSwallowing(this, &EgyptBonusView::onTouchBegan,
                                                                     &EgyptBonusView::onTouchMoved,
                                                                     &EgyptBonusView::onTouchEnded,
                                                                     &EgyptBonusView::onTouchEnded);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);

    leftLimit_ = kLimitInset;
    rightLimit_ = win.width - kLimitInset;
    zoneTop_ = A::s_offset.y + kZoneTop;
    playerX_ = targetX_ = win.width / 2;
    dialog_ = makeOver<EgyptBonusOver>(900);

    // Shares its place with scoreLabel_: that one stays empty until the first catch, and this one
    // is hidden before items fall.
    countdown_ = FontManager::createBonus8Num();
    if (countdown_) {
        countdown_->setName("countdown");
        countdown_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        countdown_->setString("");  // nothing counts while the tutorial waits
        countdown_->setPosition(A::s_center + engine::Vec2(30, 120));
        addChild(countdown_, 10);
    }

    if (auto* ropeSprite = engine::Sprite::createWithSpriteFrameName("bs_rope.png")) {
        rope_ = engine::ProgressTimer::create(ropeSprite);
        rope_->setName("rope");
        rope_->setType(engine::ProgressTimer::Type::BAR);
        // The bar keeps its right end and shrinks from the left, which is the end the flame
        // follows in start.
        rope_->setMidpoint(engine::Vec2(1, 0.5f));
        rope_->setBarChangeRate(engine::Vec2(1, 0));
        rope_->setPosition(ScreenAdapter::getPosition(515, 600));
        rope_->setPercentage(100);
        addChild(rope_, 10);
        if (flame_) flame_->setPosition(rope_->getPosition() - engine::Vec2(rope_->getContentSize().width / 2, 0));
    }
    if (auto* clock = engine::Sprite::createWithSpriteFrameName("bs_clock.png")) {
        clock->setPosition(ScreenAdapter::getPosition(825, 600));
        addChild(clock, 10, "clock");
    }

    // These are the parts later code uses without a null test. The flame, the clock and players 1
    // and 2 may be missing, as their uses check for them.
    const bool built = bg && players_[0] && batch_ && scoreLabel_ && countdown_ && rope_ &&
                       std::none_of(items_.begin(), items_.end(), [](auto* s) { return s == nullptr; }) &&
                       std::none_of(popups_.begin(), popups_.end(), [](auto* l) { return l == nullptr; });
    // Returning here leaves a refused game without a countdown, rows or updates.
    if (refuseUnplayable(checkScript(BonusScript::currentLists()), built)) return;

    TutorialManager* tutorial = TutorialManager::getInstance();
    if (tutorial && !tutorial->isDone(TutorialManager::kEgyptStep) && tutorialFiles_) {
        // The countdown waits for the first drag, which takes the spotlight away.
        tutorial->show(this, TutorialManager::kEgyptStep, nullptr);
    } else {
        timerBegin();
    }
    // Updates run from now on, so the character can already be steered during the countdown; only
    // catching waits for running_.
    scheduleUpdate();
}

void EgyptBonusView::createEffect() {
    const std::string root = kRoot;
    struct Effect {
        const char* file;
        float x, y;
    };
    for (const Effect& e : {Effect{"bonus/blue fire.plist", 355, 518}, Effect{"bonus/blue fire.plist", 692, 518},
                            Effect{"bonus/fire.plist", 105, 435}, Effect{"bonus/fire.plist", 887, 435}}) {
        if (auto* fire = engine::ParticleSystemQuad::create(root + e.file)) {
            fire->setPosition(ScreenAdapter::getPosition(e.x, e.y));
            addChild(fire);
        }
    }
    if (auto* green = engine::ParticleSystemQuad::create(root + "bonus/green.plist")) {
        green->setPosition(ScreenAdapter::detail::s_center);
        addChild(green);
    }
    flame_ = engine::ParticleSystemQuad::create(root + "bonus/orange.plist");
    if (flame_) {
        flame_->setName("flame");
        flame_->setPosition(ScreenAdapter::getPosition(200, 610));
        // Kept unlit until start resets it together with the rope.
        flame_->stopSystem();
        addChild(flame_, 11);
    }
}

// Called from createBg or from the first drag that closes the tutorial. The end handler hides the
// label and starts the game, so a second call would start the rows twice.
void EgyptBonusView::timerBegin() {
    if (!countdown_) return;
    countdown_->runAction(DynamicNumber<int>::create(kCountdownTime, 4, 0,
        [this](int left) { countdown_->setString(std::to_string(left) + "s"); },
        [this] {
            countdown_->setVisible(false);
            start();
        }));
}

void EgyptBonusView::start() {
    running_ = true;
    if (flame_) {
        flame_->setVisible(true);
        flame_->resetSystem();
    }
    // Only a display: the 30 s running out ends nothing.
    if (rope_) {
        rope_->runAction(DynamicNumber<float>::create(kRopeTime, 100.0f, 0.0f, [this](float p) {
            rope_->setPercentage(p);
            if (flame_) {
                const float width = rope_->getContentSize().width;
                // The flame stays on the burning edge: at 100 percent it is half a width left of
                // the rope's middle, at 40 percent 0.1 of a width right of it, at 0 on the right
                // end.
                flame_->setPositionX(rope_->getPositionX() + (0.5f - p * 0.01f) * width);
            }
        }));
    }
    // The repeat below waits a full period before its first call, so row 1 is dropped here at once
    // and row 2 follows 5 s later.
    drop();
    engine::Action* rows = runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kRowPeriod), engine::CallFunc::create([this] { drop(); }), nullptr)));
    // drop finds the repeat by this tag to stop it after the last row.
    rows->setTag(kDropTag);
}

// Counts up before reading, so the first call takes list 1 and steps over the values. With two
// rows they fall at 0 and 5 s; the call at 10 s finds no list, stops the repeat and ends the game
// at 12.5 s.
void EgyptBonusView::drop() {
    ++row_;
    const BonusScript::Lists& lists = BonusScript::currentLists();
    if (static_cast<std::size_t>(row_) >= lists.size()) {
        stopActionByTag(kDropTag);
        // The delay is longer than the slowest fall, 1.92 s, so the last items have left the
        // screen or been caught by then.
        runAction(DelayCallFunc::create(kEndDelay, [this] { gameOver(); }));
        return;
    }
    const std::size_t n = lists[static_cast<std::size_t>(row_)].size();
    // The delayed drops carry their own copy of the row, so they do not depend on row_ when they
    // run.
    const int row = row_;
    for (std::size_t i = 0; i < n; ++i) {
        const int column = static_cast<int>(i);
        if (i == 0) {
            dropItem(row, column);
            continue;
        }
        // A row's items spread evenly over the 5 s before the next row.
        const float delay = static_cast<float>(i) * kRowPeriod / static_cast<float>(n);
        runAction(DelayCallFunc::create(delay, [this, row, column] { dropItem(row, column); }));
    }
}

void EgyptBonusView::dropItem(int column) { dropItem(row_, column); }

void EgyptBonusView::dropItem(int row, int column) {
    const std::optional<std::int32_t> kind =
        BonusScript::current().at(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    if (!kind) return;  // refused at build
    // Slots are taken in a ring: the first item gets slot 1, and slot 24 is followed by slot 0.
    poolIndex_ = (poolIndex_ + 1) % kPool;
    engine::Sprite* sprite = items_[static_cast<std::size_t>(poolIndex_)];
    if (!sprite) return;
    // A slot still falling from an earlier row starts over.
    sprite->stopAllActions();
    sprite->setVisible(true);
    sprite->setSpriteFrame("bs_item_" + std::to_string(*kind) + ".png");
    // The tag carries the kind to checkColision, which picks the sound and the value by it.
    sprite->setTag(*kind);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float left = ScreenAdapter::detail::s_offset.x + 160;
    const auto x = static_cast<float>(RandomUtil::nextReal(left, left + 680));
    // Starts 40 above the top edge and falls the height plus 80, so it ends 40 below the bottom,
    // out of sight at both ends.
    sprite->setPosition(engine::Vec2(x, win.height + 40));
    // The ease makes the item start slowly and gain speed. Hiding it at the end takes a missed
    // item out of the catch test.
    sprite->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveBy::create(fallTime(row), engine::Vec2(0, -80 - win.height)), 2.0f),
        engine::Hide::create(), nullptr));
}

void EgyptBonusView::aimAt(float x) {
    targetX_ = x;
    // A point exactly on the character gives -1; the next update then steps past it, snaps back to
    // the target and stops.
    direction_ = targetX_ > playerX_ ? 1 : -1;
}

bool EgyptBonusView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    if (tracked_ < 0 && at.y < zoneTop_) {
        tracked_ = touch->getID();
        drag_ = 0;
        aimAt(at.x);
    }
    // Claims touches that begin above the zone too, so that onTouchMoved can take such a finger
    // over when it slides down into it.
    return true;
}

void EgyptBonusView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // While one finger steers, the others are ignored; with none tracked, any finger moving in the
    // zone may take over.
    if (tracked_ >= 0 && touch->getID() != tracked_) return;
    const engine::Vec2 at = touch->getLocation();
    // Leaving the zone stops the character and lets go of the finger, which is picked up again
    // when it returns.
    if (at.y >= zoneTop_) {
        tracked_ = -1;
        direction_ = 0;
        return;
    }
    if (tracked_ < 0) {
        tracked_ = touch->getID();
        drag_ = 0;
    }
    // Several moves can arrive between two frames, so they add up here until update uses the sum
    // and clears it.
    drag_ += touch->getDelta().x;
    aimAt(at.x);
    // The first drag inside the zone closes the tutorial and begins the countdown that createBg
    // held back.
    if (TutorialManager* tutorial = TutorialManager::getInstance(); tutorial && tutorial->running) {
        tutorial->removeCurrentTutorial();
        timerBegin();
    }
}

void EgyptBonusView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getID() != tracked_) return;
    tracked_ = -1;
    direction_ = 0;
}

void EgyptBonusView::update(float dt) {
    // Runs before the move, so a catch is judged where the character was last drawn.
    if (running_) checkColision();
    const auto d = static_cast<float>(direction_);
    if (direction_ != 0) {
        const float t = drag_;
        if (d * t > 0) {
            // Dragging with the move adds the drag, boosted by its length, to the steady speed. A
            // drag of 20 at 1/60 s gives 20 * 1.13 + 16.7, about 39.
            playerX_ += t * (1 + d * t * 0.0065f) + d * speed_ * dt;
        } else {
            // Dragging against the move slows it.
            playerX_ += speed_ * 40 / (40 - d * t) * d * dt;
        }
        drag_ = 0;
        if (playerX_ <= leftLimit_ || playerX_ >= rightLimit_) {
            playerX_ = std::clamp(playerX_, leftLimit_, rightLimit_);
            // Whether stopped by a limit or by the target, the character rests until the next
            // touch sets a direction.
            direction_ = 0;
        } else if ((direction_ > 0 && playerX_ >= targetX_) || (direction_ < 0 && playerX_ <= targetX_)) {
            // A step can overshoot, so it snaps: from 690 toward 700 a step of 16.7 would land on
            // 706.7 and is set to 700.
            playerX_ = targetX_;
            direction_ = 0;
        }
    }
    for (engine::Sprite* sprite : players_) {
        if (sprite) sprite->setPositionX(playerX_);
    }
}

// Reaches from 70 left to 90 right of the character and from 30 to 55 above its position. An item
// counts when its own position is inside, not when its picture touches the box.
engine::Rect EgyptBonusView::catchBox() const {
    const float y = players_[0] ? players_[0]->getPositionY() : 0;
    return engine::Rect(playerX_ + kBoxLeft, y + kBoxBottom, kBoxWidth, kBoxHeight);
}

// Takes the first visible slot inside the box, pays or explodes, then turns the item into its
// pop-up. Other items in the box wait for the next frame.
void EgyptBonusView::checkColision() {
    const engine::Rect box = catchBox();
    for (int i = 0; i < kPool; ++i) {
        engine::Sprite* sprite = items_[static_cast<std::size_t>(i)];
        if (!sprite || !sprite->isVisible() || !box.containsPoint(sprite->getPosition())) continue;
        const int kind = sprite->getTag();
        const std::optional<std::int32_t> value = BonusScript::current().at(kValues, static_cast<std::size_t>(kind));
        MusicPlayer::getInstance()->playEffect(catchSound(kind));
        engine::Label* label = popups_[static_cast<std::size_t>(i)];
        // The bomb pays nothing, even though checkScript wants a value for kind 0 in list 0.
        if (kind != kBomb) {
            updateScoreLabel(value.value_or(0));
            label->setString(Utils::formatNumber(value.value_or(0)));
        } else {
            label->setString("Game Over!");
            showBomb();
        }
        // Ends the fall along with its pending hide, so neither can act on the slot after the
        // catch.
        sprite->stopAllActions();
        sprite->setVisible(false);
        label->stopAllActions();
        label->setPosition(sprite->getPosition());
        // The slot's last pop-up ended faded out and enlarged, or was cut off midway, so opacity
        // and scale are set back before it plays again.
        label->setOpacity(255);
        label->setScale(1);
        label->setVisible(true);
        label->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(kPopupTime, 1.5f), engine::FadeOut::create(kPopupTime),
                                  engine::MoveBy::create(kPopupTime, engine::Vec2(0, 65)), nullptr),
            engine::Hide::create(), nullptr));
        if (engine::Sprite* flash = players_[2]) {
            flash->stopAllActions();
            flash->runAction(engine::Sequence::create(engine::FadeIn::create(kFlashTime),
                                                      engine::FadeOut::create(kFlashTime), nullptr));
        }
        return;  // one catch a frame
    }
}

void EgyptBonusView::updateScoreLabel(int value) {
    // Counting starts from the number on screen, not from the score. If 60 of 100 is shown when 50
    // more is caught, it runs from 60 to 150 without a jump.
    const long long from = shownScore_;
    score_ += value;
    stopActionByTag(kBonusCountTag);
    auto show = [this](long long shown) {
        shownScore_ = shown;
        scoreLabel_->setString(Utils::formatNumber(shown));
        Utils::CheckWordWidth(scoreLabel_, kScoreWidth, 1.0f);
    };
    // The end handler holds its own copy of show, as it runs after this method has returned, and
    // writes the exact total.
    engine::Action* count = runAction(DynamicNumber<long long>::create(0.5f, from, score_, show, [this, show] { show(score_); }));
    count->setTag(kBonusCountTag);
}

void EgyptBonusView::showBomb() {
    // Stops catching at once; rows already scheduled may still fall, but they no longer count.
    running_ = false;
    if (listener_) listener_->setEnabled(false);
    // With the listener off, no end of touch can be relied on to clear these.
    tracked_ = -1;
    direction_ = 0;
    for (engine::Sprite* sprite : players_) {
        if (sprite) sprite->setVisible(false);
    }
    engine::Sprite* player = players_[0];
    // Both ways out use this, with or without the animation, so the game ends even when the blast
    // cannot be played.
    auto finish = [this, player] {
        player->setSpriteFrame("bs_player_end.png");
        player->setVisible(true);
        runAction(DelayCallFunc::create(0.2f, [this] { gameOver(); }));
    };
    const std::string root = kRoot;
    auto* blast = engine::SkeletonAnimation::createWithJsonFile(root + "bonus/aiji/aj.json", root + "bonus/aiji/aj.atlas", 1.0f);
    if (!blast || !blast->setAnimation(0, "animation", false)) {
        logx::warn("bonus %d: the bomb's animation could not be played", data.bonusId);
        finish();
        return;
    }
    blast->setName("bomb");
    blast->setPosition(player->getPosition());
    addChild(blast, player->getLocalZOrder());
    blast->setCompleteListener([blast, finish](engine::TrackEntry*) {
        blast->setVisible(false);
        finish();
    });
}

void EgyptBonusView::gameOver() {
    // A bomb caught after the last row leaves two delayed calls to this method; only the first may
    // pay.
    if (over_) return;
    over_ = true;
    const long long toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    // With 900 caught and a win of 750 the round pays 750; without a server response it pays 0.
    score_ = std::min(score_, toWin);
    finishRound(static_cast<double>(score_), static_cast<int>(score_));
}
