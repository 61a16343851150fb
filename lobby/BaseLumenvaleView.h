#pragma once

// The base of both world views. What the start-up road needs of it: the per-login statics.
class BaseLumenvaleView {
public:
    // Restores the per-login statics of the lobby HUD and of both world views (first entry, map
    // position and scale); called at the end of every start-up.
    static void resetStatic();
    // How often resetStatic ran, for the start-up's checks.
    static int resetCount;
};
