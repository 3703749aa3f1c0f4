#pragma once
/* The loaded level overlay id (which world's code is current) and the counted value
 * list of the hidden-item code. Game thread only. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The recorded overlay id; 0 while none is loaded. */
int32_t overlay_current_id(void);
/* Records id and answers true; id 0 or the id already recorded changes nothing and
 * answers false. */
bool overlay_set_current(int32_t id);
/* Records 0 (game boot). */
void overlay_reset(void);

/* Stores value in slot (counter + 1) of the list of `capacity` 32-bit slots, leaving
 * slot 0 untouched, and advances the process-wide counter, which is never reset. A
 * value whose slot lies at or past capacity is dropped (false). */
bool list_append_int(int32_t* list, int32_t capacity, int32_t value);

#ifdef __cplusplus
}
#endif
