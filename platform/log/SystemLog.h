#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The device's system log as the game sees it: one record is a priority, a tag and a text.
// Headless, records go to standard error, or into a buffer that tests read back.
class SystemLog {
public:
    enum class Priority { Debug, Info, Warn, Error };

    struct Record {
        Priority priority;
        std::string tag;
        std::string text;
    };

    // Safe from any thread.
    static void write(Priority priority, const std::string& tag, const std::string& text);

    // While capturing, records are kept in memory instead of going to standard error.
    static void setCapturing(bool capturing);
    static std::vector<Record> takeCaptured();

private:
    static std::mutex mutex_;
    static bool capturing_;
    static std::vector<Record> captured_;
};

}  // namespace engine
