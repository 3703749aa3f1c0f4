// The player area's link-time seams (see Seams.h). A step seam logs its name and runs
// the real step; the functions with C++ linkage are wrapped by their mangled names.
#include "Seams.h"

#include "support/GameLoopHarness.h"

#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"

#include "yarro/Gfx.h"

#include <fmt/format.h>

#include <algorithm>

using qztest::SeamLog;

// The linker's --wrap option sends calls of symbol from other objects to __wrap_symbol and
// resolves __real_symbol to the original definition. A symbol not given to that option is never
// intercepted, and a call bound inside the object file that defines it bypasses the wrapper. The
// name is logged before the real step runs, so a seam reached from within another appears after
// its caller: the log gives the order of entry, not of return. Symbol and name are separate
// because a mangled symbol would be hard to read in an expected log.
#define QZ_SEAM_STEP(symbol, name)                                                                                    \
    extern "C" void __real_##symbol(void);                                                                            \
    extern "C" void __wrap_##symbol(void) {                                                                           \
        SeamLog::Add(name);                                                                                           \
        __real_##symbol();                                                                                            \
    }
// Takes the log name from the symbol itself, so it suits functions with C linkage, whose symbol is
// the plain name. The double pointers go on unchanged, so whatever the real draw writes through
// them reaches the caller.
#define QZ_SEAM_DRAW(symbol)                                                                                          \
    extern "C" void __real_##symbol(Gfx** gfx, Mtx** mtx, Vtx** vtx);                                                 \
    extern "C" void __wrap_##symbol(Gfx** gfx, Mtx** mtx, Vtx** vtx) {                                                \
        SeamLog::Add(#symbol);                                                                                        \
        __real_##symbol(gfx, mtx, vtx);                                                                               \
    }
// A call with one integer of the type, logged with it.
#define QZ_SEAM_INT(symbol, name, type)                                                                               \
    extern "C" void __real_##symbol(type value);                                                                      \
    extern "C" void __wrap_##symbol(type value) {                                                                     \
        SeamLog::Add(fmt::format(name "({})", value));                                                                \
        __real_##symbol(value);                                                                                       \
    }
// A call with one vector, logged with it.
#define QZ_SEAM_VEC(symbol)                                                                                           \
    extern "C" void __real_##symbol(const Vec3f* v);                                                                  \
    extern "C" void __wrap_##symbol(const Vec3f* v) {                                                                 \
        SeamLog::Add(fmt::format(#symbol "({:.2f}, {:.2f}, {:.2f})", v->x, v->y, v->z));                              \
        __real_##symbol(v);                                                                                           \
    }
// A map change request, logged with its map, entrance and transition.
#define QZ_SEAM_MAPCHANGE(symbol)                                                                                     \
    extern "C" void __real_##symbol(int32_t map, int32_t entrance, int32_t transition);                               \
    extern "C" void __wrap_##symbol(int32_t map, int32_t entrance, int32_t transition) {                              \
        SeamLog::Add(fmt::format(#symbol "({}, {}, {})", map, entrance, transition));                                 \
        __real_##symbol(map, entrance, transition);                                                                   \
    }
// A seam written out by hand just below.
#define QZ_SEAM_CUSTOM(symbol)

namespace playertest {

// While this is empty, gsworld_state_get gives the real answer; a value set here replaces it. The
// reference lets a test assign or reset it in place. The static is made at the first call and
// lives as long as the process, so a value stays in force for later tests until it is reset.
std::optional<int32_t>& WorldState() {
    static std::optional<int32_t> state;
    return state;
}

// Three values, in the order in which pad_shoulder_buttons_get writes them to its out array. They
// are overridden together: one button cannot be forced while the others are read from the pad.
std::optional<std::array<int32_t, 3>>& ShoulderButtons() {
    static std::optional<std::array<int32_t, 3>> held;
    return held;
}

// Does for firstperson_state_get what WorldState does for the world state. Since only an empty
// optional means the real answer, 0 can be forced like any other state.
std::optional<int32_t>& FirstPersonState() {
    static std::optional<int32_t> state;
    return state;
}

} // namespace playertest

// The per-frame update.
QZ_SEAM_STEP(motioncurve_queue_run, "motioncurve_queue_run")
QZ_SEAM_STEP(player_lock_apply, "player_lock_apply")
QZ_SEAM_STEP(_Z21timer_slot_update_allv, "timer_slot_update_all")
QZ_SEAM_STEP(player_appearance_step, "player_appearance_step")
QZ_SEAM_STEP(pad_update, "pad_update")
QZ_SEAM_STEP(pad_skip_next_update, "pad_skip_next_update")
QZ_SEAM_STEP(player_buttons_update, "player_buttons_update")
QZ_SEAM_STEP(player_stick_update, "player_stick_update")
QZ_SEAM_STEP(player_button_lockout_step, "player_button_lockout_step")
QZ_SEAM_STEP(movestate_update, "movestate_update")
QZ_SEAM_STEP(player_motion_integrate, "player_motion_integrate")
QZ_SEAM_STEP(player_pos_offset_apply, "player_pos_offset_apply")
QZ_SEAM_STEP(player_fall_update, "player_fall_update")
QZ_SEAM_STEP(groundprobe_update, "groundprobe_update")
QZ_SEAM_STEP(_Z15pitchctl_updatev, "pitchctl_update")
QZ_SEAM_STEP(_Z14rollctl_updatev, "rollctl_update")
QZ_SEAM_STEP(player_facing_update, "player_facing_update")
QZ_SEAM_STEP(player_bubbles_update, "player_bubbles_update")
QZ_SEAM_STEP(player_anim_update, "player_anim_update")
QZ_SEAM_STEP(player_light_color_update, "player_light_color_update")
QZ_SEAM_STEP(climb_target_update, "climb_target_update")
QZ_SEAM_STEP(player_sequence_update, "player_sequence_update")
QZ_SEAM_STEP(player_trail_update, "player_trail_update")
QZ_SEAM_STEP(player_appearance_channels_update, "player_appearance_channels_update")
QZ_SEAM_STEP(player_model_pivot_update, "player_model_pivot_update")
QZ_SEAM_STEP(player_pos_frame_end, "player_pos_frame_end")
QZ_SEAM_STEP(player_marker_update, "player_marker_update")
QZ_SEAM_STEP(_Z18carry_frame_updatev, "carry_frame_update")
QZ_SEAM_STEP(zone_presence_update, "zone_presence_update")
QZ_SEAM_STEP(_Z19player_water_updatev, "player_water_update")
QZ_SEAM_STEP(player_hazard_update, "player_hazard_update")
QZ_SEAM_STEP(player_hurt_immunity_step, "player_hurt_immunity_step")
QZ_SEAM_STEP(player_slide_height_update, "player_slide_height_update")
QZ_SEAM_STEP(player_camera_update, "player_camera_update")
QZ_SEAM_STEP(map_player_effect_update, "map_player_effect_update")
QZ_SEAM_STEP(player_bounds_check, "player_bounds_check")

// The tear-down.
QZ_SEAM_STEP(player_marker_free, "player_marker_free")
QZ_SEAM_STEP(player_trail_free, "player_trail_free")
QZ_SEAM_STEP(player_model_free, "player_model_free")
QZ_SEAM_STEP(player_anim_free, "player_anim_free")
QZ_SEAM_STEP(groundprobe_free, "groundprobe_free")
QZ_SEAM_STEP(player_sound_slots_close, "player_sound_slots_close")
QZ_SEAM_STEP(transform_fx_update, "transform_fx_update")
QZ_SEAM_STEP(player_hazard_close, "player_hazard_close")

// The draw.
QZ_SEAM_DRAW(player_trail_draw)
QZ_SEAM_DRAW(player_draw_model)

// The landing state's footfalls, grunts and hint.
QZ_SEAM_CUSTOM(transform_fx_trigger_at)
extern "C" void __real_transform_fx_trigger_at(float phase, int32_t foot);
// The phase is logged to two decimals, so an expected string does not depend on float noise: a
// phase of 1/3 with foot 1 reads transform_fx_trigger_at(0.33, 1). The real function still gets
// the full value.
extern "C" void __wrap_transform_fx_trigger_at(float phase, int32_t foot) {
    SeamLog::Add(fmt::format("transform_fx_trigger_at({:.2f}, {})", phase, foot));
    __real_transform_fx_trigger_at(phase, foot);
}
// The footstep source switched off at a landing.
QZ_SEAM_STEP(transform_fx_stop, "transform_fx_stop")

QZ_SEAM_CUSTOM(sfx_play_id_pitch)
extern "C" void __real_sfx_play_id_pitch(int32_t id, float pitch);
// Pitch is logged with three decimals, trailing zeros included: a pitch of 1 reads 1.000, and an
// expected string has to spell it that way.
extern "C" void __wrap_sfx_play_id_pitch(int32_t id, float pitch) {
    SeamLog::Add(fmt::format("sfx_play_id_pitch({}, {:.3f})", id, pitch));
    __real_sfx_play_id_pitch(id, pitch);
}

// The mangled name holds the length of the function's name, 22, and its parameter types, here i
// for int. Renaming the function or changing its parameter gives it another symbol, and this seam
// has to change with it. C linkage on the wrapper keeps the compiler from mangling the already
// mangled name a second time.
QZ_SEAM_INT(_Z22ability_first_use_hinti, "ability_first_use_hint", int32_t)

QZ_SEAM_CUSTOM(gsworld_state_get)
extern "C" int32_t __real_gsworld_state_get(void);
// A query that tests can override. It adds nothing to the log, so the calls a test looks for are
// not mixed with reads of the state.
extern "C" int32_t __wrap_gsworld_state_get(void) {
    // The argument of value_or is evaluated before the choice is made, so the real function runs
    // even when an override decides the result.
    return playertest::WorldState().value_or(__real_gsworld_state_get());
}

QZ_SEAM_CUSTOM(particle_emitter_set_cull_radius)
extern "C" void __real_particle_emitter_set_cull_radius(ParticleEmitter* emitter, float radius);
// The emitter is left out of the log because its address can differ from run to run, and no
// expected string could name it.
extern "C" void __wrap_particle_emitter_set_cull_radius(ParticleEmitter* emitter, float radius) {
    SeamLog::Add(fmt::format("particle_emitter_set_cull_radius({:.2f})", radius));
    __real_particle_emitter_set_cull_radius(emitter, radius);
}

QZ_SEAM_CUSTOM(sfx_source_new)
extern "C" int32_t __real_sfx_source_new(int32_t sound);
// Logs the sound asked for and hands the real result back unchanged, so the caller goes on to work
// with a real source. The result itself is not in the log, as the line is added before the call.
extern "C" int32_t __wrap_sfx_source_new(int32_t sound) {
    SeamLog::Add(fmt::format("sfx_source_new({})", sound));
    return __real_sfx_source_new(sound);
}

QZ_SEAM_CUSTOM(firstperson_state_get)
extern "C" int32_t __real_firstperson_state_get(void);
extern "C" int32_t __wrap_firstperson_state_get(void) {
    // As with the world state, the real function is called first in either case, and its answer is
    // dropped when an override is set.
    return playertest::FirstPersonState().value_or(__real_firstperson_state_get());
}

// The crocodile exit's calls into the player's marker and appearance.
QZ_SEAM_STEP(player_collidable_set, "player_collidable_set")
QZ_SEAM_STEP(player_collidable_clear, "player_collidable_clear")
QZ_SEAM_STEP(player_eyes_open, "player_eyes_open")
QZ_SEAM_INT(player_ripsy_upper_set, "player_ripsy_upper_set", uint8_t)
QZ_SEAM_INT(player_ripsy_feet_set, "player_ripsy_feet_set", uint8_t)

// The spring's puff.
QZ_SEAM_CUSTOM(fx_projectile_spawn_kind11)
extern "C" void __real_fx_projectile_spawn_kind11(const Vec3f* position, float life);
// The position is logged to three decimals and life to two, so small offsets of the puff can be
// told apart. Position is read here before the real call and must not be null.
extern "C" void __wrap_fx_projectile_spawn_kind11(const Vec3f* position, float life) {
    SeamLog::Add(fmt::format("fx_projectile_spawn_kind11({:.3f}, {:.3f}, {:.3f}, {:.2f})", position->x, position->y,
                             position->z, life));
    __real_fx_projectile_spawn_kind11(position, life);
}
// The type given to the macro has to match the real function's parameter. Symbols with C linkage
// carry no types, so the linker would accept a mismatch and the value could arrive wrong.
QZ_SEAM_INT(fx_projectile11_set_variant, "fx_projectile11_set_variant", int32_t)
QZ_SEAM_INT(fx_projectile11_set_size, "fx_projectile11_set_size", int32_t)

// The first-person view of a lock.
QZ_SEAM_INT(firstperson_set_state, "firstperson_set_state", int32_t)
QZ_SEAM_VEC(firstperson_position_set)
QZ_SEAM_VEC(firstperson_rotation_set)

// The drone commands' handlers.
QZ_SEAM_STEP(drone_goto_enter, "drone_goto_enter")
QZ_SEAM_STEP(drone_goto_update, "drone_goto_update")
QZ_SEAM_STEP(drone_goto_exit, "drone_goto_exit")
QZ_SEAM_STEP(drone_look_enter, "drone_look_enter")
QZ_SEAM_STEP(drone_look_update, "drone_look_update")
QZ_SEAM_STEP(drone_look_exit, "drone_look_exit")
QZ_SEAM_STEP(drone_transform_enter, "drone_transform_enter")
QZ_SEAM_STEP(drone_transform_update, "drone_transform_update")
QZ_SEAM_STEP(drone_transform_exit, "drone_transform_exit")
QZ_SEAM_STEP(drone_appear_enter, "drone_appear_enter")
QZ_SEAM_STEP(drone_appear_update, "drone_appear_update")
QZ_SEAM_STEP(drone_appear_exit, "drone_appear_exit")
QZ_SEAM_STEP(drone_vanish_enter, "drone_vanish_enter")
QZ_SEAM_STEP(drone_vanish_update, "drone_vanish_update")
QZ_SEAM_STEP(drone_vanish_exit, "drone_vanish_exit")
QZ_SEAM_CUSTOM(sfx_play_id_pitch_volume_no_water)
extern "C" void __real_sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume);
extern "C" void __wrap_sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {
    // Only the id is logged; pitch and volume reach the real function but not the log, so a test
    // can check which sound was played and not how.
    SeamLog::Add(fmt::format("sfx_play_id_pitch_volume_no_water({})", id));
    __real_sfx_play_id_pitch_volume_no_water(id, pitch, volume);
}
// The music the drone commands start.
QZ_SEAM_CUSTOM(music_track_play)
extern "C" void __real_music_track_play(int32_t track, int32_t volume);
extern "C" void __wrap_music_track_play(int32_t track, int32_t volume) {
    // Both arguments are logged, so starting a track and calling again for the same track at
    // another volume give different lines.
    SeamLog::Add(fmt::format("music_track_play({}, {})", track, volume));
    __real_music_track_play(track, volume);
}
// The dust, dialogs and map changes of the hurt, death and respawn.
QZ_SEAM_STEP(fx_puff_alternate, "fx_puff_alternate")

QZ_SEAM_CUSTOM(fx_puff_side_step)
extern "C" void __real_fx_puff_side_step(float yaw, float speed);
extern "C" void __wrap_fx_puff_side_step(float yaw, float speed) {
    // Both values are rounded to whole numbers: a yaw of 89.7 and a speed of 12.2 read
    // fx_puff_side_step(90, 12). A small negative value keeps its sign and reads -0, which matters
    // when whole strings are compared.
    SeamLog::Add(fmt::format("fx_puff_side_step({:.0f}, {:.0f})", yaw, speed));
    __real_fx_puff_side_step(yaw, speed);
}

QZ_SEAM_CUSTOM(dialog_start)
extern "C" bool __real_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                    DialogCloseCallback onClose, DialogEventCallback onEvent);
// Logs the text and its flags only; the position, speaker and callbacks are passed on without a
// trace in the log. The line is added before the real call, so it shows that a dialog was asked
// for, even when the result is false.
extern "C" bool __wrap_dialog_start(int32_t textId, int32_t flags, const float* position, ActorMarker* speaker,
                                    DialogCloseCallback onClose, DialogEventCallback onEvent) {
    SeamLog::Add(fmt::format("dialog_start({}, {})", textId, flags));
    return __real_dialog_start(textId, flags, position, speaker, onClose, onEvent);
}

// Each of the two requests is logged under its own name, so a test can tell which one was made.
// The line records the request as the caller gave it, whatever the real function then does with
// it.
QZ_SEAM_MAPCHANGE(gameloop_map_change_request)
QZ_SEAM_MAPCHANGE(gameloop_map_change_request_keep)

QZ_SEAM_CUSTOM(pad_shoulder_buttons_get)
extern "C" int32_t __real_pad_shoulder_buttons_get(int32_t controller, int32_t* out);
extern "C" int32_t __wrap_pad_shoulder_buttons_get(int32_t controller, int32_t* out) {
    // Unlike the two state queries, an override here skips the real function altogether, so
    // nothing else it might do takes place. The controller is ignored too: each one reports the
    // same buttons.
    if (!playertest::ShoulderButtons()) {
        return __real_pad_shoulder_buttons_get(controller, out);
    }
    // Writes all three values, so out has to have room for three integers.
    std::copy(playertest::ShoulderButtons()->begin(), playertest::ShoulderButtons()->end(), out);
    // The result is 0 whenever the override is used; what the real function would have returned is
    // not asked.
    return 0;
}

QZ_SEAM_CUSTOM(fx_splash_spawn)
extern "C" void __real_fx_splash_spawn(int32_t kind, const Vec3f* point);
extern "C" void __wrap_fx_splash_spawn(int32_t kind, const Vec3f* point) {
    // Of the point only the height is logged, as a whole number: kind 2 at y 80.4 reads
    // fx_splash_spawn(2, 80). Splashes at different places on level water therefore give the same
    // line.
    SeamLog::Add(fmt::format("fx_splash_spawn({}, {:.0f})", kind, point->y));
    __real_fx_splash_spawn(kind, point);
}

QZ_SEAM_CUSTOM(fx_puff_at_offset)
extern "C" void __real_fx_puff_at_offset(float yaw, float distance);
extern "C" void __wrap_fx_puff_at_offset(float yaw, float distance) {
    // Whole numbers again, so a yaw of 44.6 and a distance of 30 read fx_puff_at_offset(45, 30),
    // while the real call gets the exact values.
    SeamLog::Add(fmt::format("fx_puff_at_offset({:.0f}, {:.0f})", yaw, distance));
    __real_fx_puff_at_offset(yaw, distance);
}

// The sounds of the player's voice slot (the water and dance states).
QZ_SEAM_CUSTOM(player_sound_slot_a_play)
extern "C" void __real_player_sound_slot_a_play(int32_t sound, float pitch, int32_t volume);
extern "C" void __wrap_player_sound_slot_a_play(int32_t sound, float pitch, int32_t volume) {
    // Pitch is logged with two decimals and volume as an integer: sound 7 at pitch 1.1 and volume
    // 20000 reads player_sound_slot_a_play(7, 1.10, 20000). Pitches that differ by less than about
    // 0.01 can share a line.
    SeamLog::Add(fmt::format("player_sound_slot_a_play({}, {:.2f}, {})", sound, pitch, volume));
    __real_player_sound_slot_a_play(sound, pitch, volume);
}
