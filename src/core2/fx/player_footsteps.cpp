// The player's footstep sound source: one surface sound record placed at the player
// with the ground probe's floor flags and water height, so each step sounds by the
// surface underfoot.
#include "core1/heap.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/surface_sound.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"

namespace {

SurfaceSound* sSource = nullptr;

// The record follows the player and the floor under it.
void Refresh() {
    Vec3f at;
    player_pos_get(&at);
    surface_sound_set_position(sSource, &at);
    surface_sound_set_level(sSource, groundprobe_floor_flags(), groundprobe_water_height());
}

} // namespace

void transform_fx_create(void) {
    surface_sound_free(sSource);
    sSource = surface_sound_new();
    if (sSource != nullptr) {
        Refresh();
    }
}

void transform_fx_update(void) {
    surface_sound_free(sSource);
    sSource = nullptr;
}

void transform_fx_free(void) {
    if (sSource != nullptr) {
        sSource = static_cast<SurfaceSound*>(stub_identity(sSource));
    }
}

void transform_fx_trigger_at(float phase, int32_t foot) {
    if (sSource != nullptr && player_anim_crossed(phase)) {
        transform_fx_start(foot);
    }
}

void transform_fx_trigger(float phase, int32_t foot) {
    transform_fx_trigger_at(phase, foot);
}

void transform_fx_start(int32_t) {
    if (sSource != nullptr) {
        Refresh();
        surface_sound_step(sSource);
    }
}

void transform_fx_stop(void) {
    if (sSource != nullptr) {
        Refresh();
        surface_sound_disable(sSource);
    }
}
