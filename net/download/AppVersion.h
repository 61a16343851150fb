#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "net/download/ResVersion.h"

// The version check's request and reply (JSON, no header).
class AppVersion {
public:
    std::string packageName;
    // Reply: 1 means the check succeeded.
    int status = 0;
    std::string appVersion = "0";
    // Reply: the app must be updated.
    bool forceUpdate = false;
    // Reply: an update is offered.
    bool hasUpdate = false;
    std::vector<ResVersion> resources;
    // The game server roots, probed in order.
    std::vector<std::string> entrys;
    // Where the app update is offered.
    std::vector<std::string> downloads;

    // The request text: {"packageName":..,"appVersion":..,"resources":[{"name":..,"version":..},..]}.
    std::string toJson() const;
    // An object rewrites every member (a missing one reads as 0, false, empty); null reads nothing and
    // succeeds; anything else fails.
    bool readJson(const rapidjson::Value& value);
};
