#pragma once
/* Actor framework, models and sprites: the operations the game core calls. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: clears the animation counter and makes the two texture reference lists. */
void anim_system_init(void);
/* Once per frame: the current and previous texture reference lists change roles and
 * the new current list is emptied. */
void texture_ref_swap(void);

/* Deferred removal: while enabled, a removed actor is only marked and counted. */
void actor_removals_enable(void);
/* Leaves deferred removal without removing anything; marked actors stay marked. */
void actor_removals_disable(void);
/* Removes every marked actor (last slot first) when deferred removal is on, then
 * leaves it. */
void actor_removals_flush(void);

/* The screen between games (core state 4): one frame of it, and its release. */
void framebuffer_fade_frame(void);
void framebuffer_effect_free(void);

/* The texture reference lists. */
void texture_ref_list_clear(void);
void texture_ref_relocate(void);

/* The marker pool, the prop asset flags, the prop system and the deferred marker
 * lists (the first is drawn by the game loop, the second by the world). */
void marker_pool_init(void);
void marker_pool_free(void);
void prop_asset_flags_init(void);
void prop_system_free(void);
/* The 2-bit class of a prop asset index (prop models 721 + n, prop sprites 1394 + n,
 * marker model ids); 0 outside the table. */
int32_t prop_asset_class_get(int32_t index);
/* Clears the class byte that holds the index. */
void prop_asset_flags_clear(int32_t index);
void marker_draw_list_a(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void marker_draw_list_b(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The actor array's per-frame passes, its release at map unload and its compaction
 * step. */
void actor_array_pool_reset(void);
void actor_platform_update(void);
/* Frees the vertex copies and pose matrices of actors whose model is not cached:
 * 15 actors round robin in mode 1, every actor otherwise. */
void actor_array_trim_unused(int32_t mode);
void actor_seen_flags_clear(void);
void actor_array_release_buffers(void);
void actor_array_defrag_step(void);

/* The animated-texture table: created at map load, stepped each frame, freed at
 * unload. anim_texture_alloc answers a free entry (0 when none); anim_texture_setup
 * fills it from a model's texture-animation header. */
void anim_texture_table_new(void);
void anim_texture_table_free(void);
void anim_texture_update_all(void);
int32_t anim_texture_alloc(void);
void anim_texture_setup(int32_t entry, void* header);

/* The model cache and the model renderer's matrix list. */
void model_cache_init(void);
/* Ages the cache when memory runs low: mode 1 visits 40 entries (the per-frame step),
 * others all; mode 2 drops what was unused for 3 frames, others for 18; mode 3 all
 * but the pinned entry. */
void model_cache_evict(int32_t mode);
void model_cache_free_all(void);
void model_render_init(void);
void model_render_free(void);
void model_render_relocate(void);

typedef struct ActorMarker ActorMarker;
typedef struct ActorRecord ActorRecord;
/* The collision handler of every actor: hits lower its parts' health. */
void actor_collision_default(ActorMarker* marker, ActorMarker* other, const void* attributes, int32_t extra);
/* The eye-blink draw hook. */
void actor_blink_frame_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
