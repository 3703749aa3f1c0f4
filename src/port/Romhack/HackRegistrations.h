#pragma once
/* The ported behaviours of the known romhacks: each registration switches its hack's
 * behaviours on for the rest of the process. Called once, at start-up, by the hack
 * registry (HackShared_RegisterKnownHack) for the identified hack only. */

void Slumbrel_Register(void);
void Tickmarrow_Register(void);
void Farwending_Register(void);
void Yorewick64_Register(void);
void Blackbrine_Register(void);
void Vossmire_Register(void);
void Jelvitch_Register(void);
void Rimewhistle_Register(void);
void VellomosChallenges_Register(void);
void Brindlemoor_Register(void);
