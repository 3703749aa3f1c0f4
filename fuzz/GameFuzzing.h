#pragma once
// Set-up of the drivers of the game's readers; each driver includes it once. The
// readers log every input they refuse, and a fuzzing run would drown in the lines.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}
