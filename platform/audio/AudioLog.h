#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// What the audio players were asked to do, in order, one line per call, e.g.
// "music.play sounds/lobby.mp3 loop" or "effect.play sounds/click.mp3 id=3". Headless there is no
// sound, so this log and the players' state are what tests and the app's transcript read.
class AudioLog {
public:
    static void add(const std::string& line);
    static std::vector<std::string> take();  // the lines so far; the log starts over
    static std::vector<std::string> peek();

    // Logs a warning the first time a sound file that cannot be found is asked for; the players keep
    // their state anyway, as the game cannot tell a silent device from a missing file.
    static void checkFile(const std::string& path);
    static void forgetWarnings();

private:
    static std::mutex mutex_;
    static std::vector<std::string> lines_;
    static std::set<std::string> warned_;
};

}  // namespace engine
