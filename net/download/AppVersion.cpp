/*
 * Writes the version check's request as JSON text and fills the same kind of object from the
 * parsed reply.
 */
#include "net/download/AppVersion.h"

#include "core/utils/JsonUtil.h"

std::string AppVersion::toJson() const {
    std::string list = "[";
    for (size_t i = 0; i < resources.size(); ++i) {
        // The comma precedes every element but the first, so no resources give [] and two give
        // [{..},{..}].
        if (i > 0) list += ",";
        list += resources[i].toRequestJson();
    }
    list += "]";
    return "{\"packageName\":" + JsonUtil::toJson(packageName) + ",\"appVersion\":" + JsonUtil::toJson(appVersion) +
           ",\"resources\":" + list + "}";
}

bool AppVersion::readJson(const rapidjson::Value& value) {
    // Success here does not mean that a reply was read: status keeps its earlier value, 0 in a new
    // object.
    if (value.IsNull()) return true;
    if (!value.IsObject()) return false;
    JsonUtil::readMember(packageName, value, "packageName");
    JsonUtil::readMember(status, value, "status");
    JsonUtil::readMember(appVersion, value, "appVersion");
    JsonUtil::readMember(forceUpdate, value, "forceUpdate");
    JsonUtil::readMember(hasUpdate, value, "hasUpdate");
    JsonUtil::readMember(resources, value, "resources");
    JsonUtil::readMember(entrys, value, "entrys");
    JsonUtil::readMember(downloads, value, "downloads");
    return true;
}
