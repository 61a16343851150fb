/*
 * Sizes a canvas to the director's visible area, lets the scene renderer fill it and saves the
 * result as a PNG. The screen capture only queues this work, so the scene it draws is the one
 * running when the queued function is called.
 */
#include "platform/capture/ScreenCapture.h"

#include <cmath>

#include "platform/capture/Canvas.h"
#include "platform/capture/SceneRenderer.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Scene.h"
#include "platform/scheduler/Scheduler.h"

namespace engine {

bool ScreenCapture::captureNode(Node* root, const std::string& path, float scale) {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    // Rounds to the nearest pixel and never goes below 1: 960 points at scale 0.5 give 480, while
    // 0.4 points at scale 1 round to 0 and become 1.
    const int width = std::max(1, static_cast<int>(std::lround(visible.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(visible.height * scale)));
    Canvas canvas(width, height, {0, 0, 0, 255});
    SceneRenderer renderer(canvas, director->getVisibleOrigin(), scale);
    renderer.render(root);
    return canvas.savePng(path);
}

void ScreenCapture::captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                                  const std::string& filename) {
    const std::string path =
        FileUtils::isAbsolutePath(filename) ? filename : FileUtils::getInstance()->getWritablePath() + filename;
    // The callback and path are captured by value because the function outlives this call. Without
    // a running scene the callback still comes, with false.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([afterCaptured, path] {
        Scene* scene = Director::getInstance()->getRunningScene();
        const bool ok = scene && captureNode(scene, path);
        if (afterCaptured) {
            afterCaptured(ok, path);
        }
    });
}

}  // namespace engine
