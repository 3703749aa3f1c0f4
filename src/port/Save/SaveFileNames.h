#pragma once
// What the save manager and the global save file both name: the file that belongs to
// every game file together, and the setting that keeps the completed bonus puzzles
// across game files; and the names of the files a save folder holds, so that what is
// removed from it at start is what the saves wrote and nothing of the player's.
#include <cstdint>
#include <string>

inline constexpr const char* kGlobalFileName = "global.json";
inline constexpr const char* kPersistBonusCVar = "gEnhancements.Saving.PersistDorrelsBonus";

// The stem of the copy of a slot file kept before a save replaces one written by a newer
// version: "<slot stem>_version<version>_<seconds>".
std::string SaveManager_VersionCopyStem(const std::string& slotStem, int64_t version, int64_t seconds);
// The stem of the copy kept before a co-op team's save replaces a slot file:
// "<slot stem>_before_team".
std::string SaveManager_TeamCopyStem(const std::string& slotStem);
// Whether a file of a save folder named so is one the saves replace: the global save,
// a slot file, or a kept copy of one (under the stems above, numbered as
// Corran::UnusedPathIn numbers them, ".json").
bool SaveManager_IsSaveFolderFile(const std::string& name);
