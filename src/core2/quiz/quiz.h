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
/* Whether hub picture n has all its pieces placed. */
bool hub_picture_is_complete(int32_t n);
/* The number of pieces of hub picture n (0 to 10); negative when unknown. */
int32_t hub_picture_get_piece_cost(int32_t n);

#ifdef __cplusplus
}
#endif
