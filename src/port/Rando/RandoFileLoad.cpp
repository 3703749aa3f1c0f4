#include "port/Rando/RandoFileLoad.h"

#include "core2/gc/fileselect.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/GameShims.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/Rando/RandoState.h"
#include "port/Rando/RandoWorldState.h"
#include "port/Romhack/GameConfig.h"
#include "port/Save/SaveRecordLayout.h"
#include "port/UI/Notification.h"

#include "corran/utils/LogText.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// The file-select screen asks whether the chosen file may start.
constexpr int32_t kFileStartBehaviour = 109;
constexpr const char* kNoSpoilerChosen =
    "no spoiler log is chosen. Pick one under Available Spoiler Logs, or untick Load Existing Spoiler Log.";

bool sSeedFailure = false;

void OnGameLoad(void* event) {
    Rando_SetCurrentSlot(static_cast<int16_t>(static_cast<SaveSlotEvent*>(event)->slot));
    Rando_ClearRunState();
}

// Committing a slot moves it onto a copy of its record and makes the old record the
// spare one: the loaded game follows its slot onto the copy, so that what play records
// after this save lands in the slot's record and not in the spare one the next save
// overwrites.
void OnSaveFileSave(void* event) {
    const int32_t slot = static_cast<SaveFileSaveEvent*>(event)->slot;
    const int32_t current = Rando_GetCurrentSlot();
    if (current >= 0 && current == fileselect_spare_record() && fileselect_slot_record_index(slot) >= 0) {
        Rando_SetCurrentSlot(static_cast<int16_t>(fileselect_slot_record_index(slot)));
    }
}

void OnLoadFileSelect(void*) {
    Rando_SetCurrentSlot(-1);
}

void OnGameStart(void*) {
    PortEventArgs args = {};
    if (PortEventIds::InitRandoEvents != EVENT_ID_NONE) {
        EventSystemCallEvent(PortEventIds::InitRandoEvents, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
    }
}

void OnVanillaBehavior(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kFileStartBehaviour && sSeedFailure) {
        sSeedFailure = false;
        *args->result = false;
    }
}

RandoListener sListeners[] = {
    { &PortEventIds::OnGameLoad, OnGameLoad, LISTENER_ID_NONE },
    { &PortEventIds::OnSaveLoad, Rando_OnFileLoad, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, OnVanillaBehavior, LISTENER_ID_NONE },
    { &PortEventIds::OnGameStart, OnGameStart, LISTENER_ID_NONE },
    { &PortEventIds::OnLoadFileSelect, OnLoadFileSelect, LISTENER_ID_NONE },
    { &PortEventIds::OnSaveFileSave, OnSaveFileSave, LISTENER_ID_NONE },
    { &PortEventIds::InitRandoEvents, Rando_OnInitRandoEvents, LISTENER_ID_NONE },
};

// The checks of the run state that take part in the seed, RC_UNKNOWN not counted.
int32_t ShuffledChecks() {
    int32_t count = 0;
    for (const RandoCheckState& state : Rando_RunState()) {
        count += state.shuffled && state.checkId != RC_UNKNOWN ? 1 : 0;
    }
    return count;
}

// Reads the chosen spoiler file into the current slot; why it cannot, or empty.
std::string LoadSpoiler(const std::string& name) {
    std::string refusal;
    try {
        const nlohmann::json spoiler = Rando_LoadSpoilerFile(name, &refusal);
        if (spoiler.is_null()) {
            return refusal;
        }
        if (!Rando_ReadSpoilerJson(spoiler)) {
            SPDLOG_ERROR("[Rando] Spoiler log {} didn't load: no game file to apply it to", Corran::EscapeForLog(name));
            return "no game file to apply it to";
        }
        Rando_SetSpoilerStatus(name, RandoRecord_GetSeedId(*Rando_CurrentSlotRecord()), ShuffledChecks());
        return "";
    } catch (const nlohmann::json::parse_error& error) {
        SPDLOG_ERROR("[Rando] Spoiler log {} didn't load: {}", Corran::EscapeForLog(name), error.what());
        return "it is not JSON text (byte " + std::to_string(error.byte) + ")";
    } catch (const std::exception& error) {
        SPDLOG_ERROR("[Rando] Spoiler log {} didn't load: {}", Corran::EscapeForLog(name), error.what());
        return error.what();
    }
}

// A new seed for record, its loadout and start flags, written down as a spoiler file.
bool Generate(SaveBuffer* record) {
    if (!Rando::Logic::GenerateShufflePool(record)) {
        return false;
    }
    Rando_ApplyLoadout();
    Rando_SetStartFlags();
    const std::string name = Rando_SpoilerFileName(RandoRecord_GetSeedId(*record));
    Rando_SaveSpoilerFile(name, Rando_WriteSpoilerJson(nlohmann::ordered_json::object()));
    return true;
}

void MakeRandomizerFolder(void) {
    const std::filesystem::path folder = Rando_SpoilerDirectory();
    std::error_code error;
    // Nothing to do, and no error, when the folder exists.
    std::filesystem::create_directories(folder, error);
    if (error) {
        SPDLOG_ERROR("[Rando] The folder {} cannot be created: {}; spoiler files will not be written",
                     folder.string(), error.message());
        Notification::Options failure {};
        failure.message = "The randomizer folder cannot be created: spoiler files will not be written.";
        failure.messageColor = ImVec4(0.85f, 0.3f, 0.0f, 1.0f);
        Notification::Emit(failure);
    }
}

} // namespace

void Rando_Init(void) {
    MakeRandomizerFolder();
    Rando_RemoveLeftSpoilerFiles();
    Rando_ListSpoilerFiles();
    Rando_RegisterMiscBehaviors();
}

void Rando_RegisterMiscBehaviors(void) {
    WorldState_Register();
    FileSelect_Register();
    RandoFileLoad_Register();
}

void RandoFileLoad_Register(void) {
    RandoListeners_Register(sListeners);
}

void RandoFileLoad_Unregister(void) {
    RandoListeners_Unregister(sListeners);
}

void Rando_OnFileLoad(void* event) {
    SaveBuffer* record = static_cast<SaveBufferEvent*>(event)->buffer;
    Rando_ClearRunState();
    if (record->game[0] != 0) {
        if (RandoRecord_GetFileType(*record) == kRandoFileType) {
            Rando_RestoreRunState(record);
        }
        return;
    }
    if (CVarGetInteger("gRandoSettings.Enable", 0) == 0 || GameConfig_IsRomhackActive()) {
        return;
    }
    const std::string spoiler = CVarGetString("gRandoSettings.SpoilerFile", "");
    if (CVarGetInteger("gRandoSettings.UseExistingLog", 0) != 0) {
        // A ticked box with "Generate New Seed" chosen asks for a log the player has not
        // picked: no seed is made behind their back.
        if (spoiler.empty()) {
            SPDLOG_ERROR("[Rando] Load Existing Spoiler Log is on but no spoiler log is chosen");
            Rando_ShowSeedFailure(kNoSpoilerChosen);
            return;
        }
        // A spoiler refused leaves the new file's record as it found it.
        const auto before = std::make_unique<SaveBuffer>(*record);
        Rando_ResetSlotRecord(record);
        const std::string refusal = LoadSpoiler(spoiler);
        if (!refusal.empty()) {
            *record = *before;
            Rando_ClearRunState();
            Rando_ShowSeedFailure("couldn't load the spoiler log " + Corran::EscapeForLog(spoiler) + ": " + refusal +
                                  ".");
            return;
        }
    } else {
        Rando_ResetSlotRecord(record);
        if (!Generate(record)) {
            const std::string& fault = Rando_GenerationFault();
            Rando_ShowSeedFailure(fault.empty()
                                      ? "couldn't place every item. Try again or change settings."
                                      : "no seed can be made: " + fault + ". Try another seed or change settings.");
            return;
        }
    }
    RandoRecord_SetFileType(*record, kRandoFileType);
    SaveRecord::Put<uint64_t>(*record, SaveRecord::kCreatedAt,
                              static_cast<uint64_t>(static_cast<int64_t>(port_getTicksMs())));
}

void Rando_ShowSeedFailure(const std::string& message) {
    sSeedFailure = true;
    Notification::Options failure {};
    failure.prefix = "Seed Failure:";
    failure.prefixColor = ImVec4(1.0f, 0.2f, 0.2f, 1.0f);
    failure.message = message;
    failure.messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
    failure.suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f);
    Notification::Emit(failure);
}

bool Rando_SeedFailurePending(void) {
    return sSeedFailure;
}
