#pragma once
/* Sections: which level (world) each map belongs to. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The level of a map (1 to 13); 0 when the map belongs to none. */
int32_t map_level_of(int32_t map);

#ifdef __cplusplus
}
#endif
