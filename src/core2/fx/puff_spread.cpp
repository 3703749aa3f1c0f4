// Puffs spread by direction: one along a heading, and the ring of twelve. They start
// through fx_puff_spawn, so whoever replaces that call sees each of them.
#include "core2/fx/projectile_kinds.h"

#include "core2/util/rand.h"

#include <cmath>

namespace {

constexpr float kPuffDirEndSize = 4.0f;

} // namespace

void fx_puff_spawn_dir(const Vec3f* position, float yaw, float speed, float verticalSpeed) {
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    const Vec3f velocity = { speed * std::sin(yaw * kDegToRad), verticalSpeed, speed * std::cos(yaw * kDegToRad) };
    fx_puff_spawn(position, &velocity, rand_range(250.0f, 380.0f), kPuffDirEndSize);
}

void fx_puff_ring(Vec3f* position, float raise) {
    position->y += raise;
    for (int32_t a = 0; a < 360; a += 60) {
        const float yaw = static_cast<float>(a);
        fx_puff_spawn_dir(position, yaw, 730.0f, 120.0f);
        fx_puff_spawn_dir(position, yaw + 30.0f, 470.0f, 60.0f);
    }
    position->y -= raise;
}
