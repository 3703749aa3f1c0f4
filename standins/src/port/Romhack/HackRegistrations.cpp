// Stand-in for the per-hack behaviours still to come: these hacks register nothing.
#include "port/Romhack/HackRegistrations.h"

void Farwending_Register(void) {}
