#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;

// Lists and maps of values, as property-list files hold them. The map is ordered by key so that
// walking it is the same on every run.
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// One property-list value: nothing, a bool, an integer, a real, a text, a list or a map.
// Reading a value as another scalar type converts it the lenient way ("12" as int is 12, 0 as bool is
// false); reading a list or map from anything else gives an empty one.
class Value {
public:
    enum class Type { None, Boolean, Integer, Double, String, Vector, Map };

    Value() = default;
    // Not explicit, so `map["on"] = true` keeps a boolean rather than the integer 1.
    Value(bool v);
    Value(int v);
    Value(long v);
    Value(long long v);
    Value(double v);
    Value(float v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const;
    bool isNull() const { return getType() == Type::None; }

    bool asBool() const;
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // The list or map itself when the value holds one; otherwise a shared empty one (const) or the value
    // becomes an empty one (non-const), so callers can fill a fresh value in place.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A short readable form for logs and test failures: {"a": 1, "b": [true, "x"]}.
    std::string description() const;

private:
    // Lists and maps are boxed so the variant stays a complete type; copies are deep.
    using VectorBox = std::unique_ptr<ValueVector>;
    using MapBox = std::unique_ptr<ValueMap>;
    using Storage = std::variant<std::monostate, bool, long long, double, std::string, VectorBox, MapBox>;

    Storage data_;
};

// An empty value to hand out by reference where a key or index is missing.
extern const Value ValueNull;

}  // namespace engine
