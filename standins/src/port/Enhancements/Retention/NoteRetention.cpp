// Stand-in for note retention: nothing is retained.
#include "port/Enhancements/Retention/NoteRetention.h"

void NoteRetention_ResetIds(void) {}
void NoteRetention_OnLevelLoad(void) {}
void NoteRetention_OnNoteSpawn(ActorMarker*) {}
