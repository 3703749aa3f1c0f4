// The flickering-light mesh animation.
#include "core2/fx/meshflicker.h"

#include "core1/sfxplayer.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/envobj.h"
#include "core2/state/frametime.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"

namespace {

constexpr float kRamp = 0.04f;
constexpr int32_t kFlashSound = 181;

// Draws the flash count and the long dark wait before the first flash; the upper bound 4 is
// excluded, so a burst has 1 to 3 flashes.
void new_burst(MeshFlicker* flicker) {
    flicker->count = 0;
    flicker->burst = rand_int_range(1, 4);
    flicker->timer = rand_range(4.0f, 6.0f);
}

// The state must point at an int16_t, as value is; value stays within 0 to 255, so the cast to a
// byte loses nothing.
void set_alpha(int32_t, const QZVertex*, QZVertex* output, void* state) {
    output->a = static_cast<uint8_t>(*static_cast<const int16_t*>(state));
}

void flash_on(MeshFlicker* flicker) {
    flicker->value = 0;
    flicker->peak = static_cast<int16_t>(rand_int_range(200, 256));
    flicker->count++;
    flicker->duration = rand_range(0.08f, 0.12f);
    flicker->timer = flicker->duration;
    flicker->phase = 1;
    // Only the first flash of a burst can sound; the later ones are silent.
    if (flicker->count == 1 && envobj_enabled()) {
        sfx_play_id_random_pitch_volume(kFlashSound, 0.9f, 1.1f, 10000, 20000);
    }
}

void flash_step(MeshFlicker* flicker) {
    if (flicker->timer <= 0.0f) {
        flicker->value = 0;
        // With a burst of 3, counts 1 and 2 lead to a short gap and count 3 to a new burst.
        if (flicker->count >= 1 && flicker->count <= flicker->burst - 1) {
            flicker->timer = rand_range(0.1f, 0.2f);
        } else {
            new_burst(flicker);
        }
        flicker->phase = 0;
        return;
    }
    // The level rises over the first 0.04 seconds and falls over the last 0.04; a duration is at
    // least 0.08, so the ramps do not overlap. With duration 0.10, peak 200 and timer 0.08,
    // elapsed is 0.02, the level 0.5 and the value 100.
    const float elapsed = flicker->duration - flicker->timer;
    float level = 1.0f;
    if (elapsed < kRamp) {
        level = elapsed / kRamp;
    } else if (flicker->timer < kRamp) {
        level = flicker->timer / kRamp;
    }
    flicker->value = static_cast<int16_t>(flicker->peak * level);
}

} // namespace

void mesh_flicker_init(MeshFlicker* flicker, ModelMeshInstance*, int32_t) {
    *flicker = {};
    new_burst(flicker);
}

void mesh_flicker_update(MeshFlicker* flicker, ModelMeshInstance* instance, int32_t mesh) {
    flicker->timer -= frametime_delta();
    if (flicker->phase == 0) {
        if (flicker->timer <= 0.0f) {
            flash_on(flicker);
        }
    } else {
        flash_step(flicker);
    }
    if (instance != nullptr) {
        model_mesh_vertex_foreach(instance, mesh, set_alpha, &flicker->value);
    }
}
