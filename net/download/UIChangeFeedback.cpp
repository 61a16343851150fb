/*
 * Builds the settings report as JSON by hand, each value written by JsonUtil.
 */
#include "net/download/UIChangeFeedback.h"

#include "core/utils/JsonUtil.h"

std::string UIChangeFeedback::toJson() const {
    return "{\"SoundEffect\":" + JsonUtil::toJson(SoundEffect) + ",\"Music\":" + JsonUtil::toJson(Music) +
           ",\"Message\":" + JsonUtil::toJson(Message) + "}";
}
