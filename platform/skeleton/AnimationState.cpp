/*
 * Plays named animations on numbered tracks by moving each track's clock and turning the moments
 * it crosses into start, complete and end events. Track changes, whether asked for by a caller or
 * reached by the clock in advance, append to the shared events_ list, and drain calls the
 * listeners once the tracks are settled. Entries that leave a track go to ended_, which keeps the
 * raw pointers handed to callers alive until the next update. Nothing here locks, so one thread
 * must make the calls.
 */
#include "platform/skeleton/AnimationState.h"

#include <cmath>
#include <limits>

#include "platform/log/SystemLog.h"

namespace engine {

namespace {

// Frame steps are floats; a key time reached within this much counts as reached.
constexpr double kEpsilon = 1e-5;
// Bounds the events one update may produce (a very short looping animation and a long step).
constexpr int kMaxStepsPerUpdate = 1000;

}  // namespace

// With a duration of 2 and a track time of 5, a looping entry is at 1 and a non-looping one at 2.
// A zero duration bypasses fmod, which would give NaN, and yields 0.
float TrackEntry::getAnimationTime() const {
    if (loop_ && duration_ > 0.0f) {
        return static_cast<float>(std::fmod(trackTime_, static_cast<double>(duration_)));
    }
    return static_cast<float>(std::min(trackTime_, static_cast<double>(duration_)));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::EntryPtr AnimationState::makeEntry(int trackIndex, const std::string& name, bool loop) {
    const SkeletonData::Animation* animation = data_ ? data_->findAnimation(name) : nullptr;
    if (!animation) {
        SystemLog::write(SystemLog::Priority::Error, "engine.skeleton", "animation not found: " + name);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex_ = trackIndex;
    entry->animation_ = name;
    entry->duration_ = animation->duration;
    entry->loop_ = loop;
    return entry;
}

void AnimationState::emit(Event event, const EntryPtr& entry) {
    events_.emplace_back(event, entry);
}

// Listeners run after the state is consistent; one may change the tracks, and what that emits is run
// by the same loop.
void AnimationState::drain() {
    // A listener that changes tracks arrives here again; returning leaves its events to the outer
    // loop, so order is kept and calls do not nest.
    if (draining_) {
        return;
    }
    draining_ = true;
    // Listeners may append to events_ and reallocate it, hence the index, the fresh size and the
    // copied pair.
    for (size_t i = 0; i < events_.size(); ++i) {
        auto [event, entry] = events_[i];
        const TrackEntryListener& own =
            event == Event::Start ? entry->onStart_ : event == Event::Complete ? entry->onComplete_ : entry->onEnd_;
        const TrackEntryListener& all =
            event == Event::Start ? onStart_ : event == Event::Complete ? onComplete_ : onEnd_;
        if (own) {
            // Called through a copy, since a listener may replace itself while it runs.
            TrackEntryListener call = own;
            call(entry.get());
        }
        if (all) {
            TrackEntryListener call = all;
            call(entry.get());
        }
    }
    events_.clear();
    draining_ = false;
}

void AnimationState::endCurrent(Track& track) {
    if (track.current) {
        emit(Event::End, track.current);
        ended_.push_back(track.current);
        track.current.reset();
    }
    track.emptyTime = 0.0;
}

// Queued entries never started, so they get no end event, but callers may still hold pointers to
// them.
void AnimationState::dropQueue(Track& track) {
    ended_.insert(ended_.end(), track.queue.begin(), track.queue.end());
    track.queue.clear();
}

void AnimationState::makeCurrent(Track& track, EntryPtr entry) {
    endCurrent(track);
    track.current = std::move(entry);
    track.current->started_ = true;
    emit(Event::Start, track.current);
}

// The previous entry's track time at which an entry queued behind it takes over.
double AnimationState::startAfter(const TrackEntry& previous, float delay) {
    if (delay > 0.0f) {
        return delay;
    }
    double length = previous.duration_;
    double cycleEnd = length;
    if (previous.loop_ && length > 0.0) {
        // Length 2 at track time 3.5 gives (floor(1.75) + 1) * 2 = 4, and a delay of -0.5 then
        // makes 3.5. The epsilon counts a time just short of a cycle end as past it.
        cycleEnd = (std::floor(previous.trackTime_ / length + kEpsilon) + 1.0) * length;
    }
    return std::max(0.0, cycleEnd + delay);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    EntryPtr entry = makeEntry(trackIndex, name, loop);
    if (!entry) {
        return nullptr;
    }
    Track& track = tracks_[trackIndex];
    dropQueue(track);
    makeCurrent(track, entry);
    // Start listeners run before the pointer is returned, unless this call itself came from a
    // listener.
    drain();
    return entry.get();
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    EntryPtr entry = makeEntry(trackIndex, name, loop);
    if (!entry) {
        return nullptr;
    }
    Track& track = tracks_[trackIndex];
    // The last entry may itself be waiting; its track time is then 0, so the end of its first
    // cycle is used.
    const TrackEntry* last = !track.queue.empty() ? track.queue.back().get() : track.current.get();
    if (!last && delay <= 0.0f) {
        makeCurrent(track, entry);
        drain();
        return entry.get();
    }
    entry->delay_ = last ? startAfter(*last, delay) : delay;
    // The delay on an empty track counts from this call, not from when the track emptied.
    if (!last && track.queue.empty()) {
        track.emptyTime = 0.0;
    }
    track.queue.push_back(entry);
    return entry.get();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    auto it = tracks_.find(trackIndex);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

void AnimationState::clearTrack(int trackIndex) {
    auto it = tracks_.find(trackIndex);
    if (it == tracks_.end()) {
        return;
    }
    dropQueue(it->second);
    endCurrent(it->second);
    drain();
}

void AnimationState::clearTracks() {
    for (auto& [index, track] : tracks_) {
        dropQueue(track);
        endCurrent(track);
    }
    drain();
}

void AnimationState::advance(Track& track, double dt) {
    // Jumps from boundary to boundary until dt is spent: a looping entry of length 1 at time 0
    // with dt 2.5 completes at 1 and 2, then rests at 2.5.
    double left = dt;
    bool zeroLengthLooped = false;
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        if (!track.current) {
            if (track.queue.empty()) {
                return;
            }
            // With a delay of 0.5, 0.4 already waited and 0.3 left, the entry starts now and
            // receives the remaining 0.2.
            track.emptyTime += left;
            double due = track.queue.front()->delay_;
            if (track.emptyTime + kEpsilon < due) {
                return;
            }
            left = std::max(0.0, track.emptyTime - due);
            EntryPtr next = track.queue.front();
            track.queue.erase(track.queue.begin());
            makeCurrent(track, next);
            continue;
        }
        TrackEntry& entry = *track.current;
        const double scale = entry.timeScale_;
        // A scale of zero or less freezes the entry and the queue behind it, whose delays are in
        // its track time.
        if (scale <= 0.0) {
            return;
        }
        const double length = entry.duration_;
        const double inf = std::numeric_limits<double>::infinity();
        double completeAt = (entry.loop_ || entry.completions_ == 0) ? (entry.completions_ + 1) * length : inf;
        // A zero-length loop would complete again at the same instant until the steps ran out, so
        // it completes once per update.
        if (length <= 0.0 && zeroLengthLooped) {
            completeAt = inf;
        }
        double switchAt = track.queue.empty() ? inf : track.queue.front()->delay_;
        double next = std::min(completeAt, switchAt);
        // Converts entry time to step time: at scale 2, half a second of animation needs 0.25.
        // Negative when the boundary has already passed, which is why both lines below clamp.
        double needed = (next - entry.trackTime_) / scale;
        if (needed > left + kEpsilon) {
            entry.trackTime_ += left * scale;
            return;
        }
        entry.trackTime_ = std::max(entry.trackTime_, next);
        left = std::max(0.0, left - std::max(0.0, needed));
        // On a tie both branches run, so complete comes before end and start.
        if (completeAt <= switchAt) {
            ++entry.completions_;
            zeroLengthLooped = length <= 0.0;
            emit(Event::Complete, track.current);
        }
        if (switchAt <= completeAt) {
            EntryPtr following = track.queue.front();
            track.queue.erase(track.queue.begin());
            makeCurrent(track, following);
            zeroLengthLooped = false;
        }
    }
}

void AnimationState::update(float dt) {
    ended_.clear();
    if (dt <= 0.0f) {
        return;
    }
    // Listeners wait until this loop is over; otherwise a track added by one could be advanced in
    // the same pass.
    for (auto& [index, track] : tracks_) {
        advance(track, static_cast<double>(dt) * timeScale_);
    }
    drain();
}

}  // namespace engine
