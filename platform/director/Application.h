#pragma once

namespace engine {

// The program as the engine sees it: the game derives from it and answers the engine's calls on the
// engine thread. One instance at a time.
class Application {
public:
    struct RunOptions {
        // Steps frames back to back instead of at the animation interval in real time.
        bool fast = false;
        // Stops after this many frames (no limit when negative).
        long maxFrames = -1;
    };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Asks the game for its GL context attributes before the view is made.
    virtual void initGLContextAttrs() {}
    // The engine is ready: make the view and the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches the game, then steps frames until the director ends (or the frame limit). Returns the
    // exit status: 0, or 1 when the launch failed.
    int run(const RunOptions& options);
    int run() { return run(RunOptions{}); }

    // The host's calls when the app goes to the background and comes back.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

private:
    static Application* instance_;
    bool background_ = false;
};

}  // namespace engine
