#pragma once
// The randomizer's answers to the game's questions about its own progress in a
// randomized slot: whether a plinket, an empty honeycomb or a token counts as
// collected or spawned (by check), how many a level holds (by the items obtained), the
// world changes the six randomizer flags stand for, and the portrait of a randomized
// file on the file-select screen.
//
// Registered once at start-up; every listener acts only in a randomized slot (no
// romhack, a file in play, file type 1), the portrait listener on any slot. Game
// thread.
#include <cstdint>

// "SetRandoInfFlag", the score queries, the level counts and the other behaviour
// answers, and the world-state mirrors on "OnActorSpawn"; each replacing an earlier
// registration.
void WorldState_Register(void);
void WorldState_Unregister(void);
// "OnFileSelectPortrait", replacing an earlier registration.
void FileSelect_Register(void);
void FileSelect_Unregister(void);

// The portrait a file-select position shows: 91 when the record behind it holds a
// randomized game, else 12.
int32_t FileSelect_PortraitForPosition(int32_t position);
