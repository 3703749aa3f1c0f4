#pragma once
/* Dialogs that open when the player comes near a point of a map, each once until its
 * shown bits are cleared. A hack's registration hands its list of maps over at
 * start-up (main thread); the frame listener runs on the game thread. The lists
 * belong to the caller's static data. */
#include <stdbool.h>
#include <stdint.h>

typedef struct ProximityDialogSpec {
    float x, y, z;
    float radius;
    int32_t textId;
    int32_t dialogFlags;
    /* The shown word and its bits; with a mask of 0 the token tells whether it was
     * shown. */
    uint8_t shownWord;
    uint16_t shownMask;
    /* Marked collected when the dialog opens; below 0 none. */
    int32_t token;
    /* Three floats the dialog is placed by; may be null. */
    const float* dialogPosition;
    /* 0 or below: none. The spec is skipped once the piece is collected, while the
     * required progress flag is clear or once the forbidden one is set. */
    int32_t piece;
    int32_t requiredFlag;
    int32_t forbiddenFlag;
} ProximityDialogSpec;

typedef struct ProximityDialogMap {
    int32_t map;
    const ProximityDialogSpec* specs;
    int32_t count;
    /* Asked each frame before the specs; false skips them. May be null. */
    bool (*condition)(void);
} ProximityDialogMap;

#define PROXIMITY_SHOWN_WORDS 16

/* Stores the maps and, while count > 0, checks them every frame. */
void ProximityDialogs_Register(const ProximityDialogMap* maps, int32_t count);
/* Opens the dialogs of the current map the player is near (in play, with no dialog
 * open): in order, each spec not yet shown and not excluded, until one is out of
 * range. */
void ProximityDialogs_Update(const ProximityDialogMap* maps, int32_t count);
void ProximityDialogs_ClearShown(int32_t index, int32_t mask);
bool ProximityDialogs_IsShown(int32_t index, int32_t mask);

/* Forgets the maps and the shown words (the tests'). */
void ProximityDialogs_Forget(void);
