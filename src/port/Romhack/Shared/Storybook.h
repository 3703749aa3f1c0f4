#pragma once
/* A romhack's storybook: maps in which the player, held still, turns pages by
 * pushing the stick right, while the book's dialogs open as the pages come near.
 * A game file starts over in the book until its token is collected; then continuing
 * the file warps to the book's continue destination. Switched on once by a hack's
 * registration (main thread, start-up); the listeners run on the game thread. The
 * configuration belongs to the caller's static data. */
#include "port/Romhack/Shared/ProximityDialogs.h"

#include <stdint.h>

typedef struct StorybookConfig {
    const ProximityDialogMap* maps;
    int32_t count;
    /* map << 8 | entrance */
    int32_t continueDestination;
    /* Below 0: none, and a chosen game file always continues. */
    int32_t token;
} StorybookConfig;

typedef void (*StorybookCallback)(void);

void Storybook_Register(const StorybookConfig* config);
/* While the storybook is on, what the file select runs to continue a game file (the
 * warp to the continue destination); null otherwise. */
StorybookCallback Storybook_GetContinueCallback(void);

/* Switches the storybook off and forgets its state (the tests'). */
void Storybook_Forget(void);
