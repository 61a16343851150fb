/*
 * Checks how a frame size becomes a design resolution, an offset and a set of anchor points.
 * adapt() hands the Director a new view and runs InitAdaptingResolution(), after which the results
 * are read from the view and from static members of ScreenAdapter::detail. The base area is 960 by
 * 640: wider screens gain width up to 1334, squarer ones gain height up to 768, and the offset is
 * half the gain.
 */
#include "core/screen/ScreenAdapter.h"

#include <gtest/gtest.h>

#include "platform/director/Director.h"
#include "platform/director/GLView.h"

namespace {

using engine::Director;
using engine::Size;
using engine::Vec2;
using D = ScreenAdapter::detail;

class ScreenAdapterTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }

    // InitAdaptingResolution() takes no arguments, so the view must have its frame size and be set
    // on the Director before the call.
    static void adapt(float frameWidth, float frameHeight) {
        auto* view = engine::GLView::create("lumenvale");
        view->setFrameSize(frameWidth, frameHeight);
        Director::getInstance()->setOpenGLView(view);
        ScreenAdapter::InitAdaptingResolution();
    }
};

TEST_F(ScreenAdapterTest, DesignSizeFollowsTheScreensShape) {
    // 1024 x 768 keeps the width of 960 and gets a height of 960 * 768 / 1024 = 720, so the offset
    // is (720 - 640) / 2 = 40. 2560 x 1080 would need a width of about 1517 and is held at 1334,
    // which gives (1334 - 960) / 2 = 187.
    const struct { float w, h; Size design; Vec2 offset; } cases[] = {
        {1920, 1080, Size(640.0f * 16 / 9, 640), Vec2((640.0f * 16 / 9 - 960) / 2, 0)},
        {2560, 1080, Size(1334, 640), Vec2(187, 0)},
        {1024, 768, Size(960, 720), Vec2(0, 40)},
        {1280, 1024, Size(960, 768), Vec2(0, 64)},
        {960, 640, Size(960, 640), Vec2(0, 0)},
        {800, 800, Size(960, 768), Vec2(0, 64)},       // squarer than 1.25: height clamped
        {1080, 1920, Size(640.0f * 16 / 9, 640), Vec2((640.0f * 16 / 9 - 960) / 2, 0)},  // portrait
        {768, 1024, Size(960, 720), Vec2(0, 40)},        // portrait tablet
    };
    for (const auto& c : cases) {
        adapt(c.w, c.h);
        const Size design = Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
        EXPECT_NEAR(design.width, c.design.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(design.height, c.design.height, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(D::s_win.width, c.design.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(D::s_offset.x, c.offset.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(D::s_offset.y, c.offset.y, 0.01f) << c.w << "x" << c.h;
        EXPECT_EQ(Director::getInstance()->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::EXACT_FIT);
    }
}

TEST_F(ScreenAdapterTest, PortraitFrameIsTurnedToLandscape) {
    adapt(1080, 1920);
    // The view's own frame size is swapped too, not just the design size.
    const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    EXPECT_EQ(frame, Size(1920, 1080));
}

TEST_F(ScreenAdapterTest, AnchorsOfTheWindowAndTheSafeArea) {
    adapt(1024, 768);  // window 960 x 720
    EXPECT_EQ(D::s_rect, engine::Rect(0, 40, 960, 640));
    EXPECT_EQ(D::s_center, Vec2(480, 360));
    EXPECT_EQ(D::s_top, Vec2(480, 720));
    EXPECT_EQ(D::s_right, Vec2(960, 360));
    EXPECT_EQ(D::s_topLeft, Vec2(0, 720));
    EXPECT_EQ(D::s_bottomRight, Vec2(960, 0));
    EXPECT_NEAR(D::s_scaler.y, 720.0f / 640, 1e-6f);
    // Positions are shifted by the offset (0, 40), while the anchor helpers add to their anchor:
    // 480 - 80 = 400 and 960 - 50 = 910.
    EXPECT_EQ(ScreenAdapter::getPosition(10, 20), Vec2(10, 60));
    EXPECT_EQ(ScreenAdapter::center(-80, 0), Vec2(400, 360));
    EXPECT_EQ(ScreenAdapter::bottomRight(-50, 30), Vec2(910, 30));
}

}  // namespace
