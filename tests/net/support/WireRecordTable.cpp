/*
 * Turns the record list macro into a table of plain function pointers, with two template
 * instantiations per record, so that a test can pick a codec by name at run time. The table is
 * built on the first call and lookups return references into it, which stay valid until the
 * program ends.
 */
#include "tests/net/support/WireRecordTable.h"

#include <stdexcept>

#include "net/MessageFactory.h"
#include "net/dao/WireRecords.h"
#include "net/dao/lumenvale_types.h"

namespace wiretest {
namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

template <class T>
long decodeAndReencode(const Bytes& body, Bytes& reencoded, std::string& error) {
    T record;
    const long result = MessageFactory::decode(record, body, 0);
    error = MessageFactory::lastError();
    reencoded.clear();
    MessageFactory::encode(record, reencoded, 0);
    return result;
}

template <class T>
Bytes encodeConstructed() {
    Bytes bytes;
    MessageFactory::encode(T(), bytes, 0);
    return bytes;
}

}  // namespace

const std::vector<RecordCodec>& wireRecords() {
#define LV_RECORD_CODEC(Record, Kind) \
    RecordCodec{#Record, Role::Kind, &decodeAndReencode<dao::Record>, &encodeConstructed<dao::Record>},
    static const std::vector<RecordCodec> records{LV_WIRE_RECORDS(LV_RECORD_CODEC)};
#undef LV_RECORD_CODEC
    return records;
}

Bytes fromHex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            continue;
        }
        // Both digits are consumed here, the second by the extra increment: "15 0A" gives 0x15 at
        // index 0, skips the space at 2 and gives 0x0A at 3.
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        ++i;
    }
    return bytes;
}

const RecordCodec& wireRecord(const std::string& name) {
    for (const auto& record : wireRecords()) {
        if (record.name == name) {
            return record;
        }
    }
    throw std::invalid_argument("no wire record named " + name);
}

}  // namespace wiretest
