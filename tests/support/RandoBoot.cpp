/*
 * Brings up a randomized file in stages: preparing registers the events, builds the world units,
 * writes the settings and only then runs the save and randomizer inits; starting loads the slot
 * and then raises the game-start event. Apart from that, a plan picks a check together with a map
 * of its level, and the run's map is built around that check's place.
 */
#include "support/RandoBoot.h"

#include "core2/gc/fileselect.h"
#include "core2/gc/section.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "support/NullPortHooks.h"

#include <algorithm>
#include <iterator>

namespace qztest {

namespace {

constexpr int32_t kPlinketActor = 70;
// The maps whose excluded places keep their objects the game's own.
constexpr int32_t kExclusionMaps[] = { 11, 67 };
constexpr int32_t kEntryDistance = 400;

// Rounds down instead of toward zero, so cubes stay 1000 wide below zero as well: 999 gives 0, -1
// and -1000 give -1, and -1001 gives -2.
int32_t CubeOf(int32_t v) {
    return v >= 0 ? v / 1000 : -((-v + 999) / 1000);
}

} // namespace

void RandoBootPrepare(const std::string& seed) {
    // Every port event the program registers at start-up, beside the harness's own.
    const PortEventEntry* table = PortEvents_Table();
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        // An event that already has an id keeps it; registering it again would overwrite that id.
        if (*table[k].id == EVENT_ID_NONE) {
            *table[k].id = EventSystemRegisterEvent(table[k].name);
        }
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    CVarSetInteger("gRandoSettings.Enable", 1);
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    CVarSetString("gRandoSettings.InputSeed", seed.c_str());
    for (const RandoOption& option : Rando_OptionTable()) {
        CVarSetInteger(option.cvar, option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS ? 1 : 0);
    }
    SaveManager_Init();
    Rando_Init();
}

void RandoStartFile() {
    fileselect_slots_init();
    fileselect_slot_load(0);
    PortEventArgs starting = {};
    EventSystemCallEvent(PortEventIds::OnGameStart, &starting, __FILE__, __LINE__, "RandoBoot");
}

void RandoShutDown() {
    ObjectBehavior_Unregister();
    ObjectBehavior_ForgetCheckPositions();
    ForgetPortEvents();
}

std::optional<RandoKitRun> RandoKitRunPlan() {
    for (const RandoCheck& row : Rando_CheckTable()) {
        // A position of all zeros counts as having no fixed place.
        if (row.kind != RIK_PLINKET || (row.x == 0 && row.y == 0 && row.z == 0) || row.level < 1 || row.level > 9) {
            continue;
        }
        // The lowest map number of the level wins; a check whose level has no usable map is passed
        // over for the next row.
        for (int32_t map = 1; map < 256; map++) {
            if (map_level_of(map) == row.level &&
                std::find(std::begin(kExclusionMaps), std::end(kExclusionMaps), map) == std::end(kExclusionMaps)) {
                return RandoKitRun { row.id, map, { row.x, row.y, row.z } };
            }
        }
    }
    return std::nullopt;
}

WorldKitMap RandoKitRunMap(const RandoKitRun& run, bool withPlinket) {
    const Vec3i at = run.at;
    // The far edge stops at 1999 so that it adds no further cube: around x = 0 the cubes run from
    // -2 to 1, where 2000 would bring in cube 2.
    WorldKitMap map({ CubeOf(at.x - 2000), CubeOf(at.y - 1000), CubeOf(at.z - 2000) },
                    { CubeOf(at.x + 1999), CubeOf(at.y), CubeOf(at.z + 1999) });
    map.Floor(static_cast<float>(at.x - 2000), static_cast<float>(at.z - 2000), static_cast<float>(at.x + 2000),
              static_cast<float>(at.z + 2000), static_cast<float>(at.y));
    if (withPlinket) {
        map.Spawn(kPlinketActor, at);
    }
    map.Node(KitEntryPoint(kRandoKitEntrance, { at.x, at.y, at.z - kEntryDistance }, 0));
    return map;
}

} // namespace qztest
