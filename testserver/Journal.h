#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/MessageFactory.h"
#include "testserver/RequestHeader.h"

namespace testserver {

// One request as the server saw it and what it answered.
struct JournalEntry {
    std::string command;                  // the path after the root: "game/spin", "hello", "content/x.zip"
    std::string method;                   // "POST", "HEAD", "GET"
    int tryNumber = 0;                    // the Nth request of this command, from 1
    std::optional<RequestHeader> header;  // for commands that carry one
    std::string record;                   // the request record as a short text ("" when none)
    std::string body;                     // the raw body
    int status = 0;                       // HTTP status answered (0 for a dropped connection)
    std::string outcome;                  // "reply", or the fault: "status 823", "delay 50ms", "drop", ...
    std::chrono::milliseconds at{0};      // since the server started

    std::size_t bodySize() const { return body.size(); }
    // The request record after the header, typed. False when the body holds none or it does not decode.
    template <class T>
    bool decode(T& record, std::size_t offset = RequestHeader::kSize) const {
        if (body.size() < offset) return false;
        std::vector<std::uint8_t> bytes(body.begin() + static_cast<std::ptrdiff_t>(offset), body.end());
        return MessageFactory::decode(record, bytes, 0) >= 0;
    }
};

// Every request in arrival order. Thread-safe; tests read it while the server runs. A long run (the
// program serving the headless app for hours) keeps the latest kMaxEntries.
class Journal {
public:
    static constexpr std::size_t kMaxEntries = 100000;

    void add(JournalEntry entry);
    std::vector<JournalEntry> entries() const;
    std::vector<JournalEntry> entries(const std::string& command) const;
    std::size_t count(const std::string& command) const;
    std::size_t size() const;
    std::optional<JournalEntry> last(const std::string& command) const;
    void clear();

    // Waits until the command was journaled at least n times, at most `limit`. True when it was.
    bool waitForCount(const std::string& command, std::size_t n, std::chrono::milliseconds limit) const;

private:
    std::size_t countLocked(const std::string& command) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<JournalEntry> entries_;
};

}  // namespace testserver
