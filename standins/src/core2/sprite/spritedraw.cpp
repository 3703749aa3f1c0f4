// Stand-in for the sprite draws of the props' sprite records: nothing is drawn.
#include "core2/sprite/spritedraw.h"

void sprite_viewport_draw(Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t, bool, const Vec3f*, const Vec3f*) {}
void sprite_viewport_draw_rotated(Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t, bool, const Vec3f*, const Vec3f*,
                                  float) {}
void sprite_viewport_set_cull_override(int32_t) {}
void sprite_quad_draw_3d(Gfx**, Mtx**, Vtx**, SpriteDrawState*, int32_t, bool, const Vec3f*, const Vec3f*,
                         const Vec3f*) {}
void sprite_set_cull_callback(SpriteCullFn, ActorMarker*) {}
int32_t sprite_record_frame(const SpriteDrawState*) {
    return 0;
}
