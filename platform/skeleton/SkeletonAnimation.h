#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/skeleton/AnimationState.h"

namespace engine {

// A skeleton node: a ".json" skeleton and its ".atlas", played on tracks (see AnimationState). The
// tracks advance in the node's per-frame update, so they follow the virtual clock and pause while the
// node is off stage. Headless nothing is drawn but the skeleton's box; the capture shows its name and
// the animation playing.
class SkeletonAnimation : public Node {
public:
    // Null when a file is missing or unreadable and missing assets are strict; with lenient assets a
    // placeholder that plays any animation for 1 s.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    static SkeletonAnimation* createWithFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                             float scale = 1.0f) {
        return createWithJsonFile(skeletonJsonFile, atlasFile, scale);
    }
    // A further node over the same skeleton data as `source`, with tracks of its own.
    static SkeletonAnimation* createWithData(const SkeletonAnimation& source);
    // Forgets the skeletons read so far (they are shared between nodes made from the same files).
    static void purgeCache();

    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    void setTimeScale(float scale);
    float getTimeScale() const;

    void setStartListener(const TrackEntryListener& listener);
    void setCompleteListener(const TrackEntryListener& listener);
    void setEndListener(const TrackEntryListener& listener);
    void setTrackStartListener(TrackEntry* entry, const TrackEntryListener& listener);
    void setTrackCompleteListener(TrackEntry* entry, const TrackEntryListener& listener);
    void setTrackEndListener(TrackEntry* entry, const TrackEntryListener& listener);

    bool hasAnimation(const std::string& name) const;
    float getAnimationDuration(const std::string& name) const;  // 0 when there is none
    float getFirstAnimationDuration() const;
    std::vector<std::string> getAnimationNames() const;
    // The skeleton's own size, already scaled.
    Size getSkeletonSize() const;
    const std::string& getSkeletonFile() const { return jsonFile_; }
    // The skeleton data the node plays; nodes made from one another share it.
    const SkeletonData* getSkeletonData() const;
    bool isPlaceholder() const;

    void update(float dt) override;

    std::string getDescription() const override { return "SkeletonAnimation"; }
    std::string describe() const override;

protected:
    SkeletonAnimation() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data, const std::string& jsonFile);

private:
    std::string jsonFile_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
