#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace logx {

namespace detail {

// What a printf conversion expects of its argument after the default promotions.
enum class Expect { Int, Long, LongLong, Size, IntMax, PtrDiff, Double, LongDouble, Text, Pointer, Bad };

constexpr bool isConversionFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'';
}
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The expectation of one conversion given its length modifier and conversion letter.
constexpr Expect expectationOf(const char* length, char conversion) {
    auto is = [length](const char* text) {
        std::size_t i = 0;
        for (; text[i] != '\0'; ++i) {
            if (length[i] != text[i]) return false;
        }
        return length[i] == '\0';
    };
    switch (conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
            if (is("") || is("h") || is("hh")) return Expect::Int;
            if (is("l")) return conversion == 'c' ? Expect::Bad : Expect::Long;
            if (is("ll")) return conversion == 'c' ? Expect::Bad : Expect::LongLong;
            if (is("z")) return Expect::Size;
            if (is("j")) return Expect::IntMax;
            if (is("t")) return Expect::PtrDiff;
            return Expect::Bad;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            if (is("") || is("l")) return Expect::Double;
            if (is("L")) return Expect::LongDouble;
            return Expect::Bad;
        case 's': return is("") ? Expect::Text : Expect::Bad;
        case 'p': return is("") ? Expect::Pointer : Expect::Bad;
        default: return Expect::Bad;  // %n and anything unknown are refused
    }
}

template <class T>
constexpr bool integerOfSize(std::size_t size) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_enum_v<U>) {
        return integerOfSize<std::underlying_type_t<U>>(size);
    } else if constexpr (std::is_integral_v<U>) {
        // bool, char and short reach printf as int
        return (sizeof(U) < sizeof(int) ? sizeof(int) : sizeof(U)) == size;
    } else {
        return false;
    }
}

template <class T>
constexpr bool fits(Expect expect) {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    switch (expect) {
        case Expect::Int: return integerOfSize<U>(sizeof(int));
        case Expect::Long: return integerOfSize<U>(sizeof(long));
        case Expect::LongLong: return integerOfSize<U>(sizeof(long long));
        case Expect::Size: return integerOfSize<U>(sizeof(std::size_t));
        case Expect::IntMax: return integerOfSize<U>(sizeof(std::intmax_t));
        case Expect::PtrDiff: return integerOfSize<U>(sizeof(std::ptrdiff_t));
        case Expect::Double: return std::is_same_v<U, double> || std::is_same_v<U, float>;
        case Expect::LongDouble: return std::is_same_v<U, long double>;
        case Expect::Text:
            return std::is_same_v<std::decay_t<U>, const char*> || std::is_same_v<std::decay_t<U>, char*> ||
                   std::is_same_v<U, std::nullptr_t>;
        case Expect::Pointer: return std::is_pointer_v<std::decay_t<U>> || std::is_same_v<U, std::nullptr_t>;
        case Expect::Bad: return false;
    }
    return false;
}

// Walks a printf format and checks every conversion against the argument types, in order.
// A '*' width or precision takes an int argument of its own.
template <class... Args>
constexpr bool formatMatches(const char* format) {
    constexpr std::size_t count = sizeof...(Args);
    using Check = bool (*)(Expect);
    const Check checks[count + 1] = {&fits<Args>..., nullptr};
    std::size_t next = 0;
    auto take = [&](Expect expect) {
        if (next >= count) return false;
        return checks[next++](expect);
    };
    for (std::size_t i = 0; format[i] != '\0'; ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (format[i] == '%') continue;
        while (isConversionFlag(format[i])) ++i;
        if (format[i] == '*') {
            if (!take(Expect::Int)) return false;
            ++i;
        }
        while (isDigit(format[i])) ++i;
        if (format[i] == '.') {
            ++i;
            if (format[i] == '*') {
                if (!take(Expect::Int)) return false;
                ++i;
            }
            while (isDigit(format[i])) ++i;
        }
        char length[3] = {'\0', '\0', '\0'};
        std::size_t n = 0;
        while (n < 2 && (format[i] == 'h' || format[i] == 'l' || format[i] == 'z' || format[i] == 'j' ||
                         format[i] == 't' || format[i] == 'L')) {
            length[n++] = format[i++];
        }
        if (format[i] == '\0') return false;
        if (!take(expectationOf(length, format[i]))) return false;
    }
    return next == count;
}

// Called only when a format does not match; not being constexpr, it stops the compilation there.
void logFormatDoesNotMatchItsArguments();

}  // namespace detail

// A printf format that must be a constant known to the compiler and must match the argument types.
// Text from outside can therefore only ever be an argument ("%s"), never the format.
template <class... Args>
class FormatString {
public:
    template <std::size_t N>
    consteval FormatString(const char (&format)[N]) : text_(format) {  // NOLINT: implicit on purpose
        if (!detail::formatMatches<Args...>(format)) {
            detail::logFormatDoesNotMatchItsArguments();
        }
    }

    constexpr const char* text() const { return text_; }

private:
    const char* text_;
};

}  // namespace logx
