#include "testserver/RequestHeader.h"

#include <gtest/gtest.h>

namespace {

using testserver::RequestHeader;

std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(RequestHeaderTest, ReadsEveryFieldAtItsOffset) {
    struct Case {
        const char* name;
        RequestHeader header;
        std::string uidBytes;
    };
    const Case cases[] = {
        {"negative uid sign-extended", {-1, "0123456789abcdef0123456789abcdef", 1, 0x010203}, std::string(8, '\xff')},
        {"small uid", {5, "tok", 7, 0x020000}, bytesOf({5, 0, 0, 0, 0, 0, 0, 0})},
        {"empty token", {10001, "", 2147483647, 0}, bytesOf({0x11, 0x27, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.header.bytes();
        ASSERT_EQ(bytes.size(), RequestHeader::kSize);
        EXPECT_EQ(bytes.substr(0, 8), c.uidBytes);
        auto back = RequestHeader::parse(bytes + "record");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->uid, c.header.uid);
        EXPECT_EQ(back->token, c.header.token);
        EXPECT_EQ(back->serial, c.header.serial);
        EXPECT_EQ(back->appVersion, c.header.appVersion);
    }
}

TEST(RequestHeaderTest, TokenIsCutToThirtyTwoBytesAndPaddingIsDropped) {
    RequestHeader h{1, std::string(40, 'a'), 1, 0};
    const std::string bytes = h.bytes();
    EXPECT_EQ(bytes.substr(8, 32), std::string(32, 'a'));
    EXPECT_EQ(RequestHeader::parse(bytes)->token, std::string(32, 'a'));

    RequestHeader shortToken{1, "abc", 1, 0};
    EXPECT_EQ(shortToken.bytes().substr(11, 29), std::string(29, '\0'));
}

TEST(RequestHeaderTest, ShorterBodyHasNoHeader) {
    EXPECT_FALSE(RequestHeader::parse(std::string(47, '\0')).has_value());
    EXPECT_FALSE(RequestHeader::parse("").has_value());
}

TEST(RequestHeaderTest, TextShowsTheDottedVersion) {
    RequestHeader h{42, "t", 3, (1 << 16) | (2 << 8) | 3};
    EXPECT_EQ(h.text(), "uid=42 token=t serial=3 version=1.2.3");
}

}  // namespace
