#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace lvtest {

// Holds a key-value store's writer thread at one stage of its saves (see KeyValueStore::FlushHook),
// every time it gets there, until released, so a test can order other saves against the held one.
// Declare it after the store it holds: on its way out it releases the writer and waits for it.
class KeyValueStoreWriterHold {
public:
    KeyValueStoreWriterHold(engine::KeyValueStore& store, std::string stage) : store_(store), stage_(std::move(stage)) {
        engine::KeyValueStore::setFlushHook([this](const char* at) {
            if (stage_ != at) return;
            std::unique_lock<std::mutex> lock(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
    }
    ~KeyValueStoreWriterHold() {
        release();
        store_.waitForWrites();
        engine::KeyValueStore::setFlushHook(nullptr);
    }
    KeyValueStoreWriterHold(const KeyValueStoreWriterHold&) = delete;
    KeyValueStoreWriterHold& operator=(const KeyValueStoreWriterHold&) = delete;

    // True once the writer is held there; false when it did not come within the (generous) limit.
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return held_ > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    engine::KeyValueStore& store_;
    const std::string stage_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
};

}  // namespace lvtest
