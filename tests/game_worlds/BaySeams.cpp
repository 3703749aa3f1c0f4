// The bay cases' doubles: the crane's stages reach the installed co-op fake as the
// client would send them (the machinery's sound sources are logged in
// SoundSourceSeams.cpp).
#include "CoopFake.h"

#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

using qztest::SeamLog;
using worldtest::CoopFake;

extern "C" void __real_PieceCrane_OnStage(int32_t stage);
extern "C" void __wrap_PieceCrane_OnStage(int32_t stage) {
    CoopFake* fake = CoopFake::Current();
    if (fake == nullptr || !fake->syncing) {
        return __real_PieceCrane_OnStage(stage);
    }
    fake->sent.push_back(fmt::format("PIECE_CRANE({})", stage));
}
