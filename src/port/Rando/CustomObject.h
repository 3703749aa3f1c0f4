#pragma once
// Custom objects: the game's own actor of a placed item, standing at a check's place
// and carrying the check's id on its marker, so that the game's pick-up code collects
// it and the randomizer knows which check it was. This module spawns them (at once,
// queued for the next spawn pass, or launched like a bundle member), keeps the checks
// whose object stands in the current map, collects checks and gives the item effects
// the game's pick-up code does not give.
//
// Game thread only. A look-up that finds no row (an item without a colour, an object
// without an actor row) is logged once and answers the neutral value: nothing is
// spawned, the default colour is used.
#include <cstdint>

struct ActorDescriptor;
struct ActorRecord;
struct BundleRow;
struct Prop;

// The checks whose object was spawned in the current map and is not collected yet.
bool CustomObject_IsPending(int32_t checkId);
void CustomObject_RemovePending(int32_t checkId);
// Queues a spawn of checkId's object at (x, y, z) for the next spawn pass.
void CustomObject_QueueSpawn(int32_t x, int32_t y, int32_t z, int32_t checkId);
// Per map entry: a new map empties the pending and queued lists; re-entering map 7 or
// 27 re-arms the queued spawns instead.
void CustomObject_ResetForMap(void);
// Spawns the queued objects not spawned yet (nothing on the file-select map).
void CustomObject_RunDeferredSpawns(void);

// The object of a shuffled check at (x, y, z): null when the check is 0, already
// pending or not shuffled, when deferred (queued instead), or when nothing is shown
// (an obtained check without junk). An obtained check shows the given vanilla actor's
// kind when there is one.
ActorRecord* CustomObject_SpawnForCheck(int32_t checkId, int32_t x, int32_t y, int32_t z, bool deferred,
                                        ActorRecord* vanillaActor);
// Creates the actor of descriptor for checkId at (x, y, z) and marks it pending; null
// for check 0 or when the game cannot create it.
ActorRecord* CustomObject_SpawnActor(int32_t checkId, int32_t x, int32_t y, int32_t z,
                                     const ActorDescriptor* descriptor, uint32_t spawnFlags);
// The actor that shows objectId, created for checkId at (x, y, z) and marked pending;
// null when the object has no actor or the game cannot create it.
ActorRecord* CustomObject_SpawnObject(int32_t checkId, int32_t objectId, int32_t x, int32_t y, int32_t z);
// The actor and spawn flags that show objectId; false (nothing written) for an object
// without an actor.
bool CustomObject_ActorForObject(int32_t objectId, const ActorDescriptor** descriptor, uint32_t* spawnFlags);
// The live object of checkId, spawned above the check's place when none is pending;
// null when its item has no object.
ActorRecord* Rando_FindActorForCheck(int32_t checkId);

// Sends actor flying out like a member of bundle bundleType with the launch values of
// its definition def (a row of the game's bundle table), turned by angle degrees.
// Nothing for a null actor or definition.
void CustomObject_LaunchActor(ActorRecord* actor, int32_t bundleType, const BundleRow* def, float angle);
// Sends actor flying with checkId's launch row (plain: the built-in upward launch).
void CustomObject_Launch(int32_t checkId, ActorRecord* actor, bool plain);

// Marks checkId's run entry and stored state obtained when it is not yet. A remote
// collection gives the item effect too; a local one announces it and raises
// "OnRandoCheckObtained".
void CustomObject_Collect(int32_t checkId, bool remote);
// Collects the check of a touched custom object, with its item effect.
void CustomObject_CollectByProp(Prop* prop);
// The item's effects the game's pick-up code does not give (wimbit and note counts,
// the secret-item credits).
void CustomObject_GiveItemEffect(int32_t checkId);
// The spawn-queue callback: spawns checkId's object at (x, y, z), launches it upward
// and plays its jingle.
void CustomObject_SpawnRewardDeferred(int32_t checkId, int32_t x, int32_t y, int32_t z);
void CustomObject_PlayAppearJingle(int32_t checkId);

// The collection toast, with "gRandoSettings.RandoNotifications" on, collector "You".
void Rando_NotifyCheckCollected(int32_t checkId);
void Rando_NotifyCollected(int32_t checkId, const char* collector);
// Sets the randomizer flag the newly obtained checkId stands for.
void WorldState_OnCheckCollected(int32_t checkId);

// The wimbit marker kind (90 to 94) that shows objectId; 0 for any other object.
int32_t Rando_GetWimbitMarkerKind(int32_t objectId);
