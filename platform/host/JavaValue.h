#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The kinds of Java values that cross the host boundary.
enum class JavaType { Void, Boolean, Int, Long, Float, String };

// One argument or result: nothing (void), boolean, int, long, float or a string (UTF-8).
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;

JavaType javaTypeOf(const JavaValue& value);
// The zero of a kind: false, 0, 0.0f, "" (what a caller gets when the host lacks a method).
JavaValue javaDefault(JavaType type);
// A readable form for call logs: "text" in quotes, true/false, numbers; a long ends with "L".
std::string javaValueText(const JavaValue& value);

// A method signature in the Java native interface form, such as "(Ljava/lang/String;F)V".
struct JniSignature {
    std::vector<JavaType> arguments;
    JavaType result = JavaType::Void;

    // False for malformed text and for types the bridge does not carry (double, arrays, other objects).
    static bool parse(const std::string& text, JniSignature& out);
};

// One static call into the host.
struct JavaCall {
    std::string className;  // slash-separated, as "com/example/Host"
    std::string method;
    std::string signature;
    std::vector<JavaValue> arguments;

    std::string describe() const;  // "com/example/Host.name(I)V 3"
};

}  // namespace engine
