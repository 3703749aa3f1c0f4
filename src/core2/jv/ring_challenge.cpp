// The ring challenge inside Jorrum (map 34): eight numbered rings to swim through in
// order within the countdown ring 1 starts. Leaving the ring area or running out of
// time starts it again at ring 1; the last ring pays piece 28 and raises the water to
// level 400, which stays risen on every later visit.
#include "core2/jv/cavern.h"

#include "core1/music.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

namespace {

constexpr int32_t kMap = 34;
constexpr int32_t kPiece = 28;
constexpr int32_t kWaterObject = 305;
constexpr int32_t kWaterLevel = 400;
constexpr float kWaterSeconds = 12.0f;
constexpr int32_t kLastRing = 8;
constexpr int32_t kItemCountdown = 0;
constexpr int32_t kItemTimedEvent = 6;
// 48 seconds in frames, less one.
constexpr int32_t kCountdownFrames = 2879;
constexpr int32_t kVolume = 28000;
// Behaviour asked before a partner's win raises the water here.
constexpr int32_t kHookPartnerWater = 73;

// `expected` drives the whole run: ring 1 waits untimed, 2 to 8 run against the countdown, and 9
// keeps updates going so the pending award can fire. At 0 the update returns at once and the rings
// hide.
struct Challenge {
    // 0 not running, 1 to 8 the ring to pass next, 9 all passed.
    int32_t expected;
    bool running;
    float elapsed;
    // Seconds left until the award; zero or below means none is pending.
    float awardDelay;
};

Challenge sChallenge;

void Restart() {
    sChallenge.expected = 1;
    sChallenge.running = false;
    sChallenge.elapsed = 0.0f;
    sChallenge.awardDelay = 0.0f;
}

// Both are cleared together because the update reads a zero timed event as time run out while
// `running` is set.
void StopCountdown() {
    gamestate_item_set(kItemTimedEvent, 0);
    sChallenge.running = false;
}

void RaiseWaterNow() {
    overlay2_challenge_water_up();
}

// The delays form one sequence: control locks at once, the piece spawns just after the camera
// change at 2 seconds, and control and camera return at 5.
void Award() {
    music_track_play(45, kVolume);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(2.0f, 0);
    const Vec3f piecePoint = { 0.0f, 1300.0f, -2800.0f };
    delay_piece_spawn(2.1f, kPiece, &piecePoint);
    delay_player_control(5.0f, PLAYER_CONTROL_POP_LOCK);
    delay_camera_reset(5.0f);
    if (EnvAnimated* water = envobj_find_animated(kWaterObject)) {
        envobj_anim_start_sound(water, kWaterLevel, kWaterSeconds);
    }
    WaterRise_OnRise(kMap, kWaterObject, kWaterLevel, kWaterSeconds);
    sChallenge.elapsed = 0.0f;
}

// The low x bound counts only below y -40: (-1200, 0, 0) is still inside, (-1200, -50, 0) is
// outside.
bool OutsideRingArea(const Vec3f& p) {
    return (p.x < -1100.0f && p.y < -40.0f) || p.x > 1560.0f || p.z > 2850.0f || p.z < -3000.0f;
}

void Fail() {
    StopCountdown();
    music_track_play(60, kVolume);
    // Set before the map check, so on another map the challenge stays off instead of restarting.
    sChallenge.expected = 0;
    if (map_current_id() != kMap) {
        return;
    }
    if (puzzlepiece_is_known(kPiece)) {
        RaiseWaterNow();
    } else {
        Restart();
    }
}

} // namespace

void overlay2_challenge_water_up(void) {
    if (EnvAnimated* water = envobj_find_animated(kWaterObject)) {
        envobj_anim_start(water, kWaterLevel, 0.0f);
    }
}

// Returns 9 after the last ring, not 0, so that ring still plays its vanishing; 0 would remove it
// immediately.
int32_t overlay2_challenge_next_ring(void) {
    return sChallenge.expected >= 1 && sChallenge.expected <= kLastRing + 1 ? sChallenge.expected : 0;
}

void overlay2_challenge_ring_passed(int32_t ring) {
    // A wrong ring costs no progress: with ring 4 expected, passing ring 6 only plays a sound and
    // 4 stays expected.
    if (ring != sChallenge.expected) {
        music_track_play(44, kVolume);
        return;
    }
    if (ring == 1) {
        gamestate_item_set(kItemCountdown, kCountdownFrames);
        gamestate_item_set(kItemTimedEvent, 1);
        sChallenge.running = true;
    }
    sChallenge.expected = ring + 1;
    if (ring == kLastRing) {
        // Stopped here so that time can't run out during the one-second wait for the award.
        StopCountdown();
        sChallenge.awardDelay = 1.0f;
    }
    music_track_play(43, kVolume);
}

void overlay2_challenge_init(void) {
    sChallenge = {};
    if (map_current_id() != kMap) {
        return;
    }
    if (puzzlepiece_is_known(kPiece)) {
        // `expected` stays 0 on this path, so a visit with the piece already known has no rings.
        delay_call(0.0f, RaiseWaterNow);
        return;
    }
    Restart();
}

void overlay2_challenge_update(void) {
    if (sChallenge.expected == 0) {
        return;
    }
    // The upper bound keeps the player's own win out: by then `expected` is 9, so learning of the
    // piece doesn't end the run here.
    if (puzzlepiece_is_known(kPiece) && sChallenge.expected <= kLastRing) {
        // A partner won.
        StopCountdown();
        // The hook decides only about the water; the challenge ends either way.
        if (PortEnhancements_VanillaBehavior(kHookPartnerWater, true)) {
            RaiseWaterNow();
        }
        sChallenge.expected = 0;
        return;
    }
    const float dt = frametime_delta();
    sChallenge.elapsed += dt;
    // Fires once: 0.02 left minus a 0.03 frame gives -0.01, which awards now and fails this test
    // next frame.
    if (sChallenge.awardDelay > 0.0f) {
        sChallenge.awardDelay -= dt;
        if (sChallenge.awardDelay <= 0.0f) {
            Award();
        }
    }
    if (sChallenge.expected >= 2 && sChallenge.expected <= kLastRing && sChallenge.running) {
        Vec3f player;
        player_pos_get(&player);
        if (OutsideRingArea(player) || gamestate_item_get(kItemTimedEvent) == 0) {
            Fail();
        }
    }
}

void overlay2_challenge_end(void) {
    if (sChallenge.expected != 0) {
        StopCountdown();
    }
}
