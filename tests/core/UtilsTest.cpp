/*
 * Checks the static helpers of Utils: number, time and date text, file names from URLs, cutting
 * and replacing of strings, run times and the scaling of a node to a width. Most tests walk a
 * local table of inputs and expected results, with the edge cases beside the ordinary ones. Two
 * tests touch shared engine state, the wall clock and the autorelease pool, and restore or empty
 * it before they end.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/utils/Utils.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/RefPtr.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Node.h"

namespace {

// The sign must stay out of the grouping, or -123 would come out as "-,123". LLONG_MIN is the hard
// case: its magnitude does not fit a long long, so simply negating the number would overflow.
TEST(UtilsTest, FormatNumberGroupsTheDigitsOfTheMagnitude) {
    struct Case {
        long long number;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {123, "123"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {-5, "-5"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::formatNumber(c.number), c.text) << c.number;
    }
    EXPECT_EQ(Utils::formatNumberWithStr("1234"), "1,234");
    EXPECT_EQ(Utils::formatNumberWithStr(""), "");
}

// Digits past the third are dropped, not rounded, so 1999 gives "1.99K" and never shows more than
// there is. The point moves with the size: 1234 is "1.23K", 12345 is "12.3K", and 123456 is "123K"
// with no point left.
TEST(UtilsTest, FormatNumDigitKeepsThreeDigitsWithoutRoundingAndAddsTheLetter) {
    struct Case {
        long long number;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1999, "1.99K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999999, "999K"},
        {1234567, "1.23M"},
        {9999999999, "9.99G"},
        {1234567890123, "1.23T"},
        {1234567890123456, "1.23P"},
        {LLONG_MAX, "9.22E"},
        {-999, "-999"},
        {-1234, "-1.23K"},
        {-123456, "-123K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::formatNumDigit(c.number), c.text) << c.number;
    }
    // Past the last letter the leading digits are all kept.
    EXPECT_EQ(Utils::formatNumDigitWithStr(std::string(22, '1')), "1.11B");
    // The last letter stands for 21 digits: 22 ones leave one digit before the point, while 25
    // ones leave four and no room for a fraction.
    EXPECT_EQ(Utils::formatNumDigitWithStr(std::string(25, '1')), "1111B");
}

// Both forms drop whole days first, and the short one then folds hours into minutes. 90000000 ms
// is 25 hours or 1500 minutes; less the 1440 of a day that leaves "01:00:00" or "60:00". Parts of
// a second are cut off, and negative times show as zero.
TEST(UtilsTest, TimeStringShowsHoursOfTheDay) {
    struct Case {
        long ms;
        bool shortForm;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "00:00:00"},
        {999, false, "00:00:00"},
        {3725000, false, "01:02:05"},
        {3725000, true, "62:05"},
        {90000000, false, "01:00:00"},  // a day and an hour
        {90000000, true, "60:00"},
        {86399000, false, "23:59:59"},
        {86399000, true, "1439:59"},
        {-5000, false, "00:00:00"},  // a deadline that has passed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::time_string(c.ms, c.shortForm), c.text) << c.ms << (c.shortForm ? " short" : "");
    }
}

TEST(UtilsTest, TimemillisToDateIsTheLocalMonthAndDay) {
    const long long ms = 1700000000123LL;
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    // The expected text goes through the machine's own time zone, so the test holds wherever it
    // runs.
    localtime_r(&seconds, &local);
    char expected[16];
    std::strftime(expected, sizeof expected, "%m/%d", &local);
    EXPECT_EQ(Utils::timemillisToDate(ms), expected);
    EXPECT_EQ(Utils::timemillisToDate(ms).size(), 5u);
}

TEST(UtilsTest, GetCurrentTimeReadsTheSharedWallClock) {
    engine::WallClock::setSource([] { return 1700000000123LL; });
    EXPECT_EQ(Utils::getCurrentTime(), 1700000000123LL);
    // The source is shared by all readers of the clock; left in place, it would freeze the time
    // for later tests.
    engine::WallClock::reset();
    // Back on the system clock: some time after the fixed one above.
    EXPECT_GT(Utils::getCurrentTime(), 1700000000123LL);
}

// The name is what follows the last slash, up to the question mark. A URL ending in a slash has no
// name, so callers must be ready for an empty result.
TEST(UtilsTest, HttpToFileNameTakesTheLastPieceWithoutTheQuery) {
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://host/a/b/pic.jpg?size=50&x=1", "pic.jpg"},
        {"https://host/a/pic.png", "pic.png"},
        {"pic.png", "pic.png"},
        {"pic.png?v=2", "pic.png"},
        {"https://host/a/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::httpToFileName(c.url), c.name) << c.url;
    }
}

TEST(UtilsTest, CutStringCountsUtf16Units) {
    struct Case {
        std::string text;
        float ratio;
        std::string result;
    };
    const std::string pile = "\xF0\x9F\x92\xB0";  // one character, two UTF-16 units
    const Case cases[] = {
        {"abcdef", 0.5f, "abc..."},
        {"abcdef", 1.0f, "abcdef"},
        {"abcdef", 2.0f, "abcdef"},
        {"abcdef", 0.0f, ""},
        {"abcdef", -1.0f, ""},
        {"abcdef", 0.99f, "abcde..."},
        {"\xC3\xA9t\xC3\xA9", 0.67f, "\xC3\xA9t..."},  // "été": whole characters
        {pile + pile, 0.5f, pile + "..."},
        {pile + "ab", 0.25f, "..."},  // half a pair is never kept
        {"ab\xFF", 0.5f, "ab\xFF"},   // not UTF-8: unchanged
        {"ab\xC3", 0.5f, "ab\xC3"},   // cut short inside a character
        {"", 0.5f, "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::cutString(c.text, c.ratio), c.result) << c.text << " x " << c.ratio;
    }
}

// Between the points the time is interpolated linearly: 15 lies halfway from 10 (3.0) to 20 (4.5),
// which gives 3.75. Counts of zero or less give 0.001 rather than 0, and from 100 on the time
// stays at 9.
TEST(UtilsTest, CheckRunTimeFollowsThePointsOfTheTable) {
    struct Case {
        int count;
        float seconds;
    };
    const Case cases[] = {
        {-3, 0.001f}, {0, 0.001f}, {1, 0.3f},   {10, 3.0f},  {15, 3.75f}, {20, 4.5f},
        {30, 5.25f},  {40, 6.0f},  {60, 6.75f}, {80, 7.5f},  {90, 8.25f}, {100, 9.0f},
        {500, 9.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Utils::checkRunTime(c.count), c.seconds) << c.count;
    }
}

// The search resumes behind the inserted text. Replacing "a" by "aa" in "aaa" therefore ends at
// six letters, where a rescan would never finish, and "aaaa" with "aa" to "a" stops at "aa". An
// empty search text leaves the input alone.
TEST(UtilsTest, ReplaceAllDoesNotRescanReplacedText) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const Case cases[] = {
        {"1.2.3", ".", "_", "1_2_3"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        {"a-b-", "-", "", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::replaceAll(c.text, c.from, c.to), c.result) << c.text;
    }
}

// -3 becomes "x3". The magnitude of INT_MIN, 2147483648, is one more than an int can hold, so
// negating it as an int would overflow.
TEST(UtilsTest, ToStringWritesNegativeValuesAsMultipliers) {
    const int cases[][2] = {{0, 0}, {12, 0}, {-3, 0}, {INT_MIN, 0}};
    const char* expected[] = {"0", "12", "x3", "x2147483648"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int n = cases[i][0];
        EXPECT_EQ(Utils::toString<int>(n), expected[i]);
    }
}

// The result is the smaller of the asked scale and maxWidth / width: 80 at scale 2 would be 160
// wide, so 100 / 80 = 1.25 is used. A maxWidth of 0 switches the limit off instead of scaling to
// nothing.
TEST(UtilsTest, CheckWordWidthNeverLetsTheNodeGrowPastTheWidth) {
    struct Case {
        float width;
        float maxWidth;
        float scale;
        float result;
    };
    const Case cases[] = {
        {50, 100, 1, 1},     // fits
        {200, 100, 1, 0.5},  // shrunk to the width
        {80, 100, 2, 1.25},  // the asked scale would be too wide
        {200, 0, 1, 1},      // no limit
        {100, 100, 1, 1},    // exactly the width
    };
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // One node serves all cases and keeps the scale of the one before, so each result must come
    // from the content width alone, and the scale must be set even when nothing needs shrinking.
    for (const Case& c : cases) {
        node->setContentSize(engine::Size(c.width, 20));
        Utils::CheckWordWidth(node.get(), c.maxWidth, c.scale);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.result) << c.width << " in " << c.maxWidth;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.result) << c.width << " in " << c.maxWidth;
    }
    // No frame runs in this test to empty the pool, so it is done by hand.
    engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
