/*
 * Checks that a record written while capturing is on comes back from takeCaptured() with its
 * priority, tag and text unchanged, angle brackets in the tag included.
 */
#include "platform/log/SystemLog.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLog, CapturedRecordsKeepPriorityTagAndText) {
    engine::SystemLog::setCapturing(true);
    engine::SystemLog::write(engine::SystemLog::Priority::Warn, "logx <warn>", "disk is full");
    auto records = engine::SystemLog::takeCaptured();
    engine::SystemLog::setCapturing(false);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, engine::SystemLog::Priority::Warn);
    EXPECT_EQ(records[0].tag, "logx <warn>");
    EXPECT_EQ(records[0].text, "disk is full");
}

}  // namespace
