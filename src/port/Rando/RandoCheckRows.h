#pragma once
// The check table's rows as constant data (RandoCheckRows.cpp, written by
// scripts/gen-rando-checks.py); read them through RandoCheck.h.
#include "port/Rando/RandoCheck.h"

constexpr int32_t kRandoCheckAltPositionCount = 9;

extern const RandoCheck kRandoCheckRows[kRandoCheckCount];
extern const RandoCheckAltPosition kRandoCheckAltPositions[kRandoCheckAltPositionCount];
