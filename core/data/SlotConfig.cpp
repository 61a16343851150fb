#include "core/data/SlotConfig.h"

// Loopback by default, so that a build never talks to a host nobody configured. HTTPS, verified like
// every other root: the version reply chooses the server roots, the download mirrors and the update link.
std::string SlotConfig::check_version_url = "https://127.0.0.1:8443/";
float SlotConfig::LUMEN_VALE_REFRESH_TIME = 15.0f;
float SlotConfig::GAME_SCENE_REFRESH_TIME = 20.0f;
