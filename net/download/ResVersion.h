#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

// The version record of one content package: the "version.json" inside its folder, and one element of
// the version check's "resources".
class ResVersion {
public:
    // "scene-5", "world-10001" for scene and world packages; the offer's product name for sale packages.
    std::string name;
    std::string version = "0";
    // The package must be brought to this version before use.
    bool forceUpdate = false;
    bool hasUpdate = false;
    // The download mirrors, tried in order.
    std::vector<std::string> url;

    // {"name":..,"version":..,"forceUpdate":..,"hasUpdate":..,"url":[..]}
    std::string toJson() const;
    // An object rewrites every member (a missing one reads as empty or false); null reads nothing and
    // succeeds; anything else fails.
    bool readJson(const rapidjson::Value& value);
    // {"name":..,"version":..}: the form the version request carries.
    std::string toRequestJson() const;
};
