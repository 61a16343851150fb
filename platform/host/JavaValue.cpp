/*
 * Links a Java value to its kind and its log text, and parses method signatures into kinds.
 * Parsing moves one position through the text: readType consumes a single type and advances past
 * it, while parse handles the parentheses and the rules about where a type may stand.
 * JavaCall::describe builds its line from javaValueText, which in turn switches on javaTypeOf.
 */
#include "platform/host/JavaValue.h"

#include <cstdio>

namespace engine {

JavaType javaTypeOf(const JavaValue& value) {
    // Listed in the order of the variant's alternatives, because index() picks the entry: an
    // int32_t is alternative 2 and gives Int. Reordering one list without the other would misname
    // values.
    static constexpr JavaType kTypes[] = {JavaType::Void, JavaType::Boolean, JavaType::Int,
                                          JavaType::Long, JavaType::Float,   JavaType::String};
    return kTypes[value.index()];
}

JavaValue javaDefault(JavaType type) {
    switch (type) {
        case JavaType::Boolean: return false;
        // The exact C++ type selects the alternative. JniHelper::result reads this with std::get,
        // which throws if the alternative is not the one the kind stands for.
        case JavaType::Int: return int32_t{0};
        case JavaType::Long: return int64_t{0};
        case JavaType::Float: return 0.0f;
        case JavaType::String: return std::string();
        case JavaType::Void: break;
    }
    return std::monostate{};
}

std::string javaValueText(const JavaValue& value) {
    switch (javaTypeOf(value)) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return std::get<bool>(value) ? "true" : "false";
        case JavaType::Int: return std::to_string(std::get<int32_t>(value));
        case JavaType::Long: return std::to_string(std::get<int64_t>(value)) + "L";
        case JavaType::Float: {
            char buffer[32];
            // Six significant digits, so 0.5f prints as 0.5 but 1234567.0f as 1.23457e+06: good
            // for logs, not for reading the value back.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(std::get<float>(value)));
            return buffer;
        }
        case JavaType::String: return "\"" + std::get<std::string>(value) + "\"";
    }
    return "?";
}

namespace {

// Reads one type at pos; false for anything the bridge does not carry.
bool readType(const std::string& text, size_t& pos, JavaType& out) {
    static const std::string kString = "Ljava/lang/String;";
    if (pos >= text.size()) {
        return false;
    }
    switch (text[pos]) {
        case 'Z': out = JavaType::Boolean; break;
        case 'I': out = JavaType::Int; break;
        case 'J': out = JavaType::Long; break;
        case 'F': out = JavaType::Float; break;
        case 'V': out = JavaType::Void; break;
        case 'L':
            // The whole name must match, semicolon included; a shortened name or another class
            // compares unequal and pos stays where it was.
            if (text.compare(pos, kString.size(), kString) != 0) {
                return false;
            }
            out = JavaType::String;
            pos += kString.size();
            return true;
        default: return false;
    }
    ++pos;
    return true;
}

}  // namespace

bool JniSignature::parse(const std::string& text, JniSignature& out) {
    // Drops what an earlier parse left. After a failure, out may still hold the arguments read so
    // far.
    out = JniSignature{};
    if (text.empty() || text[0] != '(') {
        return false;
    }
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        JavaType type;
        // Void is a result only, so "(V)V" is refused.
        if (!readType(text, pos, type) || type == JavaType::Void) {
            return false;
        }
        out.arguments.push_back(type);
    }
    if (pos >= text.size()) {
        return false;
    }
    ++pos;
    // The result must end the text: "(I)V" leaves pos at 4, its length, and passes, while "(I)VI"
    // stops at 4 of 5 and fails.
    return readType(text, pos, out.result) && pos == text.size();
}

std::string JavaCall::describe() const {
    std::string out = className + "." + method + signature;
    for (const auto& argument : arguments) {
        out += " " + javaValueText(argument);
    }
    return out;
}

}  // namespace engine
