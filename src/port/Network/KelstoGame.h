#pragma once
/* What the game asks of the co-op client. Each hook answers as a lone player would (and
 * sends nothing) unless the client syncs items and flags: the team's broken objects,
 * smashed huts, egg tolls, puzzle steps and counters, podium claims, water stages and
 * the fight of the final battle. Positions handed to the step-hash hooks are whole
 * numbers, so one spot always gives the same hash. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* True while the co-op client syncs items and flags. */
bool Kelsto_IsSyncingItemsAndFlags(void);

void CarryThrow_OnThrow(int32_t markerKind, const Vec3f* start, const Vec3f* target);
/* The puppet of the client on the current map: position and yaw; false when none. */
bool Kelsto_GetClientPosition(uint32_t clientId, Vec3f* position, float* yaw);

/* Objects broken on the co-op partners' maps: a local break of the current map is
 * recorded and sent (OnObjectBroken as a replayed break, RecordBreak as one the object
 * reads back itself); IsBroken is true while items and flags sync and a partner broke
 * the object of that kind at that position. */
void BreakObject_OnObjectBroken(int32_t markerKind, float x, float y, float z);
void BreakObject_RecordBreak(int32_t markerKind, float x, float y, float z);
bool BreakObject_IsBroken(int32_t map, int32_t markerKind, float x, float y, float z);

/* Huts smashed by the team: the loot remembered for a hut of the current map (-1 when
 * none), a smash recorded with its loot, and the level's count (the local count when
 * not syncing). */
void HutSmash_OnSmash(int32_t x, int32_t y, int32_t z, int32_t loot);
int32_t HutSmash_GetState(int32_t x, int32_t y, int32_t z);
int32_t HutSmash_CountForLevel(int32_t localCount);

/* Egg tolls: the team's stage of a toll section of a map (0 when none). */
void EggToll_OnStageChange(int32_t map, int32_t section, int32_t stage);
int32_t EggToll_GetStage(int32_t map, int32_t section);

/* Forget what the team remembers of one level: its broken objects, smashed huts, egg
 * tolls and puzzle steps. */
void BreakObject_ClearLevel(int32_t level);
void HutSmash_ClearLevel(int32_t level);
void EggToll_ClearLevel(int32_t level);
void PuzzleStep_ClearLevel(int32_t level);

/* The piece crane's stage (2 or 4), sent to the team. */
void PieceCrane_OnStage(int32_t stage);

/* Puzzle steps of the current map: the team's step bits, steps marked at a spot, and
 * shared counters (AddToCounter returns local + delta when not syncing). */
int32_t PuzzleStep_GetBits(int32_t puzzle);
int32_t PuzzleStep_GetBitsForMap(int32_t map, int32_t puzzle);
/* The OR of the team's bits of the puzzle on every map of the level (sync or not). */
int32_t PuzzleStep_GetBitsForLevel(int32_t level, int32_t puzzle);
void PuzzleStep_AddBits(int32_t puzzle, int32_t bits);
/* The step hash of a spot: odd and positive, never 0. */
int32_t PuzzleStep_Hash(int32_t x, int32_t y, int32_t z);
bool PuzzleStep_IsStepDone(int32_t puzzle, int32_t x, int32_t y, int32_t z);
void PuzzleStep_MarkStep(int32_t puzzle, int32_t x, int32_t y, int32_t z);
int32_t PuzzleStep_AddToCounter(int32_t counter, int32_t localValue, int32_t delta);
int32_t PuzzleStep_GetCounter(int32_t counter);

/* Podiums of the hub's pictures, one player at a time: 1 when free or claimed for this
 * player, 0 when another player holds the podium (always 1 when not syncing). TryClaim
 * takes a free podium and tells the team; Release gives up the own claim unless the
 * picture is complete. ApplyOwner applies a teammate's claim (the lower client id wins)
 * or release (only from the owner); DropClient forgets a client's claims, ReleaseOwn
 * gives up the own ones (telling the team while connected), Clear forgets all. */
int32_t PodiumSync_IsFree(int32_t podium);
int32_t PodiumSync_TryClaim(int32_t podium);
void PodiumSync_Release(int32_t podium);
void PodiumSync_ApplyOwner(int32_t podium, uint32_t clientId, bool claimed);
void PodiumSync_DropClient(uint32_t clientId);
void PodiumSync_ReleaseOwn(void);
void PodiumSync_Clear(void);
/* The owner of a podium; false when nobody holds it. */
bool PodiumSync_GetOwner(int32_t podium, uint32_t* clientId);

/* The water stage the co-op partners share: a switch toward map with its completion
 * flag, a timed rise of an environment object, and the stage to show for map given the
 * local one. */
void WaterRise_OnSwitch(int32_t map, int32_t completionFlag);
void WaterRise_OnRise(int32_t map, int32_t objectId, int32_t target, float seconds);
int32_t WaterRise_GetState(int32_t map, int32_t localStage);

/* Bit n (0..31) of the flags a teammate changed; false outside that range. */
bool ScopedFlags_IsSet(int32_t n);
/* Gives up this player's authority over the current co-op mini-game. */
void Authority_Release(void);

/* The final battle: the boss's first update resets the sync; FollowerUpdate is asked
 * every boss update and true means another game leads this fight (the boss skips its
 * own phase logic; the follower catches up with the leader's snapshot, takes the
 * statue that reaches her in phase 4 and trails sparks as she flies); Stop ends the
 * sync when the defeat starts; the authority sends its events; a follower's requests
 * return true when sent (the local step is skipped). */
void FightSync_Reset(void);
bool FightSync_FollowerUpdate(void);
void FightSync_Stop(void);
void FightSync_SendAttack(int32_t kind);
void FightSync_SendEvent1(void);
void FightSync_SendEvent2(void);
void FightSync_SendEvent3(void);
void FightSync_SendEvent4(int32_t guardian);
void FightSync_SendEvent5(int32_t guardian, int32_t position);
void FightSync_OnPhaseFlag(int32_t guardian);
bool FightSync_RequestEvent7(int32_t phase);
bool FightSync_RequestEvent8(int32_t guardian, int32_t position);

#ifdef __cplusplus
}
#endif
