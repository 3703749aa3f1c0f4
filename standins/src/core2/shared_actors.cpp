#include "core2/shared_actors.h"

void spawnqueue_frame_begin(void) {}
void spawnqueue_run(void) {}
