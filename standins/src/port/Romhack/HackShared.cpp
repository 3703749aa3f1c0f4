// Stand-in for the romhack behaviours: no hack overrides anything.
#include "port/Romhack/HackShared.h"

void HackShared_ApplyActorFlagOverride(const ActorDescriptor*, uint32_t*) {}
