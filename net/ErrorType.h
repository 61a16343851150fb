#pragma once

#include <cstdint>
#include <string>

// A failed exchange as the player is told about it: the transfer result and the HTTP status.
class ErrorType {
public:
    std::int32_t curlCode;
    std::int32_t httpCode;

    ErrorType(std::int32_t curl, std::int32_t http) : curlCode(curl), httpCode(http) {}

    // The player's text, chosen by the HTTP status alone.
    std::string toString() const;
};
