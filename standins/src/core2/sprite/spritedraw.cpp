#include "core2/sprite/spritedraw.h"

void sprite_colour_set(int32_t, int32_t, int32_t) {}
void sprite_type_set(int32_t) {}
void sprite_render_mode_begin(Gfx**) {}
void sprite_render_mode_end(Gfx**) {}
void sprite_viewport_draw(Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t, bool, const Vec3f*, const Vec3f*) {}
int32_t sprite_record_frame(const SpriteDrawState*) {
    return 0;
}
