/*
 * Checks texts built from one image frame per character, then the style table and the string table
 * behind them. SetUp fills the frame cache under the names that the gold style's pattern produces,
 * so createGoldNum() finds its frames there, and the layout tests compare positions worked out
 * from the known frame widths. The last two tests stand outside the fixture: one compares
 * FontManager's styles with fixed values, the other reads texts from a property list in a scratch
 * folder.
 */
#include "core/text/TextSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/FontManager.h"
#include "core/text/StringsManager.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "tests/platform/ScratchFolder.h"

namespace {

constexpr float kDigitWidth = 20;
constexpr float kCommaWidth = 8;
constexpr float kHeight = 30;
// A line is a tenth taller than its frames: 33 units for a height of 30.
constexpr float kLineHeight = kHeight * 1.1f;

// The gold counter's frames in the frame cache: digits 20 wide, the comma and the "?" 8 wide.
class TextSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
        const FontManager::StyleInfo& gold = FontManager::info(FontManager::Style::Gold);
        auto* texture = engine::Texture2D::create("panel_gold_text.png", 256, 64, engine::PixelFormat::RGBA8888, false);
        // Frame i belongs to character i of the charset: 0 to 9 are the digits, 10 is the comma
        // and 11 the question mark.
        for (std::size_t i = 0; i < std::string(gold.charset).size(); ++i) {
            const float width = i < 10 ? kDigitWidth : kCommaWidth;
            // All frames share one texture and start at the same corner, since the layout depends
            // only on their sizes.
            auto* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, width, kHeight));
            char name[100];
            // The pattern contains %d, which expects an int, so the size_t index has to be cast.
            std::snprintf(name, sizeof name, gold.pattern, static_cast<int>(i));
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }
    void TearDown() override { engine::testing::resetEngine(); }

    // Hidden sprites are skipped because they are spares left over from a longer text.
    static std::vector<float> visibleX(TextSprite* text) {
        std::vector<float> xs;
        for (auto* sprite : text->getSprites())
            if (sprite->isVisible()) xs.push_back(sprite->getPositionX());
        return xs;
    }
};

TEST_F(TextSpriteTest, SpritesAreReusedFromOneTextToTheNext) {
    TextSprite* text = FontManager::createGoldNum();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "0");
    text->setString("12,345");
    EXPECT_EQ(text->getSprites().size(), 6u);
    EXPECT_EQ(text->visibleSpriteCount(), 6);
    // The comma starts at 40 and is 8 wide, so "3" follows at 48, then come 68 and 88. The last
    // digit ends at 108, which is the content width checked next.
    EXPECT_EQ(visibleX(text), (std::vector<float>{0, 20, 40, 48, 68, 88}));
    EXPECT_EQ(text->getContentSize(), engine::Size(5 * kDigitWidth + kCommaWidth, kLineHeight));
    text->setString("99");
    // Shorter text hides the four spare sprites and keeps them for later use.
    EXPECT_EQ(text->getSprites().size(), 6u);
    EXPECT_EQ(text->visibleSpriteCount(), 2);
}

TEST_F(TextSpriteTest, CharacterWithoutImageLeavesAGap) {
    TextSprite* text = FontManager::createGoldNum();
    text->setString("1 2");
    EXPECT_EQ(visibleX(text), (std::vector<float>{0, 40}));  // the first frame's width
    // The setter alone must lay the text out again, as setString() is not called a second time.
    // "2" moves to 20 + 5 = 25.
    text->setUndefinedWordWidth(5);
    EXPECT_EQ(visibleX(text), (std::vector<float>{0, 25}));
    text->setWordSpaceWidth(2);
    // The extra space follows each character, the gap included: 20 + 2 + 5 + 2 = 29.
    EXPECT_EQ(visibleX(text), (std::vector<float>{0, 29}));
    // The last character gets its space too, so the width is 51 and not 49.
    EXPECT_FLOAT_EQ(text->getContentSize().width, 20 + 2 + 5 + 2 + 20 + 2);
}

TEST_F(TextSpriteTest, LinesAreAlignedWithinTheWidestLine) {
    // The first line is 20 wide and the second 40. The 20 left over puts the first line at 0, 10
    // or 20.
    const struct { wtTextAlignment alignment; float firstLineX; } cases[] = {
        {wtLeft, 0}, {wtCenter, kDigitWidth / 2}, {wtRight, kDigitWidth}};
    for (const auto& c : cases) {
        TextSprite* text = FontManager::createGoldNum();
        text->setAlignment(c.alignment);
        text->setString("1\n22");
        // The line break takes no sprite, so sprites[1] is already the first character of the
        // second line.
        ASSERT_EQ(text->visibleSpriteCount(), 3);
        const auto& sprites = text->getSprites();
        EXPECT_FLOAT_EQ(sprites[0]->getPositionX(), c.firstLineX) << c.alignment;
        EXPECT_FLOAT_EQ(sprites[1]->getPositionX(), 0) << c.alignment;
        // The first line is on top, one line height above the second.
        EXPECT_FLOAT_EQ(sprites[0]->getPositionY(), kLineHeight);
        EXPECT_FLOAT_EQ(sprites[1]->getPositionY(), 0);
        EXPECT_EQ(text->getLines(), 2);
        EXPECT_EQ(text->getContentSize(), engine::Size(2 * kDigitWidth, 2 * kLineHeight));
    }
}

TEST_F(TextSpriteTest, EmptyTextShowsNothing) {
    TextSprite* text = FontManager::createGoldNum();
    // The text starts out as "0", so clearing it has to hide a sprite that was showing.
    text->setString("");
    EXPECT_EQ(text->visibleSpriteCount(), 0);
    EXPECT_EQ(text->getContentSize(), engine::Size(0, 0));
}

TEST_F(TextSpriteTest, CreationNeedsAFramePerCharacter) {
    std::vector<engine::SpriteFrame*> two = {engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("panel_gold_text_0.png"),
                                             engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("panel_gold_text_1.png")};
    EXPECT_NE(TextSprite::create("01", two), nullptr);
    // The third character has no frame, so creation returns null. The overload that takes frame
    // names refuses a short list in the same way.
    EXPECT_EQ(TextSprite::create("012", two), nullptr);
    EXPECT_EQ(TextSprite::create("01", std::vector<std::string>{"panel_gold_text_0.png"}), nullptr);
    // The diamond counter's frames are not loaded.
    EXPECT_EQ(FontManager::createDiamondNum(), nullptr);
}

TEST_F(TextSpriteTest, RepeatedCharacterKeepsItsFirstFrame) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The two frames are the digit 0 and the comma, so the check can tell which one is shown. If
    // the second "0" of the charset replaced the first, frames[1] would appear.
    std::vector<engine::SpriteFrame*> frames = {cache->getSpriteFrameByName("panel_gold_text_0.png"),
                                                cache->getSpriteFrameByName("panel_gold_text_10.png")};
    TextSprite* text = TextSprite::create("00", frames);
    ASSERT_NE(text, nullptr);
    text->setString("00");
    EXPECT_TRUE(text->getSprites()[1]->isFrameDisplayed(frames[0]));
}

TEST(FontManagerTest, CharacterIndexIsTheFrameNumber) {
    // A character's place in the charset is the number put into the pattern: the comma of Gold is
    // at index 10, hence panel_gold_text_10.png. Reordering a charset would pair characters with
    // the wrong images.
    const struct { FontManager::Style style; const char* charset; const char* pattern; } cases[] = {
        {FontManager::Style::Gold, "0123456789,?", "panel_gold_text_%d.png"},
        {FontManager::Style::Level, "0123456789L:V", "lvnumber_%d.png"},
        {FontManager::Style::Bonus13, "0123456789,x", "bonus13_num_%d.png"},
        {FontManager::Style::Bonus8, "0123456789,s", "bonus_8_text_%d.png"},
        {FontManager::Style::VipAdd, "0123456789%+X", "vip_add_num_%d.png"},
        {FontManager::Style::SlotMini, "0123456789,", "slotmini_num_%d.png"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FontManager::info(c.style).charset, c.charset);
        EXPECT_STREQ(FontManager::info(c.style).pattern, c.pattern);
        // Catches a table whose entries are out of step with the enum.
        EXPECT_EQ(FontManager::info(c.style).style, c.style);
    }
}

TEST(StringsManagerTest, TextsFromTheTableOrTheDefault) {
    lvtest::ScratchFolder assets;
    assets.write("strings/strings.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>quit</key><string>Are you sure you want to quit?</string>"
                 "<key>system_word_font</key><string>Helvetica</string></dict></plist>\n");
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({assets.path()});
    // Any earlier instance is dropped after the search path is set, so the next getInstance()
    // builds its table from the scratch folder.
    StringsManager::destroyInstance();
    StringsManager* strings = StringsManager::getInstance();
    EXPECT_EQ(strings->getString("quit", "?"), "Are you sure you want to quit?");
    EXPECT_EQ(strings->getString("absent", "fallback"), "fallback");
    // The font name comes from the system_word_font entry of the same table; without it the answer
    // is "Arial", as checked below.
    EXPECT_EQ(strings->systemFont(), "Helvetica");

    // Without the file every text is its default.
    engine::FileUtils::resetInstance();
    StringsManager::destroyInstance();
    EXPECT_EQ(StringsManager::getInstance()->getString("quit", "?"), "?");
    EXPECT_EQ(StringsManager::getInstance()->systemFont(), "Arial");
    // Later tests should not inherit an instance that was built without its file.
    StringsManager::destroyInstance();
}

}  // namespace
