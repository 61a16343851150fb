#pragma once

#include <string>

// The report of a settings change, sent as "feedback" type 11.
class UIChangeFeedback {
public:
    bool SoundEffect = false;
    bool Music = false;
    bool Message = false;

    // True when all three switches equal the other report's (nothing changed, nothing to send).
    bool equal(const UIChangeFeedback& other) const {
        return SoundEffect == other.SoundEffect && Music == other.Music && Message == other.Message;
    }
    // {"SoundEffect":..,"Music":..,"Message":..}
    std::string toJson() const;
};
