#pragma once
// Shared by the per-kind hook groups. Game thread.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/RandoCheck.h"

#include <cstdint>

// The stored state of checkId in the current slot's record is obtained.
bool MiscBehavior_StoredObtained(int32_t checkId);
// Raises "SetRandoInfFlag" {flag, 1}.
void MiscBehavior_RaiseInfFlag(int32_t flag);
// Obtained run entries whose item lies in [firstItem, lastItem] and whose source check
// lies in level.
int32_t MiscBehavior_ObtainedInLevel(int32_t firstItem, int32_t lastItem, int32_t level);

void BundleBehavior_Unregister(void);
void PlinketBehavior_Unregister(void);
void WimbitBehavior_Unregister(void);
void MolehillBehavior_Unregister(void);
void NoteBehavior_Unregister(void);
void PropBehavior_Unregister(void);
void SecretItemBehavior_Unregister(void);
