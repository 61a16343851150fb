#include "platform/store/KeyValueStore.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {

const char* const kTag = "engine.store";
const char* const kHeader = "lvkv 1\n";

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<KeyValueStore>& instanceSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

KeyValueStore::FlushHook& flushHook() {
    static KeyValueStore::FlushHook hook;
    return hook;
}

void runHook(const char* stage) {
    if (flushHook()) {
        flushHook()(stage);
    }
}

void logError(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Error, kTag, text);
}

char typeLetter(const Value& value) {
    switch (value.getType()) {
        case Value::Type::Integer: return 'i';
        case Value::Type::Boolean: return 'b';
        default: return 's';
    }
}

std::string valueText(const Value& value) {
    if (value.getType() == Value::Type::Boolean) {
        return value.asBool() ? "1" : "0";
    }
    return value.asString();
}

// Whether the two are stored as the same line of the file.
bool sameStored(const Value& a, const Value& b) {
    return typeLetter(a) == typeLetter(b) && valueText(a) == valueText(b);
}

std::string checksum(const std::string& text, size_t length) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(length));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc));
    return hex;
}

// Reads "<number><stop>" at pos; the number must be plain decimal digits.
bool readNumber(const std::string& text, size_t& pos, char stop, size_t& out) {
    size_t start = pos;
    out = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 12) {
        out = out * 10 + static_cast<size_t>(text[pos] - '0');
        ++pos;
    }
    if (pos == start || pos >= text.size() || text[pos] != stop) {
        return false;
    }
    ++pos;
    return true;
}

bool readBytes(const std::string& text, size_t& pos, size_t length, std::string& out) {
    if (length > text.size() - pos || pos + length >= text.size() || text[pos + length] != '\n') {
        return false;
    }
    out = text.substr(pos, length);
    pos += length + 1;
    return true;
}

bool decodeValue(char type, const std::string& text, Value& out) {
    if (type == 's') {
        out = Value(text);
        return true;
    }
    if (type == 'b' && (text == "0" || text == "1")) {
        out = Value(text == "1");
        return true;
    }
    if (type == 'i' && !text.empty()) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text.c_str(), &end, 10);
        if (*end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
            out = Value(static_cast<int>(v));
            return true;
        }
    }
    return false;
}

void logWarning(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Warn, kTag, text);
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<KeyValueStore>(FileUtils::getInstance()->getWritablePath() + kFileName);
    }
    return slot.get();
}

void KeyValueStore::resetInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

void KeyValueStore::setFlushHook(FlushHook hook) {
    flushHook() = std::move(hook);
}

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {
    load();
}

std::string KeyValueStore::previousPath() const { return filePath_ + ".bak"; }

void KeyValueStore::load() {
    // Temporary files left by a flush that never finished are not the store; drop them.
    ::unlink((filePath_ + ".tmp").c_str());
    ::unlink((previousPath() + ".tmp").c_str());
    auto* files = FileUtils::getInstance();
    // No file is a store never written, or one removed on purpose: it starts empty, whatever an old
    // previous generation beside it holds.
    if (!files->isFileExist(filePath_)) {
        return;
    }
    std::string text = files->getStringFromFile(filePath_);
    std::string error;
    if (parse(text, entries_, error)) {
        previous_ = std::move(text);
        return;
    }
    const std::string what = "key-value store " + filePath_ + " is unreadable (" + error + "); " + setAside(filePath_);
    const std::string previous = previousPath();
    if (!files->isFileExist(previous)) {
        entries_.clear();
        logError(what + "; no previous generation, starting empty");
        return;
    }
    text = files->getStringFromFile(previous);
    if (parse(text, entries_, error)) {
        // The next write makes a new file from these entries; the previous generation stays as it is.
        previous_ = std::move(text);
        previousKept_ = true;
        logError(what + "; loaded the previous generation " + previous + " (" + std::to_string(entries_.size()) +
                 " entries) instead");
        return;
    }
    entries_.clear();
    logError(what + "; its previous generation " + previous + " is unreadable too (" + error + "); " +
             setAside(previous) + "; starting empty");
}

std::string KeyValueStore::setAside(const std::string& path) {
    const std::string aside = path + ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        return "could not set it aside (" + std::string(std::strerror(errno)) + ")";
    }
    return "set aside as " + aside;
}

std::string KeyValueStore::serialise(const std::map<std::string, Value>& entries) {
    std::string text = kHeader;
    for (const auto& [key, value] : entries) {
        std::string v = valueText(value);
        text += typeLetter(value);
        text += " " + std::to_string(key.size()) + " " + std::to_string(v.size()) + "\n";
        text += key + "\n" + v + "\n";
    }
    std::string sum = checksum(text, text.size());
    text += "end " + std::to_string(entries.size()) + " " + sum + "\n";
    return text;
}

bool KeyValueStore::parse(const std::string& text, std::map<std::string, Value>& entries, std::string& error) {
    entries.clear();
    const size_t headerLength = std::strlen(kHeader);
    if (text.compare(0, headerLength, kHeader) != 0) {
        error = "unknown header";
        return false;
    }
    size_t pos = headerLength;
    for (;;) {
        size_t entryStart = pos;
        if (text.compare(pos, 4, "end ") == 0) {
            pos += 4;
            size_t count = 0;
            if (!readNumber(text, pos, ' ', count) || count != entries.size()) {
                error = "entry count does not match";
                return false;
            }
            if (text.substr(pos) != checksum(text, entryStart) + "\n") {
                error = "checksum does not match";
                return false;
            }
            return true;
        }
        if (pos + 2 > text.size() || text[pos + 1] != ' ') {
            error = "truncated or garbled at byte " + std::to_string(pos);
            return false;
        }
        char type = text[pos];
        pos += 2;
        size_t keyLength = 0;
        size_t valueLength = 0;
        std::string key;
        std::string valueBytes;
        Value value;
        if (!readNumber(text, pos, ' ', keyLength) || !readNumber(text, pos, '\n', valueLength) ||
            !readBytes(text, pos, keyLength, key) || !readBytes(text, pos, valueLength, valueBytes) ||
            !decodeValue(type, valueBytes, value)) {
            error = "truncated or garbled at byte " + std::to_string(entryStart);
            return false;
        }
        entries[key] = std::move(value);
    }
}

void KeyValueStore::keepPrevious() {
    if (previousKept_) {
        return;
    }
    const std::string previous = previousPath();
    if (previous_.empty()) {
        // A previous generation beside a store that starts afresh belongs to a file since removed.
        ::unlink(previous.c_str());
        previousKept_ = true;
        return;
    }
    // The file on disk is that generation, already synced when it was written: a second name for it
    // costs no write and no sync of its own, and the folder sync after the coming rename covers both
    // names. A file system without hard links gets a copy instead.
    const std::string link = previous + ".tmp";
    ::unlink(link.c_str());
    if (::link(filePath_.c_str(), link.c_str()) == 0 && disk::rename(link, previous)) {
        previousKept_ = true;
        return;
    }
    ::unlink(link.c_str());
    std::string error;
    if (disk::replaceFile(previous, previous_, &error)) {
        previousKept_ = true;
    } else {
        logWarning("can not keep the previous generation of " + filePath_ + " as " + previous + " (" + error +
                   "); the one it holds stays");
    }
}

bool KeyValueStore::writeAtomically(const std::string& text) {
    // The generation about to be replaced is kept first, so that at every moment the file and its
    // previous generation are each a whole store.
    keepPrevious();
    const std::string temp = filePath_ + ".tmp";
    const char* step = "create";
    const int fd = disk::openForWrite(temp);
    bool ok = fd >= 0;
    if (ok) {
        const size_t half = text.size() / 2;
        step = "write";
        ok = disk::writeAll(fd, text.data(), half, temp);
        if (ok) {
            runHook("partial");
            ok = disk::writeAll(fd, text.data() + half, text.size() - half, temp);
        }
        if (ok) {
            runHook("written");
            step = "sync";
            ok = disk::sync(fd, temp);
        }
        const int saved = errno;
        const bool closed = disk::close(fd, temp);
        if (ok && !closed) {
            step = "close";
            ok = false;
        } else if (!ok) {
            errno = saved;
        }
    }
    if (ok) {
        runHook("synced");
        step = "rename";
        ok = disk::rename(temp, filePath_);
    }
    if (!ok) {
        // Whatever failed, the temporary file never replaces the good one.
        const int error = errno;
        logError("can not write key-value store " + filePath_ + " (" + step + " " + temp + ": " +
                 std::strerror(error) + "); the previous file stays and the changes wait for the next flush");
        ::unlink(temp.c_str());
        return false;
    }
    runHook("renamed");
    // The rename itself is durable only once the folder is synced; the new file is in place either way.
    disk::syncFolder(disk::folderOf(filePath_));
    previous_ = text;
    previousKept_ = false;
    return true;
}

bool KeyValueStore::write(const std::string& text, std::uint64_t at) {
    std::lock_guard<std::mutex> writing(writeMutex_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (at <= written_) {
            return true;  // a later write already holds these changes
        }
    }
    const bool ok = writeAtomically(text);
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
        written_ = std::max(written_, at);
    } else if (queued_ == at && !pending_) {
        queued_ = written_;  // so the next background flush asks again
    }
    return ok;
}

bool KeyValueStore::flush() {
    std::string text;
    std::uint64_t at = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The file already holds these entries: nothing to write.
        if (changes_ == written_) {
            return true;
        }
        text = serialise(entries_);
        at = changes_;
    }
    return write(text, at);
}

std::uint64_t KeyValueStore::flushInBackground() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t at = changes_;
    if (changes_ == written_ || changes_ == queued_) {
        return at;
    }
    pending_ = serialise(entries_);
    queued_ = changes_;
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread(&KeyValueStore::writeQueued, this);
        } catch (const std::system_error& e) {
            logError(std::string("no writer thread for the key-value store (") + e.what() + "); writing now");
            std::string text = std::move(*pending_);
            pending_.reset();
            lock.unlock();
            write(text, at);
            return at;
        }
    }
    writerWake_.notify_one();
    return at;
}

void KeyValueStore::writeQueued() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        writerWake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
        if (!pending_) {
            return;  // the store goes and nothing is left to write
        }
        std::string text = std::move(*pending_);
        pending_.reset();
        const std::uint64_t at = queued_;
        writing_ = true;
        lock.unlock();
        runHook("taken");
        const bool ok = write(text, at);
        lock.lock();
        writing_ = false;
        lastWriteFailed_ = !ok;
        // Every write that ends may be the one a waitUntilWritten() waits for.
        writerIdle_.notify_all();
    }
}

bool KeyValueStore::waitForWrites() {
    std::unique_lock<std::mutex> lock(mutex_);
    writerIdle_.wait(lock, [this] { return !pending_ && !writing_; });
    return !lastWriteFailed_;
}

bool KeyValueStore::waitUntilWritten(std::uint64_t change) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The writer has the change in hand while queued_ covers it and it has a write waiting or
        // under way; a failed write gives it back (queued_ drops to what the file holds).
        writerIdle_.wait(lock, [&] { return written_ >= change || queued_ < change || (!pending_ && !writing_); });
        if (written_ >= change) {
            return true;
        }
    }
    // Not with the writer (or its write failed): written here, with whatever changed since.
    return flush();
}

KeyValueStore::~KeyValueStore() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    writerWake_.notify_one();
    if (writer_.joinable()) {
        writer_.join();
    }
}

const Value* KeyValueStore::find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void KeyValueStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, added] = entries_.try_emplace(key, value);
    if (!added && sameStored(it->second, value)) {
        return;
    }
    it->second = std::move(value);
    ++changes_;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(key) != nullptr;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.erase(key) > 0) {
        ++changes_;
    }
}

}  // namespace engine
