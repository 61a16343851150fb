#pragma once

#include <string>
#include <vector>

#include "net/dao/lumenvale_types.h"

// One way in which a spin result did not fit the venue, and what was done about it.
struct ReplyFault {
    enum class Kind {
        MissingReel,      // a reel's list absent: filled
        ExtraReels,       // `value` lists for a layout of `limit` reels: the rest cut
        MissingCells,     // `value` rows of a reel that shows `limit`: filled
        ExtraCells,       // `value` rows of a reel that shows `limit`: the rest cut
        ForeignSymbol,    // a cell holding `value`, which the venue does not draw: replaced
        ShortLine,        // a line entry of `value` values, fewer than the `limit` it needs: dropped
        LineOutOfRange,   // a line entry naming pay line `value`, not below the venue's `limit`: dropped
        CountOutOfRange,  // a line entry matching `value` reels, outside 1 .. `limit`: dropped
    };

    Kind kind;
    int reel = -1;   // the slot faults: the reel
    int row = -1;    // a foreign symbol: its row
    int entry = -1;  // the line faults: the index of the entry in the reply as it came
    int value = 0;
    int limit = 0;

    // What happened, in a few words ("reel 4 missing, filled").
    std::string text() const;
    bool operator==(const ReplyFault&) const = default;
};

// Fits a spin result to the current venue before anything reads it, so the reels, the evaluator and
// the presentations only ever see the venue's own shape: `slot` gets exactly the layout's reels and
// rows, missing cells and symbols the venue does not draw become random ordinary symbols (cards on
// the card table), and line entries that cannot be read or name no pay line of the venue are
// dropped. The balances, wins and every other field stay as the server sent them. Each result that
// changed is logged as one error that lists what changed. Engine thread only (it draws from the
// game's random numbers).
class SpinReplyCheck {
public:
    using Faults = std::vector<ReplyFault>;
    using SpinResponse = com::brightharbor::lumenvale::dao::thrift::SpinResponse;
    using SpinResponseList = com::brightharbor::lumenvale::dao::thrift::SpinResponseList;

    // Empty when the result fitted already.
    static Faults fit(SpinResponse& result);
    // Every result of a cascade, each logged on its own; one list of faults per result.
    static std::vector<Faults> fit(SpinResponseList& chain);

    // The faults as one line, as the log shows them.
    static std::string describe(const Faults& faults);
};
