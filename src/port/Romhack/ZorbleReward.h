#pragma once
/* The port's shaman reward behaviour: whether it is off, the form its dialogs treat
 * as special (9 while it is on, else 7), and the shaman's change of the player's form,
 * which by default asks the player for the form and answers whether it was taken.
 * Game thread. */
#include <stdbool.h>
#include <stdint.h>

bool ZorbleReward_IsInactive(void);
int32_t ZorbleReward_GetDialogVariant(void);
bool ZorbleReward_HandleTalk(int32_t form);
