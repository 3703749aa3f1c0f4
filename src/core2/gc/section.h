#pragma once
/* Sections: which level (world) each map belongs to, and each level's start map and
 * entrance. Static tables; game thread. The declarations of section_enter and the
 * level start queries are in core2/hud/text_menus_hud.h. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The level of a map (1 to 13): the romhack's level when it gives one, else the
 * section table's; 0 when the map belongs to none. */
int32_t map_level_of(int32_t map);

#ifdef __cplusplus
}
#endif
