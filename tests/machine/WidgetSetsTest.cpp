// The venues' corrections of the screen's widgets and their pay-table layouts, over every venue of the
// catalogue, on a screen whose widgets stand at known, distinct places.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueComposition.h"
#include "machine/venues/WidgetSets.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/MenuItem.h"
#include "tests/core/support/SceneFixture.h"

namespace {

using engine::Vec2;
using Widget = WidgetSets::Widget;

// A widget's index here decides its starting place, so index 6, the line-bet label, starts at
// (700, 70). The spin button must stay ahead of the auto-spin button, because the test works out
// the expected places in this order and the second may depend on the first.
constexpr std::array<Widget, 9> kWidgets = {
    Widget::payTableButton, Widget::subBetButton,   Widget::addBetButton,  Widget::maxBetButton, Widget::spinButton,
    Widget::autoSpinButton, Widget::lineBetLabel,   Widget::totalBetLabel, Widget::winLabel,
};

// Where the test screen puts widget i: far enough apart that no correction lands one on another.
Vec2 start(std::size_t i) { return Vec2(100.0f * static_cast<float>(i + 1), 10.0f * static_cast<float>(i + 1)); }

// A screen with the nine widgets that writes down the pay-table calls and where the pay-table
// button and the line-bet counter stood at each.
class KnownScreen : public GameBaseView {
public:
    // Creates the screen with build as its initialiser, so a test gets it with the widgets already
    // in place.
    static KnownScreen* create() {
        return engine::made(new KnownScreen(), [](KnownScreen* s) { return s->build(); });
    }
    // Fills the widget pointers inherited from the view with bare nodes. Positions come last,
    // because WidgetSets::widget finds a widget through those pointers and all nine must be set by
    // then.
    bool build() {
        // Node's init is named explicitly, so no init of the view class in between runs and the
        // screen holds just the nodes added below.
        if (!Node::init()) return false;
        payTableButton = add(engine::MenuItem::create());
        subBetButton = add(engine::MenuItem::create());
        addBetButton = add(engine::MenuItem::create());
        maxBetButton = add(engine::MenuItem::create());
        spinButton = add(engine::MenuItem::create());
        autoSpinButton = add(engine::MenuItem::create());
        lineBetLabel = add(engine::Node::create());
        totalBetLabel = add(engine::Node::create());
        winLabel = add(engine::Label::create());
        for (std::size_t i = 0; i < kWidgets.size(); ++i) WidgetSets::widget(*this, kWidgets[i])->setPosition(start(i));
        return true;
    }
    // Returns the node with its own type, so that one line can both attach it to the screen and
    // assign it to a member of that type.
    template <class N>
    N* add(N* node) {
        addChild(node);
        return node;
    }
    // Reads the two positions at the moment of the call, which is what lets a test see whether a
    // correction came before or after a pay-table call. std::to_string prints six decimals, so 102
    // appears as "102.000000" and the expected texts must be written that way.
    std::string at() const {
        const Vec2 pay = payTableButton->getPosition();
        const Vec2 line = lineBetLabel->getPosition();
        return " pay (" + std::to_string(pay.x) + ", " + std::to_string(pay.y) + ") line (" + std::to_string(line.x) +
               ", " + std::to_string(line.y) + ")";
    }
    // This override and the two after it only write down the call with its arguments and do not
    // pass it on to the view, so the pay table is never really laid out.
    void setPaytableButtonsOffsetY(float y) override { calls.push_back("buttons " + std::to_string(y) + at()); }
    void setPaytablePageClippingSize(float w, float h) override {
        calls.push_back("clipping " + std::to_string(w) + " x " + std::to_string(h) + at());
    }
    void setPaytablePageOffsetY(float y) override { calls.push_back("page " + std::to_string(y) + at()); }

    // In call order, so comparing the whole list checks order and number of the calls too; it
    // stays empty for a venue without a pay-table layout.
    std::vector<std::string> calls;
};

// A shift relative to the widget's starting place, not a position.
struct Offset {
    float dx = 0;
    float dy = 0;
};

// The corrections of each set, widget by widget; the auto-spin button of sets E, F, G and J ends on
// the corrected spin button instead.
struct SetRow {
    // A widget without an entry must stay exactly where it started, so an unwanted move fails the
    // test as well as a missing one.
    std::map<Widget, Offset> moves;
    // With set E the spin button goes from (500, 50) by (20, 6) to (520, 56), and the auto-spin
    // button must leave (600, 60) for that same point.
    bool autoOnSpin = false;
};

// The table is built on the first call and kept for later ones, so the reference stays valid. The
// expected values are written out here by hand and not read from WidgetSets, which keeps them
// independent of the code they check.
const std::map<WidgetSet, SetRow>& setRows() {
    static const std::map<WidgetSet, SetRow> rows = {
        {WidgetSet::none, {}},
        {WidgetSet::A, {{{Widget::lineBetLabel, {-1, 0}}, {Widget::subBetButton, {-1, 0}}, {Widget::addBetButton, {-1, 0}}}}},
        {WidgetSet::B,
         {{{Widget::lineBetLabel, {0, -4}}, {Widget::totalBetLabel, {0, -4}}, {Widget::winLabel, {0, -4}},
           {Widget::subBetButton, {5, -6}}, {Widget::addBetButton, {-5, -6}}}}},
        {WidgetSet::C,
         {{{Widget::winLabel, {0, -6}}, {Widget::totalBetLabel, {0, -6}}, {Widget::lineBetLabel, {-6, -6}},
           {Widget::subBetButton, {-6, -3}}, {Widget::addBetButton, {-6, -3}}}}},
        {WidgetSet::D, {{{Widget::lineBetLabel, {-0.5f, 0}}, {Widget::addBetButton, {-1, 0}}}}},
        {WidgetSet::E,
         {{{Widget::payTableButton, {0, -6}}, {Widget::subBetButton, {0, 3}}, {Widget::addBetButton, {0, 3}},
           {Widget::maxBetButton, {1, -4}}, {Widget::spinButton, {20, 6}}},
          true}},
        {WidgetSet::F,
         {{{Widget::payTableButton, {2, 0}}, {Widget::lineBetLabel, {-7, 0}}, {Widget::subBetButton, {-12, 0}},
           {Widget::addBetButton, {-4, 0}}, {Widget::totalBetLabel, {-15, 0}}, {Widget::winLabel, {-15, 0}},
           {Widget::maxBetButton, {0, 13}}, {Widget::spinButton, {0, 3}}},
          true}},
        {WidgetSet::G,
         {{{Widget::payTableButton, {2, -16}}, {Widget::lineBetLabel, {-7, -18}}, {Widget::subBetButton, {-12, -18}},
           {Widget::addBetButton, {-4, -18}}, {Widget::totalBetLabel, {-15, -18}}, {Widget::winLabel, {-15, -18}},
           {Widget::maxBetButton, {0, -14}}, {Widget::spinButton, {0, -13}}},
          true}},
        {WidgetSet::J,
         {{{Widget::payTableButton, {2, -14}}, {Widget::lineBetLabel, {-7, -15}}, {Widget::subBetButton, {-12, -15}},
           {Widget::addBetButton, {-4, -15}}, {Widget::totalBetLabel, {-16, -15}}, {Widget::winLabel, {-13, -14}},
           {Widget::maxBetButton, {0, -11}}, {Widget::spinButton, {0, -11}}},
          true}},
    };
    return rows;
}

class WidgetSetsTest : public lvtest::SceneFixture {};

// Each venue's composition is applied to a fresh screen; then every widget is compared with its
// start plus the set's shift, and the recorded pay-table calls with the venue's list. In set B the
// minus button at (200, 20) moves by (5, -6) to (205, 14).
TEST_F(WidgetSetsTest, EveryVenueMovesItsWidgetsByItsSetAndLaysOutItsPayTable) {
    struct Venue {
        int id;
        WidgetSet set;
        std::vector<std::string> payTableCalls;  // with where the pay-table button and line counter stood
    };
    // Set G moves the pay-table button, then lays out the pay table, then the rest.
    const std::string beforeRest = " pay (102.000000, -6.000000) line (700.000000, 70.000000)";
    // In the texts of venues 13 and 14 the pay-table button has already gone from (100, 10) by (2,
    // -16) to (102, -6), while the line counter is still at (700, 70) and gets its shift of (-7,
    // -18) afterwards. The two venues share set G but differ in their calls, so the layout belongs
    // to the venue and not to the set.
    const Venue venues[] = {
        {0, WidgetSet::A, {}},    {1, WidgetSet::A, {}},    {2, WidgetSet::A, {}},     {3, WidgetSet::B, {}},
        {4, WidgetSet::none, {}}, {5, WidgetSet::C, {}},    {6, WidgetSet::A, {}},     {7, WidgetSet::none, {}},
        {8, WidgetSet::A, {}},    {9, WidgetSet::D, {}},    {10, WidgetSet::none, {}}, {11, WidgetSet::none, {}},
        {12, WidgetSet::F, {}},
        {13, WidgetSet::G, {"buttons 12.000000" + beforeRest, "clipping 780.000000 x 350.000000" + beforeRest}},
        {14, WidgetSet::G, {"buttons 12.000000" + beforeRest, "page -10.000000" + beforeRest}},
        {15, WidgetSet::J, {}},   {1000, WidgetSet::E, {}}, {1001, WidgetSet::E, {}},
    };
    // A venue added to the catalogue without a row here fails at once and does not go unchecked.
    ASSERT_EQ(std::size(venues), SceneType::venues().size());
    for (const Venue& v : venues) {
        SCOPED_TRACE("venue " + std::to_string(v.id));
        const VenueComposition* composition = VenueComposition::find(v.id);
        ASSERT_NE(composition, nullptr);
        // A new screen for each venue, since corrections are added to the current positions and
        // would pile up on a reused one.
        KnownScreen* screen = KnownScreen::create();
        WidgetSets::apply(*screen, composition->widgets, composition->payTable);

        // A set without a row makes at() throw, so a gap in the table cannot pass as "no
        // corrections".
        const SetRow& row = setRows().at(v.set);
        std::optional<Vec2> spinAt;
        for (std::size_t i = 0; i < kWidgets.size(); ++i) {
            const auto move = row.moves.find(kWidgets[i]);
            Vec2 expected = start(i);
            if (move != row.moves.end()) expected = expected + Vec2(move->second.dx, move->second.dy);
            if (kWidgets[i] == Widget::spinButton) spinAt = expected;
            // The dereference relies on the spin button having been visited earlier in this loop,
            // which the order of kWidgets ensures.
            if (kWidgets[i] == Widget::autoSpinButton && row.autoOnSpin) expected = *spinAt;
            const Vec2 actual = WidgetSets::widget(*screen, kWidgets[i])->getPosition();
            EXPECT_FLOAT_EQ(actual.x, expected.x) << "widget " << i;
            EXPECT_FLOAT_EQ(actual.y, expected.y) << "widget " << i;
        }
        // Compared for venues with an empty list as well: they must make no pay-table call at all.
        EXPECT_EQ(screen->calls, v.payTableCalls);
    }
}

}  // namespace
