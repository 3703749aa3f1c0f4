#include "core2/zv/playerparts.h"

void motioncurve_queue_reset(void) {}
void motioncurve_queue_run(void) {}
void motioncurve_player_interrupt(void) {}
void player_respawn_point_set(void) {}
