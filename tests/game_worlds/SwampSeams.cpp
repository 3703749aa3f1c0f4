// The swamp cases' doubles: whether the player sinks in water may be answered while a
// case sets it.
#include "PlayerOverride.h"

extern "C" bool __real__Z23player_in_water_sinkingv(void);
extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    const auto& forced = worldtest::Override().sinking;
    return forced ? *forced : __real__Z23player_in_water_sinkingv();
}
