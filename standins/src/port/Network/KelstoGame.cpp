// Stand-in: every hook answers as a lone player would.
#include "port/Network/KelstoGame.h"

void CarryThrow_OnThrow(int32_t, const Vec3f*, const Vec3f*) {}

void BreakObject_OnObjectBroken(int32_t, float, float, float) {}
void BreakObject_RecordBreak(int32_t, float, float, float) {}
bool BreakObject_IsBroken(int32_t, int32_t, float, float, float) {
    return false;
}

void HutSmash_OnSmash(int32_t, int32_t, int32_t, int32_t) {}
int32_t HutSmash_GetState(int32_t, int32_t, int32_t) {
    return -1;
}
int32_t HutSmash_CountForLevel(int32_t localCount) {
    return localCount;
}

void EggToll_OnStageChange(int32_t, int32_t, int32_t) {}
int32_t EggToll_GetStage(int32_t, int32_t) {
    return 0;
}

void PieceCrane_OnStage(int32_t) {}

int32_t PuzzleStep_GetBits(int32_t) {
    return 0;
}
int32_t PuzzleStep_GetBitsForMap(int32_t, int32_t) {
    return 0;
}
void PuzzleStep_AddBits(int32_t, int32_t) {}
bool PuzzleStep_IsStepDone(int32_t, int32_t, int32_t, int32_t) {
    return false;
}
void PuzzleStep_MarkStep(int32_t, int32_t, int32_t, int32_t) {}
int32_t PuzzleStep_AddToCounter(int32_t, int32_t localValue, int32_t delta) {
    return localValue + delta;
}
int32_t PuzzleStep_GetCounter(int32_t) {
    return 0;
}

void WaterRise_OnSwitch(int32_t, int32_t) {}
void WaterRise_OnRise(int32_t, int32_t, int32_t, float) {}
int32_t WaterRise_GetState(int32_t, int32_t localStage) {
    return localStage;
}

bool ScopedFlags_IsSet(int32_t) {
    return false;
}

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

void BreakObject_ClearLevel(int32_t) {}
void HutSmash_ClearLevel(int32_t) {}
void EggToll_ClearLevel(int32_t) {}
void PuzzleStep_ClearLevel(int32_t) {}
