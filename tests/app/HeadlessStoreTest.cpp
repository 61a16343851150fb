// The headless device's purchase store and its file: a write that fails must never cost a purchase.
#include "app/HeadlessStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/HeadlessJavaHost.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/DiskFaults.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::SystemLog;
using engine::disk::Call;
using engine::testing::DiskFault;

// Both tests make the store's file write fail with a full disk and compare views of the same
// purchases: what the running store holds, what a fresh store reads from the file, and what the
// system log captured. This helper reduces purchases to their host ids, in order, so that the
// views can be compared as plain lists. A fault lasts only as long as its own block, so writes
// made after the block reach the disk again.
std::vector<std::string> ids(const std::vector<HeadlessStore::Purchase>& purchases) {
    std::vector<std::string> out;
    for (const auto& p : purchases) out.push_back(p.hostId);
    return out;
}

class HeadlessStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SystemLog::setCapturing(true); }
    void TearDown() override { SystemLog::setCapturing(false); }

    // What a launch would find in the file.
    std::vector<std::string> idsOnDisk() const { return ids(HeadlessStore(file).unconsumed()); }

    static void consume(engine::HeadlessJavaHost& host, const std::string& hostId) {
        host.callStatic({"com/brightharbor/lumenvale/j", "pcp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                         {hostId, std::string(), std::string()}});
    }

    lvtest::ScratchFolder device;
    const std::string file = device / "store.txt";
};

TEST_F(HeadlessStoreTest, AFullDiskKeepsThePreviousFileAndItsUnconsumedPurchases) {
    // The temporary store is destroyed at the end of this statement, so the content read next is
    // the finished result of one successful purchase.
    const std::string first = HeadlessStore(file).buy("coins_1").hostId;
    const std::string good = lvtest::ScratchFolder::read(file);

    HeadlessStore store(file);
    std::string second;
    {
        DiskFault full(Call::Write, "store.txt", ENOSPC);
        // The player paid: the purchase is sold and held even though the file cannot take it.
        second = store.buy("coins_2").hostId;
        EXPECT_EQ(full.failed(), 1);
    }
    EXPECT_TRUE(store.writeFailed());
    EXPECT_EQ(lvtest::ScratchFolder::read(file), good);
    // A leftover temporary file would show that the failed write was not cleaned up.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    EXPECT_EQ(idsOnDisk(), std::vector<std::string>{first});
    EXPECT_EQ(ids(store.unconsumed()), (std::vector<std::string>{first, second}));
    const auto records = SystemLog::takeCaptured();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, SystemLog::Priority::Error);
    EXPECT_NE(records[0].text.find(file), std::string::npos) << records[0].text;
    EXPECT_NE(records[0].text.find(std::strerror(ENOSPC)), std::string::npos) << records[0].text;
}

// Once the disk has room again, the write that failed is made with the store's next change or when it
// closes, whichever comes first.
TEST_F(HeadlessStoreTest, AFailedWriteIsMadeAgainByTheNextChangeOrAtClose) {
    struct Case {
        const char* what;
        std::function<void(HeadlessStore&, engine::HeadlessJavaHost&, const std::string& first)> next;
        // False only where nothing changes the store between the failed write and its closing.
        bool writtenBeforeClose;
    };
    // After the failed write of coins_2 the file holds coins_1 alone. Buying coins_3 brings all
    // three to the file, consuming coins_1 leaves only coins_2 there, and without a change the
    // file stays at coins_1 until the store closes.
    const Case cases[] = {
        {"the next purchase", [](HeadlessStore& s, engine::HeadlessJavaHost&, const std::string&) { s.buy("coins_3"); },
         true},
        {"a consume", [](HeadlessStore&, engine::HeadlessJavaHost& h, const std::string& first) { consume(h, first); },
         true},
        {"closing", [](HeadlessStore&, engine::HeadlessJavaHost&, const std::string&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        const std::string first = HeadlessStore(file).buy("coins_1").hostId;
        std::vector<std::string> held;
        {
            HeadlessStore store(file);
            engine::HeadlessJavaHost host;
            store.install(host);
            {
                DiskFault full(Call::Write, "store.txt", ENOSPC);
                store.buy("coins_2");
            }
            ASSERT_TRUE(store.writeFailed());
            c.next(store, host, first);
            // Taken while the store is still open, because the last comparison of the ids runs
            // after the block has destroyed the store and its closing write is done.
            held = ids(store.unconsumed());
            EXPECT_EQ(store.writeFailed(), !c.writtenBeforeClose);
            EXPECT_EQ(idsOnDisk(), c.writtenBeforeClose ? held : std::vector<std::string>{first});
        }
        EXPECT_EQ(idsOnDisk(), held);
        EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);  // only the failed write
    }
}

}  // namespace
