#pragma once

#include "machine/evaluator/IEvaluator.h"

// The game's evaluator: classifies `NetworkData::spinResponse` against the current venue and
// `UserData::totalBet`. One instance lives for the whole process.
class EvaluatorImpl : public IEvaluator {
public:
    // Sets every flag from the latest reply. Without a reply (a machine's start empties the slot) the
    // flags are cleared and the call is logged.
    void anlyze() override;

    // The shared instance, built at static initialisation.
    static EvaluatorImpl* const Instance;

    // These read `NetworkData::spinResponse` when called; without a reply they are false.
    // An experience symbol is in view.
    static bool isExpAdd();
    // The venue has the 3x3 layout and only ordinary symbols are in view.
    static bool isFruitSpecial();
    // In venue 9, when the spin cascaded (the chain holds two results or more): the first wild in
    // view, scanning row 0 upwards and each row from reel 0. Its row and reel go to the outputs that
    // are not null; nothing is written when there is none.
    static bool isNinja(int* row, int* reel);

private:
    // The total bet that was last logged as unusable, so a bad bet is logged once and not at every
    // classification of the same result (the card table classifies again at each of its steps).
    bool badBetLogged_ = false;
    int loggedBadBet_ = 0;

    void classifyWins(long long spinWin);
    void findAnticipation();
};
