/*
 * Pins the byte layout of the 48-byte request header: 8 bytes of user id, 32 of token, then two
 * 4-byte integers, with the numbers in little-endian order. A last test covers the BufferUtil
 * writers by themselves.
 */
#include "net/BufferUtil.h"
#include "net/ProtoHeader.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Nothing is bounds-checked: from + count must stay within the vector.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(ProtoHeader, FieldsLandLittleEndianAtTheirOffsets) {
    // The last value packs to 0x00010203, so its bytes come out as 3, 2, 1, 0.
    ProtoHeader header{5, "0123456789abcdef0123456789abcdef", 0x01020304, (1 << 16) | (2 << 8) | 3};
    Bytes bytes;
    header.write(bytes);

    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(slice(bytes, 0, 8), (Bytes{5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 40), header.token);
    EXPECT_EQ(slice(bytes, 40, 4), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(slice(bytes, 44, 4), (Bytes{3, 2, 1, 0}));
}

// Widening with zeros instead would leave bytes 4 to 7 at 0.
TEST(ProtoHeader, NegativeUidIsSignExtended) {
    Bytes bytes;
    ProtoHeader{-1, "", 1, 0}.write(bytes);
    EXPECT_EQ(slice(bytes, 0, 8), Bytes(8, 0xFF));
}

TEST(ProtoHeader, TokenIsCutOrPaddedToThirtyTwoBytes) {
    struct Case {
        std::string token;
        std::string expected;
    };
    const std::string long40(40, 'x');
    const Case cases[] = {
        {"", std::string(32, '\0')},
        {"abc", "abc" + std::string(29, '\0')},
        {long40, std::string(32, 'x')},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        ProtoHeader{1, c.token, 2, 3}.write(bytes);
        ASSERT_EQ(bytes.size(), 48u) << c.token;
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 40), c.expected) << c.token;
        EXPECT_EQ(bytes[40], 2) << "serial must follow the token field, token " << c.token;
    }
}

TEST(ProtoHeader, OverwritesWhateverTheVectorHeld) {
    Bytes bytes(100, 0xAB);
    // The one-byte token fills offset 8, so its padding runs from 9 to 39, 31 bytes.
    ProtoHeader{7, "t", 9, 0}.write(bytes);
    ASSERT_EQ(bytes.size(), 48u);
    // Old bytes behind the short token must not survive in the padding.
    EXPECT_EQ(slice(bytes, 9, 31), Bytes(31, 0));
}

// Each write ends the vector at position plus length and keeps the bytes before the position. An
// int at 2 cuts 20 bytes to 6; a string at 10 grows 8 bytes to 12, with the gap at 8 and 9 zeroed.
TEST(BufferUtil, WritersSizeTheVectorToTheirEnd) {
    Bytes bytes(20, 0xEE);
    BufferUtil::writeInt(bytes, 2, -2);
    EXPECT_EQ(bytes, (Bytes{0xEE, 0xEE, 0xFE, 0xFF, 0xFF, 0xFF}));

    BufferUtil::writeLong(bytes, 0, 0x0102030405060708LL);
    EXPECT_EQ(bytes, (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));

    BufferUtil::writeString(bytes, 10, "hi");
    EXPECT_EQ(bytes, (Bytes{8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 'h', 'i'}));
}

}  // namespace
