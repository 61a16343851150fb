#pragma once

#include <vector>

#include "core/data/VipData.h"
#include "platform/base/Ref.h"

// The VIP level table of the login reply, with the player's VIP level and points. Built on first use
// after a login and released at every re-login, so the next login's table replaces it.
class VipManager : public engine::Ref {
public:
    static VipManager* getInstance();
    // Releases the current instance, if any; the registered purge calls it, so it never reaches a
    // manager that a re-login already released.
    static void destroyInstance();

    // The VIP part of the login reply, handed over by the login command before the manager is built.
    static void setLogonTable(std::vector<VipData> levels, int points, int level);

    bool init();
    void initDatas();

    const VipData* getVipDataAtLevel(int level) const;
    const VipData* getCurVipData() const;
    float getCurExpBuff() const;
    int getCurTimeBonusEtr() const;
    int getCurExpEtr() const;
    // Percent of the way from the current level's threshold to the next one.
    int getCurProgress() const;

    void resetCurVipData(int level, int points);
    void addVipPoints(int n);

    int getVipPoints() const { return vipPoints; }
    int getVipLevel() const { return vipLevel; }
    std::size_t levelCount() const { return datas.size(); }

    static constexpr const char* refreshEvent = "vipDataRefresh";

private:
    static VipManager* _sharedInstance;

    void notifyRefresh();

    int vipPoints = 0;
    int vipLevel = -1;
    std::vector<VipData> datas;
};
