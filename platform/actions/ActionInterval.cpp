/*
 * Turns frame deltas into progress and applies that progress to a node's properties or to child
 * actions. Starting an action captures the node's present values, and each update computes from
 * them, so startWithTarget has to come before update. Sequence, Spawn and Repeat drive their
 * children through update with a local progress, while RepeatForever steps its child with real
 * time. The variants that aim at an absolute value work out their change at start and have no
 * reverse; the relative ones reverse by negating or inverting it.
 */
#include "platform/actions/ActionInterval.h"

#include <algorithm>

#include "platform/actions/ActionInstant.h"
#include "platform/base/Create.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Node.h"

namespace engine {

namespace {

// Slack for the sum of many frame deltas, so that 60 steps of 1/60 s end a 1 s action.
constexpr double kTimeSlack = 1e-6;

// Overwrites the slot without releasing what was there, so the slot must be empty or already
// dropped.
void hold(FiniteTimeAction*& slot, FiniteTimeAction* action) {
    action->retain();
    slot = action;
}

// Clearing each slot after its release makes a second call harmless and leaves the slots ready for
// hold.
void dropAll(std::array<FiniteTimeAction*, 2>& actions) {
    for (auto*& a : actions) {
        if (a) a->release();
        a = nullptr;
    }
}

// Folds a list ended by the first null into nested pairs; a single action is paired with a no-op.
template <typename Pair>
Pair* foldPairs(const std::vector<FiniteTimeAction*>& list) {
    // Three actions a, b, c become ((a, b), c). Entries after the first null are ignored, and an
    // empty list gives null.
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a : list) {
        if (!a) break;
        actions.push_back(a);
    }
    if (actions.empty()) return nullptr;
    // The filler has an empty function and no duration, so it adds neither effect nor time.
    if (actions.size() == 1) actions.push_back(CallFunc::create(nullptr));
    Pair* result = Pair::createWithTwoActions(actions[0], actions[1]);
    for (std::size_t i = 2; i < actions.size() && result; ++i) {
        result = Pair::createWithTwoActions(result, actions[i]);
    }
    return result;
}

// Only logs; the calling reverse returns null itself, and composites pass that null upwards.
void noReverse(const char* kind) {
    SystemLog::write(SystemLog::Priority::Error, "engine", std::string(kind) + " has no reverse action");
}

}  // namespace

// ActionInterval

bool ActionInterval::initWithDuration(float duration) {
    // Negative durations count as zero.
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    return true;
}

// With the slack, a 1 s action that has summed to 0.9999995 s counts as finished instead of
// needing another frame.
bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Asking isDone first gives exactly 1 at the end and keeps a zero duration out of the
    // division. For a 2 s action, 0.5 s elapsed gives 0.25.
    const float progress = isDone() ? 1.0f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    update(progress);
}

// Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return foldPairs<Sequence>(actions); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* s = new Sequence();
    if (!s->initWithTwoActions(first, second)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Sequence::~Sequence() { dropAll(actions_); }

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return false;
    dropAll(actions_);
    const float total = first->getDuration() + second->getDuration();
    initWithDuration(total);
    hold(actions_[0], first);
    hold(actions_[1], second);
    // The share of the total time that belongs to the first action: 1 s followed by 3 s gives
    // 0.25. With no duration at all the split is 1, and the single update at progress 1 runs both
    // actions in order.
    split_ = total > 0 ? first->getDuration() / total : 1.0f;
    // -1 means that neither child has been started; otherwise this is the index of the child that
    // is running.
    last_ = -1;
    return true;
}

Sequence* Sequence::clone() const { return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone()); }

Sequence* Sequence::reverse() const {
    // The children are reversed and also swapped, so the last change is undone first. One child
    // without a reverse makes the whole sequence irreversible.
    FiniteTimeAction* second = actions_[1]->reverse();
    FiniteTimeAction* first = actions_[0]->reverse();
    return second && first ? createWithTwoActions(second, first) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    last_ = -1;
}

void Sequence::stop() {
    // Only the current child needs stopping, because update stops the other one when it switches.
    if (last_ != -1) actions_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Picks the child and rescales the progress to its own part. With a split of 0.25, t = 0.1 is
    // 0.4 of the first action, and t = 0.5 is one third of the second. The tests on split_ avoid
    // dividing by zero when one child has no duration.
    const int found = t < split_ ? 0 : 1;
    float local = 1.0f;
    if (found == 0) {
        local = split_ > 0 ? t / split_ : 1.0f;
    } else if (split_ < 1.0f) {
        local = (t - split_) / (1.0f - split_);
    }
    if (found == 1 && last_ != 1) {
        // The first action may have been jumped over in one step; it still gets its last update.
        if (last_ == -1) actions_[0]->startWithTarget(target_);
        actions_[0]->update(1.0f);
        actions_[0]->stop();
    } else if (found == 0 && last_ == 1) {
        // Progress can move backwards when an easing drives the sequence. The second action is put
        // back to its beginning and stopped before the first is started again.
        actions_[1]->update(0.0f);
        actions_[1]->stop();
    }
    // Children are driven by update, so an interval child's own elapsed time stays at zero here.
    // The test is therefore true for instant children and those of practically no duration, and it
    // keeps them from running again on later frames.
    if (found == last_ && actions_[found]->isDone()) return;
    if (found != last_) actions_[found]->startWithTarget(target_);
    last_ = found;
    // The clamp keeps an overshooting ease from pushing a child outside its range.
    actions_[found]->update(std::clamp(local, 0.0f, 1.0f));
}

// Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return foldPairs<Spawn>(actions); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    auto* s = new Spawn();
    if (!s->initWithTwoActions(first, second)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}

Spawn::~Spawn() { dropAll(actions_); }

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) return false;
    dropAll(actions_);
    // The children run side by side, so the longer one sets the length.
    initWithDuration(std::max(first->getDuration(), second->getDuration()));
    hold(actions_[0], first);
    hold(actions_[1], second);
    return true;
}

Spawn* Spawn::clone() const { return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone()); }

Spawn* Spawn::reverse() const {
    FiniteTimeAction* first = actions_[0]->reverse();
    FiniteTimeAction* second = actions_[1]->reverse();
    return first && second ? createWithTwoActions(first, second) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = {false, false};
    for (auto* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Finished children were already stopped in update; stopping only the others gives each
        // child one stop per run.
        if (!finished_[i]) actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float total = getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        const float own = actions_[i]->getDuration();
        // Converts shared progress to the child's own. In a 4 s spawn, a 1 s child is at 0.5 when
        // t is 0.125 and done when t is 0.25. A child with no duration goes straight to 1 and runs
        // on the first update.
        const float local = own > 0 ? std::min(1.0f, t * total / own) : 1.0f;
        actions_[i]->update(local);
        if (local >= 1.0f) {
            // A shorter action ends early and is not touched again.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    // All rounds share one clock. An inner action of no duration leaves the total at zero, so its
    // rounds all run in a single step.
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once all rounds are through, update has already stopped the inner action.
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (done_ >= times_) return;
    const double rounds = static_cast<double>(t) * times_;
    // Whole rounds that should be over by now, capped at times_ for progress above 1. With 4
    // rounds and t = 0.7, rounds is 2.8, so 2 are complete and the third is at 0.8.
    const auto complete = static_cast<unsigned int>(std::min<double>(rounds, times_));
    // A long frame may span several rounds. Each one still gets its final update, its stop and a
    // fresh start, so relative actions add up in full.
    while (done_ < complete) {
        inner_->update(1.0f);
        inner_->stop();
        ++done_;
        if (done_ < times_) inner_->startWithTarget(target_);
    }
    if (done_ < times_) inner_->update(static_cast<float>(rounds - complete));
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    r->inner_ = action;
    action->retain();
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!inner_->isDone()) return;
    // Read before the restart, which resets the elapsed time. A 1 s round that reached 1.2 s
    // begins the next one 0.2 s in. The time slack can end a round slightly early and make this
    // negative, hence the max below.
    const float over = inner_->getDuration() > 0 ? inner_->getElapsed() - inner_->getDuration() : 0.0f;
    inner_->startWithTarget(target_);
    // A round of no duration runs once per frame; a longer one carries the time left over.
    if (inner_->getDuration() > 0) inner_->step(std::max(over, 0.0f));
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* d = new DelayTime();
    d->initWithDuration(duration);
    return autoreleased(d);
}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

// Waiting has no direction, so an equal delay keeps the timing of a reversed sequence.
DelayTime* DelayTime::reverse() const { return create(getDuration()); }

// MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* m = new MoveBy();
    m->initWithDuration(duration);
    m->delta_ = delta;
    return autoreleased(m);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ holds the position this action last set; comparing it with the node's position
    // shows what others have moved.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since the last frame is kept.
    start_ += target_->getPosition() - previous_;
    // With a delta of 100, the node stands at 50 when t is 0.5. If something else then moves it by
    // 10, start_ shifts by 10 and the move ends at 110, so simultaneous moves add up.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* m = new MoveTo();
    m->initWithDuration(duration);
    m->end_ = position;
    return autoreleased(m);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }

MoveTo* MoveTo::reverse() const {
    noReverse("MoveTo");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only now, from where the node stands. Later updates treat it as a
    // relative move, so outside movement shifts the end point too.
    delta_ = end_ - target->getPosition();
}

// JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* j = new JumpBy();
    j->initWithDuration(duration);
    j->delta_ = delta;
    j->height_ = height;
    // At least one hop, so a count of zero or less still gives an arc.
    j->jumps_ = std::max(jumps, 1);
    return autoreleased(j);
}

JumpBy* JumpBy::clone() const { return create(getDuration(), delta_, height_, jumps_); }

JumpBy* JumpBy::reverse() const { return create(getDuration(), -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    float frac = t * static_cast<float>(jumps_);
    // Keeps the fraction within the current hop: with 2 jumps, t = 0.75 gives 1.5 and so 0.5, the
    // middle of the second hop.
    frac -= static_cast<float>(static_cast<int>(frac));
    // Progress beyond 1 from an overshooting ease would otherwise begin another hop.
    if (t >= 1.0f) frac = 0;
    // A parabola that is zero at both ends of a hop and reaches height_ at frac 0.5, since 4 * 0.5
    // * 0.5 is 1. It is added to the straight path in y only.
    const float lift = height_ * 4 * frac * (1 - frac);
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(previous_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* j = new JumpTo();
    j->initWithDuration(duration);
    j->end_ = position;
    j->height_ = height;
    j->jumps_ = std::max(jumps, 1);
    return autoreleased(j);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), end_, height_, jumps_); }

JumpTo* JumpTo::reverse() const {
    noReverse("JumpTo");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// BezierBy, BezierTo

namespace {
// Cubic Bezier for one axis. The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
// 0.125. It gives a at t = 0 and d at t = 1.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* b = new BezierBy();
    b->initWithDuration(duration);
    b->config_ = config;
    return autoreleased(b);
}

BezierBy* BezierBy::clone() const { return create(getDuration(), config_); }

BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -config_.endPosition;
    // The reversed curve starts at the old end, so points are measured from there and the controls
    // trade places. On one axis, controls 10 and 40 with end 50 become -10 and -40 with end -50.
    r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    return create(getDuration(), r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    const Vec2 offset(bezierAt(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t),
                      bezierAt(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t));
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* b = new BezierTo();
    b->initWithDuration(duration);
    b->absolute_ = config;
    return autoreleased(b);
}

BezierTo* BezierTo::clone() const { return create(getDuration(), absolute_); }

BezierTo* BezierTo::reverse() const {
    noReverse("BezierTo");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 from = target->getPosition();
    // The absolute points stay untouched and the offsets are rebuilt on each start, so the action
    // can run again from another position.
    config_.controlPoint_1 = absolute_.controlPoint_1 - from;
    config_.controlPoint_2 = absolute_.controlPoint_2 - from;
    config_.endPosition = absolute_.endPosition - from;
}

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* s = new ScaleTo();
    s->initWithDuration(duration);
    s->endX_ = scaleX;
    s->endY_ = scaleY;
    return autoreleased(s);
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

ScaleTo* ScaleTo::reverse() const {
    noReverse("ScaleTo");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Computed from the captured start, so scale changes made elsewhere during the run are
    // overwritten.
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* s = new ScaleBy();
    s->initWithDuration(duration);
    s->endX_ = scaleX;
    s->endY_ = scaleY;
    return autoreleased(s);
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), endX_, endY_); }

// The end values are factors here, so undoing a scale by 2 takes a scale by 0.5.
ScaleBy* ScaleBy::reverse() const { return create(getDuration(), 1 / endX_, 1 / endY_); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the change worked out by ScaleTo, which read the factor as a final scale. From 2
    // with factor 3 the change is 4, ending at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float angle) {
    auto* r = new RotateTo();
    r->initWithDuration(duration);
    r->end_ = angle;
    return autoreleased(r);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

RotateTo* RotateTo::reverse() const {
    noReverse("RotateTo");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns and keeps the sign, so 370 becomes 10 and -370 becomes -10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    // A change of more than half a turn is shifted by one full turn. From 350 to 10 the difference
    // is -340, which becomes 20, and the node ends at 370, the same heading as 10.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float angle) {
    auto* r = new RotateBy();
    r->initWithDuration(duration);
    r->angle_ = angle;
    return autoreleased(r);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), angle_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 plays as two full turns.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// FadeTo, FadeIn, FadeOut

namespace {
uint8_t lerpByte(int from, int to, float t) {
    // Drops the fraction, so halfway from 0 to 255 is 127. The clamp comes before the narrowing
    // because overshooting progress or a large tint delta would otherwise wrap around.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(from + (to - from) * t), 0, 255));
}
}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* f = new FadeTo();
    f->initWithDuration(duration);
    f->to_ = opacity;
    return autoreleased(f);
}

FadeTo* FadeTo::clone() const { return create(getDuration(), to_); }

FadeTo* FadeTo::reverse() const {
    noReverse("FadeTo");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* f = new FadeIn();
    f->initWithDuration(duration);
    // Only the end is fixed; the fade begins at the opacity the node has when started.
    f->to_ = 255;
    return autoreleased(f);
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) {
    auto* f = new FadeOut();
    f->initWithDuration(duration);
    f->to_ = 0;
    return autoreleased(f);
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// TintTo, TintBy

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = color;
    return autoreleased(a);
}

TintTo* TintTo::clone() const { return create(getDuration(), to_); }

TintTo* TintTo::reverse() const {
    noReverse("TintTo");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->deltaR_ = deltaRed;
    a->deltaG_ = deltaGreen;
    a->deltaB_ = deltaBlue;
    return autoreleased(a);
}

TintBy* TintBy::clone() const { return create(getDuration(), deltaR_, deltaG_, deltaB_); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, so each value is narrowed back explicitly.
    return create(getDuration(), static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B c = target->getColor();
    fromR_ = c.r;
    fromG_ = c.g;
    fromB_ = c.b;
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum may leave the byte range: 200 with a delta of 100 reaches 250 at t = 0.5 and then
    // stays at 255.
    target_->setColor(Color3B(lerpByte(fromR_, fromR_ + deltaR_, t), lerpByte(fromG_, fromG_ + deltaG_, t),
                              lerpByte(fromB_, fromB_ + deltaB_, t)));
}

// Blink

Blink* Blink::create(float duration, int times) {
    auto* b = new Blink();
    b->initWithDuration(duration);
    b->times_ = std::max(times, 1);
    return autoreleased(b);
}

Blink* Blink::clone() const { return create(getDuration(), times_); }

Blink* Blink::reverse() const { return create(getDuration(), times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Has to precede the base stop, which clears target_. Restoring here also covers a blink that
    // is cut short while the node is hidden.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // On the last step isDone is already true, so the final visibility is left to stop.
    if (!target_ || isDone()) return;
    const float slice = 1.0f / static_cast<float>(times_);
    const float within = std::fmod(t, slice);
    // Each slice starts hidden and ends visible. With 2 blinks a slice is 0.5, so the node is
    // hidden up to 0.25 and visible from there until 0.5.
    target_->setVisible(within > slice / 2);
}

}  // namespace engine
