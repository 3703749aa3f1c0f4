#pragma once
// Set-piece cases played frame by frame through the pad helper: frames turned with the
// pad as a step sets it until the case's outcome comes, the stick steered at a point of
// the world each frame, and a roll that starts near enough to land.
#include "PadPlay.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/gc/dialog.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace worldtest {

inline float FlatDistance(const Vec3f& a, const Vec3f& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Turns frames with the pad as pad(frame) sets it until done answers true, then lets go;
// false when the game stalled or done never came within most frames.
inline bool PlayUntil(WorldRun& world, const std::function<bool()>& done, int32_t most,
                      const std::function<void(int32_t)>& pad) {
    bool reached = done();
    for (int32_t frame = 0; frame < most && !reached; frame++) {
        pad(frame);
        if (!world.Step()) {
            world.game.deck->SetPad(0, 0);
            return false;
        }
        reached = done();
    }
    world.game.deck->SetPad(0, 0);
    return reached;
}

// Turns frames frames with the pad as pad(frame) sets it; false when the game stalled.
inline bool PlayFor(WorldRun& world, int32_t frames, const std::function<void(int32_t)>& pad) {
    int32_t left = frames;
    return PlayUntil(
        world, [&left] { return left-- <= 0; }, frames + 1, pad);
}

// The stick pushed fully at to from where the player stands, with buttons.
inline void SteerAt(PadPlay& pad, const Vec3f& to, uint16_t buttons = 0) {
    const Vec3f at = PadPlay::Position();
    pad.StickToward(vec3f_yaw_to(&at, &to), 1.0f, buttons);
}

// Runs at to and, after a running start and once within reach of it, presses B with the
// stick held: a roll into it (the roll carries about 450, so it starts near enough to
// land, and a running start even from close by).
inline bool RollInto(WorldRun& world, const Vec3f& to, float reach = 300.0f, int32_t rollFrames = 25) {
    PadPlay pad(world);
    int32_t running = 0;
    const bool close = PlayUntil(
        world, [&running, to, reach] { return running >= 10 && FlatDistance(PadPlay::Position(), to) < reach; }, 300,
        [&pad, &running, to](int32_t) {
            SteerAt(pad, to);
            running++;
        });
    return close &&
           PlayFor(world, rollFrames, [&pad, to](int32_t frame) { SteerAt(pad, to, frame < 3 ? PAD_BIT_B : 0); });
}

// Reads every open text away with A, for at most frames frames.
inline bool ReadAway(WorldRun& world, int32_t frames = 300) {
    return PlayUntil(
        world, [] { return !dialog_is_open(); }, frames,
        [&world](int32_t frame) { world.game.deck->SetPad(0, frame % 6 < 2 ? PAD_BIT_A : 0); });
}

} // namespace worldtest
