/*
 * Picks the size of the design canvas and derives the layout anchors from it.
 * InitAdaptingResolution needs the director to have its GL view already, and must run before
 * layouts ask for positions, because the getters just add an offset to the stored values.
 * chooseDesignSize does the arithmetic alone and touches no shared state.
 */
#include "core/screen/ScreenAdapter.h"

#include "platform/director/Director.h"
#include "platform/director/GLView.h"

engine::Size ScreenAdapter::detail::s_min(960, 640);
engine::Size ScreenAdapter::detail::s_max(1334, 768);
engine::Size ScreenAdapter::detail::s_win(960, 640);
engine::Vec2 ScreenAdapter::detail::s_offset;
engine::Rect ScreenAdapter::detail::s_rect(0, 0, 960, 640);
engine::Vec2 ScreenAdapter::detail::s_scaler(1, 1);
engine::Vec2 ScreenAdapter::detail::s_center;
engine::Vec2 ScreenAdapter::detail::s_bottom;
engine::Vec2 ScreenAdapter::detail::s_top;
engine::Vec2 ScreenAdapter::detail::s_left;
engine::Vec2 ScreenAdapter::detail::s_right;
engine::Vec2 ScreenAdapter::detail::s_bottomLeft;
engine::Vec2 ScreenAdapter::detail::s_bottomRight;
engine::Vec2 ScreenAdapter::detail::s_topLeft;
engine::Vec2 ScreenAdapter::detail::s_topRight;

void ScreenAdapter::InitAdaptingResolution() {
    InitAdaptingResolution(engine::Size(960, 640), engine::Size(1334, 768));
}

// With the default sizes the limits are about 2.08, 1.5 and 1.25. A 1920 x 1080 frame (1.78) gives
// about 1138 x 640, 2048 x 1536 (1.33) gives 960 x 720, and 2400 x 1080 (2.22) is held at 1334 x
// 640. The frame's height must not be zero.
engine::Size ScreenAdapter::chooseDesignSize(const engine::Size& frame, const engine::Size& min,
                                             const engine::Size& max) {
    const float ratio = frame.width / frame.height;
    if (ratio >= max.width / min.height) return engine::Size(max.width, min.height);
    if (ratio >= min.width / min.height) return engine::Size(min.height * ratio, min.height);
    if (ratio > min.width / max.height) return engine::Size(min.width, min.width / ratio);
    return engine::Size(min.width, max.height);
}

void ScreenAdapter::InitAdaptingResolution(const engine::Size& min, const engine::Size& max) {
    detail::s_min = min;
    detail::s_max = max;

    auto* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size frame = view->getFrameSize();
    if (frame.width < frame.height) {
        // Landscape only.
        view->setFrameSize(frame.height, frame.width);
        frame = view->getFrameSize();
    }
    const engine::Size design = chooseDesignSize(frame, min, max);
    // EXACT_FIT scales width and height separately, so proportions hold while the design size has
    // the frame's ratio; a clamped size is stretched to fill the frame.
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::EXACT_FIT);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    detail::s_win = win;
    // The safe area sits centred in the window: a 1334 x 640 window gives the offset (187, 0) and
    // a scaler of about (1.39, 1).
    detail::s_offset = engine::Vec2((win.width - min.width) / 2, (win.height - min.height) / 2);
    detail::s_rect = engine::Rect(detail::s_offset.x, detail::s_offset.y, min.width, min.height);
    detail::s_scaler = engine::Vec2(win.width / min.width, win.height / min.height);
    detail::s_center = engine::Vec2(win.width / 2, win.height / 2);
    detail::s_bottom = engine::Vec2(win.width / 2, 0);
    detail::s_top = engine::Vec2(win.width / 2, win.height);
    detail::s_left = engine::Vec2(0, win.height / 2);
    detail::s_right = engine::Vec2(win.width, win.height / 2);
    detail::s_bottomLeft = engine::Vec2(0, 0);
    detail::s_bottomRight = engine::Vec2(win.width, 0);
    detail::s_topLeft = engine::Vec2(0, win.height);
    detail::s_topRight = engine::Vec2(win.width, win.height);
}

engine::Vec2 ScreenAdapter::getPosition(float x, float y) {
    return engine::Vec2(detail::s_offset.x + x, detail::s_offset.y + y);
}

engine::Vec2 ScreenAdapter::center(float x, float y) {
    return engine::Vec2(detail::s_center.x + x, detail::s_center.y + y);
}

// Negative x leads into the window: at a width of 1334, bottomRight(-50, 20) is (1284, 20).
engine::Vec2 ScreenAdapter::bottomRight(float x, float y) {
    return engine::Vec2(detail::s_bottomRight.x + x, detail::s_bottomRight.y + y);
}
