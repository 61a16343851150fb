#include <gtest/gtest.h>

#include "machine/util/BezierUtil.h"

namespace {

TEST(BezierUtilTest, ReproducesAConstantAndTheIdentity) {
    for (const float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.82f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(BezierUtil::calc(t, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f), 0.7f, 1e-6f);
        EXPECT_NEAR(BezierUtil::calc(t, 0.7f, 0.7f, 0.7f, 0.7f), 0.7f, 1e-6f);
        EXPECT_NEAR(BezierUtil::calc(t, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f), t, 1e-6f);
        EXPECT_NEAR(BezierUtil::calc(t, 0.0f, 1.0f / 3, 2.0f / 3, 1.0f), t, 1e-6f);
    }
    // The end points are the first and last control values, whatever lies between.
    EXPECT_EQ(BezierUtil::calc(0.0, 0.0, -0.29517, 0.42879, 1.0, 1.0), 0.0);
    EXPECT_EQ(BezierUtil::calc(1.0, 0.0, 0.5142, 0.6, 1.1531, 1.0), 1.0);
    // The slow-down curve overshoots 1 before it settles.
    EXPECT_GT(BezierUtil::calc(0.92, 0.0, 0.5142, 0.6, 1.1531, 1.0), 1.0);
}

}  // namespace
