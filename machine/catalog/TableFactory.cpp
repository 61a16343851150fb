/*
 * Maps a venue id to that venue's one table object through a fixed switch. It only hands out
 * addresses of static objects, so nothing is built here and the caller must not delete the result.
 */
#include "machine/catalog/TableFactory.h"

#include "core/log/logx.h"
#include "machine/catalog/tables/AquariumTable.h"
#include "machine/catalog/tables/ArcadeGameTable.h"
#include "machine/catalog/tables/BlackmarketTable.h"
#include "machine/catalog/tables/CarnieTable.h"
#include "machine/catalog/tables/CasinoTable.h"
#include "machine/catalog/tables/Champion00Table.h"
#include "machine/catalog/tables/Champion01Table.h"
#include "machine/catalog/tables/CinemaTable.h"
#include "machine/catalog/tables/CircusTroupeTable.h"
#include "machine/catalog/tables/CruiseShipTable.h"
#include "machine/catalog/tables/EgyptTable.h"
#include "machine/catalog/tables/FruitMachineTable.h"
#include "machine/catalog/tables/GardenTable.h"
#include "machine/catalog/tables/GymnasiumTable.h"
#include "machine/catalog/tables/NightClubTable.h"
#include "machine/catalog/tables/NinjaTable.h"
#include "machine/catalog/tables/SupermarketTable.h"
#include "machine/catalog/tables/WineBarTable.h"

// During static initialisation a caller may keep the pointer but must not read through it yet: the
// tables are constructed in other translation units, in no guaranteed order.
SourceTable* TableFactory::get(int sceneId) {
    switch (sceneId) {
        case 0: return &CircusTroupeTable::Instance;
        case 1: return &ArcadeGameTable::Instance;
        case 2: return &CinemaTable::Instance;
        case 3: return &FruitMachineTable::Instance;
        case 4: return &NightClubTable::Instance;
        case 5: return &GymnasiumTable::Instance;
        case 6: return &CasinoTable::Instance;
        case 7: return &WineBarTable::Instance;
        case 8: return &EgyptTable::Instance;
        case 9: return &NinjaTable::Instance;
        case 10: return &AquariumTable::Instance;
        case 11: return &CruiseShipTable::Instance;
        case 12: return &CarnieTable::Instance;
        case 13: return &SupermarketTable::Instance;
        case 14: return &GardenTable::Instance;
        case 15: return &BlackmarketTable::Instance;
        // Tournament ids start at 1000, the same bound SceneType::isChampion() tests.
        case 1000: return &Champion00Table::Instance;
        case 1001: return &Champion01Table::Instance;
        default: break;
    }
    // Reached by any id without a case, such as -1 or 16, so callers have to check for null before
    // reading a field.
    logx::warn("error sceneId while TableFactory::getSingleton, sceneId:%d", sceneId);
    return nullptr;
}
