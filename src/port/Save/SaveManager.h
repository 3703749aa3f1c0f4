#pragma once
// The save manager as start-up uses it.

// Loads or creates the global save file and registers the save listeners; once, after
// the port's events exist.
void SaveManager_Init();
