// The world units of the logic, in the order their builders run, each filed under "*"
// in the init-function registry. The units are listed here rather than registering
// themselves so that every program that uses the region table links all of them.
#include "port/InitRegistry.h"
#include "port/Rando/LogicTables/RandoWorldBuilders.h"
#include "port/Rando/RandoRegion.h"

#include <array>

namespace {

constexpr std::array<RandoWorldUnit, 4> kUnits { {
    { "Vorblequip Swamp", 1, 4, RandoLogic_BuildVorblequipSwamp },
    { "Jorrum's Cavern", 5, 13, RandoLogic_BuildJorrumsCavern },
    { "Zickle Zockle Wood", 14, 40, RandoLogic_BuildZickleZockleWood },
    { "Zilbery Peak", 41, 47, RandoLogic_BuildZilberyPeak },
} };

RegisterInitFunc sVorblequipSwamp(kUnits[0].build, {});
RegisterInitFunc sJorrumsCavern(kUnits[1].build, {});
RegisterInitFunc sZickleZockleWood(kUnits[2].build, {});
RegisterInitFunc sZilberyPeak(kUnits[3].build, {});

} // namespace

std::span<const RandoWorldUnit> Rando_WorldUnits(void) {
    return kUnits;
}
