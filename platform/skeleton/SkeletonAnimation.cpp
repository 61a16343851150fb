/*
 * A scene node that plays skeleton animations: it loads a skeleton and its atlas into shared,
 * read-only data and drives an AnimationState over that data from the per-frame update. Loaded
 * data is cached behind one mutex, so nodes made from the same files at the same scale can share
 * it. Creation goes through initWithData, which builds state_; the playback and query methods use
 * state_ unchecked and so need a node whose init succeeded. Listeners run inside update or inside
 * the calls that change tracks.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/base/Create.h"
#include "platform/files/FileUtils.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {

// The size is multiplied by the requested scale before use, so a scale of 0.5 gives 50 by 50.
constexpr float kPlaceholderDuration = 1.0f;
constexpr float kPlaceholderSize = 100.0f;

// Built on first use, so it is ready even if called while other static objects are being
// initialized.
std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

// Hold cacheMutex() around each use. A null value records a skeleton that failed to parse, which
// is not the same as an absent key.
std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> skeletons;
    return skeletons;
}

// Reads both files; null when either is missing or the skeleton does not read.
std::shared_ptr<const SkeletonData> readSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale) {
    auto* files = FileUtils::getInstance();
    const std::string jsonPath = files->fullPathForFilename(jsonFile);
    const std::string atlasPath = files->fullPathForFilename(atlasFile);
    // Missing files are not remembered, so a later call succeeds once they exist.
    if (!files->isFileExist(jsonPath) || !files->isFileExist(atlasPath)) {
        return nullptr;
    }
    // Kept by full paths, so the same names under other search paths are read afresh.
    char scaleText[32];
    // The scale goes into the parsed data, so the same files at 0.5 and at 1 need separate
    // entries.
    std::snprintf(scaleText, sizeof scaleText, "%g", static_cast<double>(scale));
    const std::string key = jsonPath + "|" + atlasPath + "|" + scaleText;
    {
        // Held only for the lookup, so slow reading and parsing do not block other threads. Two
        // threads may then parse the same skeleton; the later store replaces the earlier, and both
        // results stay usable.
        std::lock_guard<std::mutex> lock(cacheMutex());
        auto it = cache().find(key);
        if (it != cache().end()) {
            return it->second;
        }
    }
    std::string error;
    std::shared_ptr<SkeletonData> data = SkeletonData::parse(files->getStringFromFile(jsonPath), scale, error);
    if (data) {
        // Filled in before the data enters the cache, since from then on it is shared as const.
        data->atlasPages = SkeletonData::parseAtlasPages(files->getStringFromFile(atlasPath));
    } else {
        SystemLog::write(SystemLog::Priority::Error, "engine.skeleton", "bad skeleton " + jsonFile + ": " + error);
    }
    // A file that does not read is remembered too, so it is reported once.
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache()[key] = data;
    return data;
}

}  // namespace

// Existing nodes keep their data through their own shared pointers. Later creations read the files
// again, including those that failed to parse before.
void SkeletonAnimation::purgeCache() {
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache().clear();
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    AssetPolicy::getInstance()->noteRequested("skeleton", skeletonJsonFile);
    AssetPolicy::getInstance()->noteRequested("atlas", atlasFile);
    std::shared_ptr<const SkeletonData> data = readSkeleton(skeletonJsonFile, atlasFile, scale);
    if (!data) {
        // Reached for absent files and for a skeleton that does not parse. A false result passes
        // null to the caller; a true one substitutes a placeholder, which stays out of the cache.
        if (!AssetPolicy::getInstance()->reportMissing("skeleton", skeletonJsonFile)) {
            return nullptr;
        }
        data = SkeletonData::placeholder(kPlaceholderDuration, kPlaceholderSize * scale, kPlaceholderSize * scale);
    }
    return made(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        return node->initWithData(std::move(data), skeletonJsonFile);
    });
}

// Shares the source's parsed data without touching files or cache, so it also works after
// purgeCache. Tracks, listeners and time scale are not copied. The source must be initialized.
SkeletonAnimation* SkeletonAnimation::createWithData(const SkeletonAnimation& source) {
    std::shared_ptr<const SkeletonData> data = source.state_->sharedData();
    return made(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        return node->initWithData(std::move(data), source.jsonFile_);
    });
}

const SkeletonData* SkeletonAnimation::getSkeletonData() const {
    return state_->sharedData().get();
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data, const std::string& jsonFile) {
    if (!Node::init()) {
        return false;
    }
    jsonFile_ = jsonFile;
    state_ = std::make_unique<AnimationState>(std::move(data));
    // Without this no frame would call update, and the tracks would stand still.
    scheduleUpdate();
    return true;
}

// The state owns the returned entry, so callers must not delete it or keep it past the update
// after it ends.
TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return state_->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(trackIndex, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    return state_->getCurrent(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    state_->clearTrack(trackIndex);
}

void SkeletonAnimation::setTimeScale(float scale) {
    state_->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const {
    return state_->getTimeScale();
}

// One listener serves all tracks; setting another replaces it.
void SkeletonAnimation::setStartListener(const TrackEntryListener& listener) {
    state_->setStartListener(listener);
}

void SkeletonAnimation::setCompleteListener(const TrackEntryListener& listener) {
    state_->setCompleteListener(listener);
}

void SkeletonAnimation::setEndListener(const TrackEntryListener& listener) {
    state_->setEndListener(listener);
}

// Null is ignored, so a failed setAnimation result can be passed straight in. Outside listeners,
// setAnimation has already fired start when it returns, so a start listener set here suits entries
// that are still queued.
void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, const TrackEntryListener& listener) {
    if (entry) entry->setStartListener(listener);
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, const TrackEntryListener& listener) {
    if (entry) entry->setCompleteListener(listener);
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, const TrackEntryListener& listener) {
    if (entry) entry->setEndListener(listener);
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return state_->data().findAnimation(name) != nullptr;
}

// An unknown name gives 0, the same as a zero-length animation; hasAnimation tells them apart.
float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const SkeletonData::Animation* animation = state_->data().findAnimation(name);
    return animation ? animation->duration : 0.0f;
}

float SkeletonAnimation::getFirstAnimationDuration() const {
    return state_->data().firstAnimationDuration();
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& animation : state_->data().animations()) {
        names.push_back(animation.name);
    }
    return names;
}

// Read from the loaded data, so it does not follow the current pose.
Size SkeletonAnimation::getSkeletonSize() const {
    return Size(state_->data().width(), state_->data().height());
}

bool SkeletonAnimation::isPlaceholder() const {
    return state_->data().isPlaceholder();
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove this node from its parent: keep it alive until the frame ends.
    retain();
    state_->update(dt);
    // Balances the retain above; a plain release could destroy the node while its caller is still
    // using it.
    autorelease();
}

// Reports track 0 only, for example "skeleton=hero.json animation=walk loop", or just the skeleton
// part when nothing is current there.
std::string SkeletonAnimation::describe() const {
    std::string out = "skeleton=" + jsonFile_;
    if (const TrackEntry* entry = state_->getCurrent(0)) {
        out += " animation=" + entry->getAnimationName() + (entry->getLoop() ? " loop" : "");
    }
    return out;
}

}  // namespace engine
