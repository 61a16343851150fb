#pragma once

#include <functional>
#include <string>

#include "platform/scene/Node.h"

namespace engine {

// Pictures of the screen as PNG files (see SceneRenderer for what they show).
class ScreenCapture {
public:
    // Draws the visible area of the design resolution with root in it, `scale` canvas pixels per point,
    // and writes it to path. False (and logged) when the file cannot be written.
    static bool captureNode(Node* root, const std::string& path, float scale = 1.0f);

    // Captures the running scene at the start of the next frame step, as a device captures after the
    // next frame is drawn; then calls back on the engine thread with the full path (a relative file name
    // is put under the writable folder). The file holds PNG data whatever its name ends with.
    static void captureScreen(const std::function<void(bool succeed, const std::string& outputFile)>& afterCaptured,
                              const std::string& filename);
};

}  // namespace engine
