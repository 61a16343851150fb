/*
 * Writes basic values as JSON text and reads them back from parsed JSON. The readers assign their
 * target in every case, so a failed read never leaves the former value behind, and their result
 * alone tells null from a wrong type. The templates for lists, members and whole texts end in
 * these overloads.
 */
#include "core/utils/JsonUtil.h"

#include <cstdint>
#include <cstdio>

std::string JsonUtil::toJson(const bool& value) { return value ? "true" : "false"; }

std::string JsonUtil::toJson(const int& value) { return std::to_string(value); }

std::string JsonUtil::toJson(const long& value) { return std::to_string(value); }

std::string JsonUtil::toJson(const long long& value) { return std::to_string(value); }

std::string JsonUtil::toJson(const std::string& value) {
    std::string text = "\"";
    for (const char c : value) {
        switch (c) {
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            case '\b': text += "\\b"; break;
            case '\f': text += "\\f"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default:
                // Plain char may be signed, and the bytes of non-ASCII UTF-8 text would then be
                // negative and count as control characters. With the cast they are copied as they
                // are.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    text += escaped;
                } else {
                    text += c;
                }
        }
    }
    return text + "\"";
}

bool JsonUtil::readJson(bool& out, const rapidjson::Value& value) {
    out = value.IsBool() && value.GetBool();
    return value.IsBool() || value.IsNull();
}

bool JsonUtil::readJson(int& out, const rapidjson::Value& value) {
    // A number written with a fraction, such as 3.0, is a double to RapidJSON and is refused here.
    out = value.IsInt() ? value.GetInt() : 0;
    return value.IsInt() || value.IsNull();
}

bool JsonUtil::readJson(long& out, const rapidjson::Value& value) {
    // The width of long depends on the platform. 3000000000 is read where long has 64 bits; where
    // it has 32 the result is 0 and false instead of a truncated number.
    const bool fits = sizeof(long) >= sizeof(std::int64_t) ? value.IsInt64() : value.IsInt();
    out = fits ? static_cast<long>(value.GetInt64()) : 0;
    return fits || value.IsNull();
}

bool JsonUtil::readJson(long long& out, const rapidjson::Value& value) {
    out = value.IsInt64() ? value.GetInt64() : 0;
    return value.IsInt64() || value.IsNull();
}

bool JsonUtil::readJson(std::string& out, const rapidjson::Value& value) {
    if (value.IsString()) {
        // The length is passed along so that a text containing a zero character is not cut there.
        out.assign(value.GetString(), value.GetStringLength());
        return true;
    }
    out.clear();
    return value.IsNull();
}

const rapidjson::Value& JsonUtil::null() {
    static const rapidjson::Value value;
    return value;
}

bool JsonUtil::parse(rapidjson::Document& document, const std::string& text) {
    // Iterative parsing: a deeply nested text from outside cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    return !document.HasParseError();
}
