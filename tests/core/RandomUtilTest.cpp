/*
 * Compares RandomUtil with a Boost mt19937 under the same seed, and its ranged forms with its own
 * unit draws. The generator is shared static state, so each test seeds it before drawing.
 */
#include <cstdint>
#include <vector>

#include <boost/random/mersenne_twister.hpp>
#include <gtest/gtest.h>

#include "core/utils/RandomUtil.h"

namespace {

TEST(RandomUtilTest, EachDrawIsOneTwisterNumberScaledToTheUnitRange) {
    RandomUtil::seed(2024);
    boost::random::mt19937 reference(2024);
    for (int i = 0; i < 1000; ++i) {
        // The divisor is 2^32, so a 32-bit output lands in [0, 1) and the largest one stays just
        // below 1.
        const double expected = static_cast<double>(reference()) / 4294967296.0;
        ASSERT_DOUBLE_EQ(RandomUtil::nextReal(), expected) << i;
    }
}

TEST(RandomUtilTest, TheRangedFormsScaleTheSameDraw) {
    struct Case {
        double (*draw)();
        double (*fromUnit)(double);
    };
    // For u = 0.35, nextInt(6) gives 2 from 2.1, and nextInt(-5, 5) gives -1 from -1.5.
    const Case cases[] = {
        {[] { return RandomUtil::nextReal(0.2); }, [](double u) { return u * 0.2; }},
        {[] { return RandomUtil::nextReal(-3.0, 5.0); }, [](double u) { return -3.0 + 8.0 * u; }},
        {[] { return static_cast<double>(RandomUtil::nextInt(6)); },
         [](double u) { return static_cast<double>(static_cast<int>(u * 6)); }},
        {[] { return static_cast<double>(RandomUtil::nextInt(-5, 5)); },
         [](double u) { return static_cast<double>(static_cast<int>(-5 + 10 * u)); }},
    };
    for (const Case& c : cases) {
        RandomUtil::seed(7);
        std::vector<double> units;
        for (int i = 0; i < 200; ++i) units.push_back(RandomUtil::nextReal());
        // Seeding again replays the same numbers. A ranged form that used up more than one per
        // call would put all later comparisons out of step.
        RandomUtil::seed(7);
        for (double u : units) {
            ASSERT_DOUBLE_EQ(c.draw(), c.fromUnit(u));
        }
    }
}

TEST(RandomUtilTest, IntegersStayInTheirRangeAndTruncateTowardZero) {
    RandomUtil::seed(1);
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 5000; ++i) {
        const int n = RandomUtil::nextInt(10);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        ++seen[n];
        const int m = RandomUtil::nextInt(-5, 5);
        ASSERT_GE(m, -4);  // -5 + 10u truncates toward zero, so -5 itself needs u = 0 exactly
        ASSERT_LT(m, 5);
    }
    // 5000 draws over ten values average 500 each, so 350 leaves a wide margin.
    for (int count : seen) EXPECT_GT(count, 350);
}

}  // namespace
