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

#ifdef __cplusplus
}
#endif
