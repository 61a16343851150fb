#pragma once

#include <mutex>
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

    // Records the sound in the asset inventory and reports it once when its file cannot be found; the
    // players keep their state anyway, as the game cannot tell a silent device from a missing file.
    static void checkFile(const std::string& path);

private:
    static std::mutex mutex_;
    static std::vector<std::string> lines_;
};

}  // namespace engine
