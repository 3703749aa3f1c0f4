/*
 * Routes calls to gameloop_mode_get through one stored optional: a held value wins, even 0, and an
 * empty optional falls through to the real function.
 */
#include "GameModeOverride.h"

#include "core2/state/gameloop.h"

namespace {

std::optional<int32_t> sMode;

} // namespace

namespace qztest {

void GameModeOverrideSet(std::optional<int32_t> mode) {
    sMode = mode;
}

} // namespace qztest

extern "C" int32_t __real_gameloop_mode_get(void);
extern "C" int32_t __wrap_gameloop_mode_get(void) {
    return sMode.has_value() ? *sMode : __real_gameloop_mode_get();
}
