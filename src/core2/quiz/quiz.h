#pragma once
/* The hub quiz. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the quiz question manager on the quiz map; frees it; compaction step. */
void hub_quiz_start(void);
void quiz_free(void);
void quiz_relocate(void);
/* The hub's quiz board: the level code hooks of the hub (map set-up, per frame, map
 * clean-up, extra drawing). */
void hub_quiz_board_init(void);
void hub_quiz_board_update(void);
void hub_quiz_board_end(void);
void hub_quiz_board_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Whether a quiz question is being asked (its manager exists and is not idle). */
bool quiz_is_active(void);
/* Shows the current quiz question during a quiz warp. */
void quiz_show_question(void);
/* Draws the quiz portraits during a quiz warp. */
void quiz_for_each_portrait(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
