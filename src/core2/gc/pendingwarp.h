#pragma once
/* The pending warp: a journey to a map (or a stay on the current one) that shows a
 * camera sequence there and returns to the map it came from; the world openings that
 * request it, the hub prompts and the one-shot portal warp. The per-frame update and
 * the arrival are declared in core2/hud/text_menus_hud.h. Game thread; one warp pends at
 * a time. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Records a warp to map with exit (the camera script shown on arrival), kind, return
 * entrance and completion flag (a progress flag set when the warp returns, 0 none),
 * and performs it after delay seconds. */
void warp_request(float delay, int32_t map, int32_t exit, int32_t kind, int32_t returnEntrance,
                  int32_t completionFlag);
/* warp_request with kind 99, then a snapshot of the player's pose. */
void warp_request_kind99(float delay, int32_t map, int32_t exit, int32_t returnEntrance, int32_t completionFlag);
/* A quiz warp: kind 45 with quizFlag set, else 21. */
void warp_request_with_flag(int32_t map, int32_t exit, int32_t quizFlag);
/* Returns from the pending warp to its source map and forgets it. */
void warp_execute(void);
/* Forgets the pending warp. */
void warp_clear(void);
/* Accessors: each answers the old value and stores value unless it is -1. */
int32_t warp_target_map_swap(int32_t value);
int32_t warp_exit_swap(int32_t value);
int32_t warp_kind_swap(int32_t value);
int32_t warp_kind2_swap(int32_t value);
int32_t warp_timer_swap(int32_t value);
/* The map that was current when the warp was requested. */
int32_t warp_source_map(void);
/* Warps to map (entrance 2) with the portal jingle, once until the guard clears. */
void portal_warp(int32_t map);
bool portal_warp_active(void);
/* Clears the portal guard (the quiz portal once the player has stepped away). */
void portal_guard_clear(void);

#ifdef __cplusplus
}
#endif
