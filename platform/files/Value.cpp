/*
 * Implements a value that holds nothing, a bool, an integer, a double, a string, a vector or a map
 * in one variant. getType() maps the active alternative to a Type, and the other methods switch on
 * that. The as...() readers convert between scalar types and fall back to false, zero or empty
 * text instead of failing. Vectors and maps sit behind unique_ptr, so copying is written by hand
 * and duplicates the whole tree.
 */
#include "platform/files/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const Value ValueNull;

namespace {

// The const accessors return a reference even when the type is wrong, so they need empty
// containers that outlive the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

long long parseLongLong(const std::string& text) {
    // Lenient, unlike the property-list parser: "12abc" gives 12, "abc" gives 0, and a number out
    // of range is clamped to the nearest limit.
    return std::strtoll(text.c_str(), nullptr, 10);
}

double parseDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

std::string formatDouble(double v) {
    char buffer[64];
    // 17 significant digits are enough for an IEEE double to read back exactly, so this is the
    // fallback. NaN ends up here too, as it does not compare equal to itself.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    // Prefer the shortest text that reads back the same number.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        // For 2.5, one digit gives "2", which reads back as another number; two digits give "2.5",
        // which is returned.
        if (std::strtod(shorter, nullptr) == v) {
            return shorter;
        }
    }
    return buffer;
}

}  // namespace

Value::Value(bool v) : data_(v) {}
// The integer constructors widen to long long, so Value(5) and Value(5LL) have the same type and
// compare equal.
Value::Value(int v) : data_(static_cast<long long>(v)) {}
Value::Value(long v) : data_(static_cast<long long>(v)) {}
Value::Value(long long v) : data_(v) {}
Value::Value(double v) : data_(v) {}
// Widening keeps the float's own rounding, so Value(0.1f) is not equal to Value(0.1).
Value::Value(float v) : data_(static_cast<double>(v)) {}
// Without this overload a string literal would convert to bool. A null pointer becomes the empty
// string.
Value::Value(const char* v) : data_(std::string(v ? v : "")) {}
Value::Value(std::string v) : data_(std::move(v)) {}
Value::Value(ValueVector v) : data_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : data_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    *this = other;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) {
        return *this;
    }
    switch (other.getType()) {
        // Copying the container copies its elements through this same operator, so the two trees
        // share nothing afterwards.
        case Type::Vector: data_ = std::make_unique<ValueVector>(other.asValueVector()); break;
        case Type::Map: data_ = std::make_unique<ValueMap>(other.asValueMap()); break;
        case Type::None: data_ = std::monostate{}; break;
        case Type::Boolean: data_ = std::get<bool>(other.data_); break;
        case Type::Integer: data_ = std::get<long long>(other.data_); break;
        case Type::Double: data_ = std::get<double>(other.data_); break;
        case Type::String: data_ = std::get<std::string>(other.data_); break;
    }
    return *this;
}

Value::~Value() = default;

Value::Type Value::getType() const {
    // The order must match the alternatives of the variant, because index() picks the entry. A new
    // alternative needs its Type at the same position here.
    static constexpr Type kTypes[] = {Type::None,   Type::Boolean, Type::Integer, Type::Double,
                                      Type::String, Type::Vector,  Type::Map};
    return kTypes[data_.index()];
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_);
        case Type::Integer: return std::get<long long>(data_) != 0;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            // Just these three texts are false; "no" and "0.0" count as true.
            return !(s.empty() || s == "0" || s == "false");
        }
        // A vector or map is false even when it has elements.
        default: return false;
    }
}

long long Value::asLongLong() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer: return std::get<long long>(data_);
        // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
        case Type::Double: return static_cast<long long>(std::get<double>(data_));
        case Type::String: return parseLongLong(std::get<std::string>(data_));
        default: return 0;
    }
}

int Value::asInt() const {
    return static_cast<int>(asLongLong());
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Double: return std::get<double>(data_);
        // Strings are parsed here and not through asLongLong(), which would cut "2.5" to 2.
        case Type::String: return parseDouble(std::get<std::string>(data_));
        default: return static_cast<double>(asLongLong());
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<long long>(data_));
        case Type::Double: return formatDouble(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        // Nothing, vectors and maps give empty text; description() is the method that spells them
        // out.
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() == Type::Vector) {
        return *std::get<VectorBox>(data_);
    }
    return kEmptyVector;
}

// Asking a non-const Value of another type for its vector replaces its content with an empty one,
// so a string held there is lost. Read through a const reference to leave the value as it is. The
// non-const asValueMap() does the same with maps.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) {
        data_ = std::make_unique<ValueVector>();
    }
    return *std::get<VectorBox>(data_);
}

const ValueMap& Value::asValueMap() const {
    if (getType() == Type::Map) {
        return *std::get<MapBox>(data_);
    }
    return kEmptyMap;
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) {
        data_ = std::make_unique<ValueMap>();
    }
    return *std::get<MapBox>(data_);
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: integer 1 and double 1.0 are unequal, and so are 1 and "1".
    if (getType() != other.getType()) {
        return false;
    }
    switch (getType()) {
        case Type::Vector: return asValueVector() == other.asValueVector();
        case Type::Map: return asValueMap() == other.asValueMap();
        case Type::None: return true;
        case Type::Boolean: return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::Integer: return std::get<long long>(data_) == std::get<long long>(other.data_);
        case Type::Double: return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::String: return std::get<std::string>(data_) == std::get<std::string>(other.data_);
    }
    return false;
}

std::string Value::description() const {
    switch (getType()) {
        case Type::None: return "null";
        case Type::String: return "\"" + asString() + "\"";
        case Type::Vector: {
            std::string out = "[";
            for (const auto& item : asValueVector()) {
                // Size 1 means that only the bracket is there, so the first item gets no comma: 1
                // and "a" give [1, "a"]. This works because a description is not empty, not even
                // for an empty string, which prints as two quotes.
                out += (out.size() > 1 ? ", " : "") + item.description();
            }
            return out + "]";
        }
        case Type::Map: {
            std::string out = "{";
            for (const auto& [key, item] : asValueMap()) {
                out += (out.size() > 1 ? ", \"" : "\"") + key + "\": " + item.description();
            }
            return out + "}";
        }
        default: return asString();
    }
}

}  // namespace engine
