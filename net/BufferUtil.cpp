/*
 * Writes integers and text into a byte vector at a given index, cutting off whatever lay beyond
 * the written value, so fields must be written in ascending order.
 */
#include "net/BufferUtil.h"

#include <algorithm>
#include <type_traits>

namespace {

template <class T>
void writeLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t index, T value) {
    bytes.resize(index + sizeof(T));
    // Unsigned bits make the right shift bring in zeros for negative values too. Writing
    // 0x01020304 at index 2 stores 04 03 02 01 and leaves 6 bytes.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[index + i] = static_cast<std::uint8_t>(bits & 0xFFu);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
}

}  // namespace

void BufferUtil::writeLong(std::vector<std::uint8_t>& bytes, std::size_t index, std::int64_t value) {
    writeLittleEndian(bytes, index, value);
}

void BufferUtil::writeInt(std::vector<std::uint8_t>& bytes, std::size_t index, std::int32_t value) {
    writeLittleEndian(bytes, index, value);
}

void BufferUtil::writeString(std::vector<std::uint8_t>& bytes, std::size_t index, const std::string& text) {
    bytes.resize(index + text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(index));
}
