#pragma once

// One VIP level; the level is the record's index in the table.
struct VipData {
    int vipPoints = 0;           // points needed for the level
    int extraLogonBonus = 0;
    int extraTimeBonus = 0;
    int extraExperience = 0;     // percent
    int extraMissionAwards = 0;
    int extraLevelUpAwards = 0;
};
