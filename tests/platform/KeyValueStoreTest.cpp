#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;
using engine::SystemLog;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        KeyValueStore::resetInstance();
        SystemLog::setCapturing(true);
    }
    void TearDown() override {
        KeyValueStore::setFlushHook(nullptr);
        KeyValueStore::resetInstance();
        SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
    }

    std::string storePath() const { return folder / KeyValueStore::kFileName; }

    // A store file with a few values of every kind, as a valid file's text.
    std::string validFileText() {
        KeyValueStore store(storePath());
        store.setStringForKey("KEY_UUID", "0123456789abcdef0123456789abcdef");
        store.setIntegerForKey("KEY_UID", 123);
        store.setBoolForKey("KEY_MUSICENABLED", false);
        EXPECT_TRUE(store.flush());
        return lvtest::ScratchFolder::read(storePath());
    }

    lvtest::ScratchFolder folder;
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveARelaunchAndUnflushedOnesDoNot) {
    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->filePath(), storePath());
    store->setStringForKey("text", "two\nlines and spaces");
    store->setStringForKey("empty", "");
    store->setStringForKey("KEY_CASINO_RECORD", "[3,1,2]");
    store->setIntegerForKey("low", INT_MIN);
    store->setIntegerForKey("high", INT_MAX);
    store->setBoolForKey("on", true);
    store->setBoolForKey("off", false);
    store->setIntegerForKey("gone", 5);
    store->deleteValueForKey("gone");
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("unflushed", 1);

    KeyValueStore::resetInstance();
    store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getStringForKey("text"), "two\nlines and spaces");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store->getStringForKey("KEY_CASINO_RECORD", "[]"), "[3,1,2]");
    EXPECT_EQ(store->getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("high"), INT_MAX);
    EXPECT_TRUE(store->getBoolForKey("on", false));
    EXPECT_FALSE(store->getBoolForKey("off", true));
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_FALSE(store->hasKey("unflushed"));
    // Absent keys give the caller's default.
    EXPECT_EQ(store->getIntegerForKey("KEY_LAST_WORLD_ID123", 10000), 10000);
    EXPECT_TRUE(store->getBoolForKey("KEY_EFFECTENABLED", true));
    EXPECT_EQ(store->getStringForKey("KEY_UUID"), "");
    EXPECT_TRUE(SystemLog::takeCaptured().empty());
}

// The writer is a child process killed at a fixed point inside flush(); what is on disk afterwards
// must read as the whole previous store or the whole new one.
TEST_F(KeyValueStoreTest, AProcessKilledInsideAFlushLeavesTheOldStoreOrTheNewOneNeverAMix) {
    struct Case {
        const char* stage;
        bool expectNew;
    };
    const Case cases[] = {{"partial", false}, {"written", false}, {"synced", false}, {"renamed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        KeyValueStore store(storePath());
        store.setStringForKey("name", "old");
        store.setIntegerForKey("count", 1);
        ASSERT_TRUE(store.flush());

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string stopAt = c.stage;
            KeyValueStore::setFlushHook([stopAt](const char* stage) {
                if (stopAt == stage) {
                    raise(SIGKILL);
                }
            });
            // Make the new store large so the cut at half falls well inside the entries.
            store.setStringForKey("name", "new");
            store.setIntegerForKey("count", 2);
            store.setStringForKey("padding", std::string(100000, 'x'));
            store.flush();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        KeyValueStore reloaded(storePath());
        EXPECT_EQ(reloaded.getStringForKey("name"), c.expectNew ? "new" : "old");
        EXPECT_EQ(reloaded.getIntegerForKey("count"), c.expectNew ? 2 : 1);
        EXPECT_EQ(reloaded.hasKey("padding"), c.expectNew);
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(storePath() + ".corrupt"));
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(storePath() + ".tmp"));
        EXPECT_TRUE(SystemLog::takeCaptured().empty());
    }
}

TEST_F(KeyValueStoreTest, EveryTruncationOfAValidFileIsDetected) {
    std::string text = validFileText();
    std::map<std::string, engine::Value> entries;
    std::string error;
    ASSERT_TRUE(KeyValueStore::parse(text, entries, error)) << error;
    EXPECT_EQ(entries.size(), 3u);
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(KeyValueStore::parse(text.substr(0, length), entries, error)) << "cut at " << length;
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideLoggedAndTheStoreStartsEmpty) {
    const std::string valid = validFileText();
    std::string flipped = valid;
    flipped[flipped.find("123")] = '9';  // a changed value: only the checksum shows it
    std::string wrongCount = valid;
    wrongCount.replace(wrongCount.find("end 3"), 5, "end 2");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated", valid.substr(0, valid.size() - 12)},
        {"garbled value", flipped},
        {"wrong count", wrongCount},
        {"empty", ""},
        {"foreign", "<?xml version=\"1.0\"?><map></map>"},
        {"bad boolean", "lvkv 1\nb 1 1\nk\n7\nend 1 00000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(KeyValueStore::kFileName, c.text);
        KeyValueStore::resetInstance();
        auto* store = KeyValueStore::getInstance();

        EXPECT_FALSE(store->hasKey("KEY_UID"));
        EXPECT_EQ(lvtest::ScratchFolder::read(storePath() + ".corrupt"), c.text);
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(storePath()));
        auto records = SystemLog::takeCaptured();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].priority, SystemLog::Priority::Error);
        EXPECT_NE(records[0].text.find("set aside"), std::string::npos) << records[0].text;

        // The store goes on working and its next flush is a good file again.
        store->setIntegerForKey("KEY_UID", 7);
        ASSERT_TRUE(store->flush());
        KeyValueStore::resetInstance();
        EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("KEY_UID"), 7);
    }
}

TEST_F(KeyValueStoreTest, AFlushThatCannotWriteFailsAndKeepsThePreviousFile) {
    std::string valid = validFileText();
    KeyValueStore store(folder / "no/such/folder/store");
    store.setIntegerForKey("x", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);
    EXPECT_EQ(lvtest::ScratchFolder::read(storePath()), valid);
}

TEST_F(KeyValueStoreTest, OnlyAFlushAfterAChangeWritesTheFile) {
    int writes = 0;
    KeyValueStore::setFlushHook([&writes](const char* stage) {
        if (std::string(stage) == "renamed") ++writes;
    });
    KeyValueStore store(storePath());
    store.setIntegerForKey("KEY_UID", -1);
    store.setBoolForKey("KEY_MUSICENABLED", true);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(writes, 1);

    // The same values again, or no change at all: the file already holds them.
    store.setIntegerForKey("KEY_UID", -1);
    store.setBoolForKey("KEY_MUSICENABLED", true);
    store.deleteValueForKey("KEY_NEVER_SET");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(writes, 1);

    struct Change {
        const char* what;
        std::function<void(KeyValueStore&)> apply;
    };
    const Change changes[] = {
        {"a new value", [](KeyValueStore& s) { s.setIntegerForKey("KEY_UID", 7); }},
        {"a new key", [](KeyValueStore& s) { s.setStringForKey("KEY_UUID", "u"); }},
        {"the same text as another kind", [](KeyValueStore& s) { s.setStringForKey("KEY_UID", "7"); }},
        {"a deleted key", [](KeyValueStore& s) { s.deleteValueForKey("KEY_UUID"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int before = writes;
        change.apply(store);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(writes, before + 1);
    }
    KeyValueStore::resetInstance();
    KeyValueStore reread(storePath());
    EXPECT_EQ(reread.getStringForKey("KEY_UID"), "7");
    EXPECT_FALSE(reread.hasKey("KEY_UUID"));
}

TEST_F(KeyValueStoreTest, AChangeWhoseFlushFailedIsWrittenByTheNextFlush) {
    const std::string missing = folder / "later";
    KeyValueStore store(missing + "/store");
    store.setIntegerForKey("KEY_UID", 42);
    EXPECT_FALSE(store.flush());
    SystemLog::takeCaptured();

    // The folder appears (the disk is writable again): the change is still to be written.
    std::filesystem::create_directories(missing);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(missing + "/store").getIntegerForKey("KEY_UID"), 42);
}

}  // namespace
