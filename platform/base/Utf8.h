#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine
