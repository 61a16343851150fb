/*
 * Turns the fixed-size prefix of a request into a struct and back, one byte at a time by shifts,
 * so the host's byte order and struct padding play no part. Reading and writing share the offsets
 * below, and both must change together with the layout.
 */
#include "testserver/RequestHeader.h"

#include <algorithm>
#include <cstring>

namespace testserver {
namespace {

constexpr std::size_t kTokenAt = 8;
constexpr std::size_t kTokenSize = 32;
constexpr std::size_t kSerialAt = 40;
constexpr std::size_t kVersionAt = 44;

std::uint64_t readLittle(std::string_view body, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the
        // higher bytes. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(body[at + i])) << (8 * i);
    }
    return value;
}

void writeLittle(std::string& out, std::size_t at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<RequestHeader> RequestHeader::parse(std::string_view body) {
    // The one length check covers every read below, the last of which ends at 44 + 4 = 48; bytes
    // past that are ignored.
    if (body.size() < kSize) return std::nullopt;
    RequestHeader h;
    h.uid = static_cast<std::int64_t>(readLittle(body, 0, 8));
    std::string_view token = body.substr(kTokenAt, kTokenSize);
    // A token that fills its field has no zero: find returns npos and all 32 characters are kept.
    h.token.assign(token.substr(0, token.find('\0')));
    h.serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(readLittle(body, kSerialAt, 4)));
    h.appVersion = static_cast<std::int32_t>(static_cast<std::uint32_t>(readLittle(body, kVersionAt, 4)));
    return h;
}

std::string RequestHeader::bytes() const {
    std::string out(kSize, '\0');
    writeLittle(out, 0, static_cast<std::uint64_t>(uid), 8);
    // A longer token is cut to 32 bytes; a shorter one keeps the zeros the string was built with.
    std::memcpy(out.data() + kTokenAt, token.data(), std::min(token.size(), kTokenSize));
    writeLittle(out, kSerialAt, static_cast<std::uint32_t>(serial), 4);
    writeLittle(out, kVersionAt, static_cast<std::uint32_t>(appVersion), 4);
    return out;
}

std::string RequestHeader::text() const {
    // Version 0x010203 prints as 1.2.3.
    auto v = static_cast<std::uint32_t>(appVersion);
    return "uid=" + std::to_string(uid) + " token=" + token + " serial=" + std::to_string(serial) +
           " version=" + std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

}  // namespace testserver
