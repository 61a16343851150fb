/*
 * Turns the text of a road into a list of checked steps, or into one error message naming the
 * first line that does not fit. Each line is trimmed, split into its action word and the rest,
 * looked up in a table, and the rest is handed to that row's reader, which fills the step and
 * checks ranges. Readers share one convention: nothing returned means accepted, a string is the
 * reason for refusal. The words passed between them are views into the caller's text, so that text
 * must outlive the parse.
 */
#include "app/RoadScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "machine/catalog/SceneType.h"

namespace {

// Longest wait a line may ask for, and the furthest the server's clock may move in one line.
constexpr double kMaxWait = 3600;
// 366 days, so one line can cross a whole leap year.
constexpr double kMaxServerClock = 366.0 * 86400;
constexpr int kMaxAutoSpins = 10000;
// Bounds the "x" count of both `server force` and `server fail`.
constexpr int kMaxForcedSpins = 1000;

using Action = RoadStep::Action;

// Both views point into the line that was split; nothing is copied.
struct Words {
    std::string_view action;
    std::string_view rest;  // after the action and the spaces that follow it
};

// '\r' counts as a space so that lines ending in "\r\n" lose the '\r' when trimmed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// An empty line gives two empty views, so callers can split again and again and test for emptiness
// only at the end.
Words split(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isSpace(line[end])) ++end;
    return {line.substr(0, end), trim(line.substr(end))};
}

// The whole view must be the number: "12a", "", " 3", "+3" and values too large for an int all
// give nothing. A leading '-' is accepted, so callers that need a lower bound check it themselves.
std::optional<int> wholeNumber(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Takes fractions and exponents, such as "0.5" or "1e3". A leading sign is refused here, while
// upper limits and the question of zero are left to the callers.
std::optional<double> seconds(std::string_view s) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    // strtod needs a terminated string, which a view into the middle of the text is not.
    const std::string text(s);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Leftover characters are refused, and so are "inf" and "nan", which strtod reads as numbers
    // and which would upset the range checks of the callers.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Walks the enum by value from 0, so it relies on the kinds being contiguous with NinjaChain last;
// a kind added after NinjaChain would be found neither here nor in branchNames().
std::optional<testserver::Forced> branchNamed(std::string_view name) {
    for (int k = 0; k <= static_cast<int>(testserver::Forced::NinjaChain); ++k) {
        const auto kind = static_cast<testserver::Forced>(k);
        if (testserver::forcedName(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string branchNames() {
    std::string names;
    for (int k = 0; k <= static_cast<int>(testserver::Forced::NinjaChain); ++k) {
        names += (k == 0 ? "" : ", ") + std::string(testserver::forcedName(static_cast<testserver::Forced>(k)));
    }
    return names;
}

// Reasons are worded to follow the quoted line in failure(), hence the lack of a subject.
std::optional<std::string> noArguments(std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    return "takes nothing after it";
}

std::optional<std::string> readEnter(RoadStep& step, std::string_view rest) {
    const auto venue = wholeNumber(rest);
    if (!venue || *venue < 0) return "wants a venue number";
    // The lookup may answer with another venue's type, so the number counts as known only when the
    // type found carries that same id.
    if (SceneType::getType(*venue)->id != *venue) return "there is no venue " + std::to_string(*venue);
    step.number = *venue;
    return std::nullopt;
}

std::optional<std::string> readAuto(RoadStep& step, std::string_view rest) {
    const auto spins = wholeNumber(rest);
    if (!spins || *spins < 1 || *spins > kMaxAutoSpins) {
        return "wants a number of spins from 1 to " + std::to_string(kMaxAutoSpins);
    }
    step.number = *spins;
    return std::nullopt;
}

std::optional<std::string> readWait(RoadStep& step, std::string_view rest) {
    const auto s = seconds(rest);
    // Zero is refused here, unlike in `server clock`; exactly 3600 still passes.
    if (!s || *s <= 0 || *s > kMaxWait) return "wants a number of seconds above 0, up to " + std::to_string(static_cast<int>(kMaxWait));
    step.seconds = *s;
    return std::nullopt;
}

std::optional<std::string> readExpect(RoadStep& step, std::string_view rest) {
    // At least 3 characters means at least one between the quotes, so `""` is refused. Only the
    // outer quotes are removed: `"a"b"` looks for a"b.
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return "wants a text in double quotes";
    step.argument = rest.substr(1, rest.size() - 2);
    return std::nullopt;
}

// The optional words are recognised only in the order open, unconfirmed, times, because each is
// tested once and then skipped. For example "times 3 50 10,-2/-" sets times to 3 and toWin to 50,
// and gives two lists, {10, -2} and an empty one.
std::optional<std::string> readServerBonus(RoadStep& step, std::string_view rest) {
    Words words = split(rest);
    if (words.action == "open") {
        step.openNow = true;
        words = split(words.rest);
    }
    if (words.action == "unconfirmed") {
        step.unconfirmed = true;
        words = split(words.rest);
    }
    if (words.action == "times") {
        const Words times = split(words.rest);
        const auto count = wholeNumber(times.action);
        if (!count) return "server bonus times wants a whole number";
        step.times = *count;
        words = split(times.rest);
    }
    const auto win = wholeNumber(words.action);
    // The lists must be a single word: a space inside them leaves a second word, which is refused.
    if (!win || *win < 0 || words.rest.empty() || split(words.rest).rest.size() > 0) {
        return "server bonus wants [open] [unconfirmed] [times <N>], the win and the lists (\"10,-2,5/...\")";
    }
    step.action = Action::ServerBonus;
    step.toWin = *win;
    std::string_view lists = words.rest;
    // Without a further '/', find gives npos and substr takes all that is left, which makes this
    // the last list. A trailing '/' leaves an empty list text, which is refused because an empty
    // list is written "-".
    while (true) {
        const std::size_t slash = lists.find('/');
        const std::string_view list = lists.substr(0, slash);
        std::vector<std::int32_t> values;
        if (list != "-") {
            for (std::string_view values_left = list; true;) {
                const std::size_t comma = values_left.find(',');
                const auto value = wholeNumber(values_left.substr(0, comma));
                if (!value) return "a list holds whole numbers split by \",\" (\"-\" for an empty one)";
                values.push_back(*value);
                if (comma == std::string_view::npos) break;
                values_left = values_left.substr(comma + 1);
            }
        }
        step.script.push_back(std::move(values));
        if (slash == std::string_view::npos) break;
        lists = lists.substr(slash + 1);
    }
    return std::nullopt;
}

// Each accepted form sets step.action itself, replacing the one readLine took from the table; a
// new form must do the same or it would run as ServerForce.
std::optional<std::string> readServer(RoadStep& step, std::string_view rest) {
    const Words words = split(rest);
    if (words.action == "clock") {
        const auto s = seconds(words.rest);
        if (!s || *s > kMaxServerClock) return "server clock wants the seconds its clock moves on, up to a year";
        step.action = Action::ServerClock;
        step.seconds = *s;
        return std::nullopt;
    }
    if (words.action == "bonus") return readServerBonus(step, words.rest);
    if (words.action == "mission") {
        const auto spins = wholeNumber(words.rest);
        if (!spins || *spins < 0) return "server mission wants the spins the current star still wants";
        step.action = Action::ServerMission;
        step.number = *spins;
        return std::nullopt;
    }
    if (words.action == "fail") {
        const Words command = split(words.rest);
        if (command.action.empty()) return "server fail wants a command and, after it, x and the number of tries";
        step.action = Action::ServerFail;
        step.argument = command.action;
        // Without an "x" count, step.spins keeps the default of RoadStep.
        if (command.rest.empty()) return std::nullopt;
        // The count must touch the x: "x3" gives 3, while "x 3" is refused because wholeNumber
        // skips no spaces.
        const auto tries = command.rest.front() == 'x' ? wholeNumber(command.rest.substr(1)) : std::nullopt;
        if (!tries || *tries < 1 || *tries > kMaxForcedSpins) {
            return "x wants a number of tries from 1 to " + std::to_string(kMaxForcedSpins);
        }
        step.spins = *tries;
        return std::nullopt;
    }
    if (words.action != "force") {
        return "the server takes \"force <branch>\", \"clock <seconds>\", \"bonus ...\", \"mission <spins>\" or \"fail <command>\"";
    }
    const Words branch = split(words.rest);
    const auto kind = branchNamed(branch.action);
    if (!kind) return "server force wants one of " + branchNames();
    step.action = Action::ServerForce;
    step.branch = *kind;
    // Read from the back: for "NinjaChain 4 x10" args is "4 x10", the last word gives spins = 10,
    // and "4" remains as the chain length. With "x10" alone nothing remains and the length keeps
    // its default.
    std::string_view args = branch.rest;
    // A run of spins last: "x" and their number.
    if (const std::size_t last = args.rfind(' '), at = last == std::string_view::npos ? 0 : last + 1;
        args.size() > at && args[at] == 'x') {
        const auto spins = wholeNumber(args.substr(at + 1));
        if (!spins || *spins < 1 || *spins > kMaxForcedSpins) {
            return "x wants a number of spins from 1 to " + std::to_string(kMaxForcedSpins);
        }
        step.spins = *spins;
        args = args.substr(0, at);
        while (!args.empty() && args.back() == ' ') args.remove_suffix(1);
    }
    if (args.empty()) return std::nullopt;
    const auto chain = wholeNumber(args);
    // Whatever remains must be a length, so any leftover after another branch ends in this refusal
    // as well.
    if (*kind != testserver::Forced::NinjaChain || !chain || *chain < 1 || *chain > testserver::kLongestChain) {
        return "only NinjaChain takes a length, from 1 to " + std::to_string(testserver::kLongestChain);
    }
    step.number = *chain;
    return std::nullopt;
}

// `read` gets the words after the action. It is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct ActionRow {
    std::string_view name;
    Action action;
    std::optional<std::string> (*read)(RoadStep&, std::string_view);
};

const ActionRow kActions[] = {
    {"enter", Action::Enter, &readEnter},
    {"spin", Action::Spin, [](RoadStep&, std::string_view rest) { return noArguments(rest); }},
    {"auto", Action::Auto, &readAuto},
    {"tap", Action::Tap,
     [](RoadStep& step, std::string_view rest) -> std::optional<std::string> {
         if (rest.empty()) return "wants a path or a name";
         step.argument = rest;
         return std::nullopt;
     }},
    {"back", Action::Back, [](RoadStep&, std::string_view rest) { return noArguments(rest); }},
    {"wait", Action::Wait, &readWait},
    {"scene", Action::Scene,
     [](RoadStep& step, std::string_view rest) -> std::optional<std::string> {
         // A second word is refused here, whereas `tap` keeps its whole rest, inner spaces
         // included.
         if (rest.empty() || split(rest).rest.size() > 0) return "wants one scene name";
         step.argument = rest;
         return std::nullopt;
     }},
    {"expect", Action::Expect, &readExpect},
    {"expect-balance", Action::ExpectBalance, [](RoadStep&, std::string_view rest) { return noArguments(rest); }},
    {"server", Action::ServerForce, &readServer},
    {"bonus", Action::Bonus,
     [](RoadStep& step, std::string_view rest) -> std::optional<std::string> {
         if (rest != "first" && rest != "last") return "wants first or last";
         step.last = rest == "last";
         return std::nullopt;
     }},
};

// Fills the step from its line; the reason when the line does not fit.
std::optional<std::string> readLine(RoadStep& step, std::string_view line) {
    const Words words = split(line);
    for (const ActionRow& row : kActions) {
        if (row.name != words.action) continue;
        // Set before the reader runs, so that readServer can overwrite it with the action of its
        // own subcommand.
        step.action = row.action;
        return row.read(step, words.rest);
    }
    return "no such action; a line is one of enter, spin, auto, tap, back, wait, scene, expect, expect-balance, bonus, "
           "server";
}

}  // namespace

// Gives a road only when all lines fit; `error` is written only on failure. Text with nothing but
// blank and '#' lines gives a road without steps.
std::optional<RoadScript> RoadScript::parse(std::string_view text, std::string& error) {
    RoadScript road;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        // Skips the newline; after a last line without one, start passes the size and the loop
        // ends.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the one an
        // editor shows.
        ++number;
        // '#' opens a comment only as the first character after trimming; later in a line it
        // belongs to the arguments.
        if (line.empty() || line.front() == '#') continue;
        RoadStep step;
        step.line = number;
        step.text = line;
        // A refused step may already be partly filled, which does no harm since it is dropped with
        // the road.
        if (auto why = readLine(step, line)) {
            error = failure(step, *why);
            return std::nullopt;
        }
        road.steps_.push_back(std::move(step));
    }
    return road;
}

std::string RoadScript::failure(const RoadStep& step, const std::string& why) {
    return "road line " + std::to_string(step.line) + " (`" + step.text + "`): " + why;
}
