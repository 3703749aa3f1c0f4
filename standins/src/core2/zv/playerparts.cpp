#include "core2/zv/playerparts.h"

void motioncurve_queue_reset(void) {}
void motioncurve_queue_run(void) {}
int32_t movestate_idle_for_transform(void) {
    return 1;
}
void player_respawn_point_set(void) {}
void player_sound_slots_open(void) {}
void player_sound_slots_close(void) {}
void player_bubble_mode_reset(void) {}
void player_bubbles_update(void) {}
void player_camera_init(void) {}
void player_camera_update(void) {}
