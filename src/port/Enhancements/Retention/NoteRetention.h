#pragma once
/* Note retention: every note of a map gets a stable id (0 to 127, in the order the game
 * offers them on the map: note bundles and note props share the count) and collected
 * notes are remembered per map in the note bitmap of the active save record, so that
 * with "gEnhancements.Gameplay.NoteRetention" on (or forced by co-op) notes collected
 * on an earlier visit stay gone and the level's note counter starts at the retained
 * count. While retention applies this module spawns every note itself, whether the
 * option is on or not: bundle notes at once, prop notes one spawn later; a note
 * collected during a visit never comes back in that visit. Notes of maps above 255 and
 * the 129th note of a map on are left to the game and never remembered. Game thread. */
#include <stdint.h>

typedef struct ActorMarker ActorMarker;

/* The game's map load: note ids start again at 0 and no prop note waits to spawn. */
void NoteRetention_ResetIds(void);
/* The game frees the map's actors: no note is live any more. */
void NoteRetention_OnLevelLoad(void);
/* The player touched the note of marker: its bit is set (also with the option off),
 * it stays gone this visit, and a note not collected before raises
 * "OnCollectibleCollected" (kind 3, the note id). Markers of other kinds, and notes
 * this module did not spawn, are ignored. */
void NoteRetention_OnNoteSpawn(ActorMarker* marker);

/* Whether note of map is in the bitmap; false without a record or out of range. */
bool NoteRetention_IsCollected(int32_t map, int32_t note);
/* Sets the note's bit (in range, with a record). */
void NoteRetention_MarkBit(int32_t map, int32_t note);
/* The retained notes of every map of the level. */
int32_t NoteRetention_CountForLevel(int32_t level);
/* True when the option is on or co-op forces it. */
bool NoteRetention_IsOn(void);

/* Co-op. A teammate collected the note: a new one counts toward the note counter (its
 * level is the current one) or the level's best note score (another level); on this map
 * its live note is removed. */
void NoteRetention_SetCollected(int32_t map, int32_t note, bool onThisMap);
/* After the bitmap was replaced: the note counter is refreshed at the next frame of
 * play. */
void NoteRetention_OnLevelEnter(void);
/* The 4096-byte bitmap; size 0 and null without a record. */
void NoteRetention_GetBlock(int32_t* size, uint8_t** block);
/* Forces the option on (or lets the setting decide again); the hooks follow a change. */
void NoteRetention_SetEnabled(bool forced);
