/*
 * Tests the key-value store against real files in a scratch folder. Values are set in a store
 * object and flushed, and the result is judged by opening a second store on the same path or by
 * comparing raw file text. A flush goes through a ".tmp" file that is renamed over the store file,
 * while the file being replaced stays beside it as ".bak"; a file that fails its check at load is
 * moved to ".corrupt". Faults come from damaged text, a killed child process, failing disk calls
 * or a missing folder. Captured log records show whether a problem was reported, and how often.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/DiskFaults.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::KeyValueStore;
using engine::SystemLog;
using engine::disk::Call;
using engine::testing::DiskFault;

// 32 characters long, which is the value length the file format test expects in its "s 8 32" line.
constexpr const char* kUuid = "0123456789abcdef0123456789abcdef";

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// The shared store, the file utilities, the flush hook and log capturing are all process-wide, so
// they are set before a test and put back after it. Otherwise one test's state would leak into the
// next.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // The writable path is in place before a test first asks for the shared store, because that
    // store is expected to put its file there.
    void SetUp() override {
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        KeyValueStore::resetInstance();
        SystemLog::setCapturing(true);
    }
    // The hook goes first. A hook may hold a reference to a local variable of the test body, which
    // no longer exists here, so no later step may reach it.
    void TearDown() override {
        KeyValueStore::setFlushHook(nullptr);
        KeyValueStore::resetInstance();
        SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
    }

    std::string storePath() const { return folder / KeyValueStore::kFileName; }
    std::string previousPath() const { return storePath() + ".bak"; }

    // A store file with a few values of every kind, as a valid file's text.
    std::string validFileText() {
        KeyValueStore store(storePath());
        store.setStringForKey("KEY_UUID", "0123456789abcdef0123456789abcdef");
        store.setIntegerForKey("KEY_UID", 123);
        store.setBoolForKey("KEY_MUSICENABLED", false);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and cannot be used
        // in a function that returns a string. The flushed file also stays at storePath(), and one
        // test relies on finding it there.
        EXPECT_TRUE(store.flush());
        return lvtest::ScratchFolder::read(storePath());
    }

    lvtest::ScratchFolder folder;
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveARelaunchAndUnflushedOnesDoNot) {
    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->filePath(), storePath());
    // The line break inside the value checks that text is read back by its stored length and not
    // up to the next line end.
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
    // Set after the flush, so it lives in memory alone. Dropping the store must not write it out.
    store->setIntegerForKey("unflushed", 1);

    // Stands in for a relaunch: the next getInstance() has to load from disk. The old pointer is
    // dead after this, so it is fetched again.
    KeyValueStore::resetInstance();
    store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getStringForKey("text"), "two\nlines and spaces");
    EXPECT_TRUE(store->hasKey("empty"));
    // A stored empty string is not the same as an absent key: returning "default" here would mean
    // the two were confused.
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store->getStringForKey("KEY_CASINO_RECORD", "[]"), "[3,1,2]");
    EXPECT_EQ(store->getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("high"), INT_MAX);
    EXPECT_TRUE(store->getBoolForKey("on", false));
    // The defaults passed for "on" and "off" are the opposite of what was stored, so a lost entry
    // cannot pass by luck.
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
    // The stages in the order a flush reaches them. Until the rename the store file still has its
    // old content, so a reader sees the new values in the last case alone.
    const Case cases[] = {{"partial", false}, {"written", false}, {"synced", false}, {"renamed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        KeyValueStore store(storePath());
        store.setStringForKey("name", "old");
        store.setIntegerForKey("count", 1);
        ASSERT_TRUE(store.flush());

        // The child gets its own copy of the store and of the hook setting. What it changes in
        // memory never reaches the parent, so the two share nothing but the files on disk.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string stopAt = c.stage;
            KeyValueStore::setFlushHook([stopAt](const char* stage) {
                if (stopAt == stage) {
                    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to
                    // tidy up the half-done write.
                    raise(SIGKILL);
                }
            });
            // Make the new store large so the cut at half falls well inside the entries.
            store.setStringForKey("name", "new");
            store.setIntegerForKey("count", 2);
            store.setStringForKey("padding", std::string(100000, 'x'));
            store.flush();
            // Reached when the stage never came. The child then ends normally and the signal check
            // in the parent fails, instead of the case passing untested. _exit also keeps the
            // child from running the test program's own exit handlers.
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
        // Looked for after the store was opened again: whatever the killed write left under the
        // temporary name must be gone by then.
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(storePath() + ".tmp"));
        // The previous generation, kept before the write began, is the old store whole.
        EXPECT_EQ(KeyValueStore(previousPath()).getStringForKey("name"), "old");
        EXPECT_TRUE(SystemLog::takeCaptured().empty());
    }
}

TEST_F(KeyValueStoreTest, EveryTruncationOfAValidFileIsDetected) {
    std::string text = validFileText();
    std::map<std::string, engine::Value> entries;
    std::string error;
    // The whole text has to parse first. If it did not, the failures of the shorter texts below
    // would prove nothing.
    ASSERT_TRUE(KeyValueStore::parse(text, entries, error)) << error;
    EXPECT_EQ(entries.size(), 3u);
    // Runs from the empty text to the text without its final line break, so even the loss of that
    // last byte has to be noticed.
    for (size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(KeyValueStore::parse(text.substr(0, length), entries, error)) << "cut at " << length;
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideLoggedAndTheStoreStartsEmpty) {
    const std::string valid = validFileText();
    std::string flipped = valid;
    // Entries are written in key order, so KEY_UID comes before KEY_UUID and the first "123" is
    // the integer, not part of the longer text. It becomes 923, still three characters, so the
    // stored length goes on matching.
    flipped[flipped.find("123")] = '9';  // a changed value: only the checksum shows it
    std::string wrongCount = valid;
    // Three entries stay in the file while its last line now claims two.
    wrongCount.replace(wrongCount.find("end 3"), 5, "end 2");
    // The truncated case loses 12 of the last line's 15 characters ("end 3 ", eight checksum
    // digits and a line break), which leaves just "end" after three intact entries.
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
        // The bad file has to be there before getInstance() creates the store again, since loading
        // happens at that point.
        folder.write(KeyValueStore::kFileName, c.text);
        KeyValueStore::resetInstance();
        auto* store = KeyValueStore::getInstance();

        // There is no previous generation to fall back on: validFileText() flushes once, and the
        // bad file is moved away before the flush further down, so no round leaves a ".bak"
        // behind.
        EXPECT_FALSE(store->hasKey("KEY_UID"));
        // The bytes are kept exactly as found. A ".corrupt" file from the round before is
        // replaced, or this would still read the earlier text.
        EXPECT_EQ(lvtest::ScratchFolder::read(storePath() + ".corrupt"), c.text);
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(storePath()));
        // Taking the records also empties the capture, which lets the next round expect exactly
        // one again.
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

// A file an earlier build wrote, byte for byte: it must load as it is, and the same entries must make
// the same bytes, so that files written now load in that build too.
TEST_F(KeyValueStoreTest, TheFileFormatIsTheOneEarlierBuildsWrote) {
    // An entry line gives the kind, the key length and the value length: "b 16 1" is a boolean
    // whose key KEY_MUSICENABLED has 16 characters and whose value has one. The last line gives
    // the number of entries and the checksum.
    const std::string written =
        "lvkv 1\n"
        "b 16 1\nKEY_MUSICENABLED\n0\n"
        "i 7 3\nKEY_UID\n123\n"
        "s 8 32\nKEY_UUID\n0123456789abcdef0123456789abcdef\n"
        "end 3 d6fc67b1\n";
    folder.write(KeyValueStore::kFileName, written);
    KeyValueStore store(storePath());
    EXPECT_EQ(store.getStringForKey("KEY_UUID"), kUuid);
    EXPECT_EQ(store.getIntegerForKey("KEY_UID"), 123);
    EXPECT_FALSE(store.getBoolForKey("KEY_MUSICENABLED", true));
    EXPECT_TRUE(SystemLog::takeCaptured().empty());

    // The keys are set in the reverse of their order in the file. The bytes must match all the
    // same, so the output depends on the keys and not on the order of the calls.
    KeyValueStore fresh(folder / "fresh.store");
    fresh.setStringForKey("KEY_UUID", kUuid);
    fresh.setIntegerForKey("KEY_UID", 123);
    fresh.setBoolForKey("KEY_MUSICENABLED", false);
    ASSERT_TRUE(fresh.flush());
    EXPECT_EQ(lvtest::ScratchFolder::read(folder / "fresh.store"), written);
}

TEST_F(KeyValueStoreTest, EveryWriteKeepsTheGenerationItReplaces) {
    KeyValueStore store(storePath());
    std::vector<std::string> generations;
    // The changing KEY_UID is what makes each flush write, because unchanged values would leave
    // the file alone. After the third round the store file holds 456 and the previous generation
    // 123; the one with -1 is gone.
    for (int uid : {-1, 123, 456}) {
        store.setStringForKey("KEY_UUID", kUuid);
        store.setIntegerForKey("KEY_UID", uid);
        ASSERT_TRUE(store.flush());
        generations.push_back(lvtest::ScratchFolder::read(storePath()));
        // The first write has nothing to keep.
        if (generations.size() == 1) EXPECT_FALSE(exists(previousPath()));
        else EXPECT_EQ(lvtest::ScratchFolder::read(previousPath()), generations[generations.size() - 2]);
    }
    EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("KEY_UID"), 456);
    EXPECT_EQ(KeyValueStore(previousPath()).getIntegerForKey("KEY_UID"), 123);
    EXPECT_FALSE(exists(previousPath() + ".tmp"));
}

// The generation being replaced is already on disk, synced when it was written: keeping it gives it
// a second name and writes nothing, so a save costs no more disk syncs than it did without it.
TEST_F(KeyValueStoreTest, KeepingThePreviousGenerationWritesNothingOfItsOwn) {
    KeyValueStore store(storePath());
    store.setIntegerForKey("KEY_UID", 123);
    ASSERT_TRUE(store.flush());
    const std::string first = lvtest::ScratchFolder::read(storePath());

    // Used as a probe: opening a path that matches ".bak" would fail and be counted. The flush
    // must succeed with a count of 0 while the ".bak" file still turns up with the first content.
    DiskFault writes(Call::Open, ".bak", EIO);
    store.setIntegerForKey("KEY_UID", 456);
    ASSERT_TRUE(store.flush());

    EXPECT_EQ(lvtest::ScratchFolder::read(previousPath()), first);
    EXPECT_EQ(writes.matched(), 0);
}

// The file fails its check at load: its previous generation is loaded instead, so the device identity
// survives; only when that fails too does the store start empty. Whatever is unreadable is set aside.
TEST_F(KeyValueStoreTest, AnUnreadableFileFallsBackToItsPreviousGeneration) {
    std::string previous;
    std::string current;
    {
        KeyValueStore store(storePath());
        store.setStringForKey("KEY_UUID", kUuid);
        store.setIntegerForKey("KEY_UID", -1);
        ASSERT_TRUE(store.flush());
        previous = lvtest::ScratchFolder::read(storePath());
        store.setIntegerForKey("KEY_UID", 123);
        ASSERT_TRUE(store.flush());
        current = lvtest::ScratchFolder::read(storePath());
    }
    // The last five characters are the line break and four of the eight checksum digits, so the
    // entries are whole and the damage is in the checksum.
    const std::string truncated = current.substr(0, current.size() - 5);
    std::string flipped = previous;
    // Turns "-1" into "71". The length stays 2, so the damage is in the value and not in the
    // layout.
    flipped[flipped.find("-1")] = '7';
    const struct {
        const char* name;
        std::string current;
        std::string previous;
        bool previousLoads;
    } cases[] = {
        {"truncated, previous good", truncated, previous, true},
        {"empty, previous good", "", previous, true},
        {"foreign, previous good", "<?xml version=\"1.0\"?><map></map>", previous, true},
        {"truncated, previous garbled", truncated, flipped, false},
        {"truncated, previous empty", truncated, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers of the round before could satisfy the checks below, so both are cleared.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove(storePath() + ".corrupt");
        std::filesystem::remove(previousPath() + ".corrupt");
        folder.write(KeyValueStore::kFileName, c.current);
        folder.write(std::string(KeyValueStore::kFileName) + ".bak", c.previous);

        KeyValueStore store(storePath());
        EXPECT_EQ(store.getStringForKey("KEY_UUID"), c.previousLoads ? kUuid : "");
        EXPECT_EQ(store.getIntegerForKey("KEY_UID", 0), c.previousLoads ? -1 : 0);
        EXPECT_EQ(lvtest::ScratchFolder::read(storePath() + ".corrupt"), c.current);
        // Falling back does not rewrite the store file at load. It stays absent until the next
        // flush.
        EXPECT_FALSE(exists(storePath()));
        if (c.previousLoads) {
            EXPECT_EQ(lvtest::ScratchFolder::read(previousPath()), c.previous);
            EXPECT_FALSE(exists(previousPath() + ".corrupt"));
        } else {
            EXPECT_EQ(lvtest::ScratchFolder::read(previousPath() + ".corrupt"), c.previous);
            EXPECT_FALSE(exists(previousPath()));
        }
        // One record says what was set aside and what was loaded.
        auto records = SystemLog::takeCaptured();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].priority, SystemLog::Priority::Error);
        const std::string& text = records[0].text;
        EXPECT_NE(text.find("set aside as " + storePath() + ".corrupt"), std::string::npos) << text;
        if (c.previousLoads) {
            EXPECT_NE(text.find("loaded the previous generation " + previousPath()), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("set aside as " + previousPath() + ".corrupt"), std::string::npos) << text;
            EXPECT_NE(text.find("starting empty"), std::string::npos) << text;
        }

        // The store goes on from what it loaded, and its next write is a good file again.
        store.setIntegerForKey("KEY_UID", 321);
        ASSERT_TRUE(store.flush());
        // When the fallback worked, KEY_UUID was never set again in this round. Finding it here
        // shows that the loaded entries were written out along with the changed one.
        KeyValueStore reread(storePath());
        EXPECT_EQ(reread.getIntegerForKey("KEY_UID"), 321);
        EXPECT_EQ(reread.getStringForKey("KEY_UUID"), c.previousLoads ? kUuid : "");
    }
}

// A store file removed on purpose stays removed: an old previous generation beside it is not brought
// back, and the first write drops it.
TEST_F(KeyValueStoreTest, AMissingFileStartsEmptyWhateverItsPreviousGenerationHolds) {
    {
        KeyValueStore store(storePath());
        store.setIntegerForKey("KEY_UID", 1);
        ASSERT_TRUE(store.flush());
        store.setIntegerForKey("KEY_UID", 2);
        ASSERT_TRUE(store.flush());
    }
    // Without an old generation on disk the rest of the test would pass trivially.
    ASSERT_TRUE(exists(previousPath()));
    std::filesystem::remove(storePath());

    KeyValueStore store(storePath());
    EXPECT_FALSE(store.hasKey("KEY_UID"));
    store.setIntegerForKey("KEY_COINS", 5);
    ASSERT_TRUE(store.flush());
    // If the old generation stayed, later damage to the new file would make a load fall back to it
    // and bring KEY_UID 1 back.
    EXPECT_FALSE(exists(previousPath()));
    EXPECT_TRUE(SystemLog::takeCaptured().empty());
}

// A step of the write fails midway: the temporary file must not replace the good one, and the change
// stays to be written by a later flush.
TEST_F(KeyValueStoreTest, AWriteThatFailsMidwayLeavesTheGoodFileAndTheChangePending) {
    for (Call call : {Call::Write, Call::Sync, Call::Close}) {
        SCOPED_TRACE(engine::disk::callName(call));
        // A round ends with the value 2 in the store file. Removing it lets the next round start
        // from an empty store.
        std::filesystem::remove(storePath());
        KeyValueStore store(storePath());
        store.setIntegerForKey("KEY_UID", 1);
        ASSERT_TRUE(store.flush());
        const std::string good = lvtest::ScratchFolder::read(storePath());

        store.setIntegerForKey("KEY_UID", 2);
        {
            // Matching on the ".tmp" name limits the fault to the temporary file. The inner block
            // ends the fault, so the retry further down meets a working disk.
            DiskFault fault(call, std::string(KeyValueStore::kFileName) + ".tmp", EIO);
            EXPECT_FALSE(store.flush());
            // Exactly one failed call: the flush gives up at the first error instead of trying the
            // step again.
            EXPECT_EQ(fault.failed(), 1);
        }
        EXPECT_EQ(lvtest::ScratchFolder::read(storePath()), good);
        EXPECT_FALSE(exists(storePath() + ".tmp"));
        EXPECT_EQ(store.getIntegerForKey("KEY_UID"), 2);
        auto records = SystemLog::takeCaptured();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].text.find(std::strerror(EIO)), std::string::npos) << records[0].text;

        // Nothing is set between the two flushes, so this one writes because the store still
        // counts the change as unsaved.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("KEY_UID"), 2);
        // The failed attempt must not cost a generation: after the retry the file before it, with
        // the value 1, is still the one kept.
        EXPECT_EQ(KeyValueStore(previousPath()).getIntegerForKey("KEY_UID"), 1);
    }
}

TEST_F(KeyValueStoreTest, AFlushThatCannotWriteFailsAndKeepsThePreviousFile) {
    std::string valid = validFileText();
    // A flush does not create missing folders, so this path cannot be written. The valid file
    // belongs to another store and must stay as it was.
    KeyValueStore store(folder / "no/such/folder/store");
    store.setIntegerForKey("x", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(SystemLog::takeCaptured().size(), 1u);
    EXPECT_EQ(lvtest::ScratchFolder::read(storePath()), valid);
}

TEST_F(KeyValueStoreTest, OnlyAFlushAfterAChangeWritesTheFile) {
    int writes = 0;
    // flush() also returns true when there is nothing to write, so its result cannot tell the two
    // apart. Counting the "renamed" stage counts the files that were really replaced.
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
    // Deleting a key that is not there must not count as a change.
    store.deleteValueForKey("KEY_NEVER_SET");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(writes, 1);

    struct Change {
        const char* what;
        std::function<void(KeyValueStore&)> apply;
    };
    // The order matters, as the changes build on each other. KEY_UID is the integer 7 before it
    // becomes the text "7", so the kind alone differs, and KEY_UUID has to be added before it can
    // be deleted.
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
    // Drops the record of the expected failure.
    SystemLog::takeCaptured();

    // The folder appears (the disk is writable again): the change is still to be written.
    std::filesystem::create_directories(missing);
    // No value is set again before this flush, so success alone is not enough: the check below
    // makes sure the 42 really reached the disk.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(missing + "/store").getIntegerForKey("KEY_UID"), 42);
}

}  // namespace
