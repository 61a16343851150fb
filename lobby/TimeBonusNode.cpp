/*
 * Stores the time-bonus countdown in statics, pairing the time left with the moment it was
 * recorded so that elapsed time can be measured.
 */
#include "lobby/TimeBonusNode.h"

#include "core/utils/Utils.h"

long long TimeBonusNode::_tbTimeLeft = 0;
int TimeBonusNode::_tbIndex = 0;
long TimeBonusNode::_tbTotalTime = 0;
long long TimeBonusNode::_tbStartTime = 0;

void TimeBonusNode::resetTimeBonus(long long timeLeftMs, int bonusIndex, long totalTime) {
    _tbTimeLeft = timeLeftMs;
    _tbIndex = bonusIndex;
    _tbTotalTime = totalTime;
    _tbStartTime = Utils::getCurrentTime();
}
