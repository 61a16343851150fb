/*
 * Replaces files while chosen disk calls are made to fail, and checks what is left on disk. A
 * DiskFault object picks the call, the files and the error, and counts what it matched and failed.
 * The first suite fails each step up to the rename in turn; the plain tests cover success, a
 * failure after the rename and the counting itself.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/DiskWrites.h"
#include "platform/testing/DiskFaults.h"
#include "ScratchFolder.h"

using engine::disk::Call;
using engine::testing::DiskFault;

namespace {

struct FailedStep {
    Call call;
    const char* step;  // what the error text names
};

class ReplaceFileTest : public ::testing::TestWithParam<FailedStep> {};

TEST_P(ReplaceFileTest, AFailedStepLeavesTheOldFileWholeAndNoTemporaryFile) {
    lvtest::ScratchFolder folder;
    const std::string path = folder.write("purchases", "old contents");
    // Matches the temporary file too, since its path is the target's path plus ".tmp".
    DiskFault fault(GetParam().call, "purchases", ENOSPC);

    std::string error;
    EXPECT_FALSE(engine::disk::replaceFile(path, "new contents", &error));

    // Exactly one failure also shows that the failed step is not tried again.
    EXPECT_EQ(fault.failed(), 1);
    EXPECT_EQ(lvtest::ScratchFolder::read(path), "old contents");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The error text must name both the step that failed and the system's reason.
    EXPECT_NE(error.find(GetParam().step), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ReplaceFileTest,
                         ::testing::Values(FailedStep{Call::Open, "create"}, FailedStep{Call::Write, "write"},
                                           FailedStep{Call::Sync, "sync"}, FailedStep{Call::Close, "close"},
                                           FailedStep{Call::Rename, "rename"}));

TEST(DiskWritesTest, ReplaceFileWritesTheNewContentsWhenNothingFails) {
    lvtest::ScratchFolder folder;
    const std::string path = folder.write("purchases", "old contents");

    ASSERT_TRUE(engine::disk::replaceFile(path, "new contents"));
    EXPECT_EQ(lvtest::ScratchFolder::read(path), "new contents");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A failed folder sync comes after the rename: the new file is in place and the write counts.
    DiskFault fault(Call::SyncFolder, folder.path(), EIO);
    EXPECT_TRUE(engine::disk::replaceFile(path, "newer contents"));
    EXPECT_EQ(fault.failed(), 1);
    EXPECT_EQ(lvtest::ScratchFolder::read(path), "newer contents");
}

TEST(DiskWritesTest, AFaultHitsOnlyItsOwnFilesFromItsNthCallForItsCount) {
    lvtest::ScratchFolder folder;
    // Of the three renames to "target" the first passes, the second fails and the third passes
    // again, which gives matched 3 and failed 1.
    DiskFault fault(Call::Rename, "target", EIO, /*nth=*/2, /*times=*/1);

    EXPECT_TRUE(engine::disk::replaceFile(folder / "other", "a"));  // another file: not counted
    EXPECT_TRUE(engine::disk::replaceFile(folder / "target", "1"));
    EXPECT_FALSE(engine::disk::replaceFile(folder / "target", "2"));
    EXPECT_TRUE(engine::disk::replaceFile(folder / "target", "3"));

    EXPECT_EQ(fault.matched(), 3);
    EXPECT_EQ(fault.failed(), 1);
    EXPECT_EQ(lvtest::ScratchFolder::read(folder / "target"), "3");
}

}  // namespace
