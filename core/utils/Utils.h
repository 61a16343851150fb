#pragma once

#include <string>
#include <type_traits>

namespace engine {
class Node;
}

// Small formatting helpers with the exact texts the screens show.
class Utils {
public:
    // Decimal text with "," thousands separators: 1234567 gives "1,234,567", -1234 gives "-1,234".
    static std::string formatNumber(long long number);
    // Inserts "," before every third character counted from the end; a leading sign stays in front.
    static std::string formatNumberWithStr(std::string text);

    // Three significant digits and a letter from "KMGTPEB": 1234 gives "1.23K", 123456 gives "123K".
    static std::string formatNumDigit(long long number);
    static std::string formatNumDigitWithStr(std::string text);

    // "%02d:%02d:%02d" of hours modulo 24, minutes and seconds; the short form "%02d:%02d" counts the
    // minutes within the day. Whole days are dropped: callers that show days add them themselves.
    static std::string time_string(long ms, bool shortForm);
    // The local date "%m/%d" of a time in milliseconds since 1970.
    static std::string timemillisToDate(long long ms);
    // The wall clock in milliseconds since 1970, as the platform layer gives it (tests set its source).
    static long long getCurrentTime();

    // The cache file name of a picture address: the text after the last "/", cut before any "?".
    static std::string httpToFileName(std::string url);
    // The first floor(length x ratio) UTF-16 units of the text followed by "..."; ratio >= 1 keeps the
    // text, ratio <= 0 empties it; text that is not UTF-8 comes back unchanged.
    static std::string cutString(std::string text, float ratio);

    // Sets the node's scale, shrinking it so that its width never exceeds maxWidth (when maxWidth > 0).
    static void CheckWordWidth(engine::Node* node, float maxWidth, float scale);

    // The seconds a counting win takes for a win / total-bet ratio.
    static float checkRunTime(int n);

    // Every occurrence of from replaced by to, left to right, replaced text not scanned again.
    static std::string replaceAll(std::string text, const std::string& from, const std::string& to);

    // Decimal text; a negative value is a multiplier and reads "x" and its magnitude (-3 gives "x3").
    template <class T>
    static std::string toString(const T& n);
};

template <class T>
std::string Utils::toString(const T& n) {
    static_assert(std::is_integral_v<T>, "Utils::toString writes whole numbers");
    if constexpr (std::is_signed_v<T>) {
        if (n < 0) {
            // The magnitude as unsigned, so that the smallest value has one too.
            using Unsigned = std::make_unsigned_t<T>;
            std::string text = "x";
            text += std::to_string(static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(n)));
            return text;
        }
    }
    return std::to_string(n);
}
