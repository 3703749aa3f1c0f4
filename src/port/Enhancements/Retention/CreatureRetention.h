#pragma once
/* Creature retention: the five collectible creatures of each level (actors 94 to 98,
 * marker kinds 90 to 94) stay collected across visits while
 * "gEnhancements.Gameplay.WimbitRetention" is on or co-op forces it. Each level's
 * collected colours are a mask in the active save record (bits 1, 2, 4, 8, 16; 31 all
 * five). A level whose five were collected but whose reward piece was neither collected
 * nor spawned gets its creatures back on the next entry, so that the piece can still be
 * earned. The game's item counter 18 holds the current level's mask. Game thread. */
#include <stdint.h>

/* Told by the game's creature pick-up (after it added the colour to item 18) with the
 * creature's marker kind: a colour not held yet is added to the level's mask and
 * "OnCollectibleCollected" raised (kind 4, the colour bit). */
void CreatureRetention_OnSpawnCheck(int32_t markerKind);

/* Whether the level's mask keeps its creatures away now: false with retention off or
 * outside levels 1 to 31; with all five collected, only while the reward piece is
 * collected or spawned this visit. */
bool CreatureRetention_IsActive(int32_t level);
/* The level's mask; 0 outside 1 to 31 or without a record. */
uint8_t CreatureRetention_GetMask(int32_t level);
/* The colour bit of a creature actor id (94 → 16, 95 → 4, 96 → 1, 97 → 8, 98 → 2); 0
 * for other ids. */
uint8_t CreatureRetention_ColorBit(int32_t actorId);

/* Co-op. A teammate collected the colours bits on map: added to that map's level, item
 * 18 follows when it is the current level, and on this map the live creatures of those
 * colours are removed. No event is raised. */
void CreatureRetention_SetCollected(int32_t map, uint8_t bits, bool onThisMap);
/* After the block was replaced: item 18 takes the current level's mask. */
void CreatureRetention_OnLevelEnter(void);
/* The 32-byte block of masks; size 0 and null without a record. */
void CreatureRetention_GetBlock(int32_t* size, uint8_t** block);
/* Forces retention on (or lets the setting decide again); the hooks follow a change. */
void CreatureRetention_SetEnabled(bool forced);
