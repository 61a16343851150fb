/*
 * Draws pictures in memory and through the engine's scene capture, then checks chosen pixels or
 * pixel counts. The Canvas tests work on a picture alone. The scene tests share a fixture that
 * points the file system at a scratch folder, puts a real picture there and builds a screen from
 * it. Each capture is written to disk and read back as PNG before its pixels are counted. Scene
 * positions count y upwards and canvas rows count downwards, so on a 640 high screen scene y 540
 * is canvas row 100.
 */
#include <gtest/gtest.h>

#include "platform/capture/Canvas.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/TextureCache.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/DrawNode.h"
#include "tests/platform/EngineFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::Canvas;
using engine::Rgba;
using engine::Vec2;

TEST(Canvas, DrawsTextInTheBuiltInFontAndClipsAtTheEdges) {
    Canvas canvas(40, 12, {0, 0, 0, 255});
    // Each character takes 6 columns, so "Hi!" is 3 * 6 = 18 wide. For several lines the longest
    // one counts: "longer" gives 6 * 6 = 36.
    int width = canvas.text(1, 1, "Hi!", {255, 255, 255, 255});
    EXPECT_EQ(width, 18);
    EXPECT_EQ(Canvas::textWidth("ab\nlonger"), 36);
    // "H": both uprights lit on every row, the bar only in the middle row.
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(canvas.pixel(1, 1 + r).r, 255) << r;
        EXPECT_EQ(canvas.pixel(5, 1 + r).r, 255) << r;
        EXPECT_EQ(canvas.pixel(3, 1 + r).r, r == 3 ? 255 : 0) << r;
    }
    // Off the picture: nothing happens and nothing breaks.
    canvas.text(-100, -100, "clipped", {255, 0, 0, 255}, 3);
    // The ends lie far outside the 40 columns, yet the part inside must still reach the last
    // column, 39.
    canvas.line(-100000, 5, 100000, 5, {0, 255, 0, 255});
    EXPECT_EQ(canvas.pixel(39, 5).g, 255);
    // Clipped to columns 30-39 and rows 8-11. The ground there is black, so half-opaque blue
    // blends to 255 * 128 / 255 = 128.
    canvas.fillRect(30, 8, 100, 100, {0, 0, 255, 128});
    EXPECT_EQ(canvas.pixel(39, 11).b, 128);
}

TEST(Canvas, SavesAPngThatReadsBackPixelForPixel) {
    lvtest::ScratchFolder folder;
    Canvas canvas(64, 32, {10, 20, 30, 255});
    canvas.strokeRect(2, 2, 60, 28, {255, 200, 0, 255});
    canvas.text(6, 8, "12,345", {255, 255, 255, 255}, 2);
    ASSERT_TRUE(canvas.savePng(folder / "shot.png"));

    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(engine::readPngRgba(folder / "shot.png", rgba, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(rgba, canvas.pixels());

    // A picture drawn scaled into another.
    Canvas big(128, 64);
    // The 64 x 32 picture is drawn at twice its size, so pixel (5, 5) comes from source pixel (2,
    // 2), the corner of the stroked frame, and (0, 0) from the ground colour with blue 30.
    big.image(rgba, width, height, 0, 0, 128, 64, 255);
    EXPECT_EQ(big.pixel(5, 5).r, 255);  // the frame, doubled
    EXPECT_EQ(big.pixel(0, 0).b, 30);

    folder.write("not.png", "GIF89a");
    EXPECT_FALSE(engine::readPngRgba(folder / "not.png", rgba, width, height));
    EXPECT_FALSE(engine::readPngRgba(folder / "absent.png", rgba, width, height));
    // This test has no engine fixture, so it switches log capture on for the failing save and off
    // again itself. The failure must log exactly one message.
    engine::SystemLog::setCapturing(true);
    EXPECT_FALSE(canvas.savePng(folder / "no/such/folder/shot.png"));
    EXPECT_EQ(engine::SystemLog::takeCaptured().size(), 1u);
    engine::SystemLog::setCapturing(false);
}

class CaptureSceneTest : public lvtest::EngineFixture {
protected:
    // The base runs first because it resets the engine and starts the scene. The file singleton is
    // then made anew, so that both its resource root and its writable path lie in this test's
    // scratch folder.
    void SetUp() override {
        lvtest::EngineFixture::SetUp();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
        engine::FileUtils::getInstance()->setWritablePath(folder / "writable");
        // A real picture: a 40 x 40 red square with a blue top half.
        Canvas art(40, 40, {220, 30, 30, 255});
        art.fillRect(0, 0, 40, 20, {30, 60, 220, 255});
        // savePng does not create folders, so the folder must exist before the picture is saved.
        std::filesystem::create_directories(folder / "ui");
        ASSERT_TRUE(art.savePng(folder / "ui/badge.png"));
    }
    void TearDown() override {
        engine::FileUtils::resetInstance();
        lvtest::EngineFixture::TearDown();
    }

    // A small screen: backdrop, a picture, a missing picture, labels, a skeleton and a drawn shape.
    void buildScene() {
        scene->addChild(engine::LayerColor::create(engine::Color4B(20, 40, 70, 255)));
        auto* badge = engine::Sprite::create("ui/badge.png");
        ASSERT_TRUE(badge);
        badge->setPosition(100, 540);
        badge->setScale(2.0f);
        scene->addChild(badge);
        // SetUp writes only ui/badge.png, so no picture file backs this sprite.
        auto* missing = engine::Sprite::create("ui/spin_button.png");
        missing->setPosition(800, 100);
        scene->addChild(missing);
        auto* title = engine::Label::createWithSystemFont("CAPTURE TEST 12,345", "Arial", 40);
        title->setPosition(480, 400);
        title->setName("title");
        scene->addChild(title);
        auto* lines = engine::Label::createWithSystemFont("Spin to win\nGood luck!", "Arial", 24);
        lines->setAlignment(engine::TextHAlignment::Center);
        lines->setColor(engine::Color3B(255, 220, 60));
        lines->setPosition(480, 250);
        scene->addChild(lines);
        // Scene y 100 is canvas row 540. The test counts white pixels around that row and expects
        // none.
        auto* hidden = engine::Label::createWithSystemFont("HIDDEN", "Arial", 40);
        hidden->setPosition(480, 100);
        hidden->setVisible(false);
        scene->addChild(hidden);
        auto* skeleton = engine::SkeletonAnimation::createWithJsonFile("skeleton/bonus.json", "skeleton/bonus.atlas");
        skeleton->setPosition(200, 200);
        skeleton->setAnimation(0, "animation", true);
        scene->addChild(skeleton);
        auto* shape = engine::DrawNode::create();
        shape->drawPolygon({Vec2(600, 500), Vec2(700, 600), Vec2(800, 500)}, engine::Color4F(0, 1, 0, 1), 0,
                           engine::Color4F());
        scene->addChild(shape);
    }

    // Pixels of a colour close to the given one inside a canvas rectangle.
    static int countNear(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1, Rgba c) {
        // The right and bottom bounds are exclusive, and the rectangle must lie inside the picture
        // because nothing here clips it.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Four bytes per pixel, rows from the top. At width 960 pixel (62, 62) starts at
                // byte (62 * 960 + 62) * 4 = 238328.
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                // Each colour channel may differ by up to 15, which allows for blending and
                // scaling. Alpha is not compared.
                if (std::abs(p[0] - c.r) < 16 && std::abs(p[1] - c.g) < 16 && std::abs(p[2] - c.b) < 16) ++n;
            }
        }
        return n;
    }

    // As a member it exists before SetUp and is destroyed after TearDown, so the files last for
    // the whole test.
    lvtest::ScratchFolder folder;
};

TEST_F(CaptureSceneTest, ACapturedScreenShowsPicturesLabelTextsAndAWireframeOfTheRest) {
    buildScene();
    engine::testing::stepFrames(1);
    const std::string path = folder / "screen.png";
    ASSERT_TRUE(engine::ScreenCapture::captureNode(scene, path));

    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(engine::readPngRgba(path, rgba, width, height));
    ASSERT_EQ(width, 960);
    ASSERT_EQ(height, 640);
    // The picture doubled around (100, 540): canvas rows 60 to 140, blue above red.
    EXPECT_GT(countNear(rgba, width, 62, 62, 138, 98, {30, 60, 220, 255}), 2500);
    // Each window stays 2 pixels inside its half and holds 76 * 36 = 2736 pixels. The bar of 2500
    // leaves a little room for blended edges.
    EXPECT_GT(countNear(rgba, width, 62, 102, 138, 138, {220, 30, 30, 255}), 2500);
    // The title's text in white around canvas row 240; the hidden label leaves its place backdrop blue.
    EXPECT_GT(countNear(rgba, width, 280, 220, 680, 260, {255, 255, 255, 255}), 300);
    EXPECT_EQ(countNear(rgba, width, 380, 520, 580, 560, {255, 255, 255, 255}), 0);
    // The yellow two-line label and the green triangle.
    EXPECT_GT(countNear(rgba, width, 380, 360, 580, 420, {255, 220, 60, 255}), 100);
    // The triangle's tip is at canvas row 40 and its base at row 140. About 8000 of its pixels
    // fall in this window, while a thin outline would give far fewer than 2000.
    EXPECT_GT(countNear(rgba, width, 640, 60, 760, 140, {0, 255, 0, 255}), 2000);
}

TEST_F(CaptureSceneTest, CaptureScreenWritesOnTheNextFrameStepAndCallsBack) {
    buildScene();
    bool called = false;
    bool succeeded = false;
    std::string written;
    // The callback runs in a later frame step and writes to these locals by reference, so they
    // must stay alive until then.
    engine::ScreenCapture::captureScreen(
        [&](bool ok, const std::string& file) {
            called = true;
            succeeded = ok;
            written = file;
        },
        "share_1.jpg");
    EXPECT_FALSE(called);
    engine::testing::stepFrames(1);
    ASSERT_TRUE(called);
    EXPECT_TRUE(succeeded);
    // A bare file name is placed under the writable path.
    EXPECT_EQ(written, folder / "writable/share_1.jpg");
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The name ends in .jpg, yet the file reads back as PNG: the extension does not choose the
    // format.
    EXPECT_TRUE(engine::readPngRgba(written, rgba, width, height));

    // A folder that cannot be written reports failure.
    engine::ScreenCapture::captureScreen([&](bool ok, const std::string&) { succeeded = ok; }, folder / "no/such/x.png");
    engine::testing::stepFrames(1);
    EXPECT_FALSE(succeeded);
}

TEST_F(CaptureSceneTest, ATurnedSheetEntryIsDrawnUpright) {
    // A 20 x 10 picture, red above blue, stored a quarter turn clockwise in a 10 x 20 cell: the red
    // half is the cell's right half.
    Canvas sheet(10, 20, {30, 60, 220, 255});
    sheet.fillRect(5, 0, 5, 20, {220, 30, 30, 255});
    ASSERT_TRUE(sheet.savePng(folder / "ui/sheet.png"));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("ui/sheet.png");
    ASSERT_TRUE(texture);
    // The rectangle gives the upright size, 20 x 10, although the cell in the sheet is 10 wide and
    // 20 high. The true flag marks the entry as turned.
    auto* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 20, 10), true, Vec2(0, 0),
                                                         engine::Size(20, 10));
    auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(sprite);
    sprite->setPosition(100, 540);
    sprite->setScale(4.0f);
    scene->addChild(sprite);

    const std::string path = folder / "turned.png";
    // captureNode writes the file within the call, so no frame step is needed, unlike
    // captureScreen.
    ASSERT_TRUE(engine::ScreenCapture::captureNode(scene, path));
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(engine::readPngRgba(path, rgba, width, height));
    // 80 x 40 around canvas (100, 100): red rows 80-99, blue rows 100-119.
    EXPECT_GT(countNear(rgba, width, 62, 82, 138, 98, {220, 30, 30, 255}), 1100);
    EXPECT_GT(countNear(rgba, width, 62, 102, 138, 118, {30, 60, 220, 255}), 1100);
}

}  // namespace
