#pragma once
// The randomizer's hooks for collectibles that do not reach the game as plain spawned
// actors: plinkets from scripted spawns and dances, bundle members, molehill lessons,
// note and wimbit counts on map entry, notes loaded as static props and the secret
// items. Each group's registration replaces its earlier one; a hook acts only in a
// randomized slot and, where it belongs to an item kind, only while the slot's stored
// option of that kind is on. Game thread.
#include <cstdint>

struct ActorMarker;
struct ActorRecord;

void BundleBehavior_Register(void);
void PlinketBehavior_Register(void);
void WimbitBehavior_Register(void);
void MolehillBehavior_Register(void);
void NoteBehavior_Register(void);
void PropBehavior_Register(void);
void SecretItemBehavior_Register(void);
// Unregisters every group (tests, and a slot that is no longer randomized).
void MiscBehavior_UnregisterAll(void);

// Removes the actors of the bundle members handed to the game for obtained checks.
void Bundle_FlushDespawnQueue(void);
// The shuffled flag of the first run entry placed at checkId; false when none.
bool Plinket_IsCheckShuffled(int32_t checkId);
// False while map flag 3 is set; else whether the six start-area molehill checks are
// all shuffled and obtained.
bool Molehill_AllQuendleCollected(void);
// The molehill check of the lesson a teacher of spawn number lesson gives (the ability
// it teaches); 0 for a lesson of no molehill check (the start area's greeting and
// farewell, the last world lesson).
int32_t Molehill_CheckOfLesson(int32_t lesson);
// The spawn number of the teacher whose lesson is check's; 0 when none is.
int32_t Molehill_LessonOfCheck(int32_t check);
// The teaching dialog of the molehill lesson that teaches ability; 0 when none does.
int32_t Molehill_TeachingDialog(int32_t ability);
// The check a bundle member other than a honeycomb stands for (0 when none) in level,
// and whether it launches with the check's own launch row rather than as a bundle
// member; a bundle's honeycomb is found as it spawns, by its pending number
// (ObjectBehavior_CheckOfSpawn). A piece the piece list is making (fx_piece_making)
// is that piece's check wherever the rule of its bundle answers a piece: the piece
// list gives one bundle to several pieces of a level.
int32_t Bundle_CheckForMember(int32_t level, int32_t map, int32_t bundle, int32_t member, int32_t x, int32_t y,
                              int32_t z, bool* launchRow);

// Per-frame handlers of special actors, called by the actor-tick listener.
void Prop_OnTick(ActorRecord* actor);
void LevelFlag_OnTick(ActorRecord* actor);
void SecretItem_OnTick(ActorRecord* actor);

// Shared by the groups: the current slot is randomized (and the option is on).
bool MiscBehavior_RandomizedSlot(void);
bool MiscBehavior_OptionOn(int32_t option);
int32_t MiscBehavior_CurrentLevel(void);
