// The save manager's folders, start-up and listeners on the game's save events.
#include "Save/SaveManager.h"

#include "Save/SaveFileNames.h"
#include "Save/SaveRecordLayout.h"
#include "Save/SaveSlotFormat.h"

#include "Enhancements/Events/PortEvents.h"
#include "GameShims.h"
#include "HomeFolder.h"
#include "InitRegistry.h"
#include "Rando/RandoSave.h"
#include "Romhack/ModMenu.h"
#include "SaveSlotFile.h"
#include "UI/Notification.h"
#include "core2/gc/fileselect.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr const char* kSource = "src/port/Save/SaveManager.cpp";
constexpr int32_t kRecordCount = 4;
constexpr int32_t kSlotCount = 3;
constexpr int32_t kResultLoaded = 0;
constexpr int32_t kResultNothing = 2;

const std::string sBaseFolder = Corran::Context::MakePathInAppDirectory("saves");

ListenerID sPersistBonusListener = LISTENER_ID_NONE;
// Recursive, so that a thread already holding the folder can run a listener here that locks it
// again.
std::recursive_mutex sSaveFolderMutex;
// Set by OnGameLoad from the event's slot field; it stays 0 until a first game is loaded.
int32_t sLoadedRecordIndex = 0;
// The refusals of a save folder told on the screen, each once a session.
std::mutex sToldMutex;
// Each key is the folder and the fault together, so the same folder refused for another reason is
// told again.
std::set<std::string> sToldRefusals;

RegisterInitFunc sPersistBonusHook(SaveManager_RegisterPersistBonusHook, { kPersistBonusCVar });

// A romhack's name comes from its archive: it may name a folder below the romhack
// saves and nothing else.
bool IsSafeFolderName(const std::string& name) {
    // Any ".." is refused, even inside a longer name such as "a..b". An empty name passes;
    // SaveFolder handles that case before it asks for a romhack folder.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Worked out anew at each call, so paths follow the active romhack. The result is empty when the
// romhack's name is refused.
std::string SaveFolder() {
    const std::string romhack = ModMenu_GetActiveRomhackName();
    return romhack.empty() ? sBaseFolder : SaveManager_RomhackSaveFolder(romhack);
}

void TellRefusedFolder(const std::string& folder, const std::string& fault) {
    {
        // The lock covers only the set; it is released before the logging and the notification
        // below.
        const std::lock_guard lock(sToldMutex);
        if (!sToldRefusals.insert(folder + "\n" + fault).second) {
            return;
        }
    }
    SPDLOG_ERROR("SaveManager: refusing the save folder \"{}\": {}; games are neither read nor saved until it is a "
                 "folder of the home",
                 Corran::EscapeForLog(folder), Corran::EscapeForLog(fault));
    SaveManager_Notify("Games are not saved: the save folder \"" + Corran::EscapeForLog(folder) + "\" is refused (" +
                       Corran::EscapeForLog(fault) + ").");
}

// The save folder in use, made when missing; empty when there is none: a romhack name
// that names no folder, or a folder that leads out of the home (a link, told once).
std::string UsableSaveFolder() {
    const std::string folder = SaveFolder();
    if (folder.empty()) {
        return "";
    }
    // The check comes before create_directories, so that no folder is made through a path that was
    // refused.
    if (const std::string fault = HomeFolder_Fault(".", folder); !fault.empty()) {
        TellRefusedFolder(folder, fault);
        return "";
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A failure here is only logged and the path is still returned; a later write into the folder
    // then reports its own failure.
    if (error) {
        SPDLOG_ERROR("SaveManager: failed to create save directory \"{}\": {}", Corran::EscapeForLog(folder),
                     error.message());
    }
    return folder;
}

// The failure text is a format string chosen at run time, so the compiler does not check it: it
// must have places for the path and the error message, in that order. Removing a file that does
// not exist is no error and logs nothing.
void RemoveSlotFile(const std::string& path, const char* failure) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        SPDLOG_ERROR(fmt::runtime(failure), Corran::EscapeForLog(path), error.message());
    }
}

// The result starts as nothing and changes only once a record has been copied out, so every
// failure shows the slot as empty. A file that cannot be opened is left in place, while one that
// cannot be read is moved aside. The event is marked handled in all these cases.
void OnSaveFileLoad(void* record) {
    const auto folder = SaveManager_LockSaveFolder();
    auto* event = static_cast<SaveFileLoadEvent*>(record);
    const std::string name = SaveManager_SlotFileName(event->slot);
    event->result = kResultNothing;
    try {
        const std::unique_ptr<SaveBuffer> loaded = SaveManager_LoadSlot(event->slot);
        // A zero slot byte means that the loaded record holds no game. The buffer behind data must
        // have room for a whole SaveBuffer.
        if (event->data != nullptr && loaded->game[SaveRecord::kSlotByte] != 0) {
            // The first game byte marks a record as in use: OnSaveFileSave takes zero there for an
            // erased game, and OnSaveLoad takes it for a new one.
            loaded->game[0] = SAVEBUFFER_MARKER;
            std::memcpy(event->data, loaded.get(), sizeof(SaveBuffer));
            event->result = kResultLoaded;
        }
    } catch (const SaveFileOpenError& error) {
        // Nothing says the file is damaged: it stays as it is, and no save replaces it.
        SPDLOG_ERROR("SaveManager: could not open \"{}\"; leaving it as it is: {}", name,
                     Corran::EscapeForLog(error.what()));
        SaveManager_Notify("Could not open " + name + " (" + error.what() + "). It was left as it is; Game " +
                           std::to_string(SaveManager_SlotFileNumber(event->slot)) + " shows as empty.");
    } catch (const std::exception& error) {
        SPDLOG_ERROR("SaveManager: {} cannot be read: {}", name, Corran::EscapeForLog(error.what()));
        SaveManager_MoveInvalidSaveFile(name, "Something went wrong trying to load " + name +
                                                  ". Original save file has been backed up.");
    }
    event->handled = true;
}

void OnSaveFileSave(void* record) {
    const auto folder = SaveManager_LockSaveFolder();
    auto* event = static_cast<SaveFileSaveEvent*>(record);
    const std::string path = SaveManager_GetSavePath(SaveManager_SlotFileName(event->slot));
    if (path.empty()) {
        // Why there is no save folder was told once; nothing is written or removed.
        SPDLOG_ERROR("SaveManager: game {} was not saved: there is no save folder",
                     SaveManager_SlotFileNumber(event->slot));
        event->handled = true;
        return;
    }
    // A zero first byte stands for an erased game, whose file is removed instead of written.
    if (event->record->game[0] != 0) {
        const nlohmann::json doc = SaveManager_BuildSlotJson(*event->record);
        std::string reason;
        // The order matters: the write runs only after PrepareToReplace has succeeded, so a failed
        // preparation leaves the previous file in place. Whichever step fails supplies the reason
        // used below.
        if (!doc.is_null() && !doc.empty() &&
            (!SaveManager_PrepareToReplace(path, reason) ||
             !WriteFileAtomically(path, SaveManager_JsonToString(doc), &reason))) {
            SPDLOG_ERROR("SaveManager: game {} was not saved: {}", SaveManager_SlotFileNumber(event->slot), reason);
            SaveManager_NotifyWriteFailure(path, "Game " + std::to_string(SaveManager_SlotFileNumber(event->slot)) +
                                                     " was not saved: " + reason + ". Its previous save is kept.");
        } else {
            SaveManager_NoteWriteWorked(path);
        }
    } else {
        RemoveSlotFile(path, "SaveManager: failed to remove erased save file \"{}\": {}");
    }
    // The shared data is written after a failed slot write or an erasure too, as it does not
    // depend on this slot's file.
    SaveManager_SaveGlobal();
    event->handled = true;
}

void OnSaveClear(void* record) {
    auto* event = static_cast<SaveBufferEvent*>(record);
    // Only the game bytes are cleared; the extension part of the buffer keeps its contents.
    std::memset(event->buffer->game, 0, sizeof(event->buffer->game));
    event->handled = true;
}

void OnGameErase(void* record) {
    const auto folder = SaveManager_LockSaveFolder();
    const int32_t slot = static_cast<SaveSlotEvent*>(record)->slot;
    const std::string name = SaveManager_SlotFileName(slot);
    const std::string path = SaveManager_GetSavePath(name);
    std::error_code error;
    // An empty path skips the removal. A missing file returns false without an error, so neither
    // message below is logged for it.
    const bool removed = !path.empty() && std::filesystem::remove(path, error);
    if (error) {
        SPDLOG_ERROR("SaveManager: failed to delete erased save file \"{}\": {}", name, error.message());
    } else if (removed) {
        SPDLOG_INFO("SaveManager: deleted erased save file \"{}\"", name);
    }
    if (slot >= 0 && slot < kSlotCount) {
        // The slot's record can sit at another index, so it is looked up first. The extension is
        // cleared here because OnSaveClear leaves it alone.
        if (SaveBuffer* buffer = fileselect_record_get(fileselect_slot_record_index(slot))) {
            std::memset(buffer->extension, 0, sizeof(buffer->extension));
        }
    }
}

void OnGameFileErase(void* record) {
    fileselect_open_slot(static_cast<SaveSlotEvent*>(record)->slot);
}

void OnGameLoad(void* record) {
    sLoadedRecordIndex = static_cast<SaveSlotEvent*>(record)->slot;
}

void OnGameLoadGlobal(void*) {
    SaveManager_LoadGlobal();
}

void OnSaveLoad(void* record) {
    SaveBuffer* buffer = static_cast<SaveBufferEvent*>(record)->buffer;
    // Only a record without a game gets a creation time; a loaded one has its first byte set and
    // keeps the time it came with.
    if (buffer->game[0] == 0) {
        SaveRecord::Put<uint64_t>(*buffer, SaveRecord::kCreatedAt,
                                  static_cast<uint64_t>(static_cast<int64_t>(port_getTicksMs())));
    }
}

void OnBonusComplete(void*) {
    SaveManager_SaveGlobal();
}

struct Listener {
    // A pointer rather than the id itself, because this table is built before start-up assigns the
    // ids; SaveManager_Init reads the current value through it.
    EventID* event;
    EventCallback function;
    int32_t priority;
};

// OnGameLoad appears twice, at different priorities: one listener notes the record index, the
// other reloads the shared data from its file.
const Listener kListeners[] = {
    { &PortEventIds::OnSaveFileLoad, OnSaveFileLoad, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnSaveFileSave, OnSaveFileSave, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnGameErase, OnGameErase, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnSaveClear, OnSaveClear, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnGameFileErase, OnGameFileErase, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnGameLoad, OnGameLoad, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnSaveLoad, OnSaveLoad, EVENT_PRIORITY_NORMAL },
    { &PortEventIds::OnGameLoad, OnGameLoadGlobal, EVENT_PRIORITY_LOW },
};

} // namespace

// The folder stays locked for as long as the caller keeps the returned object. Dropping the result
// at once would unlock it again immediately.
std::unique_lock<std::recursive_mutex> SaveManager_LockSaveFolder() {
    return std::unique_lock<std::recursive_mutex>(sSaveFolderMutex);
}

// Must run after the port's events are registered, since listeners whose event has no id yet are
// passed over and not tried again here.
void SaveManager_Init() {
    if (const std::string folder = UsableSaveFolder(); !folder.empty()) {
        Corran::RemoveStaleTemporaryFilesIn(folder, SaveManager_IsSaveFolderFile);
    }
    SaveManager_LoadGlobal();
    std::error_code error;
    const std::string globalPath = SaveManager_GetSavePath(kGlobalFileName);
    // Loading comes first because it moves an unreadable global file aside; this test then finds
    // none and a fresh one is written. A failed existence test does not count as missing, so a
    // file that may be there is not overwritten.
    if (!globalPath.empty() && !std::filesystem::exists(globalPath, error) && !error) {
        SaveManager_SaveGlobal();
    }
    for (const Listener& listener : kListeners) {
        // An event start-up did not register has no raiser to listen to.
        if (*listener.event != EVENT_ID_NONE) {
            EventSystemRegisterListener(*listener.event, listener.function, listener.priority, kSource, __LINE__);
        }
    }
}

// Only builds the path: "MyHack" gives saves/~romhacks/MyHack in the app directory. Creating the
// folder and checking that it lies in the home are left to UsableSaveFolder.
std::string SaveManager_RomhackSaveFolder(const std::string& romhackName) {
    if (!IsSafeFolderName(romhackName)) {
        SPDLOG_ERROR("SaveManager: refusing the romhack save folder name \"{}\"", Corran::EscapeForLog(romhackName));
        return "";
    }
    return Corran::Context::MakePathInAppDirectory("saves/~romhacks/" + romhackName);
}

// Asking for a path also creates the folder when needed. An empty result means there is no usable
// folder, and callers must test for it before they touch a file.
std::string SaveManager_GetSavePath(const std::string& fileName) {
    const std::string folder = UsableSaveFolder();
    return folder.empty() ? "" : folder + "/" + fileName;
}

void SaveManager_MoveInvalidSaveFile(const std::filesystem::path& fileName, const std::string& message) {
    const std::string path = SaveManager_GetSavePath(fileName.string());
    if (path.empty()) {
        SPDLOG_ERROR("Failed to move invalid save file");
        return;
    }
    const std::filesystem::path source = path;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link still counts as present and
    // is moved aside.
    const auto status = std::filesystem::symlink_status(source, error);
    // Any status but not_found, an unknown one included, leads to an attempt to move. For
    // global.json the new stem would be, for example, "global_invalid_1700000000". If the file is
    // already gone, the message is still shown.
    if (status.type() != std::filesystem::file_type::not_found) {
        // Under a name no earlier copy has: files moved aside in the same second are all kept.
        const std::filesystem::path target = Corran::MoveAsideDurably(
            source, fileName.stem().string() + "_invalid_" + std::to_string(seconds), ".json", error);
        // Returning here keeps the player from being told of a backup that was not made.
        if (target.empty()) {
            SPDLOG_ERROR("Failed to move invalid save file \"{}\": {}", Corran::EscapeForLog(source.string()),
                         error.message());
            return;
        }
    }
    SPDLOG_INFO("{}", message);
    SaveManager_Notify(message);
}

void SaveManager_Notify(const std::string& message) {
    Notification::Emit({ .itemIcon = nullptr,
                         .prefix = "",
                         .prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f),
                         .message = message,
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .remainingTime = 0.0f });
}

int32_t SaveManager_GetActiveSlot() {
    // The cast turns a negative index into a large one, -1 into 65535, so the single upper bound
    // rejects both ends of the range.
    const auto index = static_cast<uint16_t>(RandoSave_ActiveRecordIndex());
    if (index >= kRecordCount || fileselect_state_get() == -1) {
        return -1;
    }
    return index;
}

// The pointer leads into the live record, so writes through it change that record directly. It is
// null when no slot is active or the record is missing.
uint8_t* SaveManager_GetActiveSlotSave() {
    const int32_t index = SaveManager_GetActiveSlot();
    SaveBuffer* record = index >= 0 ? fileselect_record_get(index) : nullptr;
    return record != nullptr ? record->extension : nullptr;
}

int32_t SaveManager_GetLoadedRecordIndex() {
    return sLoadedRecordIndex;
}

// Can be called repeatedly: the old listener goes first, so at most one is ever registered, and
// switching the setting off leaves none. While registered, it writes the shared save as soon as a
// bonus puzzle is completed.
void SaveManager_RegisterPersistBonusHook() {
    if (sPersistBonusListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::OnDorrelsBonusComplete, sPersistBonusListener);
        sPersistBonusListener = LISTENER_ID_NONE;
    }
    // Until start-up registers the port's events there is no bonus puzzle to hear.
    if (PortEventIds::OnDorrelsBonusComplete != EVENT_ID_NONE && CVarGetInteger(kPersistBonusCVar, 0) != 0) {
        sPersistBonusListener = EventSystemRegisterListener(PortEventIds::OnDorrelsBonusComplete, OnBonusComplete,
                                                            EVENT_PRIORITY_NORMAL, kSource, __LINE__);
    }
}
