#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "net/dao/WireRecords.h"

// Every wire record behind one plain interface, so that tests can run the same checks over all of
// them by name.
namespace wiretest {

using Bytes = std::vector<std::uint8_t>;

using Role = WireRole;

struct RecordCodec {
    std::string name;
    Role role;
    // Decodes `body` into a freshly constructed record and writes that record's encoding (after
    // the decode, successful or not) to `reencoded` and the decode's lastError() to `error`.
    // Returns what MessageFactory::decode returned.
    long (*decodeAndReencode)(const Bytes& body, Bytes& reencoded, std::string& error);
    // The encoding of a freshly constructed record.
    Bytes (*encodeConstructed)();
};

// Test output names the record instead of dumping the struct's bytes.
inline void PrintTo(const RecordCodec& record, std::ostream* out) {
    *out << record.name;
}

// "15 0A 00" -> {0x15, 0x0A, 0x00}; spaces are ignored.
Bytes fromHex(const std::string& text);

// In schema order.
const std::vector<RecordCodec>& wireRecords();
const RecordCodec& wireRecord(const std::string& name);

}  // namespace wiretest
