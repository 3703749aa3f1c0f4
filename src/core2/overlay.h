#pragma once
/* The level-code overlay: the code of the current level, loaded with its maps. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The id of the loaded level-code overlay; 0 while none is loaded. */
int32_t overlay_current_id(void);

/* The starting area's moving objects (level code of overlay 11). */
void overlay11_flow_objects_init(void);
void overlay11_flow_objects_update(void);
void overlay11_flow_objects_free(void);
/* Compaction step of the data of overlay 2 or 13. */
void overlay_data_relocate(void);

/* Records a new level-code overlay id; true when it changed. */
bool overlay_set_current(int32_t id);

#ifdef __cplusplus
}
#endif
