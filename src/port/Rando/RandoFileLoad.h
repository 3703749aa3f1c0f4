#pragma once
// The randomizer at start-up and when a game file is chosen: whether the file is a
// randomizer file, and where its placement comes from (a new seed, a spoiler file, or
// the file's own record). Also the one-time refusal of a file start after a seed
// failure.
//
// Game thread for the listeners (the game raises their events there); Rando_Init runs
// on the main thread at start-up, before the game thread starts.
#include "core2/state/savedata.h"

#include <string>

// Creates the "randomizer" folder when it is missing, lists the spoiler files and
// registers the file-load, world-state and file-select listeners. A folder that
// cannot be created is logged and shown as a notification: start-up goes on, and only
// writing spoiler files fails.
void Rando_Init(void);
// The world-state and file-select listeners, then the file-load ones.
void Rando_RegisterMiscBehaviors(void);
// Registers "OnGameLoad", "OnSaveLoad", "VanillaBehavior", "OnGameStart",
// "OnLoadFileSelect" and "InitRandoEvents" (the object behaviours), each replacing an
// earlier registration.
void RandoFileLoad_Register(void);
void RandoFileLoad_Unregister(void);

// "OnSaveLoad" (a SaveBufferEvent): an existing randomizer file gets its run state back
// (whatever the settings say now); a new file, with the randomizer on and no romhack
// active, is reset and gets a placement from the chosen spoiler file or a new seed,
// then file type 1. Any other file keeps an empty run state.
void Rando_OnFileLoad(void* event);

// Shows "Seed Failure:" with message and refuses the next file start once.
void Rando_ShowSeedFailure(const std::string& message);
// Whether a seed failure waits to refuse the next file start.
bool Rando_SeedFailurePending(void);
