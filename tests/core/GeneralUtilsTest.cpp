/*
 * Checks four independent helpers: number formatting, string splitting, a point-in-polygon test
 * and UUID generation. The first three run through tables of inputs and expected results that
 * concentrate on edge cases. The UUID output is random, so its form and uniqueness are checked
 * instead of a value.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/GeneralUtils.h"

namespace {

using engine::Vec2;

TEST(GeneralUtilsTest, DoubleStringRoundsHalfAwayFromZero) {
    struct Case {
        double x;
        const char* text;
    };
    // A value that rounds to zero from below prints without a minus sign. Huge values are clamped
    // to the largest 64-bit integer, and the negative limit is its mirror image, ending in 807 as
    // well.
    const Case cases[] = {
        {0.0, "0"},       {2.5, "3"},   {-2.5, "-3"}, {-0.4, "0"}, {-0.5, "-1"},   {2.49, "2"},
        {1e6, "1000000"}, {-7.0, "-7"}, {1e30, "9223372036854775807"}, {-1e30, "-9223372036854775807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralUtils::doubleString(c.x), c.text) << c.x;
    }
    // NaN compares false with every bound, so clamping alone would not catch it.
    EXPECT_EQ(GeneralUtils::doubleString(std::nan("")), "0");
}

TEST(GeneralUtilsTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    // N separators give N + 1 pieces, so empty text still gives one empty piece. A separator
    // matches only as a whole, and an empty one leaves the text undivided.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {"1.2.3", ".", {"1", "2", "3"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a:b", "::", {"a:b"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralUtils::split(c.text, c.separator), c.pieces) << c.text << " at " << c.separator;
    }
}

TEST(GeneralUtilsTest, PointInPolygonUsesTheEvenOddRule) {
    const std::vector<Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A "U" shape: the notch between its arms is outside.
    const std::vector<Vec2> cup = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const std::vector<Vec2> triangle = {{0, 0}, {10, 0}, {5, 10}};
    struct Case {
        const std::vector<Vec2>* polygon;
        Vec2 point;
        bool inside;
    };
    // A ray to the right from (15, 20) crosses the cup at x 20 and 30, an even count, so the point
    // is outside. From (5, 20) it crosses at 10, 20 and 30, an odd count, so it is inside.
    const Case cases[] = {
        {&square, {5, 5}, true},
        {&square, {15, 5}, false},
        {&square, {-1, 5}, false},
        {&square, {5, 11}, false},
        {&cup, {5, 20}, true},
        {&cup, {15, 20}, false},  // in the notch
        {&cup, {25, 20}, true},
        {&cup, {15, 5}, true},
        {&triangle, {5, 5}, true},
        {&triangle, {1, 8}, false},
        {&triangle, {9, 8}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeneralUtils::newPointIsInPolygon(c.point, *c.polygon), c.inside)
            << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(GeneralUtils::newPointIsInPolygon({0, 0}, {}));
}

TEST(GeneralUtilsTest, GenerateUuidIsThirtyTwoLowerCaseHexDigitsOfVersionFour) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string uuid = GeneralUtils::generateUUID();
        // The length is asserted first because fixed positions are indexed below.
        ASSERT_EQ(uuid.size(), 32u) << uuid;
        EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef"), std::string::npos) << uuid;
        EXPECT_EQ(uuid[12], '4') << uuid;                                  // version 4
        EXPECT_NE(std::string("89ab").find(uuid[16]), std::string::npos) << uuid;  // the standard variant
        seen.insert(uuid);
    }
    // Duplicates collapse in the set, so 50 entries mean that no two ids were equal.
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
