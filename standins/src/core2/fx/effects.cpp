// Stand-in: no effects
#include "core2/fx/effects.h"
void fx_burst_tables_reset(void) {}
void fx_pieces_collect_existing(void) {}
void fx_pieces_update(void) {}
void fx_pieces_free(void) {}
void fx_pieces_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void lensflare_map_init(void) {}
void lensflare_update(void) {}
void lensflare_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void lensflare_free(void) {}
void fx_model1804_burst(const Vec3f*, int32_t) {}
void fx_sprite_trail_burst(const Vec3f*) {}
void fx_drips_from_actor(ActorRecord*) {}
void fx_projectile_trail(int32_t, int32_t, const Vec3f*) {}
void weather_reset(void) {}
void weather_update(void) {}
void weather_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void weather_free(void) {}
