/*
 * Thin calls to the Java host that keep nothing, so each query asks the host again.
 */
#include "core/host/SlotHelper.h"

#include "core/host/HostCall.h"

// An empty string means the host gave no answer.
std::string SlotHelper::getCountry() { return HostCall::result<std::string>(HostMethods::getCountry, ""); }

std::string SlotHelper::getLanguage() { return HostCall::result<std::string>(HostMethods::getLanguage, ""); }

void SlotHelper::initDataAnalysis(const std::string& uid) { HostCall::invoke(HostMethods::initDataAnalysis, uid); }

void SlotHelper::payData(const std::string& product, float price) {
    HostCall::invoke(HostMethods::payData, product, price);
}
