#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/events/Event.h"

namespace engine {

class Touch;

// How the design resolution is fitted into the frame (the device screen in pixels).
enum class ResolutionPolicy {
    EXACT_FIT,     // stretched to the frame on both axes; all of the design is visible
    NO_BORDER,     // evenly scaled to fill the frame; the overflowing axis is cropped
    SHOW_ALL,      // evenly scaled to fit inside the frame; borders on the other axis
    FIXED_HEIGHT,  // the design height fills the frame; the design width follows the frame's ratio
    FIXED_WIDTH,   // the design width fills the frame; the design height follows the frame's ratio
};

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The headless stand-in for the device's GL surface: a frame size in pixels, a design resolution
// with its fit policy, and the touch input (points are turned into design units here).
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return viewName_; }
    bool isOpenGLReady() const { return true; }
    void end();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the frame the design resolution is drawn into, in pixels.
    const Rect& getViewPortRect() const { return viewPort_; }

    // Touches in frame pixels (y down from the top), as the device reports them.
    void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
    // Touches in design units (y up), for tests and the headless app.
    void injectTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& points);
    // The design point under a frame pixel.
    Vec2 frameToDesign(float x, float y) const;
    // Fingers down right now.
    std::size_t getActiveTouchCount() const { return touches_.size(); }
    // Ends every finger still down with a cancel.
    void cancelAllTouches();

private:
    GLView() = default;
    void updateDesignResolution();
    void handleFrameTouches(EventTouch::EventCode code, int num, const int ids[], const float xs[], const float ys[]);

    std::string viewName_;
    Size frameSize_{960, 640};
    Size requestedDesign_{960, 640};
    Size designSize_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewPort_{0, 0, 960, 640};
    std::map<int, Touch*> touches_;  // retained while down
};

}  // namespace engine
