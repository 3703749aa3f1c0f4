#pragma once
/* The vertex effects behind the environment list and the actor lists: which effect a
 * mesh id selects, and each effect's init, update and release. Game thread. */
#include "core2/world/envobj.h"

#include <stdint.h>

enum VertexEffect {
    VERTEXFX_NONE,
    VERTEXFX_FLICKER,
    VERTEXFX_TIME_FLICKER,
    VERTEXFX_SCROLL,
    VERTEXFX_ANIMATED,
    VERTEXFX_MOVER,
    VERTEXFX_PULSE,
    VERTEXFX_WATER,
    VERTEXFX_BLINK,
    VERTEXFX_LIGHT_FLASH,
    VERTEXFX_GLOW,
};

typedef struct VertexEffectHandler {
    void (*init)(void* state, int32_t parameter, ModelMeshInstance* owner, int32_t meshId);
    void (*update)(void* state, ModelMeshInstance* owner, int32_t meshId);
    void (*release)(void* state);
} VertexEffectHandler;

/* The effect of a mesh id (ids of 100 and below and of 1100 and above select none) and
 * its parameter, the offset within the id's range of 100. */
enum VertexEffect vertexfx_choose(int32_t meshId, int32_t* parameter);
const VertexEffectHandler* vertexfx_handler(enum VertexEffect effect);
/* Kind numbers of an effect in the environment list and in an actor's list (where a
 * flicker becomes a time flicker in the special game modes); -1 where the list has
 * no such effect. */
int32_t vertexfx_env_kind(enum VertexEffect effect);
int32_t vertexfx_actor_kind(enum VertexEffect effect, bool specialMode);
/* The effect of a kind number (VERTEXFX_NONE outside 0..8). */
enum VertexEffect vertexfx_env_effect(int32_t kind);
enum VertexEffect vertexfx_actor_effect(int32_t kind);

/* The mover's and the animated effect's frame updates, also used by their start
 * operations. */
void vertexfx_animated_apply(EnvAnimated* anim, ModelMeshInstance* owner, int32_t meshId);
