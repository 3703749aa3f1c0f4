#pragma once
// The player's moves played through controller 0's pad alone: the stick steered toward
// a point from the camera's yaw, and a pound. Nothing here touches the player but the
// pad; the game's own collision, touch table and callbacks answer.
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/viewport.h"
#include "core2/actor/abilityprogress.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace padtest {

// Every move the save file can teach, learned: the situation of a player who has been
// taught them, so that the pad reaches them.
inline void LearnEveryMove(worldtest::WorldRun& world) {
    world.game.OnGameThread([] { ability_learned_mask_set(0xFFFFFFFFu); });
}

inline Vec3f PlayerAt(worldtest::WorldRun& world) {
    Vec3f at {};
    world.game.OnGameThread([&at] { player_pos_get(&at); });
    return at;
}

inline float Horizontal(const Vec3f& a, const Vec3f& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The stick (deck units) that walks the player toward the point as the camera stands:
// the stick's screen angle turns into the world yaw screen angle + camera yaw + 90.
inline void SteerToward(worldtest::WorldRun& world, const Vec3f& to, uint16_t buttons = 0) {
    int8_t x = 0;
    int8_t y = 0;
    world.game.OnGameThread([&] {
        Vec3f at;
        player_pos_get(&at);
        const float dx = to.x - at.x;
        const float dz = to.z - at.z;
        const float distance = std::hypot(dx, dz);
        const float yaw = std::atan2(dx, dz) * 180.0f / std::numbers::pi_v<float>;
        const float screen = (yaw - viewport_yaw_get() - 90.0f) * std::numbers::pi_v<float> / 180.0f;
        // Slower near the point, so that the player stops on it.
        const float push = distance > 300.0f ? 60.0f : std::max(20.0f, 60.0f * distance / 300.0f);
        x = static_cast<int8_t>(std::lround(push * std::cos(screen)));
        y = static_cast<int8_t>(std::lround(push * std::sin(screen)));
    });
    world.game.deck->SetPad(0, buttons, x, y);
}

// Walks with the stick until the player stands within `within` of the point (across
// the floor), then lets go and lets him come to rest for settle frames; false when he
// never got there.
inline bool WalkTo(worldtest::WorldRun& world, const Vec3f& to, float within = 30.0f, int32_t frames = 900,
                   int32_t settle = 15) {
    for (int32_t frame = 0; frame < frames && Horizontal(PlayerAt(world), to) > within; frame++) {
        SteerToward(world, to);
        if (!world.Step()) {
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return world.Step(settle) && Horizontal(PlayerAt(world), to) <= within * 2.0f;
}

// Holds the stick toward the point for frames frames, whatever stands in the way.
inline bool PushToward(worldtest::WorldRun& world, const Vec3f& to, int32_t frames) {
    for (int32_t frame = 0; frame < frames; frame++) {
        SteerToward(world, to);
        if (!world.Step()) {
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return true;
}

// Lets go of the pad for frames frames.
inline bool Rest(worldtest::WorldRun& world, int32_t frames) {
    world.game.deck->SetPad(0, 0);
    return world.Step(frames);
}

// A pound where the player stands, played until its impact: jump, Z at the top, down
// onto the floor. The frames it took from the jump (the impact's frame is the last one
// played), 0 when it never struck, -1 when the game stalled.
inline int32_t PoundUntilImpact(worldtest::WorldRun& world) {
    // A pound's rebound, a jump or a landing runs out first.
    bool busy = true;
    for (int32_t frame = 0; frame < 90 && busy; frame++) {
        world.game.OnGameThread([&busy] {
            const int32_t state = movestate_current();
            busy = state == 15 || state == 5 || state == 32 || state == 47;
        });
        if (busy && !Rest(world, 1)) {
            return -1;
        }
    }
    world.game.deck->SetPad(0, PAD_BIT_A);
    bool stepped = world.Step(6);
    world.game.deck->SetPad(0, 0);
    stepped = stepped && world.Step(4);
    world.game.deck->SetPad(0, PAD_BIT_Z);
    stepped = stepped && world.Step(3);
    world.game.deck->SetPad(0, 0);
    int32_t frames = 13;
    bool struck = false;
    for (; stepped && !struck && frames < 120; frames++) {
        stepped = world.Step();
        world.game.OnGameThread([&struck] { struck = buster_impact_get(); });
    }
    return !stepped ? -1 : struck ? frames : 0;
}

// A whole pound where the player stands: to its impact, then the rebound until he
// stands again. Above 0 when it struck, 0 when it never did, -1 when the game stalled.
inline int32_t Pound(worldtest::WorldRun& world) {
    const int32_t struck = PoundUntilImpact(world);
    if (struck <= 0) {
        return struck;
    }
    return world.Step(90) ? struck : -1;
}

} // namespace padtest
