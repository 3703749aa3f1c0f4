#pragma once
/* The flickering-light mesh animation: bursts of one to three short flashes every 4
 * to 6 seconds, written into the mesh's vertex alphas. The init and update entries of
 * a kind of the map's mesh animation table. Game thread; the caller owns the record. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModelMeshInstance ModelMeshInstance;

typedef struct MeshFlicker {
    int16_t value;
    int16_t peak;
    int32_t count;    /* flashes of the current burst so far */
    int32_t burst;    /* flashes in the burst, 1 to 3 */
    int32_t phase;    /* 0 dark, 1 flash */
    float timer;
    float duration;
} MeshFlicker;

/* Dark, with the first burst 4 to 6 seconds away. */
void mesh_flicker_init(MeshFlicker* flicker, ModelMeshInstance* instance, int32_t mesh);
/* One frame: the phase's timer runs down and the value goes to the mesh's alphas
 * (none when instance is null). */
void mesh_flicker_update(MeshFlicker* flicker, ModelMeshInstance* instance, int32_t mesh);

#ifdef __cplusplus
}
#endif
