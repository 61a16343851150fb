#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files/DiskWrites.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/DiskFaults.h"
#include "tests/platform/KeyValueStoreWriterHold.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;
using engine::SystemLog;
using engine::disk::Call;
using engine::testing::DiskFault;

// Saves made on the store's writer thread.
class KeyValueStoreWriterTest : public ::testing::Test {
protected:
    void SetUp() override { SystemLog::setCapturing(true); }
    void TearDown() override {
        KeyValueStore::setFlushHook(nullptr);
        SystemLog::setCapturing(false);
    }

    std::string storePath() const { return folder / KeyValueStore::kFileName; }

    lvtest::ScratchFolder folder;
};

// The writer thread is held inside its first write while the game goes on changing and saving: the
// waiting saves become one write of the newest values, and nothing older lands after it.
TEST_F(KeyValueStoreWriterTest, BackgroundSavesLandInOrderAndTheNewestWins) {
    std::mutex gate;
    std::condition_variable opened;
    bool held = false;
    bool release = false;
    std::atomic<int> writes{0};
    KeyValueStore::setFlushHook([&](const char* stage) {
        if (std::string(stage) != "renamed") return;
        std::unique_lock<std::mutex> lock(gate);
        if (++writes == 1) {
            held = true;
            opened.notify_all();
            opened.wait(lock, [&] { return release; });
        }
    });
    {
        KeyValueStore store(storePath());
        store.setIntegerForKey("KEY_COINS", 1);
        store.flushInBackground();
        {
            std::unique_lock<std::mutex> lock(gate);
            opened.wait(lock, [&] { return held; });
        }
        for (int coins = 2; coins <= 5; ++coins) {
            store.setIntegerForKey("KEY_COINS", coins);
            store.flushInBackground();
        }
        // Readers are never held up by the disk.
        EXPECT_EQ(store.getIntegerForKey("KEY_COINS"), 5);
        {
            std::lock_guard<std::mutex> lock(gate);
            release = true;
        }
        opened.notify_all();
        EXPECT_TRUE(store.waitForWrites());
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("KEY_COINS"), 5);

        // A save asked for and not yet written is written before the store goes.
        store.setIntegerForKey("KEY_COINS", 6);
        store.flushInBackground();
    }
    KeyValueStore::setFlushHook(nullptr);
    EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("KEY_COINS"), 6);
}

// The writer has taken an older save and not yet written it when a newer one lands by a flush of the
// caller's own: the older one, written late, must not replace it.
TEST_F(KeyValueStoreWriterTest, AnOlderBackgroundSaveNeverReplacesANewerOne) {
    KeyValueStore store(storePath());
    {
        lvtest::KeyValueStoreWriterHold hold(store, "taken");
        store.setIntegerForKey("KEY_UID", 1);
        store.setIntegerForKey("KEY_COINS", 1);
        store.flushInBackground();
        ASSERT_TRUE(hold.waitUntilHeld());

        store.setIntegerForKey("KEY_UID", 2);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("KEY_UID"), 2);

        hold.release();
        EXPECT_TRUE(store.waitForWrites());
    }
    KeyValueStore reread(storePath());
    EXPECT_EQ(reread.getIntegerForKey("KEY_UID"), 2);
    EXPECT_EQ(reread.getIntegerForKey("KEY_COINS"), 1);
    EXPECT_TRUE(SystemLog::takeCaptured().empty());
}

TEST_F(KeyValueStoreWriterTest, AFailedBackgroundSaveIsLoggedAndMadeAgainByTheNextSave) {
    const std::string missing = folder / "later";
    KeyValueStore store(missing + "/store");
    store.setIntegerForKey("KEY_UID", 42);
    store.flushInBackground();
    EXPECT_FALSE(store.waitForWrites());
    EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);

    std::filesystem::create_directories(missing);
    store.flushInBackground();
    EXPECT_TRUE(store.waitForWrites());
    EXPECT_EQ(KeyValueStore(missing + "/store").getIntegerForKey("KEY_UID"), 42);
}

// What a caller of waitUntilWritten() may count on: when it answers true the change is in the file
// on disk, whether the writer thread wrote it (held here until released) or, after the writer's
// write failed, the caller's own call did; when it answers false the change is not on disk.
TEST_F(KeyValueStoreWriterTest, WaitingForAChangeEndsOnlyWithTheChangeOnDisk) {
    auto onDisk = [this] { return KeyValueStore(storePath()).getStringForKey("KEY_UUID"); };
    {
        KeyValueStore store(storePath());
        lvtest::KeyValueStoreWriterHold hold(store, "written");
        store.setStringForKey("KEY_UUID", "held");
        const std::uint64_t change = store.flushInBackground();
        ASSERT_TRUE(hold.waitUntilHeld());
        // Read by the waiting thread the moment its wait ends.
        std::string seen = "not yet";
        bool answer = false;
        std::thread waiter([&] {
            answer = store.waitUntilWritten(change);
            seen = onDisk();
        });
        hold.release();
        waiter.join();
        EXPECT_TRUE(answer);
        EXPECT_EQ(seen, "held");
    }
    {
        // The writer's sync fails once: the waiting caller writes the change itself.
        KeyValueStore store(storePath());
        const DiskFault fault(Call::Sync, KeyValueStore::kFileName, EIO, 1, 1);
        store.setStringForKey("KEY_UUID", "written again");
        EXPECT_TRUE(store.waitUntilWritten(store.flushInBackground()));
        EXPECT_EQ(onDisk(), "written again");
        EXPECT_EQ(fault.failed(), 1);
    }
    {
        // Every sync fails: the answer is false and the file keeps what it held; once the disk
        // takes writes again, the next wait writes the change.
        KeyValueStore store(storePath());
        std::uint64_t change = 0;
        {
            const DiskFault fault(Call::Sync, KeyValueStore::kFileName, ENOSPC);
            store.setStringForKey("KEY_UUID", "lost to the disk");
            change = store.flushInBackground();
            EXPECT_FALSE(store.waitUntilWritten(change));
            EXPECT_EQ(onDisk(), "written again");
        }
        EXPECT_TRUE(store.waitUntilWritten(change));
        EXPECT_EQ(onDisk(), "lost to the disk");
    }
    // Each failed write was logged.
    EXPECT_FALSE(SystemLog::takeCaptured().empty());
}

}  // namespace
