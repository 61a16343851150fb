/*
 * Launches the game, then drives the director one frame step at a time, paced by a steady clock or
 * back to back. A static pointer tracks the current application, and a flag swallows repeated
 * background or foreground calls.
 */
#include "platform/director/Application.h"

#include <chrono>
#include <thread>

#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"

namespace engine {

Application* Application::instance_ = nullptr;

Application::Application() {
    if (instance_) SystemLog::write(SystemLog::Priority::Warn, "engine", "a second application object replaces the first");
    instance_ = this;
}

Application::~Application() {
    // An object that has already been replaced must not clear its successor's registration.
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() { return instance_; }

int Application::run(const RunOptions& options) {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    Director* director = Director::getInstance();
    using Clock = std::chrono::steady_clock;
    // Deadlines add up from this start, so the work inside a frame doesn't lengthen the interval;
    // after a slow frame the sleeps return at once until the schedule is met again.
    auto next = Clock::now();
    for (long frame = 0; !director->hasEnded(); ++frame) {
        if (options.maxFrames >= 0 && frame >= options.maxFrames) break;
        director->mainLoop();
        if (options.fast) continue;
        // The headless program keeps the pace of a device, one frame per animation interval.
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

}  // namespace engine
