#pragma once

#include <concepts>
#include <string>
#include <vector>

#include <rapidjson/document.h>

// Values to JSON text (by string building) and JSON values to values (with RapidJSON).
//
// A record type joins in with two members: `std::string toJson() const` and
// `bool readJson(const rapidjson::Value&)`; lists of it then work as well. `readMember` reads one
// member of an object, a missing member reading like null.
class JsonUtil {
public:
    static std::string toJson(const bool& value);
    static std::string toJson(const int& value);
    static std::string toJson(const long& value);
    static std::string toJson(const long long& value);
    // The text in double quotes, with double quote, backslash and control characters escaped.
    static std::string toJson(const std::string& value);
    static std::string toJson(const char* value) { return toJson(std::string(value == nullptr ? "" : value)); }

    template <class T>
        requires requires(const T& record) { { record.toJson() } -> std::convertible_to<std::string>; }
    static std::string toJson(const T& record) {
        return record.toJson();
    }

    template <class T>
    static std::string toJson(const std::vector<T>& list);

    // True and the value when the JSON value has the type; true and false, 0 or "" for null; false and
    // false, 0 or "" for any other type. Integers must fit the target.
    static bool readJson(bool& out, const rapidjson::Value& value);
    static bool readJson(int& out, const rapidjson::Value& value);
    static bool readJson(long& out, const rapidjson::Value& value);
    static bool readJson(long long& out, const rapidjson::Value& value);
    static bool readJson(std::string& out, const rapidjson::Value& value);

    template <class T>
        requires requires(T& record, const rapidjson::Value& value) {
            { record.readJson(value) } -> std::convertible_to<bool>;
        }
    static bool readJson(T& record, const rapidjson::Value& value) {
        return record.readJson(value);
    }

    // The list is emptied; an array adds each element that reads, skipping the others; null gives an
    // empty list; anything else is false.
    template <class T>
    static bool readJson(std::vector<T>& out, const rapidjson::Value& value);

    // One member of an object; a missing member, or an object that is not one, reads like null.
    template <class T>
    static bool readMember(T& out, const rapidjson::Value& object, const char* name);

    // Parses the text and reads the value from it; text that does not parse gives false.
    template <class T>
    static bool read(T& out, const std::string& text);

    // The JSON value null, for reading what is missing.
    static const rapidjson::Value& null();

private:
    // The parsed document of a text; false when the text is not JSON.
    static bool parse(rapidjson::Document& document, const std::string& text);
};

template <class T>
std::string JsonUtil::toJson(const std::vector<T>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ",";
        text += toJson(list[i]);
    }
    return text + "]";
}

template <class T>
bool JsonUtil::readJson(std::vector<T>& out, const rapidjson::Value& value) {
    out.clear();
    if (value.IsNull()) return true;
    if (!value.IsArray()) return false;
    for (const rapidjson::Value& element : value.GetArray()) {
        T item{};
        if (readJson(item, element)) out.push_back(std::move(item));
    }
    return true;
}

template <class T>
bool JsonUtil::readMember(T& out, const rapidjson::Value& object, const char* name) {
    if (object.IsObject()) {
        const auto member = object.FindMember(name);
        if (member != object.MemberEnd()) return readJson(out, member->value);
    }
    return readJson(out, null());
}

template <class T>
bool JsonUtil::read(T& out, const std::string& text) {
    rapidjson::Document document;
    if (!parse(document, text)) return false;
    return readJson(out, document);
}
