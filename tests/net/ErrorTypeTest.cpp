/*
 * Checks the player-facing text of a failed request against a table of curl code and HTTP status
 * pairs.
 */
#include "net/ErrorType.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorType, TextFollowsTheStatusAlone) {
    struct Case {
        ErrorType error;
        const char* text;
    };
    // Status 404 reads the same with curl code 0 or 7. A status without its own text, such as 500,
    // falls back to the unstable connection message, the one place where both numbers appear.
    const Case cases[] = {
        {{0, 404}, "The server is undergoing maintenance. Please try again later."},
        {{7, 404}, "The server is undergoing maintenance. Please try again later."},
        {{0, 810}, "Please update to the latest version to play the game."},
        {{0, 811}, "The server's very busy. Please try again later."},
        {{7, 823}, "This account is currently logged in on another device."},
        {{0, 824}, "Data inconsistency, please log in again."},
        {{28, -1}, "Your internet connection\nis unstable (28, -1).\nPlease check your network."},
        {{0, 200}, "Your internet connection\nis unstable (0, 200).\nPlease check your network."},
        {{0, 500}, "Your internet connection\nis unstable (0, 500).\nPlease check your network."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.toString(), c.text) << c.error.curlCode << "/" << c.error.httpCode;
    }
}

}  // namespace
