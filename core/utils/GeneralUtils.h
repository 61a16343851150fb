#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

// Text and geometry helpers shared by the screens and the server link.
class GeneralUtils {
public:
    // The value rounded half away from zero as whole-number text: 2.5 gives "3", -0.4 gives "0".
    static std::string doubleString(double x);

    // The pieces between separators; empty pieces count, and an empty text is one empty piece.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);

    // Even-odd test of a point against a polygon whose last vertex joins the first.
    static bool newPointIsInPolygon(const engine::Vec2& point, const std::vector<engine::Vec2>& polygon);

    // A random version-4 uuid as 32 lower-case hexadecimal characters without dashes. Any thread.
    static std::string generateUUID();
};
