#include "machine/reel/RandomEngine.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "core/log/logx.h"
#include "core/utils/RandomUtil.h"

namespace {

// The three rows below the visible window.
constexpr int kRowsBelow = 3;
// At the first stop, four in ten blocks show no square at the bottom of the window.
constexpr int kSquareAtFirstStop = 60;
// A square never lies beyond the top row of the ring; the top row may itself start one.
constexpr int kTopLimit = 3;
// The new rows' squares grow from these last positions of the ring.
constexpr int kGrowingRows = 4;

}  // namespace

RandomEngine* RandomEngine::create(int columns, int cellsPerColumn, const int* maxSizes) {
    auto* made = new RandomEngine();
    if (!made->init(columns, cellsPerColumn, maxSizes)) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

bool RandomEngine::init(int columnCount, int cells, const int* maxSizes) {
    if (columnCount < 1 || columnCount > kMaxColumns || cells < kRowsBelow + 2 || cells > kMaxCells || !maxSizes) {
        logx::error("no big-icon stream of %d columns of %d cells", columnCount, cells);
        return false;
    }
    columns = columnCount;
    cellsPerColumn = cells;
    head = 0;
    for (int c = 0; c < columns; ++c) {
        for (int j = 0; j < cellsPerColumn; ++j) {
            Item* item = &items[static_cast<std::size_t>(c * cellsPerColumn + j)];
            *item = Item{};
            slots[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] = item;
        }
    }
    std::copy(maxSizes, maxSizes + kSymbols, maxSize.begin());
    // Only column 0 holds corners: the other columns draw no symbol that grows.
    for (int c = 0; c < columns; ++c) {
        int& n = candidateCount[static_cast<std::size_t>(c)];
        n = 0;
        for (int symbol = 0; symbol < kSymbols; ++symbol) {
            const int size = maxSize[static_cast<std::size_t>(symbol)];
            if (c == 0 ? size > 0 : size == 1) candidates[static_cast<std::size_t>(c)][static_cast<std::size_t>(n++)] = symbol;
        }
        if (n == 0) {
            logx::error("no symbol for column %d of the big-icon stream", c);
            return false;
        }
    }

    // How far a square may reach from each position of column 0, so the first stop's squares end
    // below the top row: 1, 1, 1, then the rows left up to the top row, then 3 for the top row.
    std::vector<int> limits(static_cast<std::size_t>(cellsPerColumn), 1);
    for (int j = kRowsBelow; j < cellsPerColumn - 1; ++j) limits[static_cast<std::size_t>(j)] = cellsPerColumn - j - 1;
    limits.back() = kTopLimit;

    for (int j = 0; j < cellsPerColumn; ++j) itemAt(0, j).symbol = drawUpTo(limits[static_cast<std::size_t>(j)]);
    for (int c = 1; c < columns; ++c) {
        for (int j = 0; j < cellsPerColumn; ++j) itemAt(c, j).symbol = draw(c);
    }
    if (RandomUtil::nextInt(0, 100) < kSquareAtFirstStop) {
        int& symbol = itemAt(0, kRowsBelow).symbol;
        do {
            symbol = draw(0);
        } while (maxSize[static_cast<std::size_t>(symbol)] <= 1);
    }
    updateFrom(0);

    // The window's single cells show no symbol twice in a column at the first stop.
    for (int c = 0; c < columns; ++c) {
        for (int j = kRowsBelow; j < cellsPerColumn - 1; ++j) {
            Item& item = itemAt(c, j);
            if (!item.drawn || item.size != 1) continue;
            bool repeated = false;
            for (int k = kRowsBelow; k < j && !repeated; ++k) repeated = itemAt(c, k).symbol == item.symbol;
            if (!repeated) continue;
            const int old = item.symbol;
            int symbol = old;
            while (symbol == old || maxSize[static_cast<std::size_t>(symbol)] > 1) symbol = draw(0);
            item = Item{.symbol = symbol};
        }
    }
    return true;
}

int RandomEngine::draw(int column) const {
    const auto c = static_cast<std::size_t>(column);
    return candidates[c][static_cast<std::size_t>(RandomUtil::nextInt(candidateCount[c]))];
}

int RandomEngine::drawUpTo(int limit) const {
    int symbol = draw(0);
    while (maxSize[static_cast<std::size_t>(symbol)] > limit) symbol = draw(0);
    return symbol;
}

void RandomEngine::next() {
    int symbol = draw(0);
    for (int tries = 1; tries < 3 && maxSize[static_cast<std::size_t>(symbol)] <= 1; ++tries) symbol = draw(0);
    std::array<int, kMaxColumns> row{symbol};
    for (int c = 1; c < columns; ++c) row[static_cast<std::size_t>(c)] = draw(c);
    pushRow(row);
}

void RandomEngine::next(int limit) {
    std::array<int, kMaxColumns> row{drawUpTo(limit)};
    for (int c = 1; c < columns; ++c) row[static_cast<std::size_t>(c)] = draw(c);
    pushRow(row);
}

void RandomEngine::next(const int* symbols) {
    std::array<int, kMaxColumns> row{};
    std::copy(symbols, symbols + columns, row.begin());
    pushRow(row);
}

void RandomEngine::pushRow(const std::array<int, kMaxColumns>& symbols) {
    for (int c = 0; c < columns; ++c) {
        *slots[static_cast<std::size_t>(c)][static_cast<std::size_t>(head)] = Item{.symbol = symbols[static_cast<std::size_t>(c)]};
    }
    head = (head + 1) % cellsPerColumn;
    moveOne();
    updateFrom(cellsPerColumn - kGrowingRows);
}

void RandomEngine::moveOne() {
    // The slots point into the item array, a column after the other.
    const auto used = items.begin() + columns * cellsPerColumn;
    for (auto item = items.begin(); item != used; ++item) {
        if (!item->drawn) --item->cornerRow;
    }
}

void RandomEngine::updateFrom(int from) {
    for (int a = std::max(from, 0); a < cellsPerColumn; ++a) {
        Item& corner = itemAt(0, a);
        // The block only ever holds the venue's own symbols: the reply check makes sure of the result's.
        assert(corner.symbol >= 0 && corner.symbol < kSymbols);
        const int size = maxSize[static_cast<std::size_t>(corner.symbol)];
        if (!corner.drawn || size <= 1) continue;
        corner.size = size;
        const int top = std::min(a + size, cellsPerColumn);
        for (int c = 0; c < std::min(size, columns); ++c) {
            for (int r = a; r < top; ++r) {
                if (c == 0 && r == a) continue;
                Item& covered = itemAt(c, r);
                covered.symbol = corner.symbol;
                covered.drawn = false;
                covered.cornerColumn = 0;
                covered.cornerRow = a;
            }
        }
    }
}
