#pragma once

#include <string>

// Build-time settings that the login reply may replace.
class SlotConfig {
public:
    // Root of the "version" command only; every other command goes to the root the probe finds.
    static std::string check_version_url;
    // Refresh periods in seconds; the login reply replaces both.
    static float LUMEN_VALE_REFRESH_TIME;
    static float GAME_SCENE_REFRESH_TIME;
    // The step of the reels' curve derivatives, in seconds: about one frame.
    static constexpr float WHEEL_MAX_DTIME = 0.016f;
};
