/*
 * Converts one package record to and from JSON: toJson writes the five members that readJson looks
 * up by the same names, while toRequestJson writes two.
 */
#include "net/download/ResVersion.h"

#include "core/utils/JsonUtil.h"

std::string ResVersion::toJson() const {
    return "{\"name\":" + JsonUtil::toJson(name) + ",\"version\":" + JsonUtil::toJson(version) +
           ",\"forceUpdate\":" + JsonUtil::toJson(forceUpdate) + ",\"hasUpdate\":" + JsonUtil::toJson(hasUpdate) +
           ",\"url\":" + JsonUtil::toJson(url) + "}";
}

std::string ResVersion::toRequestJson() const {
    return "{\"name\":" + JsonUtil::toJson(name) + ",\"version\":" + JsonUtil::toJson(version) + "}";
}

bool ResVersion::readJson(const rapidjson::Value& value) {
    // Members keep their earlier values, so a new record still has version "0" afterwards.
    if (value.IsNull()) return true;
    // An array or a bare string is refused before any member is touched.
    if (!value.IsObject()) return false;
    JsonUtil::readMember(name, value, "name");
    JsonUtil::readMember(version, value, "version");
    JsonUtil::readMember(forceUpdate, value, "forceUpdate");
    JsonUtil::readMember(hasUpdate, value, "hasUpdate");
    JsonUtil::readMember(url, value, "url");
    return true;
}
