#include "GameModeOverride.h"

#include "core2/state/gameloop.h"

#include <dlfcn.h>

namespace {

std::optional<int32_t> sMode;

} // namespace

namespace qztest {

void GameModeOverrideSet(std::optional<int32_t> mode) {
    sMode = mode;
}

} // namespace qztest

int32_t gameloop_mode_get(void) {
    if (sMode.has_value()) {
        return *sMode;
    }
    static const auto game = reinterpret_cast<int32_t (*)(void)>(dlsym(RTLD_NEXT, "gameloop_mode_get"));
    return game != nullptr ? game() : 0;
}
