/*
 * A process-wide list of text lines behind one mutex, which callers append to and then drain or
 * copy, plus a check that notes and looks up a sound file without touching that list.
 */
#include "platform/audio/AudioLog.h"

#include "platform/files/FileUtils.h"
#include "platform/textures/AssetPolicy.h"

namespace engine {

std::mutex AudioLog::mutex_;
std::vector<std::string> AudioLog::lines_;

void AudioLog::add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
}

std::vector<std::string> AudioLog::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    // Empties the shared list without copying the strings; under the lock, a line added meanwhile
    // waits for the next take.
    out.swap(lines_);
    return out;
}

std::vector<std::string> AudioLog::peek() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void AudioLog::checkFile(const std::string& path) {
    if (path.empty()) {
        return;
    }
    AssetPolicy::getInstance()->noteRequested("sound", path);
    if (!FileUtils::getInstance()->isFileExist(path)) {
        // The players go on either way: a missing sound is silence, in both modes.
        AssetPolicy::getInstance()->reportMissing("sound", path);
    }
}

}  // namespace engine
