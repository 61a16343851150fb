// The prize wheels' stop: four whole turns, then the scripted segment and a share of it drawn from
// the shared random source, never at a border.
#include <gtest/gtest.h>

#include <vector>

#include "bonus/kit/WheelStop.h"
#include "core/utils/RandomUtil.h"
#include "core/widgets/ITurnplate.h"
#include "platform/testing/EngineDriver.h"
#include "tests/platform/EngineFixture.h"

namespace {

namespace t = engine::testing;
using WheelStopTest = lvtest::EngineFixture;

// A value that occurs twice gives its first place, so 500 at places 2 and 3 answers 2; an absent
// value or an empty list gives -1.
TEST_F(WheelStopTest, TheIndexIsTheFirstPlaceOfTheValueOrMinusOne) {
    struct Case {
        std::vector<std::int32_t> values;
        std::int32_t value;
        int index;
    };
    const std::vector<Case> cases{
        {{100, 200, 500, 500, -3}, 500, 2},
        {{-3, 100, -3}, -3, 0},
        {{100, 200}, 0, -1},
        {{}, 7, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(wheelstop::indexOf(c.values, c.value), c.index) << c.value;
}

TEST_F(WheelStopTest, TheWheelRestsFourTurnsAndItsSegmentPastWhereItStartedWithinTheSpread) {
    struct Case {
        wheelstop::Spread spread;
        int partition;
        float degreesPerSecond;
    };
    const std::vector<Case> cases{
        {wheelstop::kWide, 6, 240},
        {wheelstop::kWide, 20, 160},
        {wheelstop::kNarrow, 18, 240},
    };
    RandomUtil::seed(31);
    for (const Case& c : cases) {
        // Starting at -1 covers the answer for a value that is not on the wheel: the wheel must
        // still come to rest, just short of its four turns.
        for (int index = -1; index < c.partition; ++index) {
            SCOPED_TRACE(testing::Message() << "n " << c.partition << " index " << index);
            auto* wheel = ITurnplate::create();
            wheel->setPartition(c.partition);
            wheel->setAngularSpeed(c.degreesPerSecond);
            scene->addChild(wheel);
            const float given = wheelstop::spinTo(*wheel, index, c.spread);
            const double segment = 360.0 / c.partition;
            // Time is angle over speed: with 6 segments of 60 degrees, a given of 2.5 means 1440 +
            // 150 = 1590 degrees, or 6.625 s at 240 degrees per second.
            EXPECT_NEAR(wheel->getDuration(), (1440.0 + segment * given) / c.degreesPerSecond, 1e-3);
            t::stepSeconds(wheel->getDuration() + 0.05);
            ASSERT_FALSE(wheel->isTurning());
            // The wheel's index keeps counting through whole turns, so those come off first: with
            // 6 segments, 26.5 less 24 leaves 2.5.
            const float past = wheel->getIndex() - static_cast<float>(wheelstop::kTurns * c.partition);
            EXPECT_NEAR(past, given, 1e-3);
            EXPECT_GE(past, index + c.spread.from - 1e-4);
            EXPECT_LT(past, index + c.spread.to + 1e-4);
            wheel->removeFromParent();
        }
    }
}

TEST_F(WheelStopTest, TheShareIsTheSharedSourcesNextDraw) {
    RandomUtil::seed(7);
    const double first = RandomUtil::nextReal(0.3, 0.7);
    // Seeding again rewinds the source, so spinTo must make this same draw first; an extra draw
    // before it would give another share.
    RandomUtil::seed(7);
    auto* wheel = ITurnplate::create();
    wheel->setPartition(18);
    scene->addChild(wheel);
    EXPECT_FLOAT_EQ(wheelstop::spinTo(*wheel, 5, wheelstop::kNarrow), static_cast<float>(5 + first));
    // Each of the 18 segments spans 20 degrees, so the span lies between 1546 and 1554.
    EXPECT_FLOAT_EQ(wheel->getSpan(), static_cast<float>(1440.0 + 20.0 * (5 + first)));
}

}  // namespace
