/*
 * Picks the player's message for a failed exchange by searching a small table of statuses, and
 * falls back to a connection text that carries both codes.
 */
#include "net/ErrorType.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<std::int32_t, const char*>, 5> kStatusTexts{{
    {404, "The server is undergoing maintenance. Please try again later."},
    {810, "Please update to the latest version to play the game."},
    {811, "The server's very busy. Please try again later."},
    {823, "This account is currently logged in on another device."},
    {824, "Data inconsistency, please log in again."},
}};

}  // namespace

std::string ErrorType::toString() const {
    for (const auto& [status, text] : kStatusTexts) {
        if (status == httpCode) {
            return text;
        }
    }
    // An empty reply with status 200 ends here too and reads "is unstable (0, 200)".
    return "Your internet connection\nis unstable (" + std::to_string(curlCode) + ", " +
           std::to_string(httpCode) + ").\nPlease check your network.";
}
