#pragma once
/* Cheaper equivalents of hot game routines, with the game's own results, and the
 * prop grid's warnings. Game thread. */
#include <stdint.h>

struct Prop;
struct QZVertex;
struct MapLight;

/* Sorts props and their squared distances together, farthest first; an entry moves
 * past strictly smaller distances only, so equal distances keep their order. */
void PerfPatches_SortPropsDescending(struct Prop* props, uint64_t* keys, int32_t count);
/* The colours of count vertices lit by the map lights as the game lights them (each
 * light whole inside its inner radius, fading to nothing at its outer one), with
 * square roots taken only near the radii. */
void PerfPatches_LightVertices(struct QZVertex* out, int32_t count, const struct QZVertex* in,
                               struct MapLight* const* lights, int32_t lightCount);

#ifdef __cplusplus
extern "C" {
#endif

/* The warnings of the prop grid, each logged at most 20 times per run: a cube's
 * node-prop split beyond the old limit of 31, and a prop removed from a cube that does
 * not hold it. */
void port_warnNodePropSplit(int32_t split, int32_t count);
void port_warnPropNotInCube(int32_t index, int32_t count);

#ifdef __cplusplus
}
#endif
