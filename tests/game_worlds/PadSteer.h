#pragma once
// Steering the player by controller 0 alone: the stick pushed so that the player runs
// toward a point of the world, read against the camera the way the player's own stick
// reading turns it, and the attack buttons pressed on top.
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstdint>

namespace padsteer {

// The stick's push toward the point at full strength (a run) or a slow walk.
constexpr float kRun = 70.0f;
constexpr float kWalk = 20.0f;

inline float Distance(const Vec3f& to) {
    Vec3f at;
    player_pos_get(&at);
    return std::hypot(to.x - at.x, to.z - at.z);
}

// One frame with the stick toward the point and buttons held; false when it stalled.
inline bool StepToward(worldtest::WorldRun& world, const Vec3f& to, float push, uint16_t buttons = 0) {
    int8_t x = 0;
    int8_t y = 0;
    world.game.OnGameThread([&] {
        Vec3f at;
        player_pos_get(&at);
        const float yaw = vec2f_yaw_between(at.x, at.z, to.x, to.z);
        const float screen = (yaw - viewport_yaw_get() - 90.0f) * 3.14159265f / 180.0f;
        x = static_cast<int8_t>(std::lround(std::cos(screen) * push));
        y = static_cast<int8_t>(std::lround(std::sin(screen) * push));
    });
    world.game.deck->SetPad(0, buttons, x, y);
    return world.Step();
}

inline void Release(worldtest::WorldRun& world) {
    world.game.deck->SetPad(0, 0);
}

} // namespace padsteer
