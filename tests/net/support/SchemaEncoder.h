#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/net/support/WireRecordTable.h"

// Writes compact-protocol bodies straight from the schema description, without the generated
// records: what a server following the schema would send. Tests compare it with what the records
// encode and decode.
namespace wiretest {

enum class Fill {
    Constructed,  // what a freshly constructed record writes: the Written and Default rules
    Full,         // every field set, to values that differ from the defaults
    NoiseOnly,    // no field at all, only what `noise` adds around each of them
};

struct EncodeOptions {
    Fill fill = Fill::Full;
    // Before every field (at every depth) a field of the same id with another wire type and one
    // with an id the record does not have; both must be skipped.
    bool noise = false;
    // Fields in descending id order.
    bool reversed = false;
};

class SchemaEncoder {
public:
    SchemaEncoder();
    ~SchemaEncoder();

    std::vector<std::string> recordNames() const;
    Bytes encode(const std::string& record, const EncodeOptions& options) const;

private:
    struct Type;
    struct Field;
    struct Writer;

    std::map<std::string, std::vector<Field>> records_;
    std::vector<std::string> order_;
};

}  // namespace wiretest
