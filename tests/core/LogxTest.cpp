/*
 * Drives the logx functions and checks the two places a record ends up: lines parsed back from the
 * debug and error files, and the copies that SystemLog captures. takeCaptured() hands over the
 * captured records and empties the capture, so some tests call it once to discard what came before
 * and again to read the outcome. The static_assert block at the end runs during compilation, so a
 * wrong answer from formatMatches stops the build and does not show up as a failed test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/logx.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "tests/core/support/LogFolder.h"

namespace {

using engine::SystemLog;
using lvtest::LogLine;

// Logging is already set up when a test body starts, so tests can log at once. The base also
// supplies logs(), debugs() and errors().
class LogxTest : public lvtest::LogFolder {};

TEST_F(LogxTest, EachSeverityGoesToItsFileAndToTheSystemLogUnderItsTag) {
    logx::debug("level %d", 1);
    logx::info("level %d", 2);
    logx::warn("level %d", 3);
    logx::error("level %d", 4);

    const std::vector<LogLine> debugs = this->debugs();
    const std::vector<LogLine> errors = this->errors();
    ASSERT_EQ(debugs.size(), 2u);
    ASSERT_EQ(errors.size(), 2u);

    // Refers to the parsed line and does not copy it, so debugs and errors must outlive the table.
    // The size assertions above come first because the table indexes element 1 of both vectors.
    struct Expected {
        const LogLine& line;
        unsigned long lineId;
        const char* severity;
        const char* text;
    };
    // Line ids run on across the two files: the debug file holds 1 and 2, and the error file goes
    // on with 3 instead of starting again at 1.
    const Expected expected[] = {
        {debugs[0], 1, "debug", "level 1"},
        {debugs[1], 2, "info", "level 2"},
        {errors[0], 3, "warning", "level 3"},
        {errors[1], 4, "error", "level 4"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.line.lineId, e.lineId) << e.text;
        EXPECT_EQ(e.line.severity, e.severity) << e.text;
        EXPECT_EQ(e.line.text, e.text);
    }

    const std::vector<SystemLog::Record> copies = SystemLog::takeCaptured();
    ASSERT_EQ(copies.size(), 4u);
    // The tag shortens the third severity to "warn", while the same record's severity in the file
    // reads "warning".
    const SystemLog::Record wanted[] = {
        {SystemLog::Priority::Debug, "logx <debug>", "level 1"},
        {SystemLog::Priority::Info, "logx <info>", "level 2"},
        {SystemLog::Priority::Warn, "logx <warn>", "level 3"},
        {SystemLog::Priority::Error, "logx <error>", "level 4"},
    };
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i].priority, wanted[i].priority) << i;
        EXPECT_EQ(copies[i].tag, wanted[i].tag) << i;
        EXPECT_EQ(copies[i].text, wanted[i].text) << i;
    }
}

TEST_F(LogxTest, TheTextIsCutTrimmedAndNeverReadAsAFormat) {
    const std::string outside = "%s%n%x";  // text from outside, as an argument
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so the outside text is
        // handed in as a parameter.
        void (*log)(const std::string&);
        std::string expected;
    };
    // In the last case %5s pads "ab" with three spaces on the left and %-3d pads 4 with two on the
    // right. The closing bar keeps those two spaces from being trimmed as trailing white space.
    const Case cases[] = {
        {"cut at 4092", [](const std::string&) { logx::info("%s", std::string(5000, 'a').c_str()); },
         std::string(4092, 'a')},
        {"two line ends dropped", [](const std::string&) { logx::info("done\n\n"); }, "done"},
        {"spaces tabs and returns dropped", [](const std::string&) { logx::info("x=%d \t\r\n", 7); }, "x=7"},
        {"only white space", [](const std::string&) { logx::info(" \n"); }, ""},
        {"percent sign", [](const std::string&) { logx::info("%d%%", 50); }, "50%"},
        {"outside text", [](const std::string& text) { logx::info("got:%s", text.c_str()); }, "got:%s%n%x"},
        {"numbers", [](const std::string&) { logx::info("%lld %u %.2f %5s|%-3d|", -5LL, 7u, 1.5, "ab", 4); },
         "-5 7 1.50    ab|4  |"},
    };
    for (const Case& c : cases) {
        SystemLog::takeCaptured();
        c.log(outside);
        const std::vector<SystemLog::Record> copies = SystemLog::takeCaptured();
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_EQ(copies[0].text, c.expected) << c.name;
    }

    // In the file every case is one record.
    std::vector<LogLine> lines = debugs();
    // The white-space case counts too: it leaves a record with empty text. All seven cases log at
    // info, so they stand in the debug file in table order.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, cases[i].expected) << cases[i].name;
    }
}

TEST_F(LogxTest, RecordsBeforeSetUpReachOnlyTheSystemLogAndLineIdsStartWithTheFiles) {
    // Takes logging back to the state before set-up, since the fixture has already initialised it.
    logx::shutdown();
    logx::warn("before set-up");

    ASSERT_TRUE(logx::default_global_init(logs()));
    logx::warn("after set-up");

    const std::vector<LogLine> lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    // Id 1 shows that the record logged before set-up used up no number.
    EXPECT_EQ(lines[0].lineId, 1u);
    EXPECT_EQ(lines[0].text, "after set-up");

    const std::vector<SystemLog::Record> copies = SystemLog::takeCaptured();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].text, "before set-up");
    EXPECT_EQ(copies[1].text, "after set-up");
}

TEST_F(LogxTest, PastTheRotationSizeTheSameDaysFileIsAppended) {
    // About 1.5 MiB: the sink closes its file at 1 MiB and opens the same day's file again.
    const std::string block(4000, 'r');
    // Each text is 4 + 4000 = 4004 characters, below the 4092 cut. 400 of them make 1,601,600
    // characters, so the size limit is passed about two thirds of the way through.
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        logx::debug("%04d%s", i, block.c_str());
    }
    SystemLog::takeCaptured();

    const std::vector<LogLine> lines = debugs();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(lines[i].lineId, static_cast<unsigned long>(i + 1));
        // Adding 10000 and dropping the first digit pads the number as %04d does: 7 becomes
        // "10007", then "0007".
        EXPECT_EQ(lines[i].text.substr(0, 4), std::to_string(10000 + i).substr(1)) << i;
    }
}

TEST_F(LogxTest, AFolderThatCannotBeMadeLeavesOnlyTheSystemLog) {
    lvtest::ScratchFolder other;
    // A plain file stands where a parent folder is needed, so no folder can be made beneath this
    // path.
    const std::string file = other.write("plain", "x");
    SystemLog::takeCaptured();

    EXPECT_FALSE(logx::default_global_init(file + "/logs/"));
    const std::vector<SystemLog::Record> copies = SystemLog::takeCaptured();
    ASSERT_FALSE(copies.empty());
    // Only the last record is compared, so other records may come before it.
    EXPECT_EQ(copies.back().tag, "logx <error>");
    EXPECT_EQ(copies.back().text, "cannot create the log folder " + file + "/logs/");
}

TEST_F(LogxTest, APercentSignInTheFolderIsPartOfItsName) {
    lvtest::ScratchFolder other;
    // The name holds sequences that a file name pattern could expand or shorten, "%%" among them,
    // and all must come back unchanged.
    const std::string folder = other / "100%Y%N%%/";
    ASSERT_TRUE(logx::default_global_init(folder));
    logx::error("kept");
    const std::vector<std::string> files = engine::FileUtils::getInstance()->listFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(0, folder.size()), folder);
    // Comparing lengths keeps the test independent of the day: ten date characters and
    // "_Errors.log" make 21.
    EXPECT_EQ(files[0].size(), folder.size() + std::string("YYYY-MM-DD_Errors.log").size());
}

// The format must be the caller's constant and match its arguments; these are checked while compiling.
using logx::detail::formatMatches;
static_assert(formatMatches<>("plain text and 100%%"));
static_assert(formatMatches<int, const char*, double>("%d %s %.3f"));
static_assert(formatMatches<long long, unsigned, long>("%lld %u %ld"));
static_assert(formatMatches<std::size_t, char, bool, short>("%zu %c %d %hd"));
// Each asterisk takes an int of its own, one for width and one for precision, so a single
// conversion uses three arguments.
static_assert(formatMatches<int, int, const char*>("%*.*s"));
// A float is promoted to double in a C variadic call, which is why %e accepts it.
static_assert(formatMatches<long, unsigned char, float>("%'-+ #0ld %hhu %e"));
// A char array counts as text, like a const char pointer.
static_assert(formatMatches<void*, char[4]>("%p %s"));
static_assert(!formatMatches<int>("%s"));                // a number is not text
static_assert(!formatMatches<std::string>("%s"));        // a string object is not text
static_assert(!formatMatches<long long>("%d"));          // a 64-bit number needs %lld
static_assert(!formatMatches<int>("%d %d"));             // too few arguments
static_assert(!formatMatches<int, int>("%d"));           // too many arguments
static_assert(!formatMatches<int*>("%n"));               // never written through
static_assert(!formatMatches<int>("%"));                 // cut short
static_assert(!formatMatches<double>("%d"));

}  // namespace
