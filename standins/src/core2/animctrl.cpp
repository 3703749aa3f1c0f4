// Stand-in for the animation controller: no controller is made.
#include "core2/animctrl.h"

// Null is the only result, and the calls below ignore their controller without dereferencing it,
// so passing this null on to them works.
AnimController* anim_controller_new(void) {
    return nullptr;
}
void anim_controller_free(AnimController*) {}
void anim_controller_reset(AnimController*) {}
void anim_controller_anim_id_set(AnimController*, int32_t) {}
void anim_controller_duration_set(AnimController*, float) {}
void anim_controller_mode_set(AnimController*, int32_t) {}
void anim_controller_direction_set(AnimController*, int32_t) {}
// Gives 1 rather than 0, whatever anim_controller_direction_set was passed.
int32_t anim_controller_direction_get(const AnimController*) {
    return 1;
}
void anim_controller_start_phase_set(AnimController*, float) {}
void anim_controller_phase_set(AnimController*, float) {}
// Neither start, update nor anim_controller_phase_set moves the phase, so each read finds it at
// 0.0.
float anim_controller_phase_get(const AnimController*) {
    return 0.0f;
}
void anim_controller_frameskip_set(AnimController*, int32_t) {}
void anim_controller_start(AnimController*) {}
void anim_controller_update(AnimController*) {}
