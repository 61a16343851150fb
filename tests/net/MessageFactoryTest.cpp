#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/MessageFactory.h"
#include "net/dao/lumenvale_types.h"
#include "tests/net/support/WireRecordTable.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using wiretest::Bytes;
using wiretest::fromHex;

Bytes padded(Bytes bytes, std::size_t length) {
    bytes.resize(length, 0x41);
    return bytes;
}

constexpr std::size_t kHeader = 48;
constexpr std::size_t kSimpleRequestLength = 29;

// ---------------------------------------------------------------------------------------------
// Encoding after a header.

struct EncodeCase {
    const char* name;
    std::size_t before;  // bytes in the vector before encoding (all 0xAB)
    std::size_t pos;
};

void PrintTo(const EncodeCase& row, std::ostream* out) {
    *out << row.name;
}

class EncodeAtTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeAtTest, SizesTheVectorToPosPlusTheBody) {
    const auto& row = GetParam();
    Bytes bytes(row.before, 0xAB);
    Bytes alone;
    ASSERT_EQ(MessageFactory::encode(dao::SimpleRequest(), alone, 0), kSimpleRequestLength);

    EXPECT_EQ(MessageFactory::encode(dao::SimpleRequest(), bytes, row.pos), kSimpleRequestLength);

    ASSERT_EQ(bytes.size(), row.pos + kSimpleRequestLength);
    for (std::size_t i = 0; i < row.pos; ++i) {
        ASSERT_EQ(bytes[i], i < row.before ? 0xAB : 0x00) << "byte " << i;
    }
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(row.pos), bytes.end()), alone);
}

INSTANTIATE_TEST_SUITE_P(MessageFactory, EncodeAtTest,
                         testing::Values(EncodeCase{"EmptyVectorAtZero", 0, 0},
                                         EncodeCase{"EmptyVectorGrowsWithZeros", 0, kHeader},
                                         EncodeCase{"AfterTheHeader", kHeader, kHeader},
                                         EncodeCase{"LongerVectorIsCut", 100, kHeader}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MessageFactoryTest, AllOptionalUnsetRecordIsTheStopByteAfterTheHeader) {
    dao::LogonRequest unset;
    unset.__isset.uuid = false;
    unset.__isset.country = false;
    unset.__isset.language = false;
    for (const Bytes& body : {Bytes(kHeader, 0x11), Bytes()}) {
        Bytes bytes = body;
        EXPECT_EQ(MessageFactory::encode(unset, bytes, kHeader), 1u);
        ASSERT_EQ(bytes.size(), kHeader + 1);
        EXPECT_EQ(bytes.back(), 0x00);
    }
    Bytes bytes(kHeader, 0x11);
    EXPECT_EQ(MessageFactory::encode(dao::RefreshLumenvaleResponse(), bytes, kHeader), 1u);
    EXPECT_EQ(bytes.size(), kHeader + 1);
}

// ---------------------------------------------------------------------------------------------
// Decoding from a position.

TEST(MessageFactoryTest, DecodeReadsFromPosAndReturnsTheBytesAvailable) {
    dao::SimpleResponse reply;
    reply.inum1 = 42;
    Bytes bytes(kHeader, 0xFF);  // not a valid body on its own
    const std::size_t length = MessageFactory::encode(reply, bytes, kHeader);

    dao::SimpleResponse decoded;
    EXPECT_EQ(MessageFactory::decode(decoded, bytes, kHeader), static_cast<long>(length));
    EXPECT_EQ(decoded.inum1, 42);
    EXPECT_TRUE(MessageFactory::lastError().empty());
}

TEST(MessageFactoryTest, DecodeCountsTrailingBytesAsAvailable) {
    dao::SimpleResponse decoded;
    EXPECT_EQ(MessageFactory::decode(decoded, fromHex("25 54 00 EE EE"), 0), 5);
    EXPECT_EQ(decoded.inum1, 42);
}

struct BadRange {
    const char* name;
    std::size_t size;
    std::size_t pos;
    const char* reason;
};

void PrintTo(const BadRange& row, std::ostream* out) {
    *out << row.name;
}

class DecodeRangeTest : public testing::TestWithParam<BadRange> {};

TEST_P(DecodeRangeTest, FailsWithoutReading) {
    const auto& row = GetParam();
    const Bytes bytes(row.size, 0x00);
    dao::BonusResponse reply;
    reply.succeed = false;
    reply.bonusToWin = 5;
    EXPECT_EQ(MessageFactory::decode(reply, bytes, row.pos), -1);
    EXPECT_NE(MessageFactory::lastError().find(row.reason), std::string::npos) << MessageFactory::lastError();
    // Reset to a freshly constructed record.
    EXPECT_TRUE(reply.succeed);
    EXPECT_EQ(reply.bonusToWin, 0);
}

INSTANTIATE_TEST_SUITE_P(
    MessageFactory, DecodeRangeTest,
    testing::Values(BadRange{"PosPastTheEnd", 10, 11, "past the end"},
                    BadRange{"NothingAtPos", 10, 10, "no bytes"},
                    BadRange{"EmptyBody", 0, 0, "no bytes"},
                    BadRange{"OverTheMessageLimit", MessageFactory::kMaxMessageBytes + 1, 0, "message limit"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Forged lengths and nesting. Each must fail at a limit, which the reader checks before it sizes
// anything: a "size limit" failure proves the claimed memory was never asked for.

struct Forgery {
    const char* name;
    const char* record;
    Bytes body;
    const char* reason;
};

void PrintTo(const Forgery& row, std::ostream* out) {
    *out << row.name;
}

class ForgedBodyTest : public testing::TestWithParam<Forgery> {};

TEST_P(ForgedBodyTest, FailsAtALimit) {
    const auto& row = GetParam();
    const auto& record = wiretest::wireRecord(row.record);
    Bytes reencoded;
    std::string error;
    EXPECT_EQ(record.decodeAndReencode(row.body, reencoded, error), -1);
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    EXPECT_EQ(reencoded, record.encodeConstructed());
}

Bytes nestedUnknownStructs(int depth) {
    // An unknown field (id 15) of type struct whose first field is again a struct, `depth` deep.
    Bytes body{0xFC};
    body.insert(body.end(), static_cast<std::size_t>(depth - 1), 0x1C);
    body.insert(body.end(), static_cast<std::size_t>(depth + 1), 0x00);
    return body;
}

const char* const kSizeLimit = "Exceeded size limit";

INSTANTIATE_TEST_SUITE_P(
    MessageFactory, ForgedBodyTest,
    testing::Values(
        // lastWnName (id 4) claims 2^31 - 1 bytes in a 40-byte body.
        Forgery{"StringMemberClaims2GB", "JackpotRespInfo", padded(fromHex("48 FFFFFFFF07"), 40), kSizeLimit},
        // The same claim in a field the reply does not have, which the reader skips.
        Forgery{"SkippedStringClaims2GB", "SimpleResponse", padded(fromHex("F8 FFFFFFFF07"), 40), kSizeLimit},
        // A claim under the string limit but longer than the body.
        Forgery{"StringLongerThanTheBody", "JackpotRespInfo", padded(fromHex("48 E807"), 40), kSizeLimit},
        Forgery{"NegativeStringLength", "JackpotRespInfo", padded(fromHex("48 FFFFFFFF0F"), 40), "Negative size"},
        // responseList (id 2) claims 2^31 - 1 spin records.
        Forgery{"RecordListClaims2G", "SpinResponseList", padded(fromHex("29 FC FFFFFFFF07"), 40), kSizeLimit},
        // slot (id 6): one row that claims 2^31 - 1 values.
        Forgery{"InnerListClaims2G", "SpinResponse", padded(fromHex("69 19 F5 FFFFFFFF07"), 40), kSizeLimit},
        // priceMap (id 2) claims 2^31 - 1 entries.
        Forgery{"MapClaims2G", "ScratchCardResponse", padded(fromHex("2B FFFFFFFF07 55"), 40), kSizeLimit},
        // machineInfos (id 1): more entries than the body has bytes.
        Forgery{"RecordMapLongerThanTheBody", "SlotMachineAskResponse", padded(fromHex("1B 64 4C"), 40), kSizeLimit},
        Forgery{"SkippedListClaims2G", "SimpleResponse", padded(fromHex("F9 F5 FFFFFFFF07"), 40), kSizeLimit},
        Forgery{"DeepUnknownNesting", "SimpleResponse", nestedUnknownStructs(100), "Exceeded depth limit"},
        // A field header with a wire type the protocol does not have.
        Forgery{"UnknownWireType", "SimpleResponse", fromHex("1D 00"), "don't know what type"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MessageFactoryTest, NestingWithinTheDepthLimitIsSkipped) {
    // The deepest path of the schema plus room for unknown nesting still decodes.
    const Bytes body = nestedUnknownStructs(MessageFactory::kMaxDepth - 1);
    dao::SimpleResponse reply;
    EXPECT_EQ(MessageFactory::decode(reply, body, 0), static_cast<long>(body.size()));
}

}  // namespace
