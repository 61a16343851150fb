/*
 * Pins down the byte layout of the header that precedes a request's record: uid in bytes 0 to 7,
 * token in bytes 8 to 39, then serial and version. Most checks write a header with bytes() and
 * read it back with parse(), while literal bytes fix the parts that a round trip alone would not
 * prove.
 */
#include "testserver/RequestHeader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using testserver::RequestHeader;

TEST(RequestHeaderTest, ReadsEveryFieldAtItsOffset) {
    // Plain data only: a table of strings built in place leaves GCC's optimiser a clean-up path for
    // half-built rows that it cannot follow, and it warns about it.
    struct Case {
        const char* name;
        std::int64_t uid;
        const char* token;
        std::int32_t serial;
        std::int32_t appVersion;
        // The uid is laid out lowest byte first: 10001 is 0x2711, so its bytes begin 0x11, 0x27.
        std::array<unsigned char, 8> uidBytes;
    };
    constexpr Case cases[] = {
        {"negative uid sign-extended", -1, "0123456789abcdef0123456789abcdef", 1, 0x010203,
         {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"small uid", 5, "tok", 7, 0x020000, {5, 0, 0, 0, 0, 0, 0, 0}},
        {"empty token", 10001, "", 2147483647, 0, {0x11, 0x27, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RequestHeader header{c.uid, c.token, c.serial, c.appVersion};
        const std::string bytes = header.bytes();
        ASSERT_EQ(bytes.size(), RequestHeader::kSize);
        EXPECT_EQ(bytes.substr(0, 8), std::string(c.uidBytes.begin(), c.uidBytes.end()));
        // The text added after the header stands for a request's record; parse must read the front
        // and accept what follows.
        auto back = RequestHeader::parse(bytes + "record");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->uid, header.uid);
        EXPECT_EQ(back->token, header.token);
        EXPECT_EQ(back->serial, header.serial);
        EXPECT_EQ(back->appVersion, header.appVersion);
    }
}

TEST(RequestHeaderTest, TokenIsCutToThirtyTwoBytesAndPaddingIsDropped) {
    RequestHeader h{1, std::string(40, 'a'), 1, 0};
    const std::string bytes = h.bytes();
    EXPECT_EQ(bytes.substr(8, 32), std::string(32, 'a'));
    // A token that fills its field leaves no room for a closing zero, so parse has to stop at 32
    // bytes by itself.
    EXPECT_EQ(RequestHeader::parse(bytes)->token, std::string(32, 'a'));

    RequestHeader shortToken{1, "abc", 1, 0};
    // The token starts at byte 8, so "abc" ends before byte 11, and the 29 bytes up to byte 40
    // must be zero.
    EXPECT_EQ(shortToken.bytes().substr(11, 29), std::string(29, '\0'));
}

TEST(RequestHeaderTest, ShorterBodyHasNoHeader) {
    // One byte short of the full header, 8 + 32 + 4 + 4 = 48.
    EXPECT_FALSE(RequestHeader::parse(std::string(47, '\0')).has_value());
    EXPECT_FALSE(RequestHeader::parse("").has_value());
}

TEST(RequestHeaderTest, TextShowsTheDottedVersion) {
    // Each part of the version takes one byte, so 1.2.3 is packed as 0x010203, or 66051.
    RequestHeader h{42, "t", 3, (1 << 16) | (2 << 8) | 3};
    EXPECT_EQ(h.text(), "uid=42 token=t serial=3 version=1.2.3");
}

}  // namespace
