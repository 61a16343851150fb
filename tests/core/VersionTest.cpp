/*
 * Checks the conversion between a version's text and its packed number, and the Version object
 * that carries both. The major part sits above bit 16, the minor in bits 8 to 15 and the patch in
 * the low 8, so "1.2.3" is 65536 + 512 + 3 = 66051.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/utils/Version.h"

namespace {

TEST(VersionTest, ParseOfATextPacksMajorMinorAndPatch) {
    struct Case {
        const char* text;
        int value;
    };
    // A piece that does not start with digits counts as 0 without disturbing the others. 4096 and
    // 256 are each one past the largest value of their field, so all their kept bits are zero.
    const Case cases[] = {
        {"1.2.3", 66051},
        {"2.10", 2 * 65536 + 10 * 256},
        {"1", 65536},
        {"", 0},
        {"a.b.c", 0},
        {"1.x.3", 65536 + 3},
        {"1.2.3-beta", 66051},
        {"1.2.3.4", 66051},       // pieces past the third are ignored
        {"4096.256.256", 0},      // each piece keeps only its own bits
        {"4095.255.255", (4095 << 16) | (255 << 8) | 255},
        {"-1.2", 2 * 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Version::parse(std::string(c.text)), c.value) << c.text;
    }
}

TEST(VersionTest, ParseOfANumberShowsThePatchOnlyWhenItIsNotZero) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.0"},
        {66051, "1.2.3"},
        {2 * 65536 + 10 * 256, "2.10"},
        {(4095 << 16) | (255 << 8) | 1, "4095.255.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Version::parse(c.value), c.text) << c.value;
    }
    EXPECT_EQ(Version::parse(Version::parse(std::string("2.10"))), "2.10");
}

TEST(VersionTest, TheValueTypeKeepsItsTextAndValueTogether) {
    const Version none;
    EXPECT_EQ(none.getValue(), 0);
    // The default text is "0", not the "0.0" that parse(0) gives.
    EXPECT_EQ(none.getString(), "0");

    const Version fromText(std::string("1.2.0"));
    EXPECT_EQ(fromText.getValue(), 66048);
    EXPECT_EQ(fromText.getString(), "1.2.0");  // the text as given

    const Version fromNumber(66048);
    // 66048 is 65536 + 512 with a zero patch, so the ".0" of "1.2.0" is lost on the way through
    // the number.
    EXPECT_EQ(fromNumber.getString(), "1.2");

    Version changed(66051);
    changed.setString("3.0.1");
    EXPECT_EQ(changed.getValue(), 3 * 65536 + 1);
}

}  // namespace
