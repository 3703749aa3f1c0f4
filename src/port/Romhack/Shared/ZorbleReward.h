#pragma once
/* The shaman's reward scene of a hack: at the shaman's hut (map 72) the change of
 * form the player paid for is replaced by a scene that hands out a collectible piece
 * under a held camera, and once that piece is held the hut answers with a dialog of
 * its own. Off until a hack's registration switches it on (main thread, start-up);
 * everything else on the game thread.
 *
 * While it is off: the hut's random idle dialogs run, the form its dialogs treat as
 * special is 7, and the shaman's change of form is the player's own transformation
 * request, answering whether it was taken. */
#include <stdbool.h>
#include <stdint.h>

/* Switches the scene on for the rest of the process. */
void ZorbleReward_Register(void);
bool ZorbleReward_IsInactive(void);
/* 9 while on, else 7. */
int32_t ZorbleReward_GetDialogVariant(void);
/* The shaman changes the player's form: off map 72 (or while off) the player's own
 * transformation request; on it the reward scene is scheduled and true answered. */
bool ZorbleReward_HandleTalk(int32_t form);

/* Once the reward piece is held, the hut's closing dialogs (3498, 3499) are dropped
 * and the player gets control back at once (a listener of behaviour 52 at priority
 * 0, ahead of the dialog vetoes). */
void ZorbleReward_DropHutDialogs(void);

/* The frame's step: the pending dialog and the held camera (the frame listener's
 * body). */
void ZorbleReward_OnFrame(void* event);
/* Behaviour 79: with piece 3 held, the hut answers with its own dialog. */
void ZorbleReward_OnTransformRequest(void* event);

/* Switches the scene off and forgets its state (the tests'). */
void ZorbleReward_Forget(void);
