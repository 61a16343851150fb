/*
 * Builds wire bodies straight from the embedded JSON schema with Thrift's own compact protocol, so
 * the record classes can be compared with bytes they had no part in making. The constructor parses
 * the schema once into a field list per record name plus the names in schema order. Each call to
 * encode then starts a fresh in-memory buffer and lets a Writer walk the record, calling itself
 * for nested records. The options decide which fields go out, in what order and with how much
 * noise, and they hold for nested records too. Nothing is random: equal names and options give
 * equal bytes.
 */
#include "tests/net/support/SchemaEncoder.h"

#include <algorithm>
#include <stdexcept>

#include <rapidjson/document.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "net/dao/lumenvale_schema.h"

namespace wiretest {

using apache::thrift::protocol::TType;
namespace tp = apache::thrift::protocol;

// The wire type stays T_STOP only until parseType sets it. Which of the other members are filled
// depends on it; the rest stay empty or null.
struct SchemaEncoder::Type {
    TType wire = tp::T_STOP;
    // Only the name is kept and it is looked up when writing, so a record may refer to one that
    // comes later in the schema.
    std::string record;                 // for structs
    // Pointers, because a type can't hold itself by value; a list of lists is a chain of two elem
    // links. Sets use elem as well.
    std::shared_ptr<Type> elem, key, value;  // for lists and maps
};

struct SchemaEncoder::Field {
    std::int16_t id = 0;
    std::string name;
    Type type;
    bool optional = false;
    bool hasDefault = false;
    // Without a default in the schema these stay 0 and empty, which is what a constructed body
    // writes for a field that isn't optional.
    double defaultNumber = 0;
    std::string defaultText;
};

namespace {

// Throws on an id outside the table, so an unfamiliar type stops the schema from loading instead
// of producing wrong bytes later.
TType wireTypeOf(const std::string& id) {
    static const std::map<std::string, TType> types{
        {"bool", tp::T_BOOL},     {"i8", tp::T_BYTE},     {"i16", tp::T_I16},  {"i32", tp::T_I32},
        {"i64", tp::T_I64},       {"double", tp::T_DOUBLE}, {"string", tp::T_STRING},
        {"struct", tp::T_STRUCT}, {"list", tp::T_LIST},   {"map", tp::T_MAP},  {"set", tp::T_SET}};
    const auto found = types.find(id);
    if (found == types.end()) {
        throw std::runtime_error("unknown schema type " + id);
    }
    return found->second;
}

}  // namespace

namespace {

// Parses a type from its id and, for containers and records, its "type" object.
template <class Type>
std::shared_ptr<Type> parseType(const std::string& id, const rapidjson::Value* detail);

// Reads one inner type of a container: its id under idKey and, if that type has details of its
// own, the object under typeKey. The two functions call each other, so containers can nest to any
// depth.
template <class Type>
std::shared_ptr<Type> parseMember(const rapidjson::Value& detail, const char* idKey, const char* typeKey) {
    const auto* inner = detail.HasMember(typeKey) ? &detail[typeKey] : nullptr;
    return parseType<Type>(detail[idKey].GetString(), inner);
}

// The template parameter lets these free functions build SchemaEncoder::Type without naming it.
// Detail may be null for plain values only; records and containers dereference it. A list of int32
// arrives as id "list" with elemTypeId "i32" in its detail, and gives a T_LIST whose elem is
// T_I32.
template <class Type>
std::shared_ptr<Type> parseType(const std::string& id, const rapidjson::Value* detail) {
    auto type = std::make_shared<Type>();
    type->wire = wireTypeOf(id);
    if (type->wire == tp::T_STRUCT) {
        type->record = (*detail)["class"].GetString();
    } else if (type->wire == tp::T_LIST || type->wire == tp::T_SET) {
        type->elem = parseMember<Type>(*detail, "elemTypeId", "elemType");
    } else if (type->wire == tp::T_MAP) {
        type->key = parseMember<Type>(*detail, "keyTypeId", "keyType");
        type->value = parseMember<Type>(*detail, "valueTypeId", "valueType");
    }
    return type;
}

}  // namespace

SchemaEncoder::SchemaEncoder() {
    rapidjson::Document schema;
    schema.Parse(lv_schema::kWireSchemaJson);
    if (schema.HasParseError()) {
        throw std::runtime_error("the embedded schema is not JSON");
    }
    for (const auto& record : schema["structs"].GetArray()) {
        std::vector<Field> fields;
        for (const auto& json : record["fields"].GetArray()) {
            Field field;
            field.id = static_cast<std::int16_t>(json["key"].GetInt());
            field.name = json["name"].GetString();
            const auto* detail = json.HasMember("type") ? &json["type"] : nullptr;
            field.type = *parseType<Type>(json["typeId"].GetString(), detail);
            // Any other word counts as always written, whether or not the field has a default.
            field.optional = std::string(json["required"].GetString()) == "optional";
            if (json.HasMember("default")) {
                field.hasDefault = true;
                const auto& value = json["default"];
                if (value.IsString()) {
                    field.defaultText = value.GetString();
                } else {
                    // Every default that isn't text must be a JSON number, bools included: they
                    // are later read as "not 0". A double holds whole numbers exactly only up to
                    // 2^53, which limits int64 defaults.
                    field.defaultNumber = value.GetDouble();
                }
            }
            fields.push_back(std::move(field));
        }
        // The name goes in first because the next line uses order_.back() as the key. Order_ keeps
        // the schema's sequence, which the lookup by name doesn't have to preserve.
        order_.push_back(record["name"].GetString());
        records_[order_.back()] = std::move(fields);
    }
}

// Defined here, where Field is a complete type, because destroying records_ destroys the fields in
// it.
SchemaEncoder::~SchemaEncoder() = default;

std::vector<std::string> SchemaEncoder::recordNames() const {
    return order_;
}

using Buffer = apache::thrift::transport::TMemoryBuffer;
using Protocol = apache::thrift::protocol::TCompactProtocolT<Buffer>;

// Holds references only, so it must not outlive the encode call that creates it.
struct SchemaEncoder::Writer {
    const SchemaEncoder& schema;
    const EncodeOptions& options;
    Protocol& out;

    // Values follow from where they stand (record path, field id, element index), not from the
    // order they are written in, so a reversed body carries the same values.
    static std::int64_t mix(std::int64_t seed, std::int64_t step) {
        // The result lies between 1 and 1000000007, never 0, and the product stays near 10^15,
        // well inside int64. Seed 1 and field id 1 give 1000003 + 1 + 1 = 1000005.
        return (seed * 1000003 + step) % 1000000007 + 1;
    }

    void record(const std::string& name, std::int64_t seed = 1) {
        const auto found = schema.records_.find(name);
        if (found == schema.records_.end()) {
            throw std::runtime_error("no record " + name + " in the schema");
        }
        // Pointers into the schema's own list, so a reversed body doesn't disturb the order that
        // later calls see.
        std::vector<const Field*> fields;
        for (const auto& field : found->second) {
            // Only a constructed body leaves fields out: those that are optional and have no
            // default, since their set flag starts false.
            if (options.fill != Fill::Constructed || !field.optional || field.hasDefault) {
                fields.push_back(&field);
            }
        }
        if (options.reversed) {
            std::reverse(fields.begin(), fields.end());
        }
        // The compact protocol writes field ids as steps from the previous one and saves that
        // position here until writeStructEnd. Without the pair, the ids after a nested record
        // would be counted from the wrong field.
        out.writeStructBegin(name.c_str());
        for (const Field* field : fields) {
            // Noise goes ahead of the real field, so a decoder has to skip a wrong type for an id
            // and still accept the right one afterwards.
            if (options.noise || options.fill == Fill::NoiseOnly) {
                mismatchedField(*field);
                unknownField(static_cast<std::int16_t>(1000 + field->id));
            }
            // The real field never follows, so nested records aren't entered either.
            if (options.fill == Fill::NoiseOnly) {
                continue;
            }
            out.writeFieldBegin(field->name.c_str(), field->type.wire, field->id);
            if (options.fill == Fill::Full) {
                // The last argument matters for bools only: a field that defaults to true is
                // written as false.
                fullValue(field->type, mix(seed, field->id), field->hasDefault && field->defaultNumber != 0);
            } else {
                constructedValue(*field);
            }
            out.writeFieldEnd();
        }
        if (options.noise || options.fill == Fill::NoiseOnly) {
            // Puts an unknown field right before the stop byte, and gives even a record without
            // fields something to skip.
            unknownField(999);
        }
        out.writeFieldStop();
        out.writeStructEnd();
    }

    // Writes the default, or zero, empty text or an empty container. A nested record goes through
    // record() again and so drops its own optional fields without defaults; the seed plays no part
    // here.
    void constructedValue(const Field& field) {
        const Type& type = field.type;
        switch (type.wire) {
        case tp::T_BOOL: out.writeBool(field.defaultNumber != 0); break;
        case tp::T_BYTE: out.writeByte(static_cast<std::int8_t>(field.defaultNumber)); break;
        case tp::T_I16: out.writeI16(static_cast<std::int16_t>(field.defaultNumber)); break;
        case tp::T_I32: out.writeI32(static_cast<std::int32_t>(field.defaultNumber)); break;
        case tp::T_I64: out.writeI64(static_cast<std::int64_t>(field.defaultNumber)); break;
        case tp::T_DOUBLE: out.writeDouble(field.defaultNumber); break;
        case tp::T_STRING: out.writeString(field.defaultText); break;
        case tp::T_LIST: out.writeListBegin(type.elem->wire, 0); out.writeListEnd(); break;
        case tp::T_SET: out.writeSetBegin(type.elem->wire, 0); out.writeSetEnd(); break;
        case tp::T_MAP: out.writeMapBegin(type.key->wire, type.value->wire, 0); out.writeMapEnd(); break;
        case tp::T_STRUCT: record(type.record); break;
        default: throw std::runtime_error("unexpected type of " + field.name);
        }
    }

    // Values that differ from every default: non-zero numbers of both signs (past 32 bits for
    // int64), non-empty texts, true where the default is false and the other way round, and
    // containers of one to three elements.
    void fullValue(const Type& type, std::int64_t n, bool defaultTrue = false) {
        // The ranges below fit their types before the sign is applied: 1 to 100 for a byte, 1 to
        // 20000 for int16 and 1 to 2000000000 for int32. The added 1 keeps them from being 0.
        const int sign = n % 2 == 0 ? -1 : 1;
        switch (type.wire) {
        case tp::T_BOOL: out.writeBool(!defaultTrue); break;
        case tp::T_BYTE: out.writeByte(static_cast<std::int8_t>(sign * (n % 100 + 1))); break;
        case tp::T_I16: out.writeI16(static_cast<std::int16_t>(sign * (n % 20000 + 1))); break;
        case tp::T_I32: out.writeI32(static_cast<std::int32_t>(sign * (n * 1000003 % 2000000000 + 1))); break;
        // For n = 1000005 the remainder is 5, so the value is 5 * 2^33 + 1000005 = 42950672965,
        // positive because n is odd.
        case tp::T_I64: out.writeI64(sign * ((n % 1000000 << 33) + n)); break;
        case tp::T_DOUBLE: out.writeDouble(sign * (static_cast<double>(n) + 0.25)); break;
        // When n divides by 3 the text ends in a two-byte UTF-8 character, so its byte length
        // differs from its character count.
        case tp::T_STRING: out.writeString("v" + std::to_string(n) + (n % 3 == 0 ? "\xc3\xa9" : "")); break;
        case tp::T_LIST:
        case tp::T_SET: {
            const auto count = static_cast<std::uint32_t>(1 + n % 3);
            if (type.wire == tp::T_LIST) {
                out.writeListBegin(type.elem->wire, count);
            } else {
                out.writeSetBegin(type.elem->wire, count);
            }
            for (std::uint32_t i = 0; i < count; ++i) {
                fullValue(*type.elem, mix(n, i));
            }
            type.wire == tp::T_LIST ? out.writeListEnd() : out.writeSetEnd();
            break;
        }
        case tp::T_MAP:
            // Keys ascend, as the decoded map will hold them.
            out.writeMapBegin(type.key->wire, type.value->wire, 2);
            for (int i = 0; i < 2; ++i) {
                // The keys are an even number and its successor, at most 19999, so they fit int16
                // and never collide; a repeated key would merge two entries when decoded. For n =
                // 1000005 they are 10 and 11.
                mapKey(*type.key, n % 10000 * 2 + i);
                fullValue(*type.value, mix(n, i));
            }
            out.writeMapEnd();
            break;
        // Passing n on as the seed makes the same record carry different values in different
        // places.
        case tp::T_STRUCT: record(type.record, n); break;
        default: throw std::runtime_error("unexpected type in the schema");
        }
    }

    void mapKey(const Type& type, std::int64_t key) {
        switch (type.wire) {
        case tp::T_I16: out.writeI16(static_cast<std::int16_t>(key)); break;
        case tp::T_I32: out.writeI32(static_cast<std::int32_t>(key)); break;
        case tp::T_I64: out.writeI64(key); break;
        default: throw std::runtime_error("unexpected map key type in the schema");
        }
    }

    // The field's own id with a wire type the schema does not give it.
    void mismatchedField(const Field& field) {
        // Text is swapped for an int64 and everything else for text, so the type sent always
        // differs from the schema's.
        if (field.type.wire == tp::T_STRING) {
            out.writeFieldBegin("mismatch", tp::T_I64, field.id);
            out.writeI64(-77);
        } else {
            out.writeFieldBegin("mismatch", tp::T_STRING, field.id);
            out.writeString("not a " + field.name);
        }
        out.writeFieldEnd();
    }

    // A field a newer server might add: a record holding containers of every kind.
    void unknownField(std::int16_t id) {
        // A decoder can get past this only by skipping level by level, since the compact protocol
        // gives no total length for a struct, list or map.
        out.writeFieldBegin("unknown", tp::T_STRUCT, id);
        out.writeStructBegin("Unknown");
        out.writeFieldBegin("maps", tp::T_LIST, 1);
        out.writeListBegin(tp::T_MAP, 2);
        for (int i = 0; i < 2; ++i) {
            out.writeMapBegin(tp::T_I32, tp::T_STRING, 2);
            for (int k = 0; k < 2; ++k) {
                out.writeI32(k);
                out.writeString("entry");
            }
            out.writeMapEnd();
        }
        out.writeListEnd();
        out.writeFieldEnd();
        out.writeFieldBegin("set", tp::T_SET, 2);
        out.writeSetBegin(tp::T_DOUBLE, 1);
        out.writeDouble(1.5);
        out.writeSetEnd();
        out.writeFieldEnd();
        // In the compact protocol a bool field's value sits in the field header, so skipping it
        // must consume no further bytes.
        out.writeFieldBegin("flag", tp::T_BOOL, 3);
        out.writeBool(true);
        out.writeFieldEnd();
        out.writeFieldStop();
        out.writeStructEnd();
        out.writeFieldEnd();
    }
};

Bytes SchemaEncoder::encode(const std::string& record, const EncodeOptions& options) const {
    auto buffer = std::make_shared<Buffer>();
    Protocol protocol(buffer);
    Writer writer{*this, options, protocol};
    writer.record(record);
    std::uint8_t* written = nullptr;
    std::uint32_t length = 0;
    buffer->getBuffer(&written, &length);
    // Copies the bytes out, because the pointer refers to memory the buffer owns and frees on
    // return.
    return Bytes(written, written + length);
}

}  // namespace wiretest
