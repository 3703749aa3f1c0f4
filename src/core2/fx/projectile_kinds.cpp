// The egg and puff projectile kinds and their spawners.
#include "core2/fx/projectile_kinds.h"

#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core1/spriteanim.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/trajectory.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/small_effects.h"
#include "core2/world/groundprobe.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/fx/trailsparkle.h"
#include "core2/ch/collectible.h"
#include "core2/zv/player.h"
#include "core2/zv/playersound.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <algorithm>

namespace {

constexpr int32_t kKindEgg = 1;
constexpr int32_t kKindDroppedEgg = 4;
constexpr int32_t kKindTintedPuff = 6;
constexpr int32_t kKindPuff = 7;
constexpr int32_t kKindOwnerSparkle = 8;
constexpr int32_t kKindTrailSparkle = 11;
constexpr int32_t kKindThrownUpSparkle = 14;
constexpr int32_t kKindScatteredSparkle = 16;
constexpr int32_t kKindTokenSparkle = 17;
constexpr uint32_t kSolidMarker = 1;
constexpr uint32_t kSpriteMarker = 8;

// Scratch values.
enum Scratch {
    // The puffs use slots 0 to 3, the eggs use 0, 4 and 6. The names hold for these kinds only:
    // the timed sparkles keep their age, life and start size in slots 0 to 2.
    kSize = 0,
    kSizeStep = 1,
    kAlpha = 2,
    kAlphaStep = 3,
    kAge = 4,
    kTrailTimer = 6,
};

// Frame tables: (frame, duration in 1/30 s) pairs.
constexpr int32_t kPuffFrames = 20;
constexpr int32_t kEggFrames = 10;
// Sized for the longer table. A shorter one leaves zero bytes behind its pairs, so its user must
// pass the byte count in use and not sizeof.
struct FrameTable {
    uint8_t bytes[2 * kPuffFrames];
};
constexpr FrameTable Ascending(int32_t count) {
    FrameTable t{};
    for (int32_t i = 0; i < count; i++) {
        t.bytes[2 * i] = static_cast<uint8_t>(i);
        t.bytes[2 * i + 1] = 1;
    }
    return t;
}
// Ten frames give the pairs (9, 1), (8, 1) down to (0, 1), so the egg's frames run backwards.
constexpr FrameTable Descending(int32_t count) {
    FrameTable t{};
    for (int32_t i = 0; i < count; i++) {
        t.bytes[2 * i] = static_cast<uint8_t>(count - 1 - i);
        t.bytes[2 * i + 1] = 1;
    }
    return t;
}
// Twenty frames of 1/30 s play for about 0.67 s. That is the life of a puff, since PuffUpdate
// releases it when the animation stops.
constexpr FrameTable kPuffTable = Ascending(kPuffFrames);
constexpr FrameTable kEggTable = Descending(kEggFrames);

constexpr int32_t kEggAsset = 1800;
constexpr int32_t kEggFrame = 14;
constexpr float kEggStartSize = 20.0f;
constexpr float kEggMaxSize = 50.0f;
// Added once an update, whatever the frame time: 20, 24, 28 and so on to 48, then held at 50.
constexpr float kEggGrowth = 4.0f;
constexpr float kEggLife = 2.0f;
constexpr float kEggReach = 70.0f;
constexpr float kEggSpeed = 800.0f;
constexpr float kEggWallGap = 15.0f;
constexpr uint32_t kEggLineMask = 0x25E0080;
constexpr int32_t kEggEventLine = 176;
constexpr float kTrailSpread = 8.0f;
constexpr int32_t kTrailSize = 50;
constexpr float kTrailLife = 0.15f;
constexpr int32_t kBreakSound = 13;
constexpr int32_t kBreakVolume = 13000;

constexpr float kDroppedTrailSpan = 3.0f;
constexpr float kDroppedGrowth = 8.0f;
constexpr float kDroppedBack = -18.0f;
constexpr float kDroppedRaise = 60.0f;
constexpr float kDroppedSpeed = 200.0f;
constexpr float kDroppedGravity = -2200.0f;
constexpr float kDroppedTerminal = -22000.0f;
constexpr float kPickUpAfter = 0.6f;
constexpr float kPickUpAbove = 100.0f;
constexpr float kPickUpReach = 70.0f;
// Past 2.8 s a landed egg breaks, while one still in the air may go on until 3.5 s.
constexpr float kDroppedSettle = 2.8f;
constexpr float kDroppedLife = 3.5f;

constexpr int32_t kPuffAsset = 1805;
constexpr int32_t kPuffFrame = 12;
constexpr int32_t kTintedPuffFrame = 5;
// Matches the frame count of kPuffTable, so a size spread over this many steps reaches its end as
// the animation does.
constexpr float kPuffSteps = 20.0f;

float Dt30() {
    return frametime_delta_30();
}

float Get(int32_t index) {
    return fx_projectile_current_scratch_get(index);
}

void Set(int32_t index, float value) {
    fx_projectile_current_scratch_set(index, value);
}

void SetSize(uint8_t prop, float size) {
    fxprop_set_size(prop, static_cast<int32_t>(size), static_cast<int32_t>(size));
}

// What the egg event's listeners may change.
struct EggLaunch {
    // With no listener changing anything, the egg starts level, 80 above the player's position,
    // turned 4 degrees off the facing and with no vertical speed.
    float pitch = 0.0f;
    float height = 80.0f;
    float minVerticalSpeed = 0.0f;
    float yawOffset = 4.0f;
    int32_t flat = 1;
};

EggLaunch AskEggLaunch() {
    EggLaunch launch;
    // Listeners write straight into launch through these pointers. It is a local, so the pointers
    // must not be kept after the call.
    EggHeadSpawnArgs args = { false, &launch.pitch, &launch.height, &launch.minVerticalSpeed, &launch.yawOffset,
                              &launch.flat };
    EventSystemCallEvent(PortEventIds::EggHeadSpawn, &args, "projectile_kinds", kEggEventLine, "projectile_kinds:176");
    return launch;
}

// Trail sparkles behind an egg: one every interval, the interval growing from 1/30 s
// to 0.1 s over the egg's first lifeSpan seconds.
void EggTrail(float lifeSpan) {
    // The age picks the interval: with a lifeSpan of 2 s, an egg 1 s old is halfway and gets about
    // 0.067 s.
    const float age = Get(kAge);
    const float interval = math_remap_clamped(age, 0.0f, lifeSpan, 1.0f / 30.0f, 0.1f);
    float timer = Get(kTrailTimer) - frametime_delta();
    const uint8_t prop = fx_projectile_current_prop();
    // Catches up after a long frame. With an interval of 0.033 s and a timer at -0.05, the first
    // pass leaves -0.017 and the second 0.017, so two sparkles appear. The remainder is kept for
    // the next update, which holds the rate steady. The loop ends because the interval is never
    // below 1/30 s.
    while (timer <= 0.0f) {
        timer += interval;
        Vec3f at;
        fxprop_get_position(prop, &at);
        at.x += rand_range(-kTrailSpread, kTrailSpread);
        at.y += rand_range(-kTrailSpread, kTrailSpread);
        at.z += rand_range(-kTrailSpread, kTrailSpread);
        const int32_t variant = rand_unit() < 0.5f ? 1 : 6;
        // The spawn makes the sparkle the current projectile. Without this push and the pop below,
        // the timer stored after the loop would land in the sparkle's scratch instead of the
        // egg's.
        fx_projectile_current_push();
        fx_projectile11_set_variant(variant);
        fx_projectile11_set_size(kTrailSize);
        fx_projectile_spawn_kind11(&at, kTrailLife);
        fx_projectile_current_pop();
    }
    Set(kTrailTimer, timer);
}

// An exact test: an egg that is merely slow does not count as stopped.
bool IsZero(const Vec3f& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The common start of both puffs: asset, frame, colour, the player's place and a
// straight rise.
void PuffStart(int32_t frame, float alphaStep, int32_t blue, int32_t green, int32_t red) {
    // Left alone, the size goes from 10 to 10 + 20 * 8 = 170 over twenty steps. fx_puff_spawn
    // replaces the size, the step, the position and the velocity after this has run.
    Set(kSize, 10.0f);
    Set(kSizeStep, 8.0f);
    Set(kAlpha, 255.0f);
    Set(kAlphaStep, alphaStep);
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f at;
    player_pos_get(&at);
    fxprop_set_asset(prop, kPuffAsset);
    fxprop_set_sprite_frame(prop, frame);
    fxprop_set_color(prop, red, green, blue);
    fxprop_set_position(prop, &at);
    const Vec3f rotation = { 0.0f, 0.0f, rand_range(0.0f, 359.0f) };
    fxprop_set_rotation(prop, &rotation);
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_reset(anim);
    spriteanim_frames_set(anim, kPuffTable.bytes, sizeof(kPuffTable.bytes));
    // Playing once is what lets the animation stop, and the stop is what ends the puff.
    spriteanim_mode_set(anim, SPRITEANIM_ONCE);
    spriteanim_restart(anim);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    const Vec3f rise = { 0.0f, 40.0f, 0.0f };
    trajectory_set_mode(trajectory, TRAJECTORY_STRAIGHT);
    trajectory_set_velocity(trajectory, &rise);
    trajectory_set_position(trajectory, &at);
    SetSize(prop, 10.0f);
    fxprop_set_alpha(prop, 255);
}

// One step of a puff: grow and fade by scale times the steps, the alpha kept to
// 0..255; released once its animation has played.
void PuffUpdate(float scale) {
    // Tested first, with a return, so that nothing more is done to a puff after its release.
    if (spriteanim_is_stopped(fx_projectile_current_spriteanim())) {
        fx_projectile_current_release();
        return;
    }
    const float size = Get(kSize) + scale * Get(kSizeStep);
    // Only the alpha is clamped; the size follows its step freely, so the spawner has to choose a
    // step that suits the puff's life.
    const float alpha = std::clamp(Get(kAlpha) + scale * Get(kAlphaStep), 0.0f, 255.0f);
    Set(kSize, size);
    Set(kAlpha, alpha);
    const uint8_t prop = fx_projectile_current_prop();
    SetSize(prop, size);
    fxprop_set_alpha(prop, static_cast<int32_t>(alpha));
}

// The sum of base and spread must stay within 255: 245 and 10 give a channel from 245 to 255.
int32_t Channel(float base, float spread) {
    return static_cast<int32_t>(base + spread * rand_unit());
}

// The start both eggs share: an active marker (it sets off the trigger props it
// enters) that is collidable and breaks on harmful touches, the egg's look at start
// and its spinning frames.
void EggStart(const Vec3f& start) {
    ActorMarker* marker = fx_projectile_current_marker();
    // Or-ed in, because slotWord holds other bits of the marker that must survive.
    marker->slotWord |= MARKER_ZONE_TRACKED | MARKER_COLLIDABLE;
    marker_collision_handler_set(marker, fx_egg_touch_callback);
    Set(kSize, kEggStartSize);
    Set(kAge, 0.0f);
    // A zero timer makes the egg's first update emit a sparkle at once.
    Set(kTrailTimer, 0.0f);
    const uint8_t prop = fx_projectile_current_prop();
    fxprop_set_asset(prop, kEggAsset);
    SetSize(prop, kEggStartSize);
    fxprop_set_position(prop, &start);
    fxprop_set_sprite_frame(prop, kEggFrame);
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_reset(anim);
    // Twenty bytes, the ten pairs in use; sizeof would add the zero pairs behind them.
    spriteanim_frames_set(anim, kEggTable.bytes, 2 * kEggFrames);
    spriteanim_restart(anim);
}

} // namespace

// Ties each kind number to the start and update that act on the current projectile.
// fx_projectile_spawn picks a kind by that number, so a kind has to be registered before its first
// spawn. The two eggs get the solid marker, the others the sprite marker; numbers 3 and 5 are not
// registered here.
void fx_projectile_kinds_register_all(void) {
    fx_projectile_kind_register(kKindEgg, projectile_blueegg_start, projectile_blueegg_update, nullptr,
                                kSolidMarker);
    fx_projectile_kind_register(2, projectile_kind2_start, projectile_kind2_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(kKindDroppedEgg, projectile_kind4_start, projectile_kind4_update, nullptr,
                                kSolidMarker);
    fx_projectile_kind_register(kKindTintedPuff, projectile_kind6_start, projectile_kind6_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(kKindPuff, projectile_kind7_start, projectile_kind7_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(kKindOwnerSparkle, projectile_kind8_start, projectile_kind8_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(9, projectile_kind9_start, projectile_kind9_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(10, projectile_kind10_start, projectile_kind10_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(kKindTrailSparkle, projectile_kind11_start, projectile_kind11_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(12, projectile_kind12_start, projectile_kind12_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(13, projectile_kind13_start, projectile_kind13_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(kKindThrownUpSparkle, projectile_kind14_start, projectile_kind14_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(15, projectile_kind15_start, projectile_kind15_update, nullptr, kSpriteMarker);
    fx_projectile_kind_register(kKindScatteredSparkle, projectile_kind16_start, projectile_kind16_update, nullptr,
                                kSpriteMarker);
    fx_projectile_kind_register(kKindTokenSparkle, projectile_kind17_start, projectile_kind17_update, nullptr,
                                kSpriteMarker);
}


// Asks the listeners first, since their answers shape both the start point and the velocity. The
// start lies 70 along the pitch and facing from a point above the player, and the yaw offset turns
// only the flight, not this point.
void projectile_blueegg_start(void) {
    const EggLaunch launch = AskEggLaunch();

    const float yaw = player_facing_get();
    Vec3f raised;
    player_pos_get(&raised);
    raised.y += launch.height;
    Vec3f reach;
    vec3f_rotate_pitch_yaw_deg(&reach, launch.pitch, yaw, 0.0f, 0.0f, kEggReach);
    Vec3f start = { raised.x + reach.x, raised.y + reach.y, raised.z + reach.z };
    Vec3f normal;
    // The line runs from above the player to the wanted start and may pull start back, so that an
    // egg thrown close to a wall does not begin behind it. It has to come before EggStart and the
    // trajectory take the position.
    collision_line_padded(&raised, &start, &normal, kEggLineMask, kEggWallGap);
    EggStart(start);

    const uint8_t trajectory = fx_projectile_current_trajectory();
    trajectory_set_mode(trajectory, TRAJECTORY_BALLISTIC);
    // No gravity, so the egg does not fall on its way.
    trajectory_set_gravity(trajectory, 0.0f, launch.minVerticalSpeed);
    trajectory_set_position(trajectory, &start);
    Vec3f velocity;
    vec3f_rotate_pitch_yaw_deg(&velocity, launch.pitch, yaw + launch.yawOffset, 0.0f, 0.0f, kEggSpeed);
    // The vertical part is dropped without rescaling the rest: a pitch of 60 degrees would leave
    // 400 of the 800 as horizontal speed.
    if (launch.flat != 0) {
        velocity.y = 0.0f;
    }
    trajectory_set_velocity(trajectory, &velocity);
}

// Ends an egg in one of two ways: a velocity of exactly zero counts as a hit and breaks it, while
// an age over 2 s removes it without a break.
void projectile_blueegg_update(void) {
    EggTrail(kEggLife);
    const uint8_t prop = fx_projectile_current_prop();
    fx_egg_touch(prop, 0);
    Vec3f velocity;
    trajectory_get_velocity(fx_projectile_current_trajectory(), &velocity);
    if (IsZero(velocity)) {
        fx_projectile_current_release();
        fx_egg_break(prop);
    }
    // The stored size is shown first and grown afterwards, so the first update still shows 20.
    const float size = Get(kSize);
    SetSize(prop, size);
    Set(kSize, std::min(size + kEggGrowth, kEggMaxSize));
    const float age = Get(kAge) + frametime_delta();
    Set(kAge, age);
    if (age > kEggLife) {
        fx_projectile_current_release();
    }
}

void projectile_kind4_start(void) {
    const float yaw = player_facing_get();
    Vec3f player;
    player_pos_get(&player);
    Vec3f back;
    // A negative distance along yaw + 180 points along yaw itself, so the start lies 18 to the
    // facing side, while the positive speed below carries the egg the other way.
    vec3f_rotate_pitch_yaw_deg(&back, 0.0f, yaw + 180.0f, 0.0f, 0.0f, kDroppedBack);
    const Vec3f start = { player.x + back.x, player.y + back.y + kDroppedRaise, player.z + back.z };
    EggStart(start);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    trajectory_set_mode(trajectory, TRAJECTORY_BOUNCING);
    trajectory_set_gravity(trajectory, kDroppedGravity, kDroppedTerminal);
    trajectory_set_position(trajectory, &start);
    Vec3f velocity;
    vec3f_rotate_pitch_yaw_deg(&velocity, 0.0f, yaw + 180.0f + rand_range(-3.0f, 3.0f), 0.0f, 0.0f, kDroppedSpeed);
    // The rotation at pitch 0 gives no vertical speed, so it is set here. At 700 against a gravity
    // of 2200 the egg climbs about 111 above its start and is back at that height after about 0.64
    // s.
    velocity.y = 700.0f + rand_range(0.0f, 20.0f);
    trajectory_set_velocity(trajectory, &velocity);
}

void projectile_kind4_update(void) {
    EggTrail(kDroppedTrailSpan);
    const uint8_t prop = fx_projectile_current_prop();
    // Read once and used twice: for the sound now and for the break at the end.
    const bool landed = trajectory_get_flag(fx_projectile_current_trajectory()) != 0;
    if (landed) {
        player_sound_source_play();
    }
    fx_egg_touch(prop, 1);
    const float age = Get(kAge);
    Vec3f egg;
    Vec3f player;
    fxprop_get_position(prop, &egg);
    player_pos_get(&player);
    const float above = egg.y - player.y;
    const float dx = egg.x - player.x;
    const float dz = egg.z - player.z;
    // The age test keeps the player from catching the egg at the moment it is dropped. The egg
    // must be level with the player's position or up to 100 above it, and within 70 sideways,
    // compared as squares to spare a root: dx 42 and dz 56 give 1764 + 3136 = 4900, which still
    // counts.
    if (age > kPickUpAfter && above >= 0.0f && above <= kPickUpAbove &&
        dx * dx + dz * dz <= kPickUpReach * kPickUpReach) {
        collectible_collect_a(nullptr);
        fx_projectile_current_release();
        // Leaves before the size and age are written, since the projectile has just been released.
        return;
    }
    const float size = Get(kSize);
    SetSize(prop, size);
    Set(kSize, std::min(size + kDroppedGrowth, kEggMaxSize));
    const float older = age + frametime_delta();
    Set(kAge, older);
    // At 3.0 s a landed egg breaks and a flying one goes on; at 3.6 s either breaks.
    if (older > kDroppedSettle && (landed || older > kDroppedLife)) {
        fx_projectile_current_release();
        fx_egg_break(prop);
    }
}

// Takes the place from the prop, so the prop must still hold the egg's position. The projectile
// itself is not released here; that is left to the caller.
void fx_egg_break(uint8_t prop) {
    Vec3f at;
    fxprop_get_position(prop, &at);
    sfx_play_id_pitch_volume(kBreakSound, rand_range(1.6f, 1.7f), kBreakVolume);
    player_trail_emit(&at);
}

void projectile_kind7_start(void) {
    // Drawn into locals one by one, because C++ does not fix the order in which function arguments
    // are evaluated and the random numbers would otherwise be shared out unpredictably.
    const int32_t blue = Channel(245.0f, 10.0f);
    const int32_t green = Channel(245.0f, 10.0f);
    const int32_t red = Channel(245.0f, 10.0f);
    PuffStart(kPuffFrame, -11.0f, blue, green, red);
}

void projectile_kind7_update(void) {
    // Scaled by the frame's length in 1/30 s, so growth and fade keep pace with time. At -11 a
    // step, the alpha is down to 35 after twenty steps.
    PuffUpdate(Dt30());
}

void projectile_kind6_start(void) {
    const int32_t blue = Channel(140.0f, 30.0f);
    const int32_t green = Channel(210.0f, 20.0f);
    const int32_t red = Channel(60.0f, 30.0f);
    PuffStart(kTintedPuffFrame, -6.0f, blue, green, red);
}

void projectile_kind6_update(void) {
    // One full step for each update, whatever the frame time, unlike kind 7.
    PuffUpdate(1.0f);
}

void fx_puff_spawn(const Vec3f* position, const Vec3f* velocity, float startSize, float endSize) {
    // A negative result means no puff was made. The current projectile would then be some other
    // one, and the writes below would change it.
    if (fx_projectile_spawn(kKindPuff, 1) < 0) {
        return;
    }
    Set(kSize, startSize);
    // Overrides what the start callback stored: from 300 to 4 the step is -296 / 20 = -14.8. The
    // new puff stays current on return, so a projectile's own callback has to push and pop around
    // this call, as EggTrail does around its spawn.
    Set(kSizeStep, (endSize - startSize) / kPuffSteps);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    fxprop_set_position(fx_projectile_current_prop(), position);
    // The start put both the prop and the trajectory at the player, so both have to be moved.
    trajectory_set_position(trajectory, position);
    trajectory_set_velocity(trajectory, velocity);
}
