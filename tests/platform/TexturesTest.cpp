/*
 * Checks how image files and sprite sheets turn into textures, frames and sprites, and what the
 * caches answer when an asset is missing or broken. The fixture writes tiny assets into a scratch
 * folder and makes it a search path of a fresh FileUtils, so the tests name assets by relative
 * path. The PNG files stop after the image header, so the tests depend on sizes being read from
 * there. AssetPolicy decides between a placeholder and null, and keeps the lists of names that two
 * tests compare.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ScratchFolder.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// The first bytes of a PNG file: signature and the image header chunk with width and height.
std::string pngHeader(unsigned width, unsigned height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is passed explicitly because the literal starts with zero bytes, which would
    // otherwise end the string. Its value, 13, counts the chunk data: 4 bytes of width, 4 of
    // height and the 5 appended last.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {width, height}) {
        // PNG stores numbers with the high byte first: 1334 is 0x0536 and becomes 00 00 05 36.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// The two frames differ on purpose: loading_0 is rotated, shifted and trimmed (100x50 cut from
// 104x56), while loading_1 is plain, so a mixed-up rect and source size shows only on the first.
// The texture name has no folder and is resolved beside the plist, as art/loading_sheet.png.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>loading_0.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{100,50}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{104,56}</string>
    </dict>
    <key>loading_1.png</key>
    <dict>
      <key>frame</key><string>{{110,4},{90,40}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{90,40}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>loading_sheet.png</string>
  </dict>
</dict>
</plist>
)";

class TexturesTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops the search paths and remembered lookups of an earlier test before this test's
        // folder is added.
        FileUtils::resetInstance();
        FileUtils::getInstance()->addSearchPath(folder.path(), true);
        folder.write("art/bg.png", pngHeader(1334, 768));
        folder.write("art/loading_sheet.png", pngHeader(256, 128));
        folder.write("art/loading.plist", kSheet);
        folder.write("art/fake.png", "not an image");
    }
    void TearDown() override {
        FileUtils::resetInstance();
        EngineFixture::TearDown();
    }
    TextureCache* textures() const { return TextureCache::getInstance(); }
    SpriteFrameCache* frames() const { return SpriteFrameCache::getInstance(); }

    lvtest::ScratchFolder folder;
};

TEST_F(TexturesTest, ImageSizeComesFromThePngHeaderAndLoadsOnce) {
    Texture2D* bg = textures()->addImage("art/bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPixelsWide(), 1334);
    EXPECT_EQ(bg->getPixelsHigh(), 768);
    EXPECT_FALSE(bg->isPlaceholder());
    EXPECT_EQ(textures()->addImage("art/bg.png"), bg);
    EXPECT_EQ(Sprite::create("art/bg.png")->getContentSize(), Size(1334, 768));

    // Also found by the path it was read from, until it is removed.
    const std::string full = folder / "art/bg.png";
    EXPECT_EQ(textures()->getTextureForKey(full), bg);
    EXPECT_EQ(textures()->addImage(full), bg);
    textures()->removeTextureForKey("art/bg.png");
    EXPECT_EQ(textures()->getTextureForKey("art/bg.png"), nullptr);
    EXPECT_EQ(textures()->getTextureForKey(full), nullptr);
}

TEST_F(TexturesTest, MissingOrBrokenImagesFollowTheAssetPolicy) {
    // Drains records left from before, so that the count below covers this test alone.
    SystemLog::takeCaptured();
    Texture2D* missing = textures()->addImage("art/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getContentSize(), Size(64, 64));
    // Emptying the cache makes the next request look for the file again; a single warning then
    // shows that the name is remembered apart from the textures.
    textures()->removeAllTextures();
    textures()->addImage("art/none.png");
    EXPECT_TRUE(textures()->addImage("art/fake.png")->isPlaceholder());

    int warnings = 0;
    for (const auto& record : SystemLog::takeCaptured()) {
        if (record.text == "missing image: art/none.png") ++warnings;
    }
    EXPECT_EQ(warnings, 1);  // once per name

    AssetPolicy::getInstance()->setMode(AssetPolicy::Mode::Strict);
    EXPECT_EQ(textures()->addImage("art/other.png"), nullptr);
    // The list is sorted and not in request order: none.png was asked for before fake.png. A file
    // that exists but is no image counts as missing too, and strict mode still records the name it
    // answers with null.
    EXPECT_EQ(AssetPolicy::getInstance()->getMissing("image"),
              (std::vector<std::string>{"art/fake.png", "art/none.png", "art/other.png"}));
}

TEST_F(TexturesTest, AsyncLoadCallsBackAtTheNextFrameInTheChosenFormat) {
    Texture2D* loaded = nullptr;
    // The default format is read when the load is requested: it is changed back before the frame
    // that delivers the texture, yet the texture is RGB565.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGB565);
    textures()->addImageAsync("art/bg.png", [&loaded](Texture2D* t) { loaded = t; });
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Texture2D* unbound = nullptr;
    textures()->addImageAsync("art/loading_sheet.png", [&unbound](Texture2D* t) { unbound = t; },
                              PixelFormat::RGBA4444);
    // Unbinding drops only the callback; the load itself goes on and the texture still ends up in
    // the cache.
    textures()->unbindImageAsync("art/loading_sheet.png");
    EXPECT_EQ(loaded, nullptr);
    engine::testing::stepFrames(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelFormat(), PixelFormat::RGB565);
    EXPECT_EQ(unbound, nullptr);
    EXPECT_NE(textures()->getTextureForKey("art/loading_sheet.png"), nullptr);
}

TEST_F(TexturesTest, SheetFramesAreAddedLookedUpAndRemoved) {
    frames()->addSpriteFramesWithFile("art/loading.plist");
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("art/loading.plist"));
    ASSERT_TRUE(frames()->hasSpriteFrame("loading_0.png"));
    SpriteFrame* frame = frames()->getSpriteFrameByName("loading_0.png");
    EXPECT_EQ(frame->getRect(), Rect(2, 4, 100, 50));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getOffset(), Vec2(1, -2));
    EXPECT_EQ(frame->getOriginalSize(), Size(104, 56));
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 256);

    auto* sprite = Sprite::createWithSpriteFrameName("loading_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(90, 40));
    EXPECT_EQ(sprite->describe(), "frame \"loading_1.png\"");
    sprite->setSpriteFrame("loading_0.png");
    // A sprite takes the untrimmed source size, 104x56, and not the 100x50 rect of the frame.
    EXPECT_EQ(sprite->getContentSize(), Size(104, 56));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    frames()->removeSpriteFramesFromFile("art/loading.plist");
    EXPECT_FALSE(frames()->hasSpriteFrame("loading_0.png"));
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("art/loading.plist"));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);  // the sprite keeps the frame it shows

    // A frame nobody added: a placeholder in lenient mode, null in strict mode.
    EXPECT_TRUE(frames()->getSpriteFrameByName("loading_0.png")->isPlaceholder());
    AssetPolicy::getInstance()->setMode(AssetPolicy::Mode::Strict);
    EXPECT_EQ(frames()->getSpriteFrameByName("loading_0.png"), nullptr);
}

TEST_F(TexturesTest, InventoryListsEveryAssetAskedFor) {
    frames()->addSpriteFramesWithFile("art/loading.plist");
    Sprite::create("art/bg.png");
    Sprite::createWithSpriteFrameName("loading_1.png");
    frames()->addSpriteFramesWithFile("art/absent.plist");
    // Entries are sorted, and each starts with its kind. The sheet's image is listed because
    // loading the plist asked for it, while loading_0.png is not, since no one asked for that
    // frame by name.
    EXPECT_EQ(AssetPolicy::getInstance()->getRequested(),
              (std::vector<std::string>{"frame loading_1.png", "image art/bg.png", "image art/loading_sheet.png",
                                        "plist art/absent.plist", "plist art/loading.plist"}));
    EXPECT_EQ(AssetPolicy::getInstance()->getMissing(), (std::vector<std::string>{"plist art/absent.plist"}));
}

}  // namespace
