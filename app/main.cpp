// The headless game: the game core on the project's headless platform layer, played against the
// local test server in this process or against a server root given on the command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessGame.h"
#include "app/RoadScript.h"

namespace {

// What the command line came to. The parser never exits or prints itself: it leaves help and error
// here for main to act on. roadGiven is kept apart from the road's text because an empty road file
// is a valid choice, which stops at the world map, and must not be replaced by the built-in road.
struct Parsed {
    HeadlessOptions options;
    bool help = false;
    bool roadGiven = false;
    std::string error;
};

// Reads the whole file as bytes, with no newline translation. An empty file counts as read:
// inserting no characters sets the fail bit of content, not of in, so the result is true with an
// empty text.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

// "--name VALUE" or "--name=VALUE".
bool valueOf(const std::string& name, int argc, char** argv, int& i, std::string& value) {
    const std::string arg = argv[i];
    // The caller's i moves onto the value, so the parse loop does not take it for an option of its
    // own. When the name is the last argument there is no value to take; the test below fails too,
    // and the caller reports the option as incomplete.
    if (arg == name && i + 1 < argc) {
        value = argv[++i];
        return true;
    }
    // The "=" is part of the prefix, so a longer option that merely begins with the same name does
    // not match. "--seed=7" gives "7", and "--seed=" gives an empty value.
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// Goes through every argument even after a bad one, so the last error found is the one reported,
// and a --help further on is still seen. An option given twice keeps its later value, except
// --pending-purchase, which collects them all.
Parsed parseOptions(int argc, char** argv) {
    Parsed parsed;
    HeadlessOptions& o = parsed.options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (valueOf("--writable", argc, argv, i, value)) {
            o.writable = value;
        } else if (valueOf("--server", argc, argv, i, value)) {
            o.server = value;
            // The root is kept with a slash at its end: "root/v1" becomes "root/v1/". The empty
            // test comes first because back() on an empty string is undefined.
            if (!o.server.empty() && o.server.back() != '/') o.server += '/';
        } else if (valueOf("--screenshots", argc, argv, i, value)) {
            o.screenshots = value;
        } else if (valueOf("--pending-purchase", argc, argv, i, value)) {
            o.pendingPurchases.push_back(value);
        } else if (valueOf("--max-seconds", argc, argv, i, value)) {
            char* end = nullptr;
            o.maxSeconds = std::strtod(value.c_str(), &end);
            // end still at the start means no number was read, and anything left after it is
            // refused too: "60s" stops at the "s". Fractions such as 0.5 pass.
            if (end == value.c_str() || *end != '\0' || o.maxSeconds <= 0 || o.maxSeconds > 86400) {
                parsed.error = "--max-seconds wants a number of seconds up to a day";
            }
        } else if (valueOf("--seed", argc, argv, i, value)) {
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (valueOf("--start-level", argc, argv, i, value)) {
            char* end = nullptr;
            const long level = std::strtol(value.c_str(), &end, 10);
            // A number too big for long comes back from strtol as its largest or smallest value,
            // so the range test refuses it as well.
            if (end == value.c_str() || *end != '\0' || level < 1 || level > 999) {
                parsed.error = "--start-level wants a level from 1 to 999";
            }
            // Reached with a refused level too; that does no harm, as main returns on the error
            // before the options are used.
            o.startLevel = static_cast<int>(level);
        } else if (valueOf("--road", argc, argv, i, value)) {
            parsed.roadGiven = true;
            if (!readFile(value, o.road)) parsed.error = "--road: cannot read " + value;
        } else if (valueOf("--reply-delay", argc, argv, i, value)) {
            char* end = nullptr;
            const long ms = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != '\0' || ms < 0 || ms > 10000) {
                parsed.error = "--reply-delay wants milliseconds up to 10000";
            }
            o.replyDelay = std::chrono::milliseconds(ms);
        } else {
            parsed.error = "unknown or incomplete option: " + arg;
        }
    }
    // Decided after the loop, since --road may stand anywhere among the arguments.
    if (!parsed.roadGiven) o.road = RoadScript::defaultText();
    return parsed;
}

// The text is printf's format string with no arguments after it, so a percent sign added here must
// be doubled. The exit statuses it lists have to stay in step with what main returns.
void printUsage() {
    std::printf(
        "usage: lumenvale-headless [options]\n"
        "  --writable DIR          the device's writable folder (default: lumenvale-data); logs in DIR/download/logs/\n"
        "  --server URL            play against this server root (version check); default: the embedded test server\n"
        "  --road FILE             after the start-up, play this road script, one action a line (default: the\n"
        "                          built-in road: enter 0, twenty spins on auto spin with each level-up\n"
        "                          collected and a drawn bonus game played, back, scene LumenvaleControl,\n"
        "                          expect-balance;\n"
        "                          an empty file stops at the world map):\n"
        "                            enter <venue>          spin                 auto <N>   (hold spin 1 s, N spins, stop)\n"
        "                            tap <path or name>     back                 wait <seconds of the game's clock>\n"
        "                            scene <name>           expect \"<text>\"      expect-balance\n"
        "                            bonus first|last       (a deterministic player plays the bonus game)\n"
        "                            server force <branch> [x<N>]   server clock <seconds>   (the embedded server only)\n"
        "                            server bonus [open] [unconfirmed] [times <N>] <win> <lists>   server mission <spins>\n"
        "                            server fail <command> [x<N>]   (HTTP 500 on its next try, or the next N)\n"
        "  --fast                  step frames as fast as possible instead of in real time, none while a\n"
        "                          request or download is in flight: the network takes none of the game's clock\n"
        "  --max-seconds N         give up when the world map has not shown after N seconds of real time\n"
        "                          (with --fast also of the game's clock; default 60)\n"
        "  --screenshots DIR       a PNG of each new scene in DIR\n"
        "  --pending-purchase ID   a store purchase of product ID waiting from an earlier run (e.g. coins_1)\n"
        "  --seed N                the embedded server's seed (with --fast also the game's own random draws')\n"
        "  --reply-delay MS        the embedded server answers every request MS milliseconds late\n"
        "  --start-level N         the embedded server opens new accounts at level N (default 1)\n"
        "exit status: 0 world map shown and the road played, 1 time limit, 2 usage, 3 the game ended first,\n"
        "             4 launch failed, 5 a road line could not be done (\"road line N (`text`): why\")\n");
}

}  // namespace

// Help goes before errors: "--help" beside an unknown option prints the usage and exits with 0.
// Otherwise an error goes to stderr, with the usage on stdout, and no game is started. The game's
// own result becomes the exit status.
int main(int argc, char** argv) {
    const Parsed parsed = parseOptions(argc, argv);
    if (parsed.help) {
        printUsage();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        printUsage();
        return HeadlessGame::USAGE;
    }
    return HeadlessGame::run(parsed.options, stdout);
}
