#pragma once

#include "platform/base/Geometry.h"

// Chooses the landscape design resolution for the device's screen, between the 960 x 640 safe area
// and 1334 x 768, and keeps the anchors that layouts attach to.
class ScreenAdapter {
public:
    struct detail {
        static engine::Size s_min;
        static engine::Size s_max;
        static engine::Size s_win;
        static engine::Vec2 s_offset;
        static engine::Rect s_rect;
        static engine::Vec2 s_scaler;
        static engine::Vec2 s_center;
        static engine::Vec2 s_bottom;
        static engine::Vec2 s_top;
        static engine::Vec2 s_left;
        static engine::Vec2 s_right;
        static engine::Vec2 s_bottomLeft;
        static engine::Vec2 s_bottomRight;
        static engine::Vec2 s_topLeft;
        static engine::Vec2 s_topRight;
    };

    static void InitAdaptingResolution();
    static void InitAdaptingResolution(const engine::Size& min, const engine::Size& max);

    // The design size for a landscape frame: the aspect ratio is kept between the clamped ends.
    static engine::Size chooseDesignSize(const engine::Size& frame, const engine::Size& min,
                                         const engine::Size& max);

    // An offset from the safe area's origin, the window's centre, or its bottom-right corner.
    static engine::Vec2 getPosition(float x, float y);
    static engine::Vec2 center(float x, float y);
    static engine::Vec2 bottomRight(float x, float y);
};
