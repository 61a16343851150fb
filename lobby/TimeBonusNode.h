#pragma once

// The lobby's time-bonus button. What the start-up road needs of it: the countdown's statics.
class TimeBonusNode {
public:
    // Stores the three values and the current time as the start of the countdown.
    static void resetTimeBonus(long long timeLeftMs, int bonusIndex, long totalTime);

    static long long _tbTimeLeft;
    static int _tbIndex;
    static long _tbTotalTime;
    // Wall-clock milliseconds at the last reset; 0 before the first.
    static long long _tbStartTime;
};
