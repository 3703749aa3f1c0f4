#include "core2/actors.h"

void anim_system_init(void) {}
void texture_ref_swap(void) {}
void framebuffer_fade_frame(void) {}
void framebuffer_effect_free(void) {}
void anim_pose_cache_reset(void) {}
void anim_pose_cache_age(void) {}
void anim_pose_cache_free_all(void) {}
void texture_ref_list_clear(void) {}
void texture_ref_relocate(void) {}
void anim_texture_table_new(void) {}
void anim_texture_table_free(void) {}
void anim_texture_update_all(void) {}
int32_t anim_texture_alloc(void) {
    return 0;
}
void anim_texture_setup(int32_t entry, void* header) {}
void model_render_init(void) {}
void model_render_free(void) {}
void model_render_relocate(void) {}
void actor_collision_default(ActorMarker*, ActorMarker*, const void*, int32_t) {}
void actor_blink_frame_update(ActorRecord*) {}
