#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 48 bytes in front of every request record, little-endian:
//   0-7   uid as a signed 64-bit value (sign-extended)
//   8-39  token, its first 32 bytes, zero-padded
//   40-43 serial
//   44-47 appVersion (major << 16 | minor << 8 | patch)
class ProtoHeader {
public:
    static constexpr std::size_t SIZE = 48;
    static constexpr std::size_t TOKEN_SIZE = 32;

    std::int32_t uid = 0;
    std::string token;
    std::int32_t serial = 0;
    std::int32_t appVersion = 0;

    // Leaves `bytes` exactly SIZE long, whatever it held before; the body is written after it.
    void write(std::vector<std::uint8_t>& bytes) const;
};
