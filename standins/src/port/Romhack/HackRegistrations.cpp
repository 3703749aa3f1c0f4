// Stand-in for the per-hack behaviours: no hack registers anything.
#include "port/Romhack/HackRegistrations.h"

void Slumbrel_Register(void) {}
void Tickmarrow_Register(void) {}
void Farwending_Register(void) {}
void Yorewick64_Register(void) {}
void Blackbrine_Register(void) {}
void Vossmire_Register(void) {}
void Jelvitch_Register(void) {}
void Rimewhistle_Register(void) {}
void VellomosChallenges_Register(void) {}
void Brindlemoor_Register(void) {}
