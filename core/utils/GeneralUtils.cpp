/*
 * Rounds numbers to text, cuts texts at a separator, tests a point against a polygon and draws
 * random identifiers. The functions keep no state between calls and do not call each other, so
 * they need no order or setup.
 */
#include "core/utils/GeneralUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/lexical_cast.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

std::string GeneralUtils::doubleString(double x) {
    // NaN would fail the limit comparison below and reach the integer conversion, which is
    // undefined for it.
    if (std::isnan(x)) return "0";
    const double rounded = std::floor(std::fabs(x) + 0.5);
    // Values beyond the 64-bit range show its limit instead of an undefined conversion.
    const double limit = 9223372036854775807.0;
    const auto magnitude = rounded >= limit ? std::numeric_limits<std::int64_t>::max()
                                            : static_cast<std::int64_t>(rounded);
    // The sign was dropped before rounding and returns only for a nonzero result; otherwise -0.4
    // would read "-0".
    std::string text = (x < 0 && magnitude != 0) ? "-" : "";
    text += std::to_string(magnitude);
    return text;
}

std::vector<std::string> GeneralUtils::split(const std::string& text, const std::string& separator) {
    // An empty separator matches at every position without moving start forward, so the loop below
    // would never end.
    if (separator.empty()) return {text};
    const std::string scanned = text + separator;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = scanned.find(separator); at != std::string::npos;
         at = scanned.find(separator, start)) {
        pieces.push_back(scanned.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

bool GeneralUtils::newPointIsInPolygon(const engine::Vec2& point, const std::vector<engine::Vec2>& polygon) {
    bool inside = false;
    const std::size_t count = polygon.size();
    // For an empty polygon count - 1 wraps around, but the loop ends before j is used and the
    // answer is false.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const engine::Vec2& a = polygon[i];
        const engine::Vec2& b = polygon[j];
        // One end must lie strictly below the point's height and the other at or above it. A
        // horizontal edge therefore never passes, which keeps the divisor b.y - a.y from being
        // zero.
        const bool straddles = (a.y < point.y && b.y >= point.y) || (b.y < point.y && a.y >= point.y);
        if (straddles && (a.x <= point.x || b.x <= point.x)) {
            const float crossingX = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (crossingX < point.x) inside = !inside;
        }
    }
    return inside;
}

std::string GeneralUtils::generateUUID() {
    // A generator of its own per call, so that any thread may ask at the same time.
    boost::uuids::random_generator generator;
    std::string text = boost::lexical_cast<std::string>(generator());
    std::erase(text, '-');
    return text;
}
