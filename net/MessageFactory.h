#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <thrift/TConfiguration.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

// Turns wire records into compact-protocol bytes and back: a bare struct, no message envelope.
//
// Replies come from the network, so decoding is bounded before it starts. Thrift's compact reader
// sizes a string or a container to the length the body claims before it reads a byte of it; the
// limits below make a forged length fail before anything is allocated. Every claim is also held to
// the length of the body itself: a string cannot be longer than the bytes that carry it, and every
// element of a list or map takes at least one byte on the wire.
class MessageFactory {
public:
    // Far above any reply the game gets (the login, with its mission tree, shop lists and mail, is
    // the largest), far below what would hurt a phone.
    static constexpr std::size_t kMaxMessageBytes = 8u * 1024u * 1024u;
    // Names, product ids, mail texts and links; nothing in a reply comes near this.
    static constexpr std::int32_t kMaxStringBytes = 1024 * 1024;
    // Shop lists, friends, mission nodes, reel rows. A forged count costs at most this many
    // default-constructed elements of the largest list element (checked in MessageFactory.cpp).
    static constexpr std::int32_t kMaxContainerElements = 64 * 1024;
    // The deepest record path is five structs (a tournament spin down to a mission task); the rest
    // is room for fields a newer server adds and the reader skips.
    static constexpr int kMaxDepth = 16;

    // Writes `record` after `pos`: the vector is sized to pos + the encoded length (growing or
    // cutting) and the encoded length is returned. On failure (only when memory runs out) the
    // vector is left as it was and 0 is returned.
    template <class T>
    static std::size_t encode(const T& record, std::vector<std::uint8_t>& bytes, std::size_t pos);

    // Reads `record` from bytes[pos..end), viewed in place. Returns the number of bytes available
    // from pos, or -1 when they do not decode as T (empty, truncated, malformed, over a limit, or
    // pos past the end); then `record` is reset to a freshly constructed value and lastError() says
    // why, for the caller to log. No exception leaves it.
    template <class T>
    static long decode(T& record, const std::vector<std::uint8_t>& bytes, std::size_t pos);

    // Why the latest failed encode or decode on this thread failed; empty after a success.
    static const std::string& lastError();

private:
    using Buffer = apache::thrift::transport::TMemoryBuffer;
    using Protocol = apache::thrift::protocol::TCompactProtocolT<Buffer>;

    // The length of bytes[pos..size); throws when it is empty or too long, or pos is past the end.
    static std::size_t checkedLength(std::size_t size, std::size_t pos);
    static std::shared_ptr<apache::thrift::TConfiguration> readConfiguration(std::size_t available);
    static std::int32_t boundedBy(std::int32_t limit, std::size_t available);
    static void setLastError(std::string text);
    static void fail(const char* operation, const std::exception* error) noexcept;
};

template <class T>
std::size_t MessageFactory::encode(const T& record, std::vector<std::uint8_t>& bytes, std::size_t pos) {
    try {
        auto buffer = std::make_shared<Buffer>();
        Protocol protocol(buffer);
        record.write(&protocol);
        std::uint8_t* written = nullptr;
        std::uint32_t length = 0;
        buffer->getBuffer(&written, &length);
        bytes.resize(pos + length);
        std::copy(written, written + length, bytes.begin() + static_cast<std::ptrdiff_t>(pos));
        setLastError({});
        return length;
    } catch (const std::exception& error) {
        fail("encode", &error);
    } catch (...) {
        fail("encode", nullptr);
    }
    return 0;
}

template <class T>
long MessageFactory::decode(T& record, const std::vector<std::uint8_t>& bytes, std::size_t pos) {
    try {
        const std::size_t available = checkedLength(bytes.size(), pos);
        // The buffer only observes the bytes; it never writes to them.
        auto* first = const_cast<std::uint8_t*>(bytes.data()) + pos;
        auto buffer = std::make_shared<Buffer>(first, static_cast<std::uint32_t>(available),
                                               Buffer::OBSERVE, readConfiguration(available));
        Protocol protocol(buffer, boundedBy(kMaxStringBytes, available),
                          boundedBy(kMaxContainerElements, available));
        record.read(&protocol);
        setLastError({});
        return static_cast<long>(available);
    } catch (const std::exception& error) {
        fail("decode", &error);
    } catch (...) {
        fail("decode", nullptr);
    }
    record = T();
    return -1;
}
