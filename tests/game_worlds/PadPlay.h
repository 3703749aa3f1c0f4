#pragma once
// The player played through controller 0 alone, as a person holds the pad: the stick
// pushed toward a point of the world as the camera shows it, buttons held or tapped.
// Each helper turns frames and leaves the pad released.
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace padplay {

constexpr int8_t kPush = 80;

inline Vec3f PlayerAt() {
    Vec3f at;
    player_pos_get(&at);
    return at;
}

inline float Flat(const Vec3f& a, const Vec3f& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The stick that walks the player toward to: the stick's screen angle plus the camera's
// yaw and 90 is the world yaw it walks at.
inline void StickToward(worldtest::WorldRun& world, const Vec3f& to, uint16_t buttons = 0, int8_t push = kPush) {
    world.game.OnGameThread([&world, to, buttons, push] {
        const Vec3f from = PlayerAt();
        const float angle = (vec3f_yaw_to(&from, &to) - viewport_yaw_get() - 90.0f) * 3.14159265f / 180.0f;
        world.game.deck->SetPad(0, buttons, static_cast<int8_t>(std::lround(push * std::cos(angle))),
                                static_cast<int8_t>(std::lround(push * std::sin(angle))));
    });
}

inline void Release(worldtest::WorldRun& world) {
    world.game.deck->SetPad(0, 0);
}

// Frames with the pad as pad(frame) sets it until done answers true; false when the game
// stalled or done never came within most frames.
inline bool Until(worldtest::WorldRun& world, const std::function<bool()>& done, int32_t most,
                  const std::function<void(int32_t)>& pad) {
    bool reached = done();
    for (int32_t frame = 0; frame < most && !reached; frame++) {
        pad(frame);
        if (!world.Step()) {
            Release(world);
            return false;
        }
        reached = done();
    }
    Release(world);
    return reached;
}

// frames frames with the pad as pad(frame) sets it; false when the game stalled.
inline bool For(worldtest::WorldRun& world, int32_t frames, const std::function<void(int32_t)>& pad) {
    for (int32_t frame = 0; frame < frames; frame++) {
        pad(frame);
        if (!world.Step()) {
            Release(world);
            return false;
        }
    }
    Release(world);
    return true;
}

// Walks until the player stands within reach of to (on the ground's plane).
inline bool WalkTo(worldtest::WorldRun& world, const Vec3f& to, float reach = 40.0f, int32_t most = 300) {
    return Until(
        world, [to, reach] { return Flat(PlayerAt(), to) < reach; }, most,
        [&world, to](int32_t) { StickToward(world, to); });
}

// Walks toward to for frames frames, wherever that brings him.
inline bool WalkToward(worldtest::WorldRun& world, const Vec3f& to, int32_t frames) {
    return For(world, frames, [&world, to](int32_t) { StickToward(world, to); });
}

// Buttons held for frames frames, the stick centred.
inline bool Hold(worldtest::WorldRun& world, uint16_t buttons, int32_t frames) {
    world.game.deck->SetPad(0, buttons);
    const bool stepped = world.Step(frames);
    Release(world);
    return stepped;
}

// Crouched (Z held), C-up tapped three frames in twenty: eggs shot ahead, until done.
inline bool ShootEggsUntil(worldtest::WorldRun& world, const std::function<bool()>& done, int32_t most) {
    return Until(world, done, most, [&world](int32_t frame) {
        world.game.deck->SetPad(0, PAD_BIT_Z | (frame % 20 < 3 ? PAD_BIT_C_UP : 0));
    });
}

// Runs at to and, once within reach of it, presses B: a roll into it (the roll needs a
// running start, so a player already nearer than reach runs at it a little first).
inline bool RollInto(worldtest::WorldRun& world, const Vec3f& to, float reach = 300.0f, int32_t rollFrames = 25) {
    int32_t running = 0;
    const bool close = Until(
        world, [&running, to, reach] { return running >= 10 && Flat(PlayerAt(), to) < reach; }, 300,
        [&world, &running, to](int32_t) {
            StickToward(world, to);
            running++;
        });
    return close && For(world, rollFrames, [&world, to](int32_t frame) {
               StickToward(world, to, frame < 3 ? PAD_BIT_B : 0);
           });
}

} // namespace padplay
