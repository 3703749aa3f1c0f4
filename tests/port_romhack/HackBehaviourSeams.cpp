// The game's functions the hack behaviours call, answered from HackSeams and logged.
#include "HackBehaviourSeams.h"

#include "core2/gc/dialog.h"
#include "core2/map/mapmodel.h"

#include <fmt/format.h>

namespace qztest {

HackSeams& Hack() {
    static HackSeams seams;
    return seams;
}

} // namespace qztest

using qztest::Hack;

extern "C" void* __real_mapmodel_get(int32_t layer);
extern "C" void* __wrap_mapmodel_get(int32_t layer) {
    return layer == 0 || layer == 1 ? Hack().mapModels[layer] : __real_mapmodel_get(layer);
}

extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    return Hack().sinking;
}

extern "C" int32_t __wrap_movestate_current(void) {
    return Hack().moveState;
}

extern "C" int32_t __real_map_current_level(void);
extern "C" int32_t __wrap_map_current_level(void) {
    return Hack().level.has_value() ? *Hack().level : __real_map_current_level();
}

extern "C" void __wrap_sfx_play_packed(uint32_t word) {
    Hack().calls.push_back(fmt::format("sfx_play_packed({:#x})", word));
}

extern "C" void __wrap_sfx_play_id(int32_t id) {
    Hack().calls.push_back(fmt::format("sfx_play_id({})", id));
}

extern "C" bool __wrap_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker*,
                                    DialogCloseCallback, DialogEventCallback) {
    Hack().calls.push_back(fmt::format("dialog_start({}, {}{})", textId, flags,
                                       position != nullptr ? fmt::format(", {}", position[0]) : ""));
    return true;
}

extern "C" bool __wrap_dialog_is_open(void) {
    return Hack().openDialog >= 0;
}

extern "C" int32_t __wrap_dialog_current_id(void) {
    return Hack().openDialog;
}

extern "C" void __wrap_map_warp(int32_t map, int32_t entrance) {
    Hack().calls.push_back(fmt::format("map_warp({}, {})", map, entrance));
}

extern "C" bool __wrap_player_interrupt_transform(int32_t form) {
    Hack().calls.push_back(fmt::format("player_interrupt_transform({})", form));
    return Hack().transformTaken;
}

extern "C" void __wrap_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition) {
    Hack().calls.push_back(fmt::format("gameloop_map_change_request({}, {}, {})", map, entrance, transition));
}
