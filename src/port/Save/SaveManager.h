#pragma once
// The save manager as start-up and the port's shims use it.
#include <string>

// Loads or creates the global save file and registers the save listeners; once, after
// the port's events exist.
void SaveManager_Init();
// The path of a save file: under "saves/", or under the active romhack's save folder;
// the folder is made when missing.
std::string SaveManager_GetSavePath(const std::string& fileName);
