#pragma once
// Shared by the custom-object modules: the run entries of a check and the log-once
// guard of failed look-ups. Game thread.
#include "port/Rando/RandoSave.h"

#include <cstdint>
#include <string>

// The first run entry whose location is checkId (shuffled only when asked); null when
// none.
RandoCheckState* CustomObject_Entry(int32_t checkId, bool shuffledOnly);
// True the first time key is seen: a look-up that misses is logged once per key.
bool CustomObject_FirstMiss(const std::string& key);
