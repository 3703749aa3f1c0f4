#pragma once
/* The models that passed the model check: the one way a model becomes drawable.
 * Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Checks model, the data the port's asset cache holds for the model asset id, with
 * model_layout_check the first time it is met and remembers the verdict, holding the
 * bytes in place so that the verdict stays theirs. A refused model is logged once.
 * True when the model passed. */
bool model_admit(int32_t assetId, void* model);
/* Whether model passed model_admit; model_draw draws nothing else. */
bool model_admitted(const void* model);
/* How many times model_admitted has answered false: the models handed to model_draw
 * that did not come through the checked fetch. */
uint32_t model_unadmitted_count(void);

#ifdef __cplusplus
}
#endif
