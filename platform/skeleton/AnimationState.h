#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace engine {

class TrackEntry;
using TrackEntryListener = std::function<void(TrackEntry* entry)>;

// One animation played on a track: what it plays, how far it has got, and its own listeners.
// An entry stays valid until the update after the one in which it ended.
class TrackEntry {
public:
    int getTrackIndex() const { return trackIndex_; }
    const std::string& getAnimationName() const { return animation_; }
    float getAnimationDuration() const { return duration_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    // Seconds since the entry became current, in the entry's own time.
    float getTrackTime() const { return static_cast<float>(trackTime_); }
    // Where the animation is: the track time, wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;
    // When a queued entry starts, in the previous entry's track time.
    float getDelay() const { return static_cast<float>(delay_); }
    bool isComplete() const { return completions_ > 0; }

    void setStartListener(TrackEntryListener listener) { onStart_ = std::move(listener); }
    void setCompleteListener(TrackEntryListener listener) { onComplete_ = std::move(listener); }
    void setEndListener(TrackEntryListener listener) { onEnd_ = std::move(listener); }

private:
    friend class AnimationState;

    int trackIndex_ = 0;
    std::string animation_;
    float duration_ = 0.0f;
    bool loop_ = false;
    float timeScale_ = 1.0f;
    double delay_ = 0.0;      // when it takes over, in the previous entry's track time
    double trackTime_ = 0.0;  // double, so many small frame steps add up to the animation's length
    int completions_ = 0;
    bool started_ = false;
    TrackEntryListener onStart_;
    TrackEntryListener onComplete_;
    TrackEntryListener onEnd_;
};

// The tracks of a skeleton, driven only by update(dt), so every listener fires at a virtual time that
// the animations' lengths fix:
// - setAnimation makes an entry current at once (start fires; the entry it replaces ends), dropping
//   what was queued on the track;
// - addAnimation queues an entry after the last one of the track: with a delay above 0 it starts that
//   many seconds after the previous entry started, otherwise at the end of the previous entry's running
//   cycle plus the (negative or zero) delay; on an empty track it starts after the delay;
// - complete fires each time an entry reaches the end of its animation (every cycle when looping);
// - end fires when an entry is replaced, followed by a queued one, or cleared.
// Time left over when a queued entry takes over is carried into it. Listeners on the state fire for
// every entry, after the entry's own.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    void update(float dt);

    // Null (and logged) when the skeleton has no animation of that name; the track is left as it was.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int trackIndex) const;
    void clearTracks();
    void clearTrack(int trackIndex);

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

    void setStartListener(TrackEntryListener listener) { onStart_ = std::move(listener); }
    void setCompleteListener(TrackEntryListener listener) { onComplete_ = std::move(listener); }
    void setEndListener(TrackEntryListener listener) { onEnd_ = std::move(listener); }

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

private:
    using EntryPtr = std::shared_ptr<TrackEntry>;
    struct Track {
        EntryPtr current;
        std::vector<EntryPtr> queue;
        double emptyTime = 0.0;  // how long the track has had nothing current
    };
    enum class Event { Start, Complete, End };

    EntryPtr makeEntry(int trackIndex, const std::string& name, bool loop);
    void makeCurrent(Track& track, EntryPtr entry);
    void endCurrent(Track& track);
    void dropQueue(Track& track);
    void advance(Track& track, double dt);
    static double startAfter(const TrackEntry& previous, float delay);
    void emit(Event event, const EntryPtr& entry);
    void drain();

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    float timeScale_ = 1.0f;
    TrackEntryListener onStart_;
    TrackEntryListener onComplete_;
    TrackEntryListener onEnd_;
    std::vector<std::pair<Event, EntryPtr>> events_;
    bool draining_ = false;
    std::vector<EntryPtr> ended_;  // kept until the next update so handed-out pointers stay valid
};

}  // namespace engine
