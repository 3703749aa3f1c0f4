#pragma once
/* The shared emitter pool: effects that fire often claim one slot each when a map
 * loads and reconfigure the slot's one kept emitter on every use. A slot's emitter is
 * made on first use and freed once it has stayed finished for a second of frame time.
 * Game thread only. */
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Slots 1..15 are claimable; 0 means none. */
#define PARTICLE_POOL_SLOTS 16
/* Capacities are stored in ten bits. */
#define PARTICLE_POOL_CAPACITY_MAX 1023

typedef struct ParticlePoolSlot {
    float idleTimer;
    ParticleEmitter* emitter;
    /* Bit 0 claimed; bits 1-10 the capacity of the slot's emitter. */
    uint32_t flags;
} ParticlePoolSlot;

/* Marks slots 1..15 unclaimed (map load, before the kinds claim). */
void particle_pool_reset(void);
/* Claims the first unclaimed slot for an emitter of capacity particles (kept to
 * 0..1023); 0 when all are claimed. */
uint8_t particle_pool_alloc(int32_t capacity);
/* The slot's emitter, made on first use; every call restarts its idle second. Null
 * for an unclaimed slot or without memory. */
ParticleEmitter* particle_pool_get(uint8_t slot);
/* Frees the slot's emitter and releases the slot. */
void particle_pool_free(uint8_t slot);
void particle_pool_free_all(void);
/* Per frame: frees the emitters that stayed finished for their idle second. */
void particle_pool_update(void);
void particle_pool_relocate(void);
/* The slot's record (null outside 1..15). */
const ParticlePoolSlot* particle_pool_slot(uint8_t slot);

/* The pooled effect kinds claim and release their slots, in one fixed order. */
void fx_shared_init_all(void);
void fx_shared_free_all(void);

#ifdef __cplusplus
}
#endif
