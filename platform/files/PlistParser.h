#pragma once

#include <string>

#include "platform/files/Value.h"

namespace engine {

// Reads an XML property list (dict, array, key, string, integer, real, true, false; date and data are
// kept as their text). The input is outside data: anything malformed makes parse() fail with a message
// instead of guessing, and nesting is bounded so a hostile file cannot exhaust the stack.
class PlistParser {
public:
    static constexpr int kMaxDepth = 64;

    // The root object of the list; false with error() set when the text is not a property list.
    bool parse(const std::string& text, Value& root);
    const std::string& error() const { return error_; }

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    bool fail(const std::string& message);
    void skipMisc();
    bool readTag(Tag& tag);
    bool readText(std::string& out);
    bool expectClose(const std::string& name);
    bool parseValue(const Tag& open, Value& out, int depth);
    bool parseDict(Value& out, int depth);
    bool parseArray(Value& out, int depth);
    bool parseScalar(const Tag& open, Value& out);

    const std::string* text_ = nullptr;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace engine
