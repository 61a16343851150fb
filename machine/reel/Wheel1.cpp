/*
 * Moves one reel of picture cells and puts the spin's result into it. The cells form a ring read
 * through head: a cell leaving on one side is given a new symbol and re-enters on the other.
 * runWithSpeed starts the run-up, holdOn(seconds) limits the endless hold, and then the slow-down
 * brings in the reply's symbols, the bounce settles them and finish reports. Between spins a drag
 * replays the symbols kept in strip. sink and updateItem alter the settled cells afterwards,
 * through temporary cells moving over the real ones.
 */
#include "machine/reel/Wheel1.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/SlotConfig.h"
#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/catalog/tables/TableContent.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/util/BezierUtil.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

// Per reel; the slow-down plan and the bounce's length both scale with it.
constexpr double kDamps[5] = {0.0001, 0.0001, 0.0001, 0.0001, 0.0001};

constexpr float kButtonStartTime = 0.7f;
constexpr float kButtonTargetSpeed = -3500.0f;
constexpr float kSwipeSpeedLimit = -5000.0f;
constexpr float kSwipeFast = -1800.0f;
constexpr float kSwipeRandomTime = 0.2f;
constexpr float kSwipeSlowTime = 0.9f;
constexpr float kExitedTime = 0.4f;
constexpr float kExitedSpeed = -5000.0f;
constexpr float kBounceShare = 0.45f;
constexpr float kLandedSlack = 0.1f;
constexpr float kEdgeFade = 0.15f;
constexpr float kSinkStep = 0.5f;
// Once sinkPosition has come down to this, the lowest visible row, order 1, has been turned and
// sink ends.
constexpr int kSinkLastPosition = 2;
constexpr float kClearWait = 0.5f;
constexpr float kClearDropDelay = 1.0f;
constexpr float kClearDropStagger = 0.2f;
constexpr float kClearDropTime = 0.3f;
constexpr int kEdgeBelowReels = -100;

constexpr const char* kTickSound = "wheel_tick";

// The venues whose folder has its own anticipation frame; the others take venue 0's.
bool ownEdge(int venue) {
    switch (venue) {
        case 2: case 4: case 5: case 7: case 9: case 11: case 12: case 13: case 14: case 15: case 1000: case 1001:
            return true;
        default:
            return false;
    }
}

void playEffect(const std::string& name) { MusicPlayer::getInstance()->playEffect(name); }

}  // namespace

// bounce falls from 1 to 0, the others lead from 0 to 1. exitedSpeedUp copies swipeSpeedUp and so
// relies on that member being declared before it.
Wheel1_Static_Initial::Wheel1_Static_Initial()
    : buttonSpeedUp([](float t) {
          // Bends time before the curve is read: t = 0.5 gives 0.28845 + 0.25 = 0.53845, while 0
          // and 1 stay put. The negative second value then takes the curve below 0 early on, which
          // against a negative target speed means the cells rise first.
          const float u = 2.0f * 0.5769f * t * (1.0f - t) + t * t;
          return BezierUtil::calc(u, 0.0f, -0.29517f, 0.42879f, 1.0f, 1.0f);
      }),
      swipeSpeedUp([](float t) { return BezierUtil::calc(t, 0.0f, 0.2586f, 1.0f, 1.0f); }),
      exitedSpeedUp(swipeSpeedUp),
      slowDown([](float t) { return BezierUtil::calc(t, 0.0f, 0.5142f, 0.6f, 1.1531f, 1.0f); }),
      bounce([](float t) { return (1.0f - t) * (1.0f - t); }) {}

const Wheel1_Static_Initial Wheel1_Static_Initial::instance;

Wheel1* Wheel1::create(int index, GameBaseControl* control, FinishedCallback onFinished) {
    return make<Wheel1>(index, control, std::move(onFinished));
}

// The cells hang in the view's layer and not under this reel, so they would stay on screen unless
// taken out here. The moving cell's actions call back into this object and are stopped first.
Wheel1::~Wheel1() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    if (sinkCell) {
        sinkCell->stopAllActions();
        sinkCell->removeFromParent();
    }
    for (auto& cell : cells) {
        if (cell) cell->removeFromParent();
    }
    if (edge) edge->removeFromParent();
}

double Wheel1::damping() const { return kDamps[std::clamp(index, 0, 4)]; }

engine::Node* Wheel1::reelLayer() const {
    GameBaseView* view = control ? control->view : nullptr;
    // Layers are picked by row count, not by reel: reels of three rows share reelLayers[3].
    return view ? view->reelLayers[static_cast<std::size_t>(rows())] : nullptr;
}

bool Wheel1::init(int reel, GameBaseControl* owner, FinishedCallback finished) {
    index = reel;
    control = owner;
    onFinished = std::move(finished);
    sceneType = SceneType::_currentPtr;
    slotType = sceneType->slotType;
    if (index < 0 || index >= slotType->reelCount) {
        logx::error("no reel %d in venue %d", index, sceneType->id);
        return false;
    }
    const int rowCount = slotType->rowsPerReel[static_cast<std::size_t>(index)];
    // One hidden cell below the view and one above: three rows need five cells, with orders 1 to 3
    // in view.
    count = rowCount + 2;
    GameBaseView* view = control ? control->view : nullptr;
    engine::Node* layer = reelLayer();
    if (!layer) {
        logx::error("no screen layer for the %d-row reel %d of venue %d", rowCount, index, sceneType->id);
        return false;
    }
    const SourceTable& table = *sceneType->sourceTable;
    cellWidth = table.layout[0].x;
    cellHeight = table.layout[0].y;
    tickSound = index == 0;
    atRest = true;
    sinkPosition = kIdleSinkPosition;

    // The first stop shows symbols that all differ.
    for (int i = 0; i < count; ++i) {
        int symbol = SceneType::getRandomItem();
        // Ends only if the venue has at least count different symbols to draw.
        while (std::find(strip.begin(), strip.begin() + i, symbol) != strip.begin() + i) {
            symbol = SceneType::getRandomItem();
        }
        ItemImpl* cell = ItemImpl::create(symbol);
        if (!cell) {
            logx::error("no symbol cell %d for reel %d", symbol, index);
            return false;
        }
        cell->setPosition(engine::Vec2(static_cast<float>(index) * cellWidth, static_cast<float>(i) * cellHeight));
        layer->addChild(cell);
        cells[static_cast<std::size_t>(i)] = cell;
        // strip mirrors the cells from the bottom up, which lets a drag before the first spin
        // return to them.
        strip[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(symbol);
    }
    for (int i = count; i < kStripSize; ++i) {
        strip[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(SceneType::getRandomItem());
    }
    createEdge(view);

    const Wheel1_Static_Initial& curves = Wheel1_Static_Initial::instance;
    speedCurve = curves.buttonSpeedUp;
    slowCurve = curves.slowDown;
    bounceCurve = curves.bounce;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

// The frame is optional: when it cannot be made or placed, edge stays null, the reel still works
// and later uses test for it.
void Wheel1::createEdge(GameBaseView* view) {
    const SourceTable& table = *sceneType->sourceTable;
    const int venue = sceneType->id;
    const std::string base = std::string(ownEdge(venue) ? table.resourceDir : venuetables::sharedFolder) +
                             SourceTable::skeletonFolder + "edge";
    edge = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
    if (!edge) {
        logx::debug("reel %d without anticipation frame %s", index, base.c_str());
        return;
    }
    const int rowCount = rows();
    const float x = static_cast<float>(index) * cellWidth + 2 - (venue == 9 ? 5 : 0);
    // The visible rows are orders 1 to rowCount, so their middle lies at half of rowCount + 1
    // cells: two cell heights for three rows.
    const float y = 2 + static_cast<float>(rowCount + 1) * cellHeight * 0.5f + (venue == 2 || venue == 9 ? 3 : 0);
    engine::Vec2 position = table.layout[static_cast<std::size_t>(1 + rowCount)] + engine::Vec2(x, y) +
                            ScreenAdapter::detail::s_offset;
    const int middleRows = slotType->rowsPerReel[2];
    // The frame is fitted to reel 2's height; a three-row reel beside a four-row middle one gets
    // 0.75.
    edge->setScaleY(static_cast<float>(rowCount) / static_cast<float>(middleRows));
    edge->setVisible(false);
    if (venue == 11) {
        // Under the reels but over the backdrop, which the effect layer covers in this venue.
        if (view->effectLayer) position += view->effectLayer->getPosition();
        engine::Node* reels = view->reelLayers[4];
        view->addChild(edge, reels ? reels->getLocalZOrder() - 1 : 0);
    } else if (view->effectLayer) {
        view->effectLayer->addChild(edge, kEdgeBelowReels);
    } else {
        logx::debug("reel %d without anticipation frame: the screen has no effect layer", index);
        edge = nullptr;
        return;
    }
    edge->setPosition(position);
}

// Order 0 is the lowest cell, count - 1 the highest. With five cells and head 3, order 4 is cell
// (3 + 4) % 5 = 2.
ItemImpl* Wheel1::itemAtOrder(int order) const {
    return cells[static_cast<std::size_t>((head + order) % count)].get();
}

// Row 0 is the lowest visible row. Answers -1 for a missing reply, a missing column or a row out
// of range; callers then draw a random symbol.
int Wheel1::resultSymbol(int row) const {
    const auto& reply = NetworkData::spinResponse;
    if (!reply || index >= static_cast<int>(reply->slot.size()) || row < 0) return -1;
    const auto& column = reply->slot[static_cast<std::size_t>(index)];
    return row < static_cast<int>(column.size()) ? column[static_cast<std::size_t>(row)] : -1;
}

void Wheel1::tick() {
    if (tickSound) playEffect(kTickSound);
}

void Wheel1::placeCells() {
    const float x = static_cast<float>(index) * cellWidth;
    for (int i = 0; i < count; ++i) itemAtOrder(i)->setPosition(engine::Vec2(x, offset + static_cast<float>(i) * cellHeight));
}

void Wheel1::runWithSpeed(int swipe, float swipeSpeed, float) {
    cellsPassed = 0;
    elapsed = 0;
    atRest = reported = holdAfterSpeedUp = false;
    const Wheel1_Static_Initial& curves = Wheel1_Static_Initial::instance;
    if (!swipe) {
        speed = startSpeed = 0;
        duration = kButtonStartTime;
        targetSpeed = kButtonTargetSpeed;
        speedCurve = curves.buttonSpeedUp;
        slowCurve = curves.slowDown;
    } else {
        const float s = swipeSpeed;
        // Downward speeds are negative, so max caps them: -6000 starts at -5000.
        speed = startSpeed = std::max(s, kSwipeSpeedLimit);
        const float r = static_cast<float>(RandomUtil::nextReal(kSwipeRandomTime));
        if (s < kSwipeFast) {
            // A fast swipe keeps its own speed, a little calmer.
            duration = r;
            targetSpeed = s + 1000 * r;
        } else if (s < 0) {
            // For s = -800 this is 1000 / 2000 = 0.5 seconds, plus r.
            duration = (s - kSwipeFast) / 2000 + r;
            targetSpeed = kSwipeFast - 1000 * r;
        } else {
            duration = r + kSwipeSlowTime;
            targetSpeed = kSwipeFast - 1000 * r;
        }
        speedCurve = curves.swipeSpeedUp;
    }
    state = ReelMotionState::speedUp;
}

void Wheel1::holdOn(float seconds) {
    duration = seconds;
    elapsed = 0;
    state = ReelMotionState::hold;
}

void Wheel1::holdOn() { holdOn(kEndlessHold); }

void Wheel1::update(float dt) {
    switch (state) {
        case ReelMotionState::speedUp:
            elapsed += dt;
            if (elapsed >= duration) {
                speed = targetSpeed;
                // An anticipation run brings its own time limit; an ordinary spin goes on until
                // holdOn(seconds) is called.
                if (holdAfterSpeedUp) {
                    holdOn(heldTime);
                } else {
                    holdOn();
                }
            } else {
                const float c = speedCurve(elapsed / duration);
                speed = c * targetSpeed + (1 - c) * startSpeed;
            }
            movedByRandom(dt * speed);
            break;
        case ReelMotionState::hold:
            elapsed += dt;
            // The frame that ends the hold moves nothing; slowing starts from the same offset in
            // the next one.
            if (elapsed > duration) {
                beginSlowDown();
            } else {
                movedByRandom(dt * speed);
            }
            break;
        case ReelMotionState::slowDown:
            slowingDown(dt);
            break;
        case ReelMotionState::bounce:
            bouncing_(dt);
            break;
        case ReelMotionState::idle:
            break;
    }
}

// Turns speed into a whole number of cells. With damping 0.0001, speed -3500, offset 0, three rows
// and cells 100 high, plan is 612.5 / 100 + 0.5 = 6.625; six cells pass and slowDistance is 645.
// The speed must not be zero, since the duration divides by it.
void Wheel1::beginSlowDown() {
    const double v = std::fabs(static_cast<double>(speed));
    const double plan = (0.5 * damping() * v * v - offset) / cellHeight + 0.5;
    // With fewer than rows() + 1 cells the lowest rows of the result would never be dealt in
    // slowingDown.
    cellsToPass = std::max(static_cast<int>(plan), rows() + 1);
    bounceAmplitude = kBounceShare * cellHeight;
    slowDistance = offset + static_cast<float>(cellsToPass) * cellHeight + bounceAmplitude;
    // The curve's slope at its start, so the slow-down takes over at the speed the reel has.
    const float step = SlotConfig::WHEEL_MAX_DTIME;
    duration = static_cast<float>(slowCurve(step) / step * slowDistance / v);
    cellsPassed = 0;
    slowCovered = 0;
    elapsed = 0;
    slowStartOffset = offset;
    state = ReelMotionState::slowDown;
}

void Wheel1::slowingDown(float dt) {
    elapsed += dt;
    slowCovered = elapsed >= duration ? slowDistance : slowDistance * slowCurve(elapsed / duration);
    offset = slowStartOffset + static_cast<float>(cellsPassed) * cellHeight - slowCovered;
    if (slowDistance - slowCovered < kLandedSlack) {
        // Drops the curve's remaining error. The loop below still runs on this offset and deals
        // the cells not yet passed.
        offset = static_cast<float>(cellsPassed - cellsToPass) * cellHeight - bounceAmplitude;
        elapsed = 0;
        stopSoundPlayed = false;
        duration = static_cast<float>(250.0 * damping() * std::sqrt(static_cast<double>(bounceAmplitude)));
        state = ReelMotionState::bounce;
    }
    // The cells that pass the bottom come back at the top with the result, the last ones first in
    // view, so the column shows bottom row first.
    while (offset <= -cellHeight) {
        offset += cellHeight;
        ++cellsPassed;
        // k is the result row entering now. With 6 cells to pass and count 5, crossings 3 to 5
        // bring rows 0 to 2, and the sixth brings a random cell that stays above the view.
        const int k = cellsPassed - cellsToPass + count - 2;
        ItemImpl* cell = itemAtOrder(0);
        const int symbol = k >= 0 && k < count - 2 ? resultSymbol(k) : -1;
        if (symbol >= 0) {
            cell->change(symbol);
        } else {
            cell->random();
        }
        tick();
        // Moving head on makes the cell just changed the top one, so the change has to come first.
        head = (head + 1) % count;
    }
    placeCells();
}

void Wheel1::bouncing_(float dt) { bounceStep(dt, 0.9f, false); }

// The sound is tested ahead of the end, so it still plays when one long frame covers the whole
// bounce. findSpecial decides both the pulse and the sound.
void Wheel1::bounceStep(float dt, float soundFraction, bool dartOnWild) {
    elapsed += dt;
    if (!stopSoundPlayed && elapsed >= soundFraction * duration) {
        stopSoundPlayed = true;
        if (ItemImpl* special = findSpecial()) {
            special->excited();
            playEffect(dartOnWild && special->symbol == Constant::WILD_ITEM ? "line_dart" : "line_bonus");
        } else {
            playEffect("line" + std::to_string(index));
        }
    }
    if (elapsed >= duration) {
        offset = 0;
        placeCells();
        finish();
        return;
    }
    offset = -bounceAmplitude * bounceCurve(elapsed / duration);
    placeCells();
}

void Wheel1::finish() {
    // Renumbers strip from the settled cells, bottom first, to match cellsPassed starting at 0
    // again for drags.
    for (int i = 0; i < count; ++i) strip[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(itemAtOrder(i)->symbol);
    for (int i = count; i < kStripSize; ++i) {
        strip[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(SceneType::getRandomItem());
    }
    if (edge && edge->isVisible()) {
        edge->stopAllActions();
        edge->runAction(engine::Sequence::create(engine::FadeOut::create(kEdgeFade), engine::Hide::create(), nullptr));
    }
    tickSound = index == 0;
    // Called before the resets, so a spin started inside the callback would be undone by them.
    if (onFinished) onFinished(index);
    elapsed = speed = 0;
    cellsToPass = cellsPassed = 0;
    state = ReelMotionState::idle;
    atRest = true;
}

// Serves the run-up and the hold: crossing cells take symbols without regard to the result. It
// loops because a long frame can cross several cells.
void Wheel1::movedByRandom(float dy) {
    offset += dy;
    while (offset <= -cellHeight) {
        offset += cellHeight;
        ItemImpl* cell = itemAtOrder(0);
        if (multiIcon) {
            cell->change(getMultiIconIndex());
        } else {
            cell->random();
        }
        tick();
        head = (head + 1) % count;
    }
    // The button start dips: the cells rise briefly, and new ones enter at the bottom.
    while (offset >= cellHeight) {
        offset -= cellHeight;
        ItemImpl* cell = itemAtOrder(count - 1);
        if (multiIcon) {
            cell->change(getMultiIconIndex());
            ++multiIconCount;
        } else {
            cell->random();
        }
        tick();
        head = (head + count - 1) % count;
    }
    placeCells();
}

// Deals symbols in runs of one to four alike; those above 9 come singly. A new run never repeats
// the last run's symbol, so the venue needs a second one to draw.
int Wheel1::getMultiIconIndex() {
    if (multiIconCount >= multiIconRun) {
        multiIconCount = 0;
        int symbol = SceneType::getRandomItem();
        while (symbol == multiIconSymbol) symbol = SceneType::getRandomItem();
        multiIconSymbol = symbol;
        multiIconRun = symbol > 9 ? 1 : RandomUtil::nextInt(4) + 1;
    }
    ++multiIconCount;
    return multiIconSymbol;
}

void Wheel1::movedByTouch(float dy, float) {
    offset += dy;
    while (offset <= -cellHeight) {
        offset += cellHeight;
        const int f = cellsPassed;
        // At rest strip[0] to strip[count - 1] are on the reel, so with five cells the first one
        // to enter from above is strip[5].
        itemAtOrder(0)->change(strip[static_cast<std::size_t>((f + count) % kStripSize)]);
        ++cellsPassed;
        tick();
        head = (head + 1) % count;
    }
    while (offset >= cellHeight) {
        offset -= cellHeight;
        const int f = cellsPassed;
        --cellsPassed;
        // C++ remainders keep the sign: from cellsPassed 0 the entry -1 has to be brought round to
        // the last one, kStripSize - 1.
        const int entry = ((f - 1) % kStripSize + kStripSize) % kStripSize;
        itemAtOrder(count - 1)->change(strip[static_cast<std::size_t>(entry)]);
        tick();
        head = (head + count - 1) % count;
    }
    placeCells();
}

// Runs the reel up again, from any state, and then holds it for holdSeconds before it slows by
// itself.
void Wheel1::speedUpExited(float holdSeconds) {
    heldTime = holdSeconds;
    holdAfterSpeedUp = true;
    if (edge) {
        edge->stopAllActions();
        edge->setVisible(true);
        edge->setOpacity(0);
        edge->runAction(engine::FadeIn::create(kEdgeFade));
        edge->setAnimation(0, ItemImpl::kAnimation, true);
    }
    // A reel already slowing or bouncing starts again from the speed of its curve.
    const float step = SlotConfig::WHEEL_MAX_DTIME;
    if (state == ReelMotionState::slowDown) {
        const float p = elapsed / duration;
        speed = -(slowCurve(p + step) - slowCurve(p)) * slowDistance / step;
    } else if (state == ReelMotionState::bounce) {
        const float p = elapsed / duration;
        // While the curve falls this is positive, as the bouncing cells rise; the run-up then
        // turns them downwards.
        speed = -(bounceCurve(p + step) - bounceCurve(p)) * bounceAmplitude / step;
    }
    // cellsPassed needs no reset: beginSlowDown counts from zero again and deals the whole result
    // anew, even if some rows had already come in.
    elapsed = 0;
    duration = kExitedTime;
    startSpeed = speed;
    targetSpeed = kExitedSpeed;
    speedCurve = Wheel1_Static_Initial::instance.exitedSpeedUp;
    state = ReelMotionState::speedUp;
}

// Later hits overwrite earlier ones, so the highest bonus in view wins, and a scatter counts only
// without a bonus. The hidden cells are left out.
ItemImpl* Wheel1::findSpecial() {
    ItemImpl* bonus = nullptr;
    ItemImpl* scatter = nullptr;
    for (int order = 1; order <= rows(); ++order) {
        ItemImpl* cell = itemAtOrder(order);
        if (cell->symbol == Constant::BONUS_ITEM) bonus = cell;
        if (cell->symbol == Constant::SCATTER_ITEM) scatter = cell;
    }
    return bonus ? bonus : scatter;
}

// Copies the wild of the top visible row downwards, one row per step, each step starting the next
// from its end callback. If sinkPosition is 4, a cell moves from order 3 to 2, then from 2 to 1,
// then reported is set. sinkPosition has to start at 2 or above for the count to end.
void Wheel1::sink() {
    if (sinkPosition == kSinkLastPosition) {
        reported = true;
        sinkPosition = kIdleSinkPosition;
        return;
    }
    engine::Node* layer = reelLayer();
    ItemImpl* wild = itemAtOrder(rows());
    --sinkPosition;
    ItemImpl* from = itemAtOrder(sinkPosition);
    engine::RefPtr<ItemImpl> onto = itemAtOrder(sinkPosition - 1);
    sinkCell = ItemImpl::create(wild->symbol, wild->size);
    if (!sinkCell || !layer) {
        // Without the moving cell the rows still turn wild and the reel still reports.
        logx::error("reel %d cannot show its sinking wild", index);
        onto->change(wild->symbol, wild->size);
        sinkCell = nullptr;
        sink();
        return;
    }
    sinkCell->setPosition(from->getPosition());
    layer->addChild(sinkCell, 1);
    const int symbol = wild->symbol;
    const int size = wild->size;
    sinkCell->runAction(engine::Sequence::create(
        engine::EaseExponentialIn::create(engine::MoveTo::create(kSinkStep, onto->getPosition())),
        engine::CallFunc::create([this, onto, symbol, size] {
            onto->change(symbol, size);
            sinkCell->removeFromParent();
            // Emptied before sink goes on, because the next step stores its moving cell in the
            // same field.
            sinkCell = nullptr;
            sink();
        }),
        nullptr));
}

void Wheel1::updateItem(int row) {
    if (row < 0 || row >= rows()) {
        logx::warn("reel %d has no row %d to clear", index, row);
        return;
    }
    engine::Node* layer = reelLayer();
    GameBaseView* view = control->view;
    // Row 0 is the lowest visible row, while order 0 is the hidden cell under it.
    ItemImpl* cleared = itemAtOrder(row + 1);
    cleared->setVisible(false);

    const std::string base = sceneType->sourceTable->resourceDir + "ninja/item" + std::to_string(cleared->symbol);
    engine::SkeletonAnimation* burst = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
    if (burst && view->effectLayer) {
        // The burst lives in another layer, so the reel layer's position is added to keep it over
        // the cell.
        burst->setPosition(cleared->getPosition() + layer->getPosition());
        view->effectLayer->addChild(burst);
        auto* play = engine::CallFunc::create([burst] { burst->setAnimation(0, ItemImpl::kAnimation, false); });
        // A wild plays at once and then spins away to nothing; other symbols wait half a second
        // before they play.
        if (cleared->symbol == Constant::WILD_ITEM) {
            burst->runAction(engine::Sequence::create(
                play, engine::DelayTime::create(kClearWait),
                engine::Spawn::create(engine::RotateBy::create(kClearWait, 720), engine::ScaleTo::create(kClearWait, 0),
                                      engine::FadeOut::create(kClearWait), nullptr),
                engine::DelayTime::create(kClearWait), engine::RemoveSelf::create(), nullptr));
        } else {
            burst->runAction(engine::Sequence::create(engine::DelayTime::create(kClearWait), play,
                                                      engine::DelayTime::create(kClearWait),
                                                      engine::RemoveSelf::create(), nullptr));
        }
    } else {
        logx::debug("reel %d clears row %d without animation %s", index, row, base.c_str());
    }

    // Every cell above drops one row; the hidden top one brings the result's top row.
    const int top = count - 1;
    // Clearing row 0 of three gives i = 2, 3, 4: the copies land on orders 1, 2, 3 with result
    // rows 0, 1, 2, and start falling after 1.2, 1.4 and 1.6 seconds. The cleared cell and those
    // hidden here are each shown again by the copy landing on them.
    for (int i = row + 2, d = 1; i <= top; ++i, ++d) {
        ItemImpl* cell = itemAtOrder(i);
        const int shown = i == top ? resultSymbol(rows() - 1) : cell->symbol;
        if (i < top) cell->setVisible(false);
        ItemImpl* drop = ItemImpl::create(shown >= 0 ? shown : SceneType::getRandomItem(), 1);
        engine::RefPtr<ItemImpl> below = itemAtOrder(i - 1);
        // Read now, so the landing does not depend on the reply still being there.
        const int landed = resultSymbol(i - 2);
        auto land = [below, landed] {
            below->setVisible(true);
            below->setOpacity(255);
            below->setScale(1);
            below->change(landed >= 0 ? landed : SceneType::getRandomItem(), 1);
        };
        if (!drop) {
            // Without a copy to move, the cell below takes its symbol at once, or it would stay
            // hidden.
            land();
            continue;
        }
        drop->setPosition(cell->getPosition());
        layer->addChild(drop, 1);
        drop->runAction(engine::Sequence::create(
            engine::DelayTime::create(kClearDropDelay + kClearDropStagger * static_cast<float>(d)),
            engine::EaseExponentialIn::create(engine::MoveBy::create(kClearDropTime, engine::Vec2(0, -cellHeight))),
            engine::CallFunc::create(land), engine::RemoveSelf::create(), nullptr));
    }
}
