#pragma once
/* The lettered floor tiles of a spelling challenge: meshes of the map model whose
 * vertex colours flash red (an X tile that throws the player off) or turn green (a
 * letter spelled). The steps are per-vertex callbacks for model_mesh_vertex_foreach,
 * with the tile as their state; they read the tile's timer and move its state on once
 * the half second has run. Game thread. */
#include "core2/model/modelrender.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum ShedTileState {
    SHED_TILE_FLASHING = 1,
    SHED_TILE_IDLE = 2,
    SHED_TILE_TURNING_GREEN = 3,
    SHED_TILE_LIT = 4,
};

/* The letter of an X tile. */
#define SHED_TILE_X 'X'

typedef struct ShedTile {
    /* The mesh of the map model; 0 ends a table. */
    int16_t meshId;
    uint8_t letter;
    uint8_t state;
    /* Seconds in the current state. */
    float timer;
} ShedTile;

/* From pure red back to the mesh's own colour over half a second; then the tile is
 * idle again. */
void overlay3_shed_tile_flash_step(int32_t meshId, const QZVertex* source, QZVertex* output, void* tile);
/* From the mesh's own colour to pure green over half a second; then the tile is lit. */
void overlay3_shed_tile_glow_step(int32_t meshId, const QZVertex* source, QZVertex* output, void* tile);

#ifdef __cplusplus
}
#endif
