#pragma once
/* The lookup tables that turn the small indexes of spline-path events into animation,
 * sound and music ids. An index without an id answers ID_TABLE_NONE; so does an index
 * outside its table. Read-only; any thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An index without an id. */
#define ID_TABLE_NONE (-2)
/* The entry after a table's last. */
#define ID_TABLE_END (-1)

int16_t anim_id_from_index(int32_t index);
/* Indexes from 248 on reach into the music table, stored right after the sound table:
 * sfx_id_from_index (248 + n) is music_id_from_index (n). */
int16_t sfx_id_from_index(int32_t index);
int16_t music_id_from_index(int32_t index);

#ifdef __cplusplus
}
#endif
