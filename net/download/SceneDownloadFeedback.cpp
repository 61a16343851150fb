/*
 * Builds the report's JSON by hand, as one flat object with its four numbers in declaration order.
 */
#include "net/download/SceneDownloadFeedback.h"

#include "core/utils/JsonUtil.h"

std::string SceneDownloadFeedback::toJson() const {
    return "{\"scene\":" + JsonUtil::toJson(scene) + ",\"level\":" + JsonUtil::toJson(level) +
           ",\"download\":" + JsonUtil::toJson(download) + ",\"trydownload\":" + JsonUtil::toJson(trydownload) + "}";
}
