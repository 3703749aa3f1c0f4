#pragma once
/* Note retention: which notes of a level stay collected. */

/* Resets the per-level note-id allocator when a map's setup data is read. */
void NoteRetention_ResetIds(void);
/* Tells note retention that the map's actors are about to be freed. */
void NoteRetention_OnLevelLoad(void);
/* Gives a note actor its stable id and hides it when it was already collected. */
typedef struct ActorMarker ActorMarker;
void NoteRetention_OnNoteSpawn(ActorMarker* marker);
