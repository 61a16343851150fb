#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian writers of the request header. Each writer first sizes the vector so that it ends
// exactly after the value it writes (growing with zero bytes or cutting), so writing a header into a
// vector that held anything before always leaves exactly the header.
class BufferUtil {
public:
    static void writeLong(std::vector<std::uint8_t>& bytes, std::size_t index, std::int64_t value);
    static void writeInt(std::vector<std::uint8_t>& bytes, std::size_t index, std::int32_t value);
    // The text's bytes as they are: no terminator, no length prefix.
    static void writeString(std::vector<std::uint8_t>& bytes, std::size_t index, const std::string& text);
};
