/*
 * Drives the interface widgets without a window: a table view, a text field, a web view, a
 * particle system, a draw node and a render texture. Each test puts its widget through input or
 * calls, steps the virtual clock where time matters, and reads the resulting state back. Tests
 * that need files point FileUtils at a scratch folder and reset it at their end, since it is a
 * shared instance.
 */
#include <gtest/gtest.h>

#include "platform/files/FileUtils.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/ui/DrawNode.h"
#include "platform/base/RefPtr.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextFieldTTF.h"
#include "platform/ui/WebView.h"
#include "tests/platform/EngineFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

// Forty rows of 50 points; records what the table asks for and what the player touches.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    engine::Size cellSizeForTable(TableView*) override { return engine::Size(200, 50); }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        // Written down before a cell is found, so the list covers the reused and the new ones
        // alike.
        asked.push_back(idx);
        // A cell that has left the view comes back here; null means there is none to spare. The
        // two counters then tell how well the table recycles.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableViewCell::create();
            cell->setContentSize(engine::Size(200, 50));
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    long count = 40;
    std::vector<long> asked;
    std::vector<long> touched;
    int made = 0;
    int reused = 0;
};

class UiTest : public lvtest::EngineFixture {};

// Lists the row numbers of the cells in sight in the table's own order, so the tests check which
// rows show and also their sequence.
std::vector<long> indices(const TableView* table) {
    std::vector<long> out;
    for (auto* cell : table->getCellsInSight()) out.push_back(cell->getIdx());
    return out;
}

TEST_F(UiTest, ATableViewAsksOnlyForCellsInSightAndReusesThoseThatLeave) {
    Rows rows;
    TableView* table = TableView::create(&rows, engine::Size(200, 200));
    table->setDelegate(&rows);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(100, 100);
    scene->addChild(table);

    // Top-down: the first rows show at the top of the view.
    EXPECT_EQ(indices(table), (std::vector<long>{0, 1, 2, 3}));
    // The offset places the content's lower edge in the view: 2000 points of rows in a view of 200
    // start at -1800, which brings the top edges together.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 200 - 40 * 50);
    // Positions count from the bottom of the content, so row 0 is the highest: it spans 1950 to
    // 2000.
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->getPositionY(), 40 * 50 - 50);

    // Dragging up by 120 points scrolls the content up: rows 2 to 6 come into sight.
    const int madeBefore = rows.made;
    // The offset goes from -1800 to -1680, so the view shows content from 1680 to 1880. Row 2
    // spans 1850 to 1900 and row 6 spans 1650 to 1700, so both are partly in sight.
    engine::testing::drag(Vec2(200, 150), Vec2(200, 270), 6);
    EXPECT_EQ(indices(table), (std::vector<long>{2, 3, 4, 5, 6}));
    EXPECT_GT(rows.reused, 0);
    // Rows 4, 5 and 6 are new in sight, so three fresh cells are the most that could be needed.
    EXPECT_LE(rows.made - madeBefore, 3);
    EXPECT_TRUE(rows.touched.empty());  // a drag is no tap

    // A tap touches the row under the finger: y = 290 is 10 below the view's top, row 2.
    engine::testing::tap(Vec2(150, 290));
    // The touch lies 190 above the view's lower edge, thus at 190 + 1680 = 1870 in the content,
    // within row 2.
    EXPECT_EQ(rows.touched, std::vector<long>{2});

    // Past the last row the content springs back to the edge over the virtual clock.
    engine::testing::drag(Vec2(200, 120), Vec2(200, 295), 5);
    // At offset 0 the last row sits on the view's lower edge, so 100 is already past the end. The
    // short drag that follows supplies the release that starts the spring back.
    table->setContentOffset(Vec2(0, 100), false);
    engine::testing::drag(Vec2(200, 150), Vec2(200, 160), 2);
    EXPECT_GT(table->getContentOffset().y, 0);
    engine::testing::stepSeconds(0.5);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
    // At offset 0 the view shows content from 0 to 200, which holds rows 36 to 39.
    EXPECT_EQ(indices(table), (std::vector<long>{36, 37, 38, 39}));

    // A reload with fewer rows hands the cells back and asks again.
    rows.count = 2;
    // A changed count takes effect only through the reload. Two rows fill just 100 of the 200
    // points, so both are in sight.
    table->reloadData();
    EXPECT_EQ(indices(table).size(), 2u);
}

TEST_F(UiTest, TouchesOutsideTheViewAreNotTaken) {
    Rows rows;
    TableView* table = TableView::create(&rows, engine::Size(200, 200));
    table->setDelegate(&rows);
    scene->addChild(table);
    // The table is left at the origin and is 200 wide, so both touches at x = 500 miss it.
    const Vec2 before = table->getContentOffset();
    engine::testing::drag(Vec2(500, 150), Vec2(500, 300), 4);
    engine::testing::tap(Vec2(500, 100));
    EXPECT_EQ(table->getContentOffset().y, before.y);
    EXPECT_TRUE(rows.touched.empty());
}

// Refuses input after 5 bytes, as a length-limited field would.
class Limit : public engine::TextFieldDelegate {
public:
    // Returning true refuses the text. The size checked is in bytes and from before the insertion,
    // so an insertion may go past the limit: "cd" is let in at 4 bytes and makes 6, and "ef" is
    // then refused.
    bool onTextFieldInsertText(engine::TextFieldTTF* field, const char*, size_t) override {
        return field->getString().size() >= 5;
    }
};

TEST_F(UiTest, ATextFieldTakesHeadlessTypingOnlyWhileAttached) {
    auto* field = engine::TextFieldTTF::textFieldWithPlaceHolder("Please enter your code", "Arial", 20);
    scene->addChild(field);
    Limit limit;
    field->setDelegate(&limit);

    engine::TextFieldTTF::typeText("lost");  // nothing attached
    EXPECT_EQ(field->getString(), "");
    // The field's own getString gives what was typed, the Label's what is displayed, and that is
    // the placeholder while nothing is typed.
    EXPECT_EQ(field->Label::getString(), "Please enter your code");

    ASSERT_TRUE(field->attachWithIME());
    engine::TextFieldTTF::typeText("ab");
    engine::TextFieldTTF::typeText("\xC3\xA9");  // one two-byte character
    engine::TextFieldTTF::typeText("cd");
    engine::TextFieldTTF::typeText("ef");  // refused: already 5 bytes
    // The literal is split because a hex escape takes in all hex digits that follow, so "cd" would
    // be read as part of it.
    EXPECT_EQ(field->getString(), "ab\xC3\xA9" "cd");
    // Three deletions remove d, c and then both bytes of the accented character. Taking single
    // bytes would leave half a character after "ab".
    engine::TextFieldTTF::deleteBackward();
    engine::TextFieldTTF::deleteBackward();
    engine::TextFieldTTF::deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->Label::getString(), "ab");

    // The line break detaches the field and is not inserted, so the text typed afterwards goes
    // nowhere.
    engine::TextFieldTTF::typeText("\n");  // closes the input method
    EXPECT_FALSE(field->isAttachedWithIME());
    engine::TextFieldTTF::typeText("zz");
    EXPECT_EQ(field->getString(), "ab");
}

TEST_F(UiTest, AWebViewLoadEndsOnTheNextFrameAsTheHeadlessOutcomeSays) {
    std::vector<std::string> events;
    auto* web = engine::WebView::create();
    scene->addChild(web);
    web->setOnShouldStartLoading([](engine::WebView*, const std::string& url) { return url.rfind("https://", 0) == 0; });
    web->setOnDidFinishLoading([&](engine::WebView*, const std::string& url) { events.push_back("done " + url); });
    web->setOnDidFailLoading([&](engine::WebView*, const std::string& url) { events.push_back("failed " + url); });

    web->loadURL("javascript:alert(1)");  // refused before it starts
    EXPECT_EQ(web->getState(), engine::WebView::State::Idle);
    web->loadURL("https://example.org/notice");
    // loadURL only starts the load. The outcome and its callback come with the next frame, so a
    // caller can rely on no callback from inside the call.
    EXPECT_EQ(web->getState(), engine::WebView::State::Loading);
    EXPECT_TRUE(events.empty());
    engine::testing::stepFrames(1);
    EXPECT_EQ(web->getState(), engine::WebView::State::Loaded);

    // The outcome is a static setting for all web views, so it is put back to Finish below before
    // other tests load anything.
    engine::WebView::setHeadlessOutcome(engine::WebView::Outcome::Pending);
    web->loadURL("https://example.org/other");
    // A pending load doesn't resolve by itself, however many frames pass; failLoading then ends it
    // by hand.
    engine::testing::stepFrames(3);
    EXPECT_EQ(web->getState(), engine::WebView::State::Loading);
    web->failLoading();
    engine::WebView::setHeadlessOutcome(engine::WebView::Outcome::Finish);

    EXPECT_EQ(events, (std::vector<std::string>{"done https://example.org/notice", "failed https://example.org/other"}));
    // After two accepted loads there is something to go back to, even though the second one
    // failed.
    EXPECT_TRUE(web->canGoBack());
}

TEST_F(UiTest, AParticleSystemLivesForItsDurationThenRemovesItself) {
    lvtest::ScratchFolder folder;
    // Must come before the create call, which names the particle file relative to this root.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
    folder.write("particles/coins.plist", R"(<plist version="1.0"><dict>
        <key>maxParticles</key><integer>50</integer>
        <key>duration</key><real>0.5</real>
        <key>particleLifespan</key><real>2.0</real>
        <key>textureFileName</key><string>coin.png</string>
    </dict></plist>)");
    auto* coins = engine::ParticleSystemQuad::create("particles/coins.plist");
    ASSERT_TRUE(coins);
    // Kept, as the coin bursts' pool keeps its particles, to be used again below.
    engine::RefPtr<engine::ParticleSystemQuad> kept(coins);
    EXPECT_EQ(coins->getTotalParticles(), 50);
    // The file gives no rate, so it follows from the other values: 50 particles over a lifespan of
    // 2 s is 25 a second.
    EXPECT_FLOAT_EQ(coins->getEmissionRate(), 25);
    EXPECT_EQ(coins->getTextureFileName(), "coin.png");
    coins->setAutoRemoveOnFinish(true);
    scene->addChild(coins);
    engine::testing::stepSeconds(0.4);
    EXPECT_TRUE(coins->isActive());
    // In all 0.6 s have passed, more than the duration of 0.5. The system goes at that point and
    // doesn't wait out the 2 s lifespan.
    engine::testing::stepSeconds(0.2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Used again: it runs to its end once more.
    coins->resetSystem();
    // It can be added again because it took itself off the scene, and the RefPtr kept it alive in
    // between.
    scene->addChild(coins);
    engine::testing::stepSeconds(0.6);
    EXPECT_FALSE(coins->isActive());
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    EXPECT_TRUE(engine::ParticleSystemQuad::create("particles/missing.plist"));  // lenient: endless placeholder
    // The same missing file now gives null, so the mode decides whether callers get a placeholder
    // or have to handle a failure.
    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    EXPECT_EQ(engine::ParticleSystemQuad::create("particles/missing.plist"), nullptr);
    // Drops the root path set above, so later tests don't search this test's folder.
    engine::FileUtils::resetInstance();
}

TEST_F(UiTest, ADrawNodeKeepsItsShapesUntilCleared) {
    auto* draw = engine::DrawNode::create();
    draw->drawSegment(Vec2(0, 0), Vec2(10, 0), 2, engine::Color4F(1, 0, 0, 1));
    // Fill and border belong to one command, so the two calls leave two commands and not three.
    draw->drawPolygon({Vec2(0, 0), Vec2(5, 5), Vec2(10, 0)}, engine::Color4F(0, 0, 1, 1), 1, engine::Color4F());
    ASSERT_EQ(draw->getCommands().size(), 2u);
    EXPECT_EQ(draw->getCommands()[0].shape, engine::DrawNode::Shape::Segment);
    EXPECT_EQ(draw->getCommands()[1].points.size(), 3u);
    draw->clear();
    EXPECT_TRUE(draw->getCommands().empty());
}

TEST_F(UiTest, ARenderTextureKeepsWhatIsDrawnIntoIt) {
    lvtest::ScratchFolder folder;
    engine::FileUtils::getInstance()->setWritablePath(folder.path());
    auto* canvas = engine::RenderTexture::create(100, 50);
    ASSERT_TRUE(canvas);
    auto* brush = engine::DrawNode::create();
    // The rectangle spans x 10 to 30 and y 10 to 20. With the brush moved by 5 it lands on x 15 to
    // 35.
    brush->drawSolidRect(Vec2(10, 10), Vec2(30, 20), engine::Color4F(1, 0, 0, 1));
    brush->setPosition(5, 0);

    // Drawing goes between begin and end. The clear with alpha 0 makes untouched pixels tell apart
    // from drawn ones.
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->draw(brush);
    canvas->end();
    EXPECT_EQ(canvas->getDrawCount(), 1);
    // Pixel rows count from the top and node positions from the bottom, so height 15 on a canvas
    // 50 high is row 35.
    EXPECT_EQ(canvas->getCanvas().pixel(20, 50 - 15).r, 255);  // inside the rectangle, moved 5 right
    // Column 12 would be inside the rectangle if the brush's position were ignored.
    EXPECT_EQ(canvas->getCanvas().pixel(12, 50 - 15).a, 0);    // left of it: still clear
    canvas->clear(0, 0, 1, 1);
    // The pixel that was red is now blue, so clear also replaces what was drawn; it works here
    // outside begin and end.
    EXPECT_EQ(canvas->getCanvas().pixel(20, 35).b, 255);
    EXPECT_TRUE(canvas->saveToFile("canvas.png"));
    // The bare file name is resolved against the writable path set at the start.
    EXPECT_TRUE(std::filesystem::exists(folder / "canvas.png"));
    engine::FileUtils::resetInstance();
}

}  // namespace
