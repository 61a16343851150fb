#pragma once

#include <string>

// The whole venue catalogue as one JSON document: the places, the reel layouts with their pay lines,
// the venues in construction order with their resource tables, the symbol mapper, the bet statics and
// the experience curves. Moves the current venue through every venue on the way.
std::string catalogueJson();
