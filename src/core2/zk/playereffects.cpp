// The player's effect routines that the movement states call for their particles.
#include "core2/rand.h"
#include "core2/trailsparkle.h"
#include "core2/zv/player.h"

namespace {

// The spring's puff: a trail sparkle of variant 2 and size 80 living 0.5 s, within 30
// of the player on x and z and 60 to 70 above it.
constexpr int32_t kSpringPuffVariant = 2;
constexpr int32_t kSpringPuffSize = 80;
constexpr float kSpringPuffLife = 0.5f;
constexpr float kSpringPuffReach = 30.0f;
constexpr float kSpringPuffLow = 60.0f;
constexpr float kSpringPuffHigh = 70.0f;

} // namespace

void player_spring_puff(void) {
    Vec3f at;
    player_pos_get(&at);
    at.x += rand_range(-kSpringPuffReach, kSpringPuffReach);
    at.y += rand_range(kSpringPuffLow, kSpringPuffHigh);
    at.z += rand_range(-kSpringPuffReach, kSpringPuffReach);
    fx_projectile11_set_variant(kSpringPuffVariant);
    fx_projectile11_set_size(kSpringPuffSize);
    fx_projectile_spawn_kind11(&at, kSpringPuffLife);
}
