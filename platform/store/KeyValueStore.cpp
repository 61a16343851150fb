#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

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

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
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

void KeyValueStore::load() {
    // A temporary file left by a flush that never finished is not the store; drop it.
    ::unlink((filePath_ + ".tmp").c_str());
    auto* files = FileUtils::getInstance();
    if (!files->isFileExist(filePath_)) {
        return;
    }
    std::string error;
    if (!parse(files->getStringFromFile(filePath_), entries_, error)) {
        entries_.clear();
        setAside(error);
    }
}

void KeyValueStore::setAside(const std::string& reason) {
    std::string aside = filePath_ + ".corrupt";
    bool moved = ::rename(filePath_.c_str(), aside.c_str()) == 0;
    logError("key-value store " + filePath_ + " is unreadable (" + reason + "); " +
             (moved ? "set aside as " + aside : std::string("could not set it aside")) + ", starting empty");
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

bool KeyValueStore::writeAtomically(const std::string& text) {
    std::string temp = filePath_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("can not open " + temp + ": " + std::strerror(errno));
        return false;
    }
    size_t half = text.size() / 2;
    bool ok = writeAll(fd, text.data(), half);
    if (ok) {
        runHook("partial");
        ok = writeAll(fd, text.data() + half, text.size() - half);
    }
    if (ok) {
        runHook("written");
        ok = ::fsync(fd) == 0;
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        runHook("synced");
        ok = ::rename(temp.c_str(), filePath_.c_str()) == 0;
    }
    if (!ok) {
        logError("can not write key-value store " + filePath_ + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    runHook("renamed");
    // The rename itself is durable only once the folder is synced.
    int dir = ::open(folderOf(filePath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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

void KeyValueStore::flushInBackground() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (changes_ == written_ || changes_ == queued_) {
        return;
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
            const std::uint64_t at = queued_;
            lock.unlock();
            write(text, at);
            return;
        }
    }
    writerWake_.notify_one();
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
        const bool ok = write(text, at);
        lock.lock();
        writing_ = false;
        lastWriteFailed_ = !ok;
        if (!pending_) {
            writerIdle_.notify_all();
        }
    }
}

bool KeyValueStore::waitForWrites() {
    std::unique_lock<std::mutex> lock(mutex_);
    writerIdle_.wait(lock, [this] { return !pending_ && !writing_; });
    return !lastWriteFailed_;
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
