#pragma once

// The host's local notification and the switch that allows it.
class NotificationManager {
public:

    static void sendNotification();
    // Wall-clock milliseconds since 1970 at which the next time bonus is ready.
    static void setTimeBonusEndTime(long long endTime);
    static bool checkNoti();
    static void setNotificationEnable(bool enabled);
};
