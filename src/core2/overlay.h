#pragma once
/* The level-code overlay: the code of the current level, loaded with its maps. */
#include <stdint.h>

/* The id of the loaded level-code overlay; 0 while none is loaded. */
int32_t overlay_current_id(void);
/* Records a new level-code overlay id; true when it changed. */
bool overlay_set_current(int32_t id);
