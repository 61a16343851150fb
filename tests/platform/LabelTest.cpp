/*
 * Checks text from its font file to the finished label. The first half works on plain values: a
 * small font description is parsed, UTF-8 is decoded, and text is broken into aligned lines with a
 * made-up advance function. The second half creates label nodes from the same font, written into a
 * scratch folder, and compares their sizes with sums of advances, kerning and line heights. It
 * also covers system-font and character-map labels, missing assets in lenient and strict mode, and
 * label text in the tree dump.
 */
#include <gtest/gtest.h>

#include "platform/base/Utf8.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/BitmapFontCache.h"
#include "platform/labels/BitmapFontConfiguration.h"
#include "platform/capture/Canvas.h"
#include "platform/labels/Label.h"
#include "platform/labels/LabelAtlas.h"
#include "platform/labels/TextLayout.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "platform/testing/TreeDump.h"
#include "platform/textures/AssetPolicy.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::BitmapFontConfiguration;
using engine::TextHAlignment;
using engine::TextLayout;

// The label tests further down add up these numbers: a space advances 10, "1" 16, "2" 20 and the
// euro sign (8364, or 0x20AC) 22, with 3 less between "1" and "2". The lines end in CR LF and the
// page name contains a space, so a parser that splits on blanks alone would get it wrong.
const char* const kFont =
    "info face=\"Digits Bold\" size=32 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1\r\n"
    "common lineHeight=40 base=32 scaleW=256 scaleH=128 pages=1 packed=0\r\n"
    "page id=0 file=\"digits font.png\"\r\n"
    "chars count=4\r\n"
    "char id=32   x=0   y=0  width=0  height=0  xoffset=0 yoffset=32 xadvance=10 page=0 chnl=15\r\n"
    "char id=49   x=2   y=2  width=14 height=30 xoffset=1 yoffset=2  xadvance=16 page=0 chnl=15\r\n"
    "char id=50   x=18  y=2  width=18 height=30 xoffset=0 yoffset=2  xadvance=20 page=0 chnl=15\r\n"
    "char id=8364 x=40  y=2  width=20 height=30 xoffset=0 yoffset=2  xadvance=22 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=49 second=50 amount=-3\r\n";

TEST(BitmapFontConfiguration, ReadsMetricsGlyphsAndKerning) {
    std::string error;
    auto font = BitmapFontConfiguration::parse(kFont, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->lineHeight(), 40);
    EXPECT_EQ(font->base(), 32);
    EXPECT_EQ(font->pages(), std::vector<std::string>{"digits font.png"});
    EXPECT_EQ(font->glyphCount(), 4u);
    ASSERT_TRUE(font->glyph('2'));
    EXPECT_EQ(font->glyph('2')->xAdvance, 20);
    EXPECT_EQ(font->glyph('2')->x, 18);
    EXPECT_EQ(font->glyph(0x20AC)->xAdvance, 22);
    EXPECT_EQ(font->glyph('9'), nullptr);
    EXPECT_EQ(font->kerning('1', '2'), -3);
    // Kerning depends on the order of the pair: the font lists "12" but not "21", and an unlisted
    // pair gives 0.
    EXPECT_EQ(font->kerning('2', '1'), 0);

    EXPECT_EQ(BitmapFontConfiguration::parse("just text\nwithout a font", error), nullptr);
    // A line height of zero makes the font unusable, so it is refused like text that is no font at
    // all.
    EXPECT_EQ(BitmapFontConfiguration::parse("common lineHeight=0\n", error), nullptr);
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the \xAC escape.
    EXPECT_EQ(engine::decodeUtf8("a\xE2\x82\xAC" "b"), (std::vector<uint32_t>{'a', 0x20AC, 'b'}));
    // A sequence cut short gives one replacement character per byte, not one for the whole
    // sequence.
    EXPECT_EQ(engine::decodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    // Decoding goes on with the byte right after the broken one, so the "a" is kept.
    EXPECT_EQ(engine::decodeUtf8("\xFF" "a"), (std::vector<uint32_t>{0xFFFD, 'a'}));
}

// Every character advances 10 points, a pair "ab" 2 points less.
float fixedAdvance(uint32_t previous, uint32_t current) {
    return 10.0f - (previous == 'a' && current == 'b' ? 2.0f : 0.0f);
}

TEST(TextLayout, LinesWidthsAndAlignment) {
    struct Line {
        std::string text;
        float width, x;
    };
    // A maximum width of 0 means no wrapping, and the layout is as wide as its longest line.
    // "abcd" is 10 + 8 + 10 + 10 = 38, so the centred "xy" starts at (38 - 20) / 2 = 9 and the
    // empty line after the last break at 19. With a maximum width the layout takes that width: "xx
    // yy" is 50 wide and, aligned right in 55, starts at 5.
    const struct {
        const char* name;
        std::string text;
        float maxWidth;
        TextHAlignment alignment;
        float width, height;
        std::vector<Line> lines;
    } cases[] = {
        {"one line", "abc", 0, TextHAlignment::Left, 28, 20, {{"abc", 28, 0}}},
        {"empty", "", 0, TextHAlignment::Left, 0, 0, {}},
        {"explicit breaks, centred", "abcd\nxy\n", 0, TextHAlignment::Center, 38, 60,
         {{"abcd", 38, 0}, {"xy", 20, 9}, {"", 0, 19}}},
        {"wraps at spaces, right", "xx yy zzzz", 55, TextHAlignment::Right, 55, 40,
         {{"xx yy", 50, 5}, {"zzzz", 40, 15}}},
        {"long word split", "xxxxxxx", 30, TextHAlignment::Left, 30, 60,
         {{"xxx", 30, 0}, {"xxx", 30, 0}, {"x", 10, 0}}},
        {"break swallows the spaces", "xx     yy", 30, TextHAlignment::Left, 30, 40, {{"xx", 20, 0}, {"yy", 20, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout = TextLayout::make(c.text, fixedAdvance, 20, c.maxWidth, c.alignment);
        EXPECT_FLOAT_EQ(layout.width, c.width);
        EXPECT_FLOAT_EQ(layout.height, c.height);
        // Fatal on purpose: with fewer lines than expected the loop below would read past the end.
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].text, c.lines[i].text) << i;
            EXPECT_FLOAT_EQ(layout.lines[i].width, c.lines[i].width) << i;
            EXPECT_FLOAT_EQ(layout.lines[i].x, c.lines[i].x) << i;
        }
    }
}

}  // namespace

// Label nodes: sizes from the font, missing fonts, and what the tree dump shows.
namespace {

using engine::Label;
using engine::Vec2;

// Gives label tests a fresh engine whose resource root is the scratch folder, with the digits font
// already in it.
class LabelNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
        // Fonts are cached by file name, and the tests reuse the same names in new folders. The
        // cache is emptied so that a font loaded by an earlier test is not taken for this one's.
        engine::BitmapFontCache::purge();
        folder.write("fonts/digits.fnt", kFont);
        engine::SystemLog::setCapturing(true);
    }
    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        engine::testing::resetEngine();
        engine::FileUtils::resetInstance();
    }

    lvtest::ScratchFolder folder;
};

TEST_F(LabelNodeTest, ABitmapFontLabelIsAsBigAsItsAdvancesKerningAndLines) {
    Label* label = Label::createWithBMFont("fonts/digits.fnt", "12 1");
    ASSERT_TRUE(label);
    // 16 + 20 - 3 (kerning of "12") + 10 + 16.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 59);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 40);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 0.5f);

    // The lines are 20 and 40 wide, so the label takes 40, and two lines of 40 make it 80 high.
    label->setString("2\n22");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 80);
    EXPECT_EQ(label->getStringNumLines(), 2);

    label->setAlignment(engine::TextHAlignment::Center);
    // The shorter line is centred in the longer one: (40 - 20) / 2 = 10.
    EXPECT_FLOAT_EQ(label->getLayout().lines[0].x, 10);

    label->setWidth(25);  // wraps "22" is wider than the width: split between characters
    EXPECT_EQ(label->getStringNumLines(), 3);
    // With a width set, the label reports that width, although its widest line is now a single "2"
    // of 20.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 25);
}

TEST_F(LabelNodeTest, TheSystemFontFollowsItsFixedRule) {
    Label* label = Label::createWithSystemFont("Hello", "Arial", 20);
    // At size 20 a narrow character takes 12 (0.6 of the size), a wide one 20 (the full size), and
    // a line is 24 high (1.2 of the size).
    EXPECT_FLOAT_EQ(label->getContentSize().width, 5 * 12.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 24.0f);
    label->setString("\xE4\xBD\xA0\xE5\xA5\xBD!");  // two wide characters and one narrow
    // Widths are counted per decoded character: the string has seven bytes but three characters.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20 + 20 + 12);

    // At size 10 the nine characters need 9 * 6 = 54, more than 50, so the text wraps at the
    // space. The label then reports the box it was given, 100 high, and not the 24 its two lines
    // take up.
    Label* boxed = Label::createWithSystemFont("aaaa aaaa", "Arial", 10, engine::Size(50, 100));
    EXPECT_EQ(boxed->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(boxed->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(boxed->getContentSize().height, 100);
}

TEST_F(LabelNodeTest, AMissingFontGivesAPlaceholderOnceWarnedOrNullWhenStrict) {
    Label* first = Label::createWithBMFont("fonts/missing.fnt", "abc");
    Label* second = Label::createWithBMFont("fonts/missing.fnt", "abcd");
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->getContentSize().width, 36);  // the placeholder's advance of 12
    EXPECT_FLOAT_EQ(second->getContentSize().height, 24);
    // Two labels asked for the same missing font, and one warning is logged for both.
    EXPECT_EQ(engine::SystemLog::takeCaptured().size(), 1u);
    EXPECT_EQ(engine::AssetPolicy::getInstance()->getMissing("font"), std::vector<std::string>{"fonts/missing.fnt"});

    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "abc"), nullptr);
    // Strict mode refuses missing fonts, while one that exists still loads.
    EXPECT_NE(Label::createWithBMFont("fonts/digits.fnt", "1"), nullptr);
}

TEST_F(LabelNodeTest, TheTreeDumpShowsLabelTexts) {
    auto* scene = engine::Scene::create();
    // The font has no comma and no 3, 4 or 5. The dump must still show the string as it was set,
    // not just the characters that have glyphs.
    Label* label = Label::createWithBMFont("fonts/digits.fnt", "12,345");
    label->setName("gold");
    scene->addChild(label);
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::stepFrames(1);
    const std::string dump = engine::testing::dumpTree();
    EXPECT_NE(dump.find("gold"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"12,345\""), std::string::npos) << dump;
}

TEST_F(LabelNodeTest, ACharacterMapLabelHasOneCellPerCharacter) {
    // Ten digit cells of 12 x 16 in two rows of five.
    engine::Canvas digits(60, 32);
    std::filesystem::create_directories(folder / "fonts");
    ASSERT_TRUE(digits.savePng(folder / "fonts/digits.png"));
    // The texture is named without its folder and has to be found next to the plist. The first
    // character, 48, is "0", the same as in the direct call below.
    folder.write("fonts/digits.plist", R"(<plist><dict>
        <key>textureFilename</key><string>digits.png</string>
        <key>itemWidth</key><integer>12</integer>
        <key>itemHeight</key><integer>16</integer>
        <key>firstChar</key><integer>48</integer>
    </dict></plist>)");

    // Both ways of creating the label describe the same grid, so the same checks must hold for
    // both.
    for (engine::LabelAtlas* atlas : {engine::LabelAtlas::create("3075", "fonts/digits.png", 12, 16, '0'),
                                      engine::LabelAtlas::create("3075", "fonts/digits.plist")}) {
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->getItemsPerRow(), 5);
        EXPECT_FLOAT_EQ(atlas->getContentSize().width, 48);
        EXPECT_FLOAT_EQ(atlas->getContentSize().height, 16);
        ASSERT_EQ(atlas->getQuadsToDraw(), 4u);
        const auto& quads = atlas->quads();
        // The cell index is the character's distance from the first one, counted along rows of
        // five. "3" is cell 3, at 3 * 12 = 36 in the top row; "7" is cell 7, which is row 1,
        // column 2, at (24, 16).
        EXPECT_EQ(quads[0].texture.origin, Vec2(36, 0));   // "3": row 0, column 3
        EXPECT_EQ(quads[2].texture.origin, Vec2(24, 16));  // "7": row 1, column 2
        EXPECT_EQ(quads[3].vertices.origin, Vec2(36, 0));
        // A shorter string must also lower the number of quads, or the old digits would still be
        // drawn.
        atlas->setString("9");
        EXPECT_FLOAT_EQ(atlas->getContentSize().width, 12);
        EXPECT_EQ(atlas->getQuadsToDraw(), 1u);
    }

    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    EXPECT_EQ(engine::LabelAtlas::create("1", "fonts/none.png", 12, 16, '0'), nullptr);
    EXPECT_EQ(engine::LabelAtlas::create("1", "fonts/none.plist"), nullptr);
}

}  // namespace
