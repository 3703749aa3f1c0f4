#pragma once
/* Behaviours several romhacks share, each switched on by a configuration call with
 * the hack's data. The per-hack registrations make the calls at start-up, on the main
 * thread, before the game thread runs; the listeners then run on the game thread.
 * Every call first removes the listeners it registered before, so it may be repeated.
 * The lists passed in belong to the calling hack's static data: the hooks keep
 * pointers to them. */
#include "core2/actor/actor.h"
#include "core2/actor/actor_patch.h"

#include <stdint.h>

/* Puzzle pieces of another level that count for level (1 to 10). */
typedef struct HackPuzzleGroup {
    int32_t level;
    const int32_t* pieces;
    int32_t count;
} HackPuzzleGroup;

/* A transition rule between two maps (0 in either: any map): the kinds of the exit
 * from the first and of the entry into the second. */
typedef struct HackTransitionRule {
    int32_t fromMap;
    int32_t toMap;
    int32_t entryKind;
    int32_t exitKind;
} HackTransitionRule;

typedef struct HackMapGroup {
    const int32_t* maps;
    int32_t count;
} HackMapGroup;

/* Spawn flags of an actor id: (flags & ~clearMask) | setMask, and the draw scale its
 * descriptor is drawn with when not 0. */
typedef struct HackActorFlagOverride {
    int32_t actorId;
    uint32_t clearMask;
    uint32_t setMask;
    int32_t drawScale;
} HackActorFlagOverride;

/* With note retention on: actorId (when 0 or more) is never spawned. */
void HackShared_SetSpawnSuppressedActor(int32_t actorId);
/* With note retention on: the collectible sweep runs every frame. */
void HackShared_EnableCollectibleSweep(void);
/* Switches the two hooks above by "gEnhancements.Gameplay.NoteRetention"; filed
 * under that variable, so it runs at start-up and on each change. */
void HackShared_UpdateNoteRetention(void);
/* The dialogs of these text ids are not opened. */
void HackShared_SetVetoedDialogs(const int32_t* textIds, int32_t count);
/* The game returns to the file select instead of its first map, START always skips
 * the intro cutscenes, and the cutscene map 131 never plays on spawn. */
void HackShared_EnableFileSelectExits(void);
/* Adds bit (value & 31) of each value to the hint bits marked shown on save load. */
void HackShared_SetHintsShownOnLoad(const int32_t* values, int32_t count);
/* Per-level piece counts: groups move pieces to another level, excluded pieces
 * count nowhere. */
void HackShared_SetPuzzleCountRules(const HackPuzzleGroup* groups, int32_t groupCount, const int32_t* excluded,
                                    int32_t excludedCount);
/* The most pieces any level counts; 0 for no cap. */
void HackShared_SetPuzzleCountCap(int32_t cap);
/* At every map load, a world-entry picture whose placed count is above its piece cost
 * (the game configuration's) is cut to the cost. */
void HackShared_EnablePictureClamp(void);
void HackShared_SetActorFlagOverrides(const HackActorFlagOverride* overrides, int32_t count);
void HackShared_SetTransitionOverrides(const HackTransitionRule* rules, int32_t count);
/* A warp between two maps of one group keeps the location music suspended. */
void HackShared_SetMusicKeepGroups(const HackMapGroup* groups, int32_t count);
/* Patches the actor kinds (actor_patch_set); a patch that finds no room is logged and
 * left out. */
void HackShared_PatchActors(const ActorPatch* patches, int32_t count);

/* Applies the active hack's spawn-flag override of the descriptor's actor id to
 * *flags; no change without a hack or an override. An override's draw scale is kept
 * for the descriptor from then on (HackShared_DrawScale). */
void HackShared_ApplyActorFlagOverride(const ActorDescriptor* descriptor, uint32_t* flags);
/* The draw scale of a descriptor: an applied override's, else its own. */
uint16_t HackShared_DrawScale(const ActorDescriptor* descriptor);

/* Removes every listener of the hooks, forgets their configuration, ends the actor
 * patches and brings back the game's touch table, level exits and totals rows (the
 * tests'). */
void HackShared_Reset(void);

/* Start-up ("BOOT"): switches the identified known hack's behaviours on, once; no
 * effect without one. */
void HackShared_RegisterKnownHack(void);
/* Start-up ("BOOT"): with a known hack, keeps the romhack's pause-menu titles
 * centred where the game's own titles stood. */
void HackShared_RegisterVanillaBehaviorHook(void);
