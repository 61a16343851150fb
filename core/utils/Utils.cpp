/*
 * Prepares values for display: grouped and shortened numbers, clock times, dates, cut texts, file
 * names, node scales and counting times. The number functions turn their value into decimal text
 * and hand it to the text form, which sets a sign aside so that only the digits are counted.
 * Cutting a text converts it to UTF-16 and back, because the kept length is measured in UTF-16
 * units. The tables are constant, so no call affects a later one.
 */
#include "core/utils/Utils.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/base/Utf8.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Node.h"

namespace {

// Splits a leading "-" or "+" off a number text, so that only the digits are grouped or shortened.
std::pair<std::string, std::string> splitSign(const std::string& text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        return {text.substr(0, 1), text.substr(1)};
    }
    return {std::string(), text};
}

std::string decimal(long long number) {
    char buffer[32];
    // The longest long long takes a sign and 19 digits, so the buffer cannot cut it.
    std::snprintf(buffer, sizeof buffer, "%lld", number);
    return buffer;
}

// The lead byte forms of UTF-8: its mask and pattern, the continuation bytes, the smallest code point.
struct Utf8Lead {
    unsigned char mask;
    unsigned char pattern;
    std::size_t extra;
    char32_t lowest;
};

// The patterns exclude each other, so the order of the rows does not affect which one matches.
const Utf8Lead kUtf8Leads[] = {
    {0x80, 0x00, 0, 0}, {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

// UTF-8 to UTF-16 code units; nothing when the text is not well-formed UTF-8.
std::optional<std::u16string> toUtf16(const std::string& text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const Utf8Lead* form = nullptr;
        for (const Utf8Lead& candidate : kUtf8Leads) {
            if ((lead & candidate.mask) == candidate.pattern) {
                form = &candidate;
                break;
            }
        }
        // A continuation byte (10xxxxxx) or a byte from 0xF8 up matches no row and cannot begin a
        // character.
        if (form == nullptr) return std::nullopt;
        const std::size_t extra = form->extra;
        // The inverted mask leaves the payload bits of the lead byte, and each continuation byte
        // adds six more: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        char32_t code = lead & static_cast<unsigned char>(~form->mask);
        for (std::size_t k = 1; k <= extra; ++k) {
            // The text ends in the middle of a character.
            if (i + k >= text.size()) return std::nullopt;
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses characters written with more bytes than they need (C0 80 decodes to 0, below
        // 0x80), values beyond the Unicode range, and surrogates, which are reserved for UTF-16.
        if (code < form->lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0x10000) {
            // The 20 bits left after the subtraction are shared by two units: 0x1F600 leaves
            // 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return out;
}

// UTF-16 units (well-formed, from toUtf16) back to UTF-8.
std::string toUtf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size()) {
            // Joins a surrogate pair into one code point; the increment also consumes the second
            // unit, so the loop does not emit it again.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        engine::appendUtf8(out, static_cast<std::uint32_t>(code));
    }
    return out;
}

// A corner of the curve that checkRunTime interpolates. Counts must rise strictly from row to row,
// since the difference between neighbours is a divisor.
struct RunTimePoint {
    int count;
    float seconds;
};

const RunTimePoint kRunTimePoints[] = {{0, 0.0f}, {10, 3.0f}, {20, 4.5f}, {40, 6.0f}, {80, 7.5f}, {100, 9.0f}};

}  // namespace

std::string Utils::formatNumber(long long number) { return formatNumberWithStr(decimal(number)); }

std::string Utils::formatNumberWithStr(std::string text) {
    auto [grouped, digits] = splitSign(text);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in "1234567"
        // before index 1 (six left) and index 4 (three left). The test on i keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string Utils::formatNumDigit(long long number) { return formatNumDigitWithStr(decimal(number)); }

std::string Utils::formatNumDigitWithStr(std::string text) {
    static const char kLetters[] = "KMGTPEB";
    auto [shortened, digits] = splitSign(text);
    const std::size_t length = digits.size();
    if (length <= 3) return text;
    // Subtracting 1 leaves one to three digits in front: 123456 has one group and gives "123K",
    // 1234567 has two and gives "1.23M". The rest is cut, not rounded, so 1999 gives "1.99K". The
    // cap of 7 is the number of letters.
    const std::size_t groups = std::min<std::size_t>((length - 1) / 3, 7);
    const std::size_t lead = length - 3 * groups;
    // Beyond the last letter the leading digits are all kept.
    shortened.append(digits, 0, lead);
    if (lead < 3) {
        shortened += '.';
        shortened.append(digits, lead, 3 - lead);
    }
    shortened += kLetters[groups - 1];
    return shortened;
}

std::string Utils::time_string(long ms, bool shortForm) {
    // A deadline that has passed shows as zero rather than as negative fields.
    const long s = ms > 0 ? ms / 1000 : 0;
    const int hours = static_cast<int>((s / 3600) % 24);
    const int minutes = static_cast<int>((s % 3600) / 60);
    const int seconds = static_cast<int>(s % 60);
    char buffer[32];
    if (shortForm) {
        // The hours are folded into the minutes: 5400000 ms is 1 hour 30 and reads "90:00".
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", hours * 60 + minutes, seconds);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    return buffer;
}

std::string Utils::timemillisToDate(long long ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    // localtime_r fills the caller's own structure, unlike localtime with its shared one. A time
    // it cannot convert gives an empty text.
    if (localtime_r(&seconds, &local) == nullptr) return std::string();
    char buffer[16];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%m/%d", &local);
    return std::string(buffer, n);
}

long long Utils::getCurrentTime() { return engine::WallClock::nowMillis(); }

std::string Utils::httpToFileName(std::string url) {
    const auto slash = url.rfind('/');
    // A text without a slash is taken whole; one that ends in a slash gives an empty name.
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    const auto query = name.find('?');
    if (query != std::string::npos) name.erase(query);
    return name;
}

std::string Utils::cutString(std::string text, float ratio) {
    if (ratio >= 1.0f) return text;
    if (ratio <= 0.0f) return std::string();
    const auto units = toUtf16(text);
    if (!units) return text;
    // Half of 5 units is 2.5, so 2 are kept. The minimum guards against the float product being
    // rounded up past the length of a very long text.
    std::size_t keep = std::min(units->size(), static_cast<std::size_t>(std::floor(units->size() * ratio)));
    // Never keep half of a surrogate pair.
    if (keep > 0 && (*units)[keep - 1] >= 0xD800 && (*units)[keep - 1] <= 0xDBFF) --keep;
    return toUtf8(units->substr(0, keep)) + "...";
}

void Utils::CheckWordWidth(engine::Node* node, float maxWidth, float scale) {
    if (node == nullptr) return;
    node->setScale(scale);
    const float width = node->getContentSize().width;
    // A width of 200 at scale 1 with a maxWidth of 150 gives scale 0.75. Passing this test also
    // means that width is not zero, so the division holds.
    if (maxWidth > 0 && width * scale > maxWidth) {
        node->setScale(maxWidth / width);
    }
}

float Utils::checkRunTime(int n) {
    // Zero and below end here, so the first table row serves only as the start of the first
    // segment.
    if (n <= 0) return 0.001f;
    const std::size_t count = sizeof kRunTimePoints / sizeof kRunTimePoints[0];
    for (std::size_t i = 1; i < count; ++i) {
        const RunTimePoint& to = kRunTimePoints[i];
        if (n <= to.count) {
            const RunTimePoint& from = kRunTimePoints[i - 1];
            // A straight line between the two corners: 15 lies halfway from 10 to 20 and gives 3.0
            // + 1.5 * 5 / 10 = 3.75 seconds. Counts above 100 leave the loop and take the last
            // row's time.
            return from.seconds + (to.seconds - from.seconds) * static_cast<float>(n - from.count) /
                                      static_cast<float>(to.count - from.count);
        }
    }
    return kRunTimePoints[count - 1].seconds;
}

std::string Utils::replaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop would not end.
    if (from.empty()) return text;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}
