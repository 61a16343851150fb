/*
 * Turns a bonus id into a running bonus game: an id that passes the check is looked up in a
 * constant table, and the matching row's function starts the game's view. The check and the table
 * list the ids separately, so the two have to be changed together.
 */
#include "bonus/BonusFactory.h"

#include "bonus/aquarium/AquariumBonusView.h"
#include "bonus/arcade/ArcadeBonusView.h"
#include "bonus/blackmarket/BlackmarketBonusView.h"
#include "bonus/carnie/CarnieBonusView.h"
#include "bonus/casino/CasinoBonusView.h"
#include "bonus/champion/Champion00BonusView.h"
#include "bonus/cinema/CinemaBonusView.h"
#include "bonus/circus/CircusBonusView.h"
#include "bonus/cruise/CruiseShipBonusView.h"
#include "bonus/fruit/FruitBonusView.h"
#include "bonus/egypt/EgyptBonusView.h"
#include "bonus/garden/GardenBonusView.h"
#include "bonus/gymnasium/GymnasiumBonusView.h"
#include "bonus/nightclub/NightClubBonusView.h"
#include "bonus/ninja/NinjaBonusView.h"
#include "bonus/supermarket/SupermarketBonusView.h"
#include "bonus/winebar/WineBarBonusView.h"

#include "core/log/logx.h"

namespace {

// Every bonus id's game.
struct BuiltGame {
    int bonusId;
    // A plain function pointer: the rows' lambdas capture nothing, so they convert to it and the
    // table can be constexpr. An id that the game itself needs is written inside the lambda, as
    // for runFor.
    void (*run)();
};
constexpr BuiltGame kBuiltGames[] = {
    {0, [] { CircusBonusView::Run(); }},
    {1, [] { ArcadeBonusView::Run(); }},
    {2, [] { CinemaBonusView::Run(); }},
    {3, [] { FruitBonusView::Run(); }},
    {4, [] { NightClubBonusView::Run(); }},
    {5, [] { GymnasiumBonusView::Run(); }},
    {6, [] { CasinoBonusView::Run(); }},
    {7, [] { WineBarBonusView::Run(); }},
    {8, [] { EgyptBonusView::Run(); }},
    {9, [] { NinjaBonusView::Run(); }},
    {10, [] { AquariumBonusView::Run(); }},
    {11, [] { CruiseShipBonusView::Run(); }},
    {12, [] { CarnieBonusView::Run(); }},
    {13, [] { SupermarketBonusView::Run(); }},
    {14, [] { GardenBonusView::Run(); }},
    {15, [] { BlackmarketBonusView::Run(); }},
    {1000, [] { Champion00BonusView::runFor(1000); }},
    {1001, [] { Champion00BonusView::runFor(1001); }},
};

}  // namespace

// An id accepted here without a row in kBuiltGames would make load run through its loop and return
// with nothing started and nothing logged.
bool BonusFactory::isBonusId(int bonusId) { return (bonusId >= 0 && bonusId <= 15) || bonusId == 1000 || bonusId == 1001; }

void BonusFactory::load(int bonusId) {
    if (!isBonusId(bonusId)) {
        logx::warn("error bonusId while create bonus loading object, bonusId:%d", bonusId);
        return;
    }
    for (const BuiltGame& built : kBuiltGames) {
        if (built.bonusId != bonusId) continue;
        built.run();
        return;
    }
}
