#pragma once
// The randomizer's object behaviours while a randomized file is played: the game's
// collectibles spawned at a shuffled check's place are replaced by the check's custom
// object, custom objects survive the game's actor save-states, touching one collects
// its check, the game's searches for a few particular actors find the custom object
// that replaced them, and special actors get their per-frame handlers.
//
// Registered on every "InitRandoEvents": the per-kind groups first, then the listeners
// here, which stay registered only while the slot is randomized (no romhack, a file in
// play, file type 1). A look-up that misses leaves the game's object as it is. Game
// thread.
#include "core1/vec3.h"

#include <cstdint>

// The "InitRandoEvents" listener (registered by the randomizer at start-up).
void Rando_OnInitRandoEvents(void* event);
void ObjectBehavior_Register(void);
void ObjectBehavior_Unregister(void);

// Whether an actor id may stand for an item: the collectible objects, and with the
// junk option's console variable at 1 the current junk list's objects.
bool Rando_IsRandoObjectId(int32_t actorId);
// Whether an excluded check of the current map's level stands exactly at (x, y, z).
bool Rando_IsExcludedPosition(int32_t x, int32_t y, int32_t z);
// The check standing at (x, y, z): the places learned from the current map's spawn
// records first, then the check table's; 0 when none.
int32_t ObjectBehavior_CheckAtPosition(int32_t x, int32_t y, int32_t z);

// The check of level that the game's object actorId stands for, told by what the game
// knows of it: a plinket's, an empty honeycomb's, a token's or a secret egg's number,
// the key as the seventh secret item, a wimbit by its colour; 0 for an object the game
// does not tell apart (a note) and for a number of another world's object.
int32_t ObjectBehavior_CheckOfObject(int32_t actorId, int32_t number, int32_t level);

// The check of level that the game's object actorId made at run time with number
// stands for: an empty honeycomb takes the number the game set pending (a switch's, a
// drop's), a plinket the piece list's it is spawned for; the game gives other objects
// made off their map's records no number, so none.
int32_t ObjectBehavior_CheckOfRunTimeObject(int32_t actorId, int32_t number, int32_t level);
// The number a randomized file gives the token the game numbers number on map at
// position: a token the game numbers twice gets its own whatever the fixes' setting.
int32_t ObjectBehavior_TokenNumberInFile(int32_t map, const int32_t position[3], int32_t number);
// The check of the object actorId spawning at (x, y, z) in the current map: the check
// standing there (ObjectBehavior_CheckAtPosition); else, away from the map's spawn
// records of actorId, the run-time object's (the game's pending number, the piece
// list's); 0 when none.
int32_t ObjectBehavior_CheckOfSpawn(int32_t actorId, int32_t x, int32_t y, int32_t z);

// The places of the checks whose objects the game tells apart, learned from the spawn
// records of the map in play: a plinket's, an empty honeycomb's and a token's number as
// the game derives it from the map (the zone it stands in; on the map of two
// honeycombs its height), a secret egg's number from its record's parameter, the key
// as the seventh secret item and a wimbit by its world and colour. Only checks of the
// map's level are learned. Learning again replaces what was learned; the checks of the
// map's level still without a place are counted in one log line.
void ObjectBehavior_LearnCheckPositions(void);
// Learns the current map's places unless they were learned for it since the last
// forgetting: the map's spawn records are read before its first actor spawns.
void ObjectBehavior_LearnMapOnce(void);
// Records checkId's place for the current map, whose places then count as learned (the
// learning walk, and tests).
void ObjectBehavior_LearnCheckPosition(int32_t checkId, int32_t x, int32_t y, int32_t z);
// Forgets the learned places (a map is being entered: its records are not read yet).
void ObjectBehavior_ForgetCheckPositions(void);
// The learned place of checkId; false when none.
bool ObjectBehavior_LearnedPosition(int32_t checkId, int32_t out[3]);

// The touch of the wimbit reward marker: each level (1 to 9) whose five wimbit items
// are obtained gets its wimbit piece check queued 200 above at, unless it is pending.
void ObjectBehavior_WimbitSweep(const Vec3f* at);
// Whether the sweep hands out level's wimbit reward: the levels 1 to 9. The reward of
// another level comes when its fifth wimbit item is collected, in its world too.
bool ObjectBehavior_SweepHandsOutReward(int32_t level);

// Saved custom-object places (check id to place) kept across map changes.
void ObjectBehavior_ClearSavedPositions(void);
int32_t ObjectBehavior_SavedPositionCount(void);
