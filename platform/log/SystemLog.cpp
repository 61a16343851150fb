/*
 * Sends log records to standard error, or to a memory buffer while capturing is on, with one mutex
 * guarding the flag, the buffer and the output.
 */
#include "platform/log/SystemLog.h"

#include <cstdio>

namespace engine {

std::mutex SystemLog::mutex_;
bool SystemLog::capturing_ = false;
std::vector<SystemLog::Record> SystemLog::captured_;

namespace {

const char* priorityLetter(SystemLog::Priority priority) {
    switch (priority) {
        case SystemLog::Priority::Debug: return "D";
        case SystemLog::Priority::Info: return "I";
        case SystemLog::Priority::Warn: return "W";
        case SystemLog::Priority::Error: return "E";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace

void SystemLog::write(Priority priority, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (capturing_) {
        captured_.push_back({priority, tag, text});
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
}

void SystemLog::setCapturing(bool capturing) {
    std::lock_guard<std::mutex> lock(mutex_);
    capturing_ = capturing;
    // Switching capture off discards records not yet fetched, so takeCaptured has to be called
    // first.
    if (!capturing) {
        captured_.clear();
    }
}

std::vector<SystemLog::Record> SystemLog::takeCaptured() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    // The swap empties the buffer without ending the capture, so a later call returns only newer
    // records.
    out.swap(captured_);
    return out;
}

}  // namespace engine
