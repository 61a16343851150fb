#include <gtest/gtest.h>

#include "platform/capture/Canvas.h"
#include "platform/log/SystemLog.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::Canvas;

TEST(Canvas, DrawsTextInTheBuiltInFontAndClipsAtTheEdges) {
    Canvas canvas(40, 12, {0, 0, 0, 255});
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
    canvas.line(-100000, 5, 100000, 5, {0, 255, 0, 255});
    EXPECT_EQ(canvas.pixel(39, 5).g, 255);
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
    big.image(rgba, width, height, 0, 0, 128, 64, 255);
    EXPECT_EQ(big.pixel(5, 5).r, 255);  // the frame, doubled
    EXPECT_EQ(big.pixel(0, 0).b, 30);

    folder.write("not.png", "GIF89a");
    EXPECT_FALSE(engine::readPngRgba(folder / "not.png", rgba, width, height));
    EXPECT_FALSE(engine::readPngRgba(folder / "absent.png", rgba, width, height));
    engine::SystemLog::setCapturing(true);
    EXPECT_FALSE(canvas.savePng(folder / "no/such/folder/shot.png"));
    EXPECT_EQ(engine::SystemLog::takeCaptured().size(), 1u);
    engine::SystemLog::setCapturing(false);
}

}  // namespace
