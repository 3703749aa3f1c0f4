#include "support/RandoBoot.h"

#include "core2/gc/fileselect.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"

#include <utility>

namespace qztest {

namespace {

// The events of the save files, the file-load flow and the object behaviours (the
// harness registers the game loop's own).
const std::pair<EventID*, const char*> kRandoEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" },
    { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveClear, "OnSaveClear" },
    { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },
    { &PortEventIds::OnGameSave, "OnGameSave" },
    { &PortEventIds::OnLoadFileSelect, "OnLoadFileSelect" },
    { &PortEventIds::OnGameStart, "OnGameStart" },
    { &PortEventIds::InitRandoEvents, "InitRandoEvents" },
    { &PortEventIds::SetRandoInfFlag, "SetRandoInfFlag" },
    { &PortEventIds::OnActorSpawn, "OnActorSpawn" },
    { &PortEventIds::OnActorCollision, "OnActorCollision" },
    { &PortEventIds::OnRandoCheckObtained, "OnRandoCheckObtained" },
};

} // namespace

void RandoBootPrepare(const std::string& seed) {
    for (const auto& [id, name] : kRandoEvents) {
        *id = EventSystemRegisterEvent(name);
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
    for (const auto& [id, name] : kRandoEvents) {
        *id = EVENT_ID_NONE;
    }
}

} // namespace qztest
