#pragma once
// The save manager: one JSON file per save slot and "global.json" in the save folder,
// read and written on the game thread through the game's save events.
#include "core2/state/savedata.h"

#include <filesystem>
#include <mutex>
#include <string>

// Removes what saves cut short left in the save folder (the temporary names of the files
// SaveManager_IsSaveFolderFile names, nothing else), loads or creates the global save
// file and registers the save listeners; once, after the port's events exist.
void SaveManager_Init();
// The path of a save file: under "saves/", or under the active romhack's save folder;
// the folder is made when missing. Empty when the romhack's name cannot name a folder,
// or when the folder or one above it in the home is a link or resolves outside the home
// (HomeFolder_Fault): refused with a line in the log and on the screen, once a session,
// games are then neither read nor saved until it is mended.
std::string SaveManager_GetSavePath(const std::string& fileName);
// The save folder of a romhack: "./saves/~romhacks/" + name; empty when the name
// would reach outside that folder ("/", "\\" or "..", since it comes from a mod archive).
std::string SaveManager_RomhackSaveFolder(const std::string& romhackName);
// The save folder has one owner at a time: the save listeners on the game thread and
// the save dump converter on the main thread hold this lock while they read or write
// slot files.
std::unique_lock<std::recursive_mutex> SaveManager_LockSaveFolder();
// Writes text to a new temporary file beside target (DurableFile.h), flushes it to the disk and moves it
// over target; on any failure target is left as it was, the temporary file removed,
// the failure logged and its reason put in reason when given.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string* reason = nullptr);
// Whether the slot file at path may be replaced: it is missing, or it could be read. A
// file written by a newer version is first copied aside as
// <stem>_version<N>_<seconds>.json (logged). When it may not be replaced, reason says why.
bool SaveManager_PrepareToReplace(const std::filesystem::path& path, std::string& reason);
// Tells the player message in a notification (and nothing else). Any thread.
void SaveManager_Notify(const std::string& message);
// A failed write of the file at path: message is told the first time, and not again
// while its writes keep failing (a read-only home, a full disk), until one works
// (SaveManager_NoteWriteWorked). Any thread.
void SaveManager_NotifyWriteFailure(const std::filesystem::path& path, const std::string& message);
void SaveManager_NoteWriteWorked(const std::filesystem::path& path);
// Moves an unreadable save file aside as <stem>_invalid_<seconds>.json and tells the
// player message.
void SaveManager_MoveInvalidSaveFile(const std::filesystem::path& fileName, const std::string& message);
// The port's area (byte 120 on) of the record in play, and its index 0 to 3; null and
// -1 while no game is in play. Game thread.
uint8_t* SaveManager_GetActiveSlotSave();
int32_t SaveManager_GetActiveSlot();
// The index of the record most recently loaded into play (0 until one is).
int32_t SaveManager_GetLoadedRecordIndex();
// Writes and reads "global.json": the secret-item word and the bonus-puzzle flags. A
// failed write is told to the player; the previous file stays. False without a save
// folder.
bool SaveManager_SaveGlobal();
void SaveManager_LoadGlobal();
// Registers or removes the listener that keeps the global file up to date when a
// bonus puzzle is completed, as "gEnhancements.Saving.PersistDorrelsBonus" says.
void SaveManager_RegisterPersistBonusHook();
