// LocalData's saves against the store's writer thread.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <thread>

#include "core/data/LocalData.h"
#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/DiskFaults.h"
#include "tests/platform/KeyValueStoreWriterHold.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;
using engine::disk::Call;
using engine::testing::DiskFault;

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
        ASSERT_TRUE(LocalData::identityOnDisk());
        firstUuid = local().uuid;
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
    std::string firstUuid;  // made by the first launch of the device
};

// A new uuid is saved on the writer thread (held here before its write), and identityOnDisk(), which
// the connections ask before a request naming the player goes out, answers only once it is on disk.
// The user id and the other keys are saved the same way and hold nothing back.
TEST_F(LocalDataSavesTest, IdentityOnDiskWaitsForTheNewUuidOnly) {
    const std::string betKey = local().userKey(KEYS::BET_ID);
    {
        lvtest::KeyValueStoreWriterHold hold(store(), "taken");
        local().saveBetId(local().betId + 1);
        ASSERT_TRUE(hold.waitUntilHeld());
        local().saveUid(123);
        EXPECT_TRUE(LocalData::identityOnDisk());
        EXPECT_EQ(onDisk().count(betKey), 0u);  // the hold works: nothing landed

        local().saveUuid(kUuid);
        std::string seen;
        bool answer = false;
        std::thread sender([&] {
            answer = LocalData::identityOnDisk();
            const auto entries = onDisk();
            seen = entries.count(KEYS::UUID) ? entries.at(KEYS::UUID).asString() : "";
        });
        hold.release();
        sender.join();
        EXPECT_TRUE(answer);
        EXPECT_EQ(seen, kUuid);
    }
    EXPECT_TRUE(store().waitForWrites());
    KeyValueStore::resetInstance();
    EXPECT_EQ(store().getStringForKey(KEYS::UUID), kUuid);
    EXPECT_EQ(store().getIntegerForKey(KEYS::UID), -1);  // the new uuid starts without a user
    EXPECT_TRUE(engine::SystemLog::takeCaptured().empty());
}

// A uuid the disk will not take keeps every request naming the player back; it goes once the store
// can write again.
TEST_F(LocalDataSavesTest, AUuidThatCannotBeSavedLetsNothingOut) {
    {
        const DiskFault full(Call::Sync, KeyValueStore::kFileName, ENOSPC);
        local().saveUuid(kUuid);
        EXPECT_FALSE(LocalData::identityOnDisk());
        EXPECT_FALSE(LocalData::identityOnDisk()) << "asked again, still not saved";
        EXPECT_EQ(onDisk().at(KEYS::UUID).asString(), firstUuid);
    }
    EXPECT_FALSE(engine::SystemLog::takeCaptured().empty());
    EXPECT_TRUE(LocalData::identityOnDisk());
    EXPECT_EQ(onDisk().at(KEYS::UUID).asString(), kUuid);
}

}  // namespace
