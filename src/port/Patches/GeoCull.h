#pragma once
/* The geometry-cull hook: lets the port show parts of models that the game's own
 * visibility tests would hide. Game thread. */
#include <stdint.h>

/* The kinds of geometry tests that ask. */
#define GEOCULL_KIND_VOLUMES 0
#define GEOCULL_KIND_LOD 1
#define GEOCULL_KIND_SPHERE 2

/* Whether the child of a geometry node of the model runs: the game's answer while the
 * cull override (GraphicsPatches_SetCullOverride) is 0, else true when the game's
 * answer is true or a listener of "OnGeoCull" set its keep-visible byte (the hook can
 * show, never hide). ids and idCount are a volume test's volume ids and count; a and b
 * the test's own values (the volume flags, or the LOD node's near and far distance as
 * integers). */
bool GeoCull_Check(int32_t kind, const void* node, const void* model, bool answer, const uint8_t* ids,
                   int32_t idCount, int32_t a, int32_t b);
