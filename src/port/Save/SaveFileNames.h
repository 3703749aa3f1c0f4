#pragma once
// What the save manager and the global save file both name: the file that belongs to
// every game file together, and the setting that keeps the completed bonus puzzles
// across game files.
inline constexpr const char* kGlobalFileName = "global.json";
inline constexpr const char* kPersistBonusCVar = "gEnhancements.Saving.PersistDorrelsBonus";
