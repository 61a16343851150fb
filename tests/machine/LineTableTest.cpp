/*
 * Checks the stored pay lines against a second copy written as digit strings, and checks that each
 * line fits its reels and appears once in its layout. The written text is split into words and the
 * stored lines are turned into digits, so both sides meet as plain strings. A table of literals
 * pins the layouts' ids, names and row counts, and the last test ties the number of lines a venue
 * plays to the table it plays them from.
 */
#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/catalog/LineTable.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"

namespace {

// A second copy of the pay lines, written as each line's row indices run together, reel 0 first.
struct WrittenLines {
    // Just the address is taken when the table below is initialised; the layout's contents are
    // read inside the tests, so the order in which static objects are constructed does not matter.
    const SlotType* layout;
    // Written out separately, so that a word lost from or added to the text is noticed.
    int count;
    const char* lines;
};

const WrittenLines kWritten[] = {
    {&SlotType::A3X3, 27,
     "111 222 000 210 012 221 001 212 010 202 "
     "020 121 101 122 100 220 002 211 011 201 "
     "021 200 022 120 102 112 110"},
    {&SlotType::A3X5, 50,
     "11111 22222 00000 21012 01210 22100 00122 10121 12101 12221 "
     "10001 10101 12121 11211 11011 22022 00200 22122 00100 20002 "
     "02220 20202 02020 10201 12021 20201 02021 21001 01221 22110 "
     "00112 22210 00012 11122 11100 22111 00111 12212 10010 21100 "
     "01122 21021 01201 20120 02102 22101 00121 10210 12012 20110"},
    {&SlotType::A4X5, 50,
     "22222 11111 33333 00000 23332 10001 32100 01233 32223 01112 "
     "21012 12321 21112 12221 33210 00123 22122 11211 23210 10123 "
     "30303 03030 31213 02120 20123 13210 22000 11333 31113 02220 "
     "33133 00200 21212 12121 20302 13031 22110 11223 32321 01012 "
     "33000 00333 32122 01211 22321 11012 22012 11321 32211 01122"},
    {&SlotType::A34443, 50,
     "12221 11111 23332 00000 22222 01110 12321 11011 13331 10001 "
     "22122 01210 23232 00100 20302 03030 23210 00122 20002 03330 "
     "11312 12020 10201 13131 11000 12332 12021 11311 10011 13321 "
     "11231 12101 21010 02322 20122 03210 23310 00022 22211 01121 "
     "13210 10122 12010 11322 23031 00301 22321 01011 21230 02102"},
    {&SlotType::A34543, 30,
     "11111 12321 00000 23432 10201 13231 01210 22222 10111 13321 "
     "01222 22210 11210 12222 02020 21412 10001 13431 02210 21222 "
     "12212 11220 00231 23201 10402 13030 03222 20210 11321 12111"},
    {&SlotType::A35553, 50,
     "12221 23332 01110 24442 00000 14320 10122 23211 01231 22122 "
     "02320 21012 03430 20011 04431 10121 14321 11231 13211 12342 "
     "12100 01011 23431 13310 11132 14200 10242 02111 22331 00122 "
     "24320 01320 23122 03220 21222 04331 20111 11342 13100 10012 "
     "14430 12010 12432 24420 00022 21230 03212 21312 03130 11311"},
};

// Any run of white space separates words, so a space at the start or end gives no empty word.
std::vector<std::string> split(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The first reelCount rows of a stored line, as digits.
std::string digits(const SlotType& layout, const LineTable::Line& line) {
    std::string out;
    // One character per reel is enough because the rows stay below 10. Entries past reelCount are
    // left out, so a line of A3X3 gives three digits.
    for (int reel = 0; reel < layout.reelCount; ++reel) out += static_cast<char>('0' + line[reel]);
    return out;
}

TEST(LineTableTest, StoredLinesMatchTheWrittenOnes) {
    for (const WrittenLines& w : kWritten) {
        const std::vector<std::string> written = split(w.lines);
        // Both sizes are asserted, not just expected, because the loop below indexes the two lists
        // with the same n.
        ASSERT_EQ(static_cast<int>(written.size()), w.count) << w.layout->name;
        ASSERT_EQ(w.layout->lineTable.size(), written.size()) << w.layout->name;
        for (std::size_t n = 0; n < written.size(); ++n) {
            EXPECT_EQ(digits(*w.layout, w.layout->lineTable[n]), written[n]) << w.layout->name << " line " << n;
        }
    }
    EXPECT_TRUE(SlotType::A5X5.lineTable.empty());
}

TEST(LineTableTest, EveryLineStaysOnItsReelsAndAppearsOnce) {
    const SlotType* const layouts[] = {&SlotType::A3X3,   &SlotType::A3X5,   &SlotType::A4X5,  &SlotType::A5X5,
                                       &SlotType::A34443, &SlotType::A34543, &SlotType::A35553};
    for (const SlotType* layout : layouts) {
        // A new set for each layout: the same digits may occur in several layouts, as 11111 does
        // in A3X5 and A4X5, but not twice in one.
        std::set<std::string> seen;
        for (std::size_t n = 0; n < layout->lineTable.size(); ++n) {
            const LineTable::Line& line = layout->lineTable[n];
            for (int reel = 0; reel < layout->reelCount; ++reel) {
                EXPECT_GE(line[reel], 0) << layout->name << " line " << n << " reel " << reel;
                // The limit belongs to the reel and not to the layout: in A34543 row 4 is allowed
                // on reel 2, while reels 0 and 4 end at row 2.
                EXPECT_LT(line[reel], layout->rowsPerReel[reel]) << layout->name << " line " << n << " reel " << reel;
            }
            EXPECT_TRUE(seen.insert(digits(*layout, line)).second) << layout->name << " repeats line " << n;
        }
    }
}

TEST(LineTableTest, LayoutsInIdOrderWithTheirRows) {
    const struct {
        const SlotType* layout;
        int id;
        const char* name;
        int reelCount;
        // Five entries even for A3X3, which has three reels, because the whole array is compared.
        std::array<int, 5> rows;
    } cases[] = {
        {&SlotType::A3X3, 0, "A3X3", 3, {3, 3, 3, 3, 3}},     {&SlotType::A3X5, 1, "A3X5", 5, {3, 3, 3, 3, 3}},
        {&SlotType::A4X5, 2, "A4X5", 5, {4, 4, 4, 4, 4}},     {&SlotType::A5X5, 3, "A5X5", 5, {5, 5, 5, 5, 5}},
        {&SlotType::A34443, 4, "A34443", 5, {3, 4, 4, 4, 3}}, {&SlotType::A34543, 5, "A34543", 5, {3, 4, 5, 4, 3}},
        {&SlotType::A35553, 6, "A35553", 5, {3, 5, 5, 5, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layout->id, c.id) << c.name;
        EXPECT_EQ(c.layout->name, c.name);
        EXPECT_EQ(c.layout->reelCount, c.reelCount) << c.name;
        EXPECT_EQ(c.layout->rowsPerReel, c.rows) << c.name;
    }
}

// A venue plays lines 0 .. lines - 1 of its layout, so its layout must hold that many.
TEST(LineTableTest, EveryVenuePlaysNoMoreLinesThanItsLayoutHolds) {
    for (const SceneType* venue : SceneType::venues()) {
        // The table of A5X5 is empty, so a venue with that layout passes only if it plays 0 lines.
        EXPECT_LE(static_cast<std::size_t>(venue->lines), venue->slotType->lineTable.size()) << "venue " << venue->id;
    }
}

}  // namespace
