// Stand-in: no effects
#include "core2/fx/effects.h"
// None of these calls reads its arguments, so null positions and actors make no difference.
void fx_burst_tables_reset(void) {}
void fx_sprite_trail_burst(const Vec3f*) {}
void fx_drips_from_actor(ActorRecord*) {}
void fx_projectile_trail(int32_t, int32_t, const Vec3f*) {}
