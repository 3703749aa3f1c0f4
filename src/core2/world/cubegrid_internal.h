#pragma once
/* The cube grid's state, shared by the grid's own source files only. */
#include "core2/util/bitset.h"
#include "core2/world/cubegrid.h"

#include <stdint.h>

typedef struct CubeGrid {
    Vec3i min;
    Vec3i max;
    int32_t count[3];
    int32_t total;
    Cube* cubes;
    Cube outside;
    Cube global;
    float collisionMargin;
    /* One bit per cube: drawn this frame. */
    uint32_t* visible;
    /* {cube A, n, n partner cubes}... */
    int32_t* linked;
    int32_t linkedLength;
    BitSet* triggerIds;
    int16_t* nodeRowCounts;
    int16_t* propRowCounts;
    int32_t defragCursor;
    int32_t iterCube;
    int32_t iterProp;
} CubeGrid;

extern CubeGrid gCubeGrid;

/* Whether the grid has been built. */
bool cubegrid_ready(void);
/* The cube at grid-relative (x, y, z), which the caller keeps inside the grid. */
Cube* cubegrid_cube_rel(int32_t x, int32_t y, int32_t z);
/* Grid-relative cube of a world position, each axis clamped to the grid. */
void cubegrid_clamped_cell(const Vec3i* position, int32_t out[3]);
bool cubegrid_cell_inside(int32_t x, int32_t y, int32_t z);
int32_t cubegrid_split_count(const Cube* cube);
void cubegrid_split_set(Cube* cube, int32_t split);
