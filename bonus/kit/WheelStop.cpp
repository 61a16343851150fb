/*
 * Looks up a value's segment and starts the wheel towards a random point inside a segment.
 */
#include "bonus/kit/WheelStop.h"

#include "core/utils/RandomUtil.h"
#include "core/widgets/ITurnplate.h"

namespace wheelstop {

int indexOf(const std::vector<std::int32_t>& values, std::int32_t value) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) return static_cast<int>(i);
    }
    return -1;
}

float spinTo(ITurnplate& wheel, int index, Spread spread) {
    // Index 3 with kWide gives 3.1 to 3.9 segments, clear of both borders.
    const float segments = static_cast<float>(index + RandomUtil::nextReal(spread.from, spread.to));
    wheel.start(kTurns, segments);
    return segments;
}

}  // namespace wheelstop
