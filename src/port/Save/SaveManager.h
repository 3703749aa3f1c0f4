#pragma once
// The save manager: one JSON file per save slot and "global.json" in the save folder,
// read and written on the game thread through the game's save events.
#include "core2/savedata.h"

#include <filesystem>
#include <mutex>
#include <string>

// Loads or creates the global save file and registers the save listeners; once, after
// the port's events exist.
void SaveManager_Init();
// The path of a save file: under "saves/", or under the active romhack's save folder;
// the folder is made when missing. Empty when the romhack's name cannot name a folder.
std::string SaveManager_GetSavePath(const std::string& fileName);
// The save folder of a romhack: "./saves/~romhacks/" + name; empty when the name
// would reach outside that folder ("/", "\\" or "..", since it comes from a mod archive).
std::string SaveManager_RomhackSaveFolder(const std::string& romhackName);
// The save folder has one owner at a time: the save listeners on the game thread and
// the save dump converter on the main thread hold this lock while they read or write
// slot files.
std::unique_lock<std::recursive_mutex> SaveManager_LockSaveFolder();
// Writes text beside target as target + ".tmp" and moves it over target; on any
// failure target is left as it was and the temporary file removed (logged).
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text);
// Moves an unreadable save file aside as <stem>_invalid_<seconds>.json and tells the
// player message.
void SaveManager_MoveInvalidSaveFile(const std::filesystem::path& fileName, const std::string& message);
// The port's area (byte 120 on) of the record in play, and its index 0 to 3; null and
// -1 while no game is in play. Game thread.
uint8_t* SaveManager_GetActiveSlotSave();
int32_t SaveManager_GetActiveSlot();
// The index of the record most recently loaded into play (0 until one is).
int32_t SaveManager_GetLoadedRecordIndex();
// Writes and reads "global.json": the secret-item word and the bonus-puzzle flags.
void SaveManager_SaveGlobal();
void SaveManager_LoadGlobal();
// Registers or removes the listener that keeps the global file up to date when a
// bonus puzzle is completed, as "gEnhancements.Saving.PersistDorrelsBonus" says.
void SaveManager_RegisterPersistBonusHook();

// A failure injected into the next atomic writes, for tests: the file cannot be
// written, or it cannot replace its target.
enum class AtomicWriteFault { None, Write, Rename };
void SaveManager_SetAtomicWriteFault(AtomicWriteFault fault);
