// Stand-in: every hook answers as a lone player would.
#include "port/Network/KelstoGame.h"

void WaterRise_OnSwitch(int32_t, int32_t) {}
void WaterRise_OnRise(int32_t, int32_t, int32_t, float) {}
// Echoes the caller's own stage, so the answer follows local progress alone, whatever the first
// argument is.
int32_t WaterRise_GetState(int32_t, int32_t localStage) {
    return localStage;
}

// These hooks hold no fight state, so reset, stop and the sends may come in any order.
void FightSync_Reset(void) {}
bool FightSync_FollowerUpdate(void) {
    return false;
}
void FightSync_Stop(void) {}
void FightSync_SendAttack(int32_t) {}
void FightSync_SendEvent1(void) {}
void FightSync_SendEvent2(void) {}
void FightSync_SendEvent3(void) {}
void FightSync_SendEvent4(int32_t) {}
void FightSync_SendEvent5(int32_t, int32_t) {}
void FightSync_OnPhaseFlag(int32_t) {}
bool FightSync_RequestEvent7(int32_t) {
    return false;
}
bool FightSync_RequestEvent8(int32_t, int32_t) {
    return false;
}
