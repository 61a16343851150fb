// LocalData's saves against the store's writer thread.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/data/LocalData.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/KeyValueStoreWriterHold.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;

constexpr const char* kUuid = "fedcba9876543210fedcba9876543210";

class LocalDataSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::SystemLog::setCapturing(true);
        KeyValueStore::resetInstance();
        LocalData::initUuid.clear();
        local().loadUuid();
        store().waitForWrites();
    }
    void TearDown() override {
        KeyValueStore::resetInstance();
        engine::SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
        LocalData::initUuid.clear();
    }

    static LocalData& local() { return LocalData::getInstance(); }
    static KeyValueStore& store() { return *KeyValueStore::getInstance(); }

    // What a crash right now would leave: the entries of the file on disk.
    std::map<std::string, engine::Value> onDisk() const {
        std::map<std::string, engine::Value> entries;
        std::string error;
        EXPECT_TRUE(KeyValueStore::parse(lvtest::ScratchFolder::read(device / KeyValueStore::kFileName), entries, error))
            << error;
        return entries;
    }

    lvtest::ScratchFolder device;
};

// The writer thread is held before its write, so nothing handed to it can land; an identity save must
// be on disk when it returns all the same. The bet, an ordinary key, waits for the writer.
TEST_F(LocalDataSavesTest, IdentityIsOnDiskBeforeItsSaveReturns) {
    struct Case {
        const char* what;
        std::function<void()> save;
        const char* key;
        std::string stored;
    };
    const Case cases[] = {
        {"user id", [] { local().saveUid(123); }, KEYS::UID, "123"},
        {"device uuid", [] { local().saveUuid(kUuid); }, KEYS::UUID, kUuid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int bet = local().betId + 1;
        const std::string betKey = local().userKey(KEYS::BET_ID);
        {
            lvtest::KeyValueStoreWriterHold hold(store(), "taken");
            local().saveBetId(bet);
            ASSERT_TRUE(hold.waitUntilHeld());
            EXPECT_EQ(onDisk().count(betKey), 0u);  // the hold works: the bet waits

            c.save();
            const auto entries = onDisk();
            ASSERT_EQ(entries.count(c.key), 1u);
            EXPECT_EQ(entries.at(c.key).asString(), c.stored);
        }
        EXPECT_TRUE(store().waitForWrites());
        KeyValueStore::resetInstance();
        EXPECT_EQ(store().getIntegerForKey(betKey), bet);
        EXPECT_EQ(store().getStringForKey(c.key), c.stored);
    }
    EXPECT_TRUE(engine::SystemLog::takeCaptured().empty());
}

}  // namespace
