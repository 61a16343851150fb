#pragma once

// Starts a venue's bonus game over the running machine; when the game ends its scene is popped and
// the machine is active again.
class BonusFactory {
public:
    // The fade that takes the player back to the machine.
    static constexpr float kReturnFade = 0.8f;

    // Ids 0 to 15 have a game each; 1000 and 1001 share the tournament game. Others are logged.
    static void load(int bonusId);
    static bool isBonusId(int bonusId);
};
