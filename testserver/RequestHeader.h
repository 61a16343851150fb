#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testserver {

// The 48-byte little-endian request header: user id (8 bytes), session token (32 bytes, zero
// padded), request serial and app version (4 bytes each).
struct RequestHeader {
    static constexpr std::size_t kSize = 48;

    std::int64_t uid = 0;
    std::string token;
    std::int32_t serial = 0;
    std::int32_t appVersion = 0;

    // Null when the body is shorter than a header.
    static std::optional<RequestHeader> parse(std::string_view body);
    // The byte form, for tests that build requests by hand.
    std::string bytes() const;
    // "uid=5 token=ab.. serial=3 version=1.2.3"
    std::string text() const;
};

}  // namespace testserver
