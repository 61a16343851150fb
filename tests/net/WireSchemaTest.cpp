#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "net/MessageFactory.h"
#include "net/dao/lumenvale_types.h"
#include "tests/net/support/SchemaEncoder.h"
#include "tests/net/support/WireRecordTable.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using wiretest::Bytes;
using wiretest::fromHex;
using wiretest::EncodeOptions;
using wiretest::Fill;
using wiretest::RecordCodec;
using wiretest::Role;

template <class T>
Bytes encoded(const T& record) {
    Bytes bytes;
    MessageFactory::encode(record, bytes, 0);
    return bytes;
}

const wiretest::SchemaEncoder& schema() {
    static const wiretest::SchemaEncoder encoder;
    return encoder;
}

// ---------------------------------------------------------------------------------------------
// Encodings checked by hand against the compact protocol.

struct KnownEncoding {
    const char* record;
    std::string hex;
};

void PrintTo(const KnownEncoding& row, std::ostream* out) {
    *out << row.record;
}

class ConstructedEncodingTest : public testing::TestWithParam<KnownEncoding> {};

TEST_P(ConstructedEncodingTest, MatchesTheBytes) {
    const auto& row = GetParam();
    EXPECT_EQ(wiretest::wireRecord(row.record).encodeConstructed(), fromHex(row.hex));
}

// A double 0 is eight zero bytes.
const std::string D0 = " 0000000000000000 ";

INSTANTIATE_TEST_SUITE_P(
    WireSchema, ConstructedEncodingTest,
    testing::Values(
        // Seven "always" fields: four int32 0, an empty text and two doubles, then the stop.
        KnownEncoding{"SimpleRequest", "15 00 18 00 15 00 15 00 17" + D0 + "17" + D0 + "15 00 00"},
        // Three "if set" texts whose defaults make them written anyway.
        KnownEncoding{"LogonRequest", "18 00 18 00 18 00 00"},
        KnownEncoding{"TakeFriendsRequest", "12 18 00 12 18 00 00"},
        // succeed defaults to true; the list without a default stays out.
        KnownEncoding{"BonusResponse", "11 15 00 15 00 15 00 00"},
        // Nothing set: the stop byte alone.
        KnownEncoding{"RefreshLumenvaleResponse", "00"},
        // Only playedCount (id 2) has a default.
        KnownEncoding{"SlotMachineInfo", "24 00 00"},
        // Lists without a default are still written ("always"), empty.
        KnownEncoding{"RefreshChampResponse", "12 17" + D0 + "19 0C 15 00 19 0C 15 00 16 00 00"},
        // refresh and ids 10 to 12 have no default and stay out; ids 13 and 14 are "always".
        KnownEncoding{"EnterGameResponse",
                      "25 00 17" + D0 + "17" + D0 + "17" + D0 + "12 17" + D0 + "15 00 15 00 49 05 15 00 00"},
        // Ids 1-7 and 10-13 with defaults; 8, 9 and 15-18 without; logonBonus (14) and vipInfo
        // (39) always, as their own construction encodings; 40-46 and 48-51 always; 47 unused.
        KnownEncoding{"LogonResponse",
                      "16 00 15 00 17" + D0 + "17" + D0 + "17" + D0 + "15 00 12"  // 1-7
                      " 36 00 15 00 15 00 12"                                        // 10-13
                      " 1C 25 00 15 00 15 00 15 00 15 00 00"                         // 14
                      " 55 00 15 00 17" + D0 + "17" + D0 +                           // 19-22
                      " 15 00 15 00 15 00 15 00 17" + D0 + "17" + D0 +               // 23-28
                      " 15 00 15 00 15 00 15 00 12 15 00 17" + D0 + "15 00 12 15 00"  // 29-38
                      " 1C 14 00 15 00 14 00 14 00 14 00 14 00 14 00 00"             // 39
                      " 19 0C 19 05 19 05 15 00 14 00 14 00 19 0C"                   // 40-46
                      " 25 00 15 00 16 00 19 0C 00"}),                               // 48-51
    [](const auto& param) { return std::string(param.param.record); });

TEST(WireSchemaTest, FilledSimpleRequestEncodesEveryValue) {
    dao::SimpleRequest request;
    request.sceneID = 5;
    request.msg = "hi";
    request.inum1 = -1;
    request.inum2 = 300;
    request.dnum1 = 1.0;
    request.dnum2 = -2.5;
    request.inum3 = 2147483647;
    EXPECT_EQ(encoded(request), fromHex("15 0A  18 02 6869  15 01  15 D804  17 000000000000F03F"
                                        "  17 00000000000004C0  15 FEFFFFFF0F  00"));
}

// ---------------------------------------------------------------------------------------------
// Construction values and set flags.

// The flags that differ by the Default column; checked after construction and after decoding a
// body that holds no field.
void expectConstructionFlags(const dao::BonusResponse& bonus, const dao::EnterGameResponse& entry,
                             const dao::SlotMachineInfo& machine, const dao::LogonResponse& logon) {
    EXPECT_TRUE(bonus.succeed);
    EXPECT_TRUE(bonus.__isset.succeed);
    EXPECT_FALSE(bonus.__isset.bonusInfo);
    EXPECT_TRUE(entry.__isset.level);
    EXPECT_FALSE(entry.__isset.expBuff);
    EXPECT_FALSE(entry.__isset.refresh);
    EXPECT_FALSE(entry.__isset.minJackpotBetId);
    EXPECT_FALSE(machine.__isset.machineId);
    EXPECT_TRUE(machine.__isset.playedCount);
    EXPECT_FALSE(logon.__isset.newWorldUnlockLevel);
    EXPECT_FALSE(logon.__isset.logonBonus);
    EXPECT_TRUE(logon.__isset.levelCulcTypeId);
    EXPECT_TRUE(logon.__isset.uid);
}

TEST(WireSchemaTest, ConstructionSetsTheFlagsOfFieldsWithDefaults) {
    expectConstructionFlags(dao::BonusResponse(), dao::EnterGameResponse(), dao::SlotMachineInfo(),
                            dao::LogonResponse());
}

TEST(WireSchemaTest, MissingFieldsKeepTheirConstructionFlags) {
    const Bytes stopOnly{0x00};
    dao::BonusResponse bonus;
    dao::EnterGameResponse entry;
    dao::SlotMachineInfo machine;
    dao::LogonResponse logon;
    ASSERT_EQ(MessageFactory::decode(bonus, stopOnly, 0), 1);
    ASSERT_EQ(MessageFactory::decode(entry, stopOnly, 0), 1);
    ASSERT_EQ(MessageFactory::decode(machine, stopOnly, 0), 1);
    ASSERT_EQ(MessageFactory::decode(logon, stopOnly, 0), 1);
    expectConstructionFlags(bonus, entry, machine, logon);
}

TEST(WireSchemaTest, DecodingAFieldSetsItsFlag) {
    dao::SlotMachineInfo machine;
    // machineId (id 1, int16) = 7.
    ASSERT_EQ(MessageFactory::decode(machine, fromHex("14 0E 00"), 0), 3);
    EXPECT_TRUE(machine.__isset.machineId);
    EXPECT_EQ(machine.machineId, 7);
}

TEST(WireSchemaTest, RepeatedMapKeyDecodesIntoTheFirstEntry) {
    // machineInfos (id 1): two entries for key 7. The first sets machineId 7, playedCount 3 and
    // diamondPrice 9; the second only playedCount 5.
    const Bytes body = fromHex("1B 02 4C"
                               "  0E  14 0E  14 06  25 12  00"
                               "  0E  24 0A  00"
                               "00");
    dao::SlotMachineAskResponse reply;
    ASSERT_EQ(MessageFactory::decode(reply, body, 0), static_cast<long>(body.size()));
    ASSERT_EQ(reply.machineInfos.size(), 1u);
    const auto& machine = reply.machineInfos.at(7);
    EXPECT_EQ(machine.machineId, 7);
    EXPECT_EQ(machine.playedCount, 5);
    EXPECT_EQ(machine.diamondPrice, 9);
    EXPECT_TRUE(machine.__isset.machineId);
}

TEST(WireSchemaTest, NestedListsKeepTheirOwnLengths) {
    // slot (id 6): three rows of 2, 0 and 3 values.
    const Bytes body = fromHex("69 39  25 02 04  05  35 06 08 0A  00");
    dao::SpinResponse reply;
    ASSERT_GT(MessageFactory::decode(reply, body, 0), 0);
    const std::vector<std::vector<std::int32_t>> rows{{1, 2}, {}, {3, 4, 5}};
    EXPECT_EQ(reply.slot, rows);
}

// ---------------------------------------------------------------------------------------------
// Every record against the schema: what it writes when constructed, and that a body with every
// field set, with or without noise around it, survives decoding and encoding unchanged.

class EveryRecordTest : public testing::TestWithParam<RecordCodec> {};

TEST_P(EveryRecordTest, ConstructedRecordWritesWhatTheSchemaSays) {
    const auto& record = GetParam();
    EXPECT_EQ(record.encodeConstructed(), schema().encode(record.name, {Fill::Constructed}));
}

TEST_P(EveryRecordTest, FullRecordSurvivesDecodeAndEncode) {
    const auto& record = GetParam();
    const Bytes body = schema().encode(record.name, {Fill::Full});
    Bytes reencoded;
    std::string error;
    EXPECT_EQ(record.decodeAndReencode(body, reencoded, error), static_cast<long>(body.size())) << error;
    EXPECT_EQ(reencoded, body);
}

TEST_P(EveryRecordTest, SkipsUnknownIdsAndForeignWireTypesInAnyOrder) {
    const auto& record = GetParam();
    const Bytes clean = schema().encode(record.name, {Fill::Full});
    for (const EncodeOptions& options : {EncodeOptions{Fill::Full, true, false},
                                         EncodeOptions{Fill::Full, false, true},
                                         EncodeOptions{Fill::Full, true, true}}) {
        const Bytes body = schema().encode(record.name, options);
        Bytes reencoded;
        std::string error;
        EXPECT_EQ(record.decodeAndReencode(body, reencoded, error), static_cast<long>(body.size())) << error;
        EXPECT_EQ(reencoded, clean) << "noise " << options.noise << ", reversed " << options.reversed;
    }
}

TEST_P(EveryRecordTest, FieldsOfAnotherWireTypeLeaveTheConstructionValues) {
    // Every field id arrives only with a wire type the schema does not give it, between fields
    // the record does not have.
    const auto& record = GetParam();
    const Bytes body = schema().encode(record.name, {Fill::NoiseOnly});
    Bytes reencoded;
    std::string error;
    EXPECT_EQ(record.decodeAndReencode(body, reencoded, error), static_cast<long>(body.size())) << error;
    EXPECT_EQ(reencoded, record.encodeConstructed());
}

TEST_P(EveryRecordTest, StopByteAloneKeepsTheConstructionValues) {
    const auto& record = GetParam();
    Bytes reencoded;
    std::string error;
    EXPECT_EQ(record.decodeAndReencode(Bytes{0x00}, reencoded, error), 1);
    EXPECT_EQ(reencoded, record.encodeConstructed());
}

std::string recordName(const testing::TestParamInfo<RecordCodec>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(WireSchema, EveryRecordTest, testing::ValuesIn(wiretest::wireRecords()),
                         recordName);

TEST(WireSchemaTest, RecordTableCoversTheSchema) {
    std::vector<std::string> table;
    for (const auto& record : wiretest::wireRecords()) {
        table.push_back(record.name);
    }
    EXPECT_EQ(table, schema().recordNames());
}

// ---------------------------------------------------------------------------------------------
// Bad bodies for every reply: they fail cleanly and leave a freshly constructed record.

std::vector<RecordCodec> replies() {
    std::vector<RecordCodec> out;
    for (const auto& record : wiretest::wireRecords()) {
        if (record.role == Role::Reply) {
            out.push_back(record);
        }
    }
    return out;
}

class EveryReplyTest : public testing::TestWithParam<RecordCodec> {};

// Every cut of the first and last bytes, and evenly spread cuts in between: enough to end the body
// inside every kind of header and value without decoding a long body thousands of times.
std::vector<std::size_t> truncations(std::size_t size) {
    constexpr std::size_t kEdge = 160;
    constexpr std::size_t kSpread = 160;
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < size; ++length) {
        const bool edge = length < kEdge || size - length <= kEdge;
        if (edge || length % (size / kSpread + 1) == 0) {
            lengths.push_back(length);
        }
    }
    return lengths;
}

TEST_P(EveryReplyTest, TruncatedBodiesFail) {
    const auto& record = GetParam();
    const Bytes full = schema().encode(record.name, {Fill::Full, true, false});
    const Bytes constructed = record.encodeConstructed();
    for (const std::size_t length : truncations(full.size())) {
        Bytes reencoded;
        std::string error;
        const Bytes body(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(record.decodeAndReencode(body, reencoded, error), -1) << "length " << length;
        ASSERT_EQ(reencoded, constructed) << "length " << length;
    }
}

TEST_P(EveryReplyTest, RandomAndCorruptedBodiesNeverHurt) {
    const auto& record = GetParam();
    const Bytes full = schema().encode(record.name, {Fill::Full});
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        Bytes body;
        if (round % 2 == 0) {
            body.resize(static_cast<std::size_t>(random() % 64));
            for (auto& b : body) {
                b = static_cast<std::uint8_t>(byte(random));
            }
        } else {
            body = full;
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
                body[random() % body.size()] = static_cast<std::uint8_t>(byte(random));
            }
        }
        Bytes reencoded;
        std::string error;
        const long result = record.decodeAndReencode(body, reencoded, error);
        ASSERT_TRUE(result == -1 || result == static_cast<long>(body.size())) << "round " << round;
        // Whatever was decoded is a record that encodes and decodes again.
        Bytes again;
        ASSERT_EQ(record.decodeAndReencode(reencoded, again, error), static_cast<long>(reencoded.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(WireSchema, EveryReplyTest, testing::ValuesIn(replies()), recordName);

}  // namespace
