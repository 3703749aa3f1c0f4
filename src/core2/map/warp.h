#pragma once
/* Warps, the warp block and the cutscene skip. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the warp block. */
void warps_unblock(void);
/* Sets the file-select state to none. */
void map_reset_transient_state(void);
/* Per-frame cutscene-skip rules; true when a skip ended the pause. */
bool cutscene_skip_update(void);

#ifdef __cplusplus
}
#endif
