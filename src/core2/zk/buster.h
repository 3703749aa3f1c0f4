#pragma once
/* "zkbbuster": the ground pound (state 15). The player stops in the air, hangs, is
 * driven down, hits the ground with an area attack and rebounds before landing.
 * buster_impact_get is declared in core2/zv/player.h and buster_soft_bounce_set in
 * core2/zv/movestate_queries.h. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void buster_enter(void);
void buster_update(void);
void buster_exit(void);
/* 0 outside the slam, 1 while driven down, 2 on the frame of the impact. */
int32_t buster_slam_state_get(void);

#ifdef __cplusplus
}
#endif
