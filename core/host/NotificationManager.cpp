/*
 * Passes notification requests and the on/off switch straight to the Java host, keeping no state
 * here.
 */
#include "core/host/NotificationManager.h"

#include "core/host/HostCall.h"

void NotificationManager::sendNotification() { HostCall::invoke(HostMethods::sendNotification); }

// The end time stays 64-bit throughout, matching the J in the Java signature.
void NotificationManager::setTimeBonusEndTime(long long endTime) {
    HostCall::invoke(HostMethods::setTimeBonusEndTime, endTime);
}

// Notifications count as on when the host cannot say.
bool NotificationManager::checkNoti() { return HostCall::result<bool>(HostMethods::checkNoti, true); }

void NotificationManager::setNotificationEnable(bool enabled) {
    HostCall::invoke(HostMethods::setNotificationEnable, enabled);
}
