#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/Value.h"

namespace engine {

// The persisted key-value store: text, integer and boolean values under text keys. Setters change the
// store in memory; flush() writes the whole store to its file atomically (temporary file, sync, rename,
// sync of the folder), so a crash at any moment leaves either the previous file or the new one. Before
// each write the generation it replaces is kept, written the same way, as "<file>.bak"; when the file
// fails its check at load the store falls back to that previous generation.
// flushInBackground() makes the same write on the store's writer thread, so the engine thread never
// waits for the disk; writes land in the order they were asked for, and a newer one replaces an older
// one still waiting.
//
// File format, version 1 (ours; UTF-8 text, byte lengths so keys and values may hold anything):
//   "lvkv 1\n"
//   per entry, in key order: "<t> <key bytes> <value bytes>\n<key>\n<value>\n"
//     where <t> is "s" (text), "i" (integer, decimal) or "b" (boolean, "1" or "0")
//   "end <entry count> <crc32 of everything before this line, 8 hex digits>\n"
// The previous generation is a file of the same format. A file that does not read exactly like this
// (truncated, garbled, wrong checksum) is renamed to "<file>.corrupt" (replacing an older one) and
// logged, and the store loads "<file>.bak"; when that is unreadable too it is set aside as
// "<file>.bak.corrupt" and the store starts empty. A missing file is a store never written, or removed
// on purpose: it starts empty whatever "<file>.bak" holds, and its first write removes that.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "keyvalue.store";

    // The store of the app, in the writable folder; loaded on first use.
    static KeyValueStore* getInstance();
    // Drops the app's store from memory; the next getInstance() loads it from disk again, as a
    // relaunch would. Saves handed to the writer thread are written first; changes never flushed are
    // lost, as they would be in a crash.
    static void resetInstance();

    explicit KeyValueStore(std::string filePath);
    // Writes what was asked for so far, then ends the writer thread.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    bool hasKey(const std::string& key) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store; false (and logged) when the file could not be written, in which case the
    // previous file is untouched. Without a change since the file was last read or written, there is
    // nothing to write and it returns true at once.
    bool flush();
    // Hands the store as it is now to the writer thread and returns at once. A write that fails is
    // logged and made again by the next flush of either kind. Gives the number of the store's latest
    // change, which waitUntilWritten() takes.
    std::uint64_t flushInBackground();
    // Blocks until the writer thread has no write left; false when the last one it made failed.
    bool waitForWrites();
    // Blocks until the file holds change number `change` (or a later state): waits for the writer
    // thread while it has that change in hand, and when it has not (its write failed, or the change
    // was never handed to it) writes the store on the calling thread. False when that write fails;
    // the change then waits for the next flush. Any thread.
    bool waitUntilWritten(std::uint64_t change);

    const std::string& filePath() const { return filePath_; }

    // Called at fixed points inside a write: "partial" (half the bytes written to the temporary file),
    // "written", "synced", "renamed", on the thread that writes; and "taken" on the writer thread when it
    // has taken a save and is about to write it. Tests stop the process or hold the writer there to prove
    // the write is atomic and ordered; set it while no write is running.
    using FlushHook = std::function<void(const char* stage)>;
    static void setFlushHook(FlushHook hook);

    // The file's text for these entries, and the reverse; parse() fails on anything but a whole file.
    static std::string serialise(const std::map<std::string, Value>& entries);
    static bool parse(const std::string& text, std::map<std::string, Value>& entries, std::string& error);

private:
    void load();
    std::string previousPath() const;
    // Renames an unreadable file to "<path>.corrupt"; says what became of it.
    static std::string setAside(const std::string& path);
    // Writes the generation the file holds now as its previous generation, unless that is done.
    void keepPrevious();
    bool writeAtomically(const std::string& text);
    // Writes the entries as they were at change number `at`, unless the file already holds a later one.
    bool write(const std::string& text, std::uint64_t at);
    void writeQueued();
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);

    std::string filePath_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> entries_;
    // Changes are numbered: the latest made, the latest on disk, the latest handed to the writer.
    std::uint64_t changes_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t queued_ = 0;
    std::optional<std::string> pending_;  // the text the writer thread writes next, at queued_
    bool writing_ = false;  // the writer thread is inside a write
    bool stopping_ = false;
    bool lastWriteFailed_ = false;
    std::condition_variable writerWake_;
    std::condition_variable writerIdle_;
    std::thread writer_;     // started by the first background flush, ends with the store
    std::mutex writeMutex_;  // one write at a time, from either path
    // Guarded by writeMutex_ (and set by load): the text the file holds now, empty when there is none,
    // and whether "<file>.bak" holds it already.
    std::string previous_;
    bool previousKept_ = false;
};

}  // namespace engine
