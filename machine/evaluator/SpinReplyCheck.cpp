/*
 * Reshapes a spin result in place until it matches the current venue, noting each change as a
 * fault. Both fit overloads go through fitResult, which first cuts, repairs and pads the reels
 * against the layout and then drops unusable line entries. The venue comes from
 * SceneType::_currentPtr, which must be set before the call. The faults go back to the caller and,
 * when there are some, into the log as one line built by describe.
 */
#include "machine/evaluator/SpinReplyCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/log/logx.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/evaluator/LineWinEntry.h"

namespace {

using Kind = ReplyFault::Kind;
using Column = std::vector<std::int32_t>;

// The log names this many faults of a result and counts the rest.
constexpr std::size_t kFaultsLogged = 8;

// Clamps at INT32_MAX, so a huge list still compares as too long instead of turning negative in
// the cast.
int sizeOf(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT32_MAX)); }

// What a venue draws: its symbols in the order of the catalogue's mapper row, ordinary ones first.
class VenueSymbols {
public:
    // The mapper table's rows start at 6 ordinary symbols, so a venue with 8 reads row 2;
    // normalItemCount must be at least 6.
    explicit VenueSymbols(const SceneType& venue)
        : cards_(LineWinEntry::cardTable(venue)),
          row_(SceneType::itemMapperTable[venue.normalItemCount - 6]),
          ordinary_(venue.normalItemCount) {
        // With the ids 0, 3 and 4 the mask becomes 1 + 8 + 16 = 25, so owns answers with one shift
        // instead of a search.
        for (int i = 0; i < venue.randomItemCount; ++i) owned_ |= std::uint32_t{1} << row_[i];
    }

    bool owns(std::int32_t symbol) const {
        if (cards_) return symbol >= 0 && symbol < LineWinEntry::kCards;
        // The range test has to come before the shift: shifting a 32-bit value by a negative
        // amount, or by 32 or more, is undefined.
        return symbol >= 0 && symbol < 32 && (owned_ >> symbol & 1u) != 0;
    }

    // A stand-in the player may see: an ordinary symbol, so that it can start no anticipation, bonus
    // or celebration of its own; on the card table any card.
    std::int32_t filler() const {
        if (cards_) return RandomUtil::nextInt(LineWinEntry::kCards);
        return row_[RandomUtil::nextInt(ordinary_)];
    }

private:
    bool cards_;
    const int* row_;
    int ordinary_;
    // Bit s set: the venue draws symbol s (the mapper's ids are all below 16).
    std::uint32_t owned_ = 0;
};

// Cuts first, then replaces, then pads, so cells that are cut raise no symbol fault and fillers
// are not checked again. `came` keeps the size as received: 5 cells for 3 rows are reported as 5
// of 3, and the padding is skipped.
void fitColumn(Column& column, int reel, int rows, const VenueSymbols& symbols, SpinReplyCheck::Faults& faults) {
    const int came = sizeOf(column.size());
    if (came > rows) {
        faults.push_back({.kind = Kind::ExtraCells, .reel = reel, .value = came, .limit = rows});
        column.resize(static_cast<std::size_t>(rows));
    }
    for (std::size_t row = 0; row < column.size(); ++row) {
        if (symbols.owns(column[row])) continue;
        // Recorded before the cell is overwritten, because the fault reports the symbol that came.
        faults.push_back({.kind = Kind::ForeignSymbol, .reel = reel, .row = static_cast<int>(row), .value = column[row]});
        column[row] = symbols.filler();
    }
    if (came < rows) {
        faults.push_back({.kind = Kind::MissingCells, .reel = reel, .value = came, .limit = rows});
        while (sizeOf(column.size()) < rows) column.push_back(symbols.filler());
    }
}

void fitSlot(SpinReplyCheck::SpinResponse& result, const SceneType& venue, SpinReplyCheck::Faults& faults) {
    const SlotType& layout = *venue.slotType;
    const VenueSymbols symbols(venue);
    auto& slot = result.slot;
    const int reels = layout.reelCount;
    if (sizeOf(slot.size()) > reels) {
        faults.push_back({.kind = Kind::ExtraReels, .value = sizeOf(slot.size()), .limit = reels});
        slot.resize(static_cast<std::size_t>(reels));
    }
    // Walks the layout's reels, not the reply's: with 3 lists for 5 reels, reels 0 to 2 are fitted
    // and reels 3 and 4 are built, each giving one fault for the whole reel and none for its
    // cells.
    for (int reel = 0; reel < reels; ++reel) {
        const int rows = layout.rowsPerReel[static_cast<std::size_t>(reel)];
        if (reel < sizeOf(slot.size())) {
            fitColumn(slot[static_cast<std::size_t>(reel)], reel, rows, symbols, faults);
            continue;
        }
        faults.push_back({.kind = Kind::MissingReel, .reel = reel});
        // Appending puts the column at the right index: reels are visited in order, so at a
        // missing reel the slot holds exactly `reel` lists.
        Column& column = slot.emplace_back();
        for (int row = 0; row < rows; ++row) column.push_back(symbols.filler());
    }
    // Marks the field as present, since the reels may have been built here for a reply that
    // carried none.
    result.__isset.slot = true;
}

// Why an entry cannot be shown, or nothing when it can.
std::optional<ReplyFault> lineFault(const Column& e, int index, const SceneType& venue) {
    const int need = sizeOf(LineWinEntry::minValues(venue));
    // The size test must come first, as the reads below index into the entry without a check of
    // their own.
    if (sizeOf(e.size()) < need) return ReplyFault{.kind = Kind::ShortLine, .entry = index, .value = sizeOf(e.size()), .limit = need};
    const std::int32_t line = e[LineWinEntry::kLine];
    // Pay lines count from 0: a venue with 20 lines accepts 0 to 19.
    if (line < 0 || line >= venue.lines) return ReplyFault{.kind = Kind::LineOutOfRange, .entry = index, .value = line, .limit = venue.lines};
    // On the card table entry 2 is the line's win, not a count.
    if (LineWinEntry::cardTable(venue)) return std::nullopt;
    const std::int32_t count = e[LineWinEntry::kCount];
    const int reels = venue.slotType->reelCount;
    if (count < 1 || count > reels) return ReplyFault{.kind = Kind::CountOutOfRange, .entry = index, .value = count, .limit = reels};
    return std::nullopt;
}

void fitLines(SpinReplyCheck::SpinResponse& result, const SceneType& venue, SpinReplyCheck::Faults& faults) {
    auto& entries = result.lineWinInfo;
    // Kept entries move up in place, in their order; a reply that fits moves nothing.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (auto fault = lineFault(entries[k], sizeOf(k), venue)) {
            faults.push_back(*fault);
            continue;
        }
        // The test keeps an entry from being moved onto itself, which could empty it. When entry 1
        // of four is dropped, entry 2 moves to 1 and entry 3 to 2, and the resize below keeps
        // three.
        if (kept != k) entries[kept] = std::move(entries[k]);
        ++kept;
    }
    entries.resize(kept);
}

SpinReplyCheck::Faults fitResult(SpinReplyCheck::SpinResponse& result) {
    const SceneType& venue = *SceneType::_currentPtr;
    SpinReplyCheck::Faults faults;
    fitSlot(result, venue, faults);
    fitLines(result, venue, faults);
    return faults;
}

}  // namespace

std::string ReplyFault::text() const {
    const std::string r = "reel " + std::to_string(reel);
    const std::string e = "line entry " + std::to_string(entry);
    const std::string v = std::to_string(value);
    const std::string l = std::to_string(limit);
    switch (kind) {
        case Kind::MissingReel: return r + " missing, filled";
        case Kind::ExtraReels: return v + " reels for a layout of " + l + ", the rest cut";
        case Kind::MissingCells: return r + " with " + v + " of its " + l + " rows, filled";
        case Kind::ExtraCells: return r + " with " + v + " rows for its " + l + ", the rest cut";
        case Kind::ForeignSymbol: return r + " row " + std::to_string(row) + " symbol " + v + " not the venue's, replaced";
        case Kind::ShortLine: return e + " with " + v + " values of " + l + ", dropped";
        case Kind::LineOutOfRange: return e + " line " + v + " not below " + l + ", dropped";
        case Kind::CountOutOfRange: return e + " count " + v + " outside 1.." + l + ", dropped";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "unknown fault";
}

std::string SpinReplyCheck::describe(const Faults& faults) {
    std::string text;
    for (std::size_t i = 0; i < faults.size() && i < kFaultsLogged; ++i) {
        if (i > 0) text += "; ";
        text += faults[i].text();
    }
    // With 11 faults the first 8 are written out and the text ends in "; and 3 more".
    if (faults.size() > kFaultsLogged) text += "; and " + std::to_string(faults.size() - kFaultsLogged) + " more";
    return text;
}

SpinReplyCheck::Faults SpinReplyCheck::fit(SpinResponse& result) {
    Faults faults = fitResult(result);
    if (!faults.empty()) {
        logx::error("spin reply fitted to venue %d: %s", SceneType::_currentPtr->id, describe(faults).c_str());
    }
    return faults;
}

std::vector<SpinReplyCheck::Faults> SpinReplyCheck::fit(SpinResponseList& chain) {
    std::vector<Faults> all;
    const std::size_t count = chain.responseList.size();
    for (std::size_t k = 0; k < count; ++k) {
        Faults faults = fitResult(chain.responseList[k]);
        if (!faults.empty()) {
            logx::error("spin reply %zu of %zu fitted to venue %d: %s", k + 1, count, SceneType::_currentPtr->id,
                        describe(faults).c_str());
        }
        // Pushed even when empty, so that all[k] stays the list of responseList[k].
        all.push_back(std::move(faults));
    }
    return all;
}
