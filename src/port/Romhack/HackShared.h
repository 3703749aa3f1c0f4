#pragma once
/* Behaviours shared by every romhack. */
#include "core2/actor/actor.h"

#include <stdint.h>

/* Applies the active hack's spawn-flag override of the descriptor's actor id to
 * *flags; no change without a hack. */
void HackShared_ApplyActorFlagOverride(const ActorDescriptor* descriptor, uint32_t* flags);
