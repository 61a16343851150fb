#include "platform/audio/AudioLog.h"

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"

namespace engine {

std::mutex AudioLog::mutex_;
std::vector<std::string> AudioLog::lines_;
std::set<std::string> AudioLog::warned_;

void AudioLog::add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
}

std::vector<std::string> AudioLog::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

std::vector<std::string> AudioLog::peek() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void AudioLog::checkFile(const std::string& path) {
    if (path.empty() || FileUtils::getInstance()->isFileExist(path)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!warned_.insert(path).second) {
            return;
        }
    }
    SystemLog::write(SystemLog::Priority::Warn, "engine.audio", "sound file not found: " + path);
}

void AudioLog::forgetWarnings() {
    std::lock_guard<std::mutex> lock(mutex_);
    warned_.clear();
}

}  // namespace engine
