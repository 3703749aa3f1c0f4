#pragma once
/* The level-code overlay: the code of the current level, loaded with its maps. */
#include "core1/overlayid.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The starting area's moving objects (level code of overlay 11). */
void overlay11_flow_objects_init(void);
void overlay11_flow_objects_update(void);
void overlay11_flow_objects_free(void);
/* Compaction step of the current level code's data: the cavern whale's node table
 * (overlay 2) or the quiz (overlay 13); other overlays hold nothing to re-seat. */
void overlay_data_relocate(void);

#ifdef __cplusplus
}
#endif
