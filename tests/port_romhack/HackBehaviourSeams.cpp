// The game's functions the hack behaviours call, answered from HackSeams and logged.
#include "HackBehaviourSeams.h"

#include "core2/actor/spawnable.h"
#include "core1/viewport.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapmodel.h"

#include <fmt/format.h>

namespace qztest {

// The object is created on the first call and lives until the program ends. The wrappers and the
// tests share it, so values and logged calls carry over from one test to the next unless Reset()
// is called.
HackSeams& Hack() {
    static HackSeams seams;
    return seams;
}

} // namespace qztest

using qztest::Hack;

// With the linker's wrap option, calls to mapmodel_get land in the __wrap_ function, and the
// __real_ name reaches the game's own.
extern "C" void* __real_mapmodel_get(int32_t layer);
// Layers 0 and 1 are answered from the seams even when the slot is null, so a test can act out a
// map without a model. Other layers go to the game.
extern "C" void* __wrap_mapmodel_get(int32_t layer) {
    return layer == 0 || layer == 1 ? Hack().mapModels[layer] : __real_mapmodel_get(layer);
}

// The wrapped function has C++ linkage, so the wrapper has to carry its mangled name, here that of
// player_in_water_sinking().
extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    return Hack().sinking;
}

extern "C" int32_t __wrap_movestate_current(void) {
    return Hack().moveState;
}

extern "C" int32_t __real_map_current_level(void);
// An optional is used so that 0 can be given as a level; any plain number as the "unset" mark
// would take one answer away.
extern "C" int32_t __wrap_map_current_level(void) {
    return Hack().level.has_value() ? *Hack().level : __real_map_current_level();
}

extern "C" void __wrap_sfx_play_packed(uint32_t word) {
    Hack().calls.push_back(fmt::format("sfx_play_packed({:#x})", word));
}

extern "C" void __wrap_sfx_play_id(int32_t id) {
    Hack().calls.push_back(fmt::format("sfx_play_id({})", id));
}

// The first coordinate is logged when a position is given, as in "dialog_start(5, 0, 1.5)", and
// left out otherwise. The callbacks are dropped, so closing a dialog never reaches the caller
// through them, and openDialog stays as the test set it.
extern "C" bool __wrap_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker*,
                                    DialogCloseCallback, DialogEventCallback) {
    Hack().calls.push_back(fmt::format("dialog_start({}, {}{})", textId, flags,
                                       position != nullptr ? fmt::format(", {}", position[0]) : ""));
    return true;
}

// Dialog 0 counts as open; a negative id means that none is.
extern "C" bool __wrap_dialog_is_open(void) {
    return Hack().openDialog >= 0;
}

extern "C" int32_t __wrap_dialog_current_id(void) {
    return Hack().openDialog;
}

extern "C" void __wrap_map_warp(int32_t map, int32_t entrance) {
    Hack().calls.push_back(fmt::format("map_warp({}, {})", map, entrance));
}

// The request is logged whether or not it is granted, so a test can tell a refused request from
// one that was not made.
extern "C" bool __wrap_player_interrupt_transform(int32_t form) {
    Hack().calls.push_back(fmt::format("player_interrupt_transform({})", form));
    return Hack().transformTaken;
}

extern "C" void __wrap_gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition) {
    Hack().calls.push_back(fmt::format("gameloop_map_change_request({}, {}, {})", map, entrance, transition));
}

// spawnable_spawn, by its C++ name.
extern "C" ActorRecord* __wrap__Z15spawnable_spawniPK5Vec3ii(int32_t actorId, const Vec3i* position,
                                                            int32_t argument) {
    // The position is read without a check, so callers have to pass one. The caller gets null back
    // and must cope with having no actor.
    Hack().calls.push_back(
        fmt::format("spawnable_spawn({}, {}, {}, {}, {})", actorId, position->x, position->y, position->z, argument));
    return nullptr;
}

extern "C" int32_t __wrap_player_water_mode(void) {
    return Hack().waterMode;
}

// The location music's calls, with the step or slot where it matters.
extern "C" void __wrap_music_track_preload(int32_t track) {
    Hack().calls.push_back(fmt::format("preload({})", track));
}

extern "C" void __wrap_music_track_unload(int32_t track) {
    Hack().calls.push_back(fmt::format("unload({})", track));
}

// The volume is derived from the track, so a fade logged with 1012 shows that the default was
// asked for track 12. The question itself is not logged.
extern "C" int32_t __wrap_music_track_default_volume(int32_t track) {
    return 1000 + track;
}

extern "C" void __wrap_music_main_fade_request(int32_t volume, int32_t step, int32_t) {
    Hack().calls.push_back(fmt::format("main_fade({}, {})", volume, step));
}

extern "C" void __wrap_music_track_fade_to_request(int32_t track, int32_t volume, int32_t step, int32_t) {
    Hack().calls.push_back(fmt::format("fade({}, {}, {})", track, volume, step));
}

extern "C" void __wrap_music_main_track_set(int32_t track, int32_t volume) {
    Hack().calls.push_back(fmt::format("main_track({}, {})", track, volume));
}

// The answers of this and the next two functions are fixed and do not follow the requests logged
// above.
extern "C" int32_t __wrap_music_slot_track_get(int32_t) {
    return 0;
}

extern "C" bool __wrap_music_track_is_playing(int32_t) {
    return false;
}

extern "C" int32_t __wrap_music_track_stop_if_silent(int32_t) {
    return 0;
}

// Masks go to a list of their own and leave the order of calls undisturbed.
extern "C" void __wrap_music_channel_mask_set(int32_t player, uint32_t mask, float seconds) {
    Hack().masks.push_back(fmt::format("{}:{:#x}/{}", player, mask, seconds));
}

// The model draws, with the camera they were drawn from and the options set for them.
extern "C" void __wrap_model_draw_alpha_set(int32_t alpha) {
    Hack().drawAlpha = alpha;
}

extern "C" void __wrap_model_draw_selector_mask_set(int32_t n, int32_t mask) {
    // Slot 0 of the array stays unused, so that n can index it directly. The check keeps other
    // values from writing outside the array.
    if (n >= 1 && n <= 6) {
        Hack().selectors[n] = mask;
    }
}

// The model must point to an int32_t, whose value identifies it in the log. Rotation and pivot
// have to be given, while position may be null. The camera is read at the moment of the draw,
// which shows whether the caller moved it beforehand.
extern "C" void* __wrap_model_draw(Gfx**, Mtx**, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f* pivot, void* model) {
    Vec3f camera;
    viewport_position_get(&camera);
    std::string selectors;
    // The six masks are joined without a separator, slot 1 first: a mask of 3 in slot 2 alone
    // reads "030000".
    for (int32_t n = 1; n <= 6; n++) {
        selectors += std::to_string(Hack().selectors[n]);
    }
    Hack().calls.push_back(fmt::format(
        "model_draw({} from {} {} {}{}, rotation {} {} {}, scale {}, pivot {} {} {}, alpha {}, selectors {})",
        *static_cast<int32_t*>(model), camera.x, camera.y, camera.z, position != nullptr ? ", placed" : "",
        rotation->x, rotation->y, rotation->z, scale, pivot->x, pivot->y, pivot->z, Hack().drawAlpha, selectors));
    return model;
}

// Opening and closing go into the same list as the draws, so a test can see which draws lie inside
// which child.
extern "C" void __wrap_FrameInterpolation_RecordOpenChild(const char* name, uint64_t id) {
    Hack().calls.push_back(fmt::format("open({}, {})", name, id));
}

extern "C" void __wrap_FrameInterpolation_RecordCloseChild(void) {
    Hack().calls.push_back("close");
}
