// The world units of the logic, in the order their builders run, each filed under "*"
// in the init-function registry. The units are listed here rather than registering
// themselves so that every program that uses the region table links all of them.
#include "port/InitRegistry.h"
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRegion.h"

#include <array>

namespace {

constexpr std::array<RandoWorldUnit, 8> kUnits { {
    { "Vorblequip Swamp", 1, 4, RandoLogic_BuildVorblequipSwamp },
    { "Jorrum's Cavern", 5, 13, RandoLogic_BuildJorrumsCavern },
    { "Zickle Zockle Wood", 14, 40, RandoLogic_BuildZickleZockleWood },
    { "Zilbery Peak", 41, 47, RandoLogic_BuildZilberyPeak },
    { "Quasbi's Valley", 48, 55, RandoLogic_BuildQuasbisValley },
    { "Jelvessa's Lair", 56, 76, RandoLogic_BuildLair },
    { "Zorble's Mountain", 97, 100, RandoLogic_BuildZorblesMountain },
    { "Quendle Mountain", 117, 117, StartAreaLogic_Build },
} };

RegisterInitFunc sVorblequipSwamp(kUnits[0].build, {});
RegisterInitFunc sJorrumsCavern(kUnits[1].build, {});
RegisterInitFunc sZickleZockleWood(kUnits[2].build, {});
RegisterInitFunc sZilberyPeak(kUnits[3].build, {});
RegisterInitFunc sQuasbisValley(kUnits[4].build, {});
RegisterInitFunc sLair(kUnits[5].build, {});
RegisterInitFunc sZorblesMountain(kUnits[6].build, {});
RegisterInitFunc sStartArea(kUnits[7].build, {});

} // namespace

std::span<const RandoWorldUnit> Rando_WorldUnits(void) {
    return kUnits;
}
