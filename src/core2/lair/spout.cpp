// The fire spouts of the board room and their sparks: now and then a spout throws a
// spark high up and back onto itself, or in a long arc to another spout 400 to 1200
// away; the spark trails smoke and embers, may burst in mid-air and splashes where it
// lands. At most two sparks fly at once (their count lives in map flags 0 and 1); none
// is thrown while a quiz question runs, once the board is complete or during the cast
// parade, and sparks in flight vanish while a question runs.
#include "core2/lair/lair.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/lair/lair_internal.h"
#include "core2/map/mapspecificflags.h"
#include "core2/quiz/quiz.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"

#include <cmath>

namespace {

// Runs a throw as a loop between two actors. An idle spout raises the shared count and queues
// Throw, which spawns the spark and hands it target, height and burst mode; the spark's first
// update turns these into speeds, and each later one moves it until it lands, bursts or is cut
// short. The spark then sets landed in its spout, which frees the spout, and gives its place in
// the count back. Each counted throw must be given back once, or the spouts fall silent too early
// or throw too many.
constexpr int32_t kSpoutId = 887;
constexpr int32_t kSparkId = 955;
constexpr int32_t kSpoutRoom = 20;
constexpr int32_t kTargetRoom = 4;
constexpr float kNearest = 400.0f;
constexpr float kFarthest = 1200.0f;
constexpr int32_t kMostInFlight = 2;
constexpr int32_t kBoardCompleteFlag = 10;
constexpr int32_t kParadeFlag = 31;
constexpr float kGravity = 1000.0f;

enum SpoutState {
    kIdle = 0,
    kHighThrow = 1,
    kFarThrow = 2,
};

enum SparkState {
    kFlying = 1,
    kBurst = 2,
};

// Overlaid on the actor's local words. The spark, or a throw that failed to spawn one, sets
// landed; the spout clears it on its way back to idle.
struct Spout {
    Vec3f targets[kTargetRoom];
    uint32_t targetCount;
    uint32_t landed;
};
static_assert(sizeof(Spout) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the spout's block fits");

// Also overlaid on local words. hub_spark_launch fills in the request, FlightStart derives speeds
// and times from it, and Fly advances them.
struct Spark {
    Vec3f target;
    float launchHeight;
    float verticalSpeed;
    float speedX, speedZ;
    float spinPitch, spinRoll;
    float flightTime;
    // The burst factor until the flight starts, then the burst time (0: no burst).
    float burstTime;
    // Counts up towards burstTime in flight; after the burst it holds the seconds left and counts
    // down.
    float elapsed;
    float soundHeight;
    uint32_t trailSize;
    ActorMarker* spout;
    // The marker's serial at launch, by which ThrowingSpout notices that the marker has passed to
    // something else.
    int32_t spoutSerial;
    uint32_t climbSound;
};
static_assert(sizeof(Spark) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the spark's block fits");

// The map's spout positions, collected by the first spout that finds the list empty.
Vec3f sSpouts[kSpoutRoom];
// Zero means not collected yet. Entries at or beyond this count are stale and must not be read.
int32_t sSpoutCount = 0;

Spout& SpoutOf(ActorRecord* actor) {
    return *reinterpret_cast<Spout*>(actor->local);
}

Spark& SparkOf(ActorRecord* actor) {
    return *reinterpret_cast<Spark*>(actor->local);
}

int32_t InFlight() {
    return static_cast<int32_t>(flags_map_read_bits(0, 2));
}

// Negative counts become 0. Otherwise a delayed drop that runs after the count was reset would
// store -1, whose low two bits read as 3, and block new throws.
void InFlightSet(int32_t count) {
    flags_map_write_bits(0, static_cast<uint32_t>(count < 0 ? 0 : count), 2);
}

void InFlightDrop() {
    InFlightSet(InFlight() - 1);
}

// Keeps the first four matches in list order, not the nearest four. Both limits are exclusive, so
// a spout exactly 400 away is left out, and so is the actor's own position at distance 0.
void TargetsCollect(ActorRecord* actor) {
    if (sSpoutCount == 0) {
        sSpoutCount = cubegrid_collect_prop_positions(kSpoutId, sSpouts, kSpoutRoom);
    }
    Spout& spout = SpoutOf(actor);
    spout.targetCount = 0;
    for (int32_t i = 0; i < sSpoutCount && spout.targetCount < kTargetRoom; i++) {
        const float d = vec3f_distance(&actor->position, &sSpouts[i]);
        if (d > kNearest && d < kFarthest) {
            spout.targets[spout.targetCount++] = sSpouts[i];
        }
    }
}

// A queued throw: spawns the spark at the spout and launches it at the target.
void Throw(uintptr_t spoutWord, uintptr_t kind, uintptr_t x, uintptr_t y, uintptr_t z) {
    auto* spoutMarker = reinterpret_cast<ActorMarker*>(spoutWord);
    ActorRecord* spout = marker_get_actor(spoutMarker);
    // The throw was counted when it was queued, so a spout that has gone in the meantime must
    // still give its place back.
    if (spout == nullptr) {
        InFlightDrop();
        return;
    }
    ActorRecord* spark = actor_spawn_at(kSparkId, &spout->position, 0);
    if (spark == nullptr) {
        InFlightDrop();
        // No spark will ever report a landing, so the spout is released here; otherwise it would
        // wait in its throwing state for good.
        SpoutOf(spout).landed = 1;
        return;
    }
    const Vec3f target = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    if (kind == kHighThrow) {
        hub_spark_launch(spark->marker, spoutMarker, &target, rand_range(1200.0f, 1400.0f), rand_range(0.8f, 1.0f), -1);
    } else {
        hub_spark_launch(spark->marker, spoutMarker, &target, rand_range(1400.0f, 1800.0f), rand_range(0.2f, 0.6f),
                         rand_unit() < 0.5f ? 0 : 1);
    }
}

// The kind serves twice, as the spout's new state and as the argument by which Throw picks height,
// scale and burst mode.
void ThrowQueue(ActorRecord* actor, SpoutState kind, const Vec3f& target) {
    actor_state_set(actor, kind);
    spawnqueue_add5(Throw, reinterpret_cast<uintptr_t>(actor->marker), kind, spawnqueue_float_word(target.x),
                    spawnqueue_float_word(target.y), spawnqueue_float_word(target.z));
}

// Returns null when no emitter is to be had; the callers then skip that effect and the flight goes
// on unchanged.
ParticleEmitter* Emitter(int32_t count, int32_t model, const Vec3f& at) {
    ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count));
    if (e != nullptr) {
        particle_emitter_set_model(e, model);
        particle_emitter_set_position(e, &at);
    }
    return e;
}

Vec3f Above(const Vec3f& at, float height) {
    return { at.x, at.y + height, at.z };
}

void Smoke(const Vec3f& at) {
    ParticleEmitter* e = Emitter(3, 1184, Above(at, 100.0f));
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_fade(e, 0.1f, 0.3f);
    particle_emitter_set_draw_flags(e, 8);
    particle_emitter_set_frame_range(e, 0, 6);
    particle_emitter_set_frame_rate_range(e, 5.0f, 8.0f);
    particle_emitter_set_scale_range(e, 2.0f, 2.0f);
    particle_emitter_set_end_scale_range(e, 4.0f, 4.0f);
    particle_emitter_set_lifetime_range(e, 1.0f, 1.5f);
    particle_emitter_set_velocity_range(e, -50.0f, 200.0f, -50.0f, 50.0f, 400.0f, 50.0f);
    particle_emitter_set_acceleration_range(e, 0.0f, -500.0f, 0.0f, 0.0f, -500.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(e, -40.0f, -40.0f, -40.0f, 40.0f, 40.0f, 40.0f);
    particle_emitter_spawn(e, 3);
}

void Trail(ActorRecord* spark) {
    const Spark& s = SparkOf(spark);
    if (ParticleEmitter* e = Emitter(1, 1184, spark->position)) {
        // High throws have size 2 and trail puffs shrinking from 4.0 to 0.8; far throws have size
        // 1, from 2.0 to 0.4.
        const float size = static_cast<float>(s.trailSize);
        particle_emitter_set_fade(e, 0.1f, 0.2f);
        particle_emitter_set_draw_flags(e, 8);
        particle_emitter_set_frame_range(e, 2, 8);
        particle_emitter_set_frame_rate_range(e, 8.0f, 8.0f);
        particle_emitter_set_scale_range(e, 2.0f * size, 2.0f * size);
        particle_emitter_set_end_scale_range(e, 0.4f * size, 0.4f * size);
        particle_emitter_set_lifetime_range(e, 0.5f, 0.5f);
        particle_emitter_spawn(e, 1);
    }
    Vec3f node;
    if (!marker_node_position(spark->marker, 5, &node)) {
        return;
    }
    if (ParticleEmitter* e = Emitter(1, 1811, node)) {
        particle_emitter_set_spawn_offset_range(e, -40.0f, -40.0f, -40.0f, 40.0f, 40.0f, 40.0f);
        particle_emitter_set_draw_flags(e, 4);
        particle_emitter_set_spin_range(e, 0.0f, 0.0f, 200.0f, 0.0f, 0.0f, 300.0f);
        particle_emitter_set_fade(e, 0.1f, 0.2f);
        particle_emitter_set_lifetime_range(e, 0.75f, 0.75f);
        particle_emitter_set_scale_range(e, 0.5f, 0.5f);
        particle_emitter_set_end_scale_range(e, 0.2f, 0.2f);
        particle_emitter_set_acceleration_range(e, 0.0f, -50.0f, 0.0f, 0.0f, -100.0f, 0.0f);
        particle_emitter_spawn(e, 1);
    }
}

void Flames(const Vec3f& at) {
    ParticleEmitter* e = Emitter(4, 1806, at);
    if (e == nullptr) {
        return;
    }
    const int32_t grey[3] = { 186, 186, 186 };
    particle_emitter_set_color(e, grey);
    particle_emitter_set_alpha(e, 235);
    particle_emitter_set_frame_range(e, 0, 7);
    particle_emitter_set_spawn_offset_range(e, -55.0f, -55.0f, -55.0f, 55.0f, 55.0f, 55.0f);
    particle_emitter_set_velocity_range(e, -70.0f, -70.0f, -70.0f, 70.0f, 70.0f, 70.0f);
    particle_emitter_set_scale_range(e, 0.1f, 0.2f);
    particle_emitter_set_end_scale_range(e, 3.6f, 4.6f);
    particle_emitter_set_lifetime_range(e, 1.0f, 1.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.0f);
    particle_emitter_set_fade(e, 0.05f, 0.1f);
    particle_emitter_spawn(e, 4);
}

void Chunks(const Vec3f& at, int32_t model) {
    ParticleEmitter* e = Emitter(4, model, at);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_bounce_damping(e, 0.3f);
    particle_emitter_set_draw_flags(e, 2);
    particle_emitter_set_spin_range(e, 0.0f, 0.0f, 600.0f, 0.0f, 0.0f, 900.0f);
    particle_emitter_set_velocity_range(e, -400.0f, 400.0f, -400.0f, 400.0f, 800.0f, 400.0f);
    particle_emitter_set_acceleration_range(e, 0.0f, -1000.0f, 0.0f, 0.0f, -1000.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(e, -20.0f, -20.0f, -20.0f, 20.0f, 20.0f, 20.0f);
    particle_emitter_set_scale_range(e, 0.3f, 0.5f);
    particle_emitter_set_end_scale_range(e, 0.0f, 0.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.1f);
    particle_emitter_set_lifetime_range(e, 3.0f, 3.5f);
    particle_emitter_set_fade(e, 0.4f, 0.6f);
    particle_emitter_spawn(e, 4);
}

void BurstSmoke(const Vec3f& at, int32_t model) {
    ParticleEmitter* e = Emitter(2, model, at);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_draw_flags(e, 8);
    particle_emitter_set_frame_range(e, 0, 2);
    particle_emitter_set_frame_rate_range(e, 4.0f, 6.0f);
    particle_emitter_set_spawn_offset_range(e, -80.0f, 0.0f, -80.0f, 80.0f, 0.0f, 80.0f);
    particle_emitter_set_fade(e, 0.6f, 0.7f);
    particle_emitter_set_scale_range(e, 3.0f, 3.0f);
    particle_emitter_set_end_scale_range(e, 4.0f, 4.0f);
    particle_emitter_set_lifetime_range(e, 1.0f, 1.0f);
    particle_emitter_spawn(e, 2);
}

// The spout that threw the spark, while it lives.
ActorRecord* ThrowingSpout(const Spark& s) {
    // The serial guards against a marker that has been reused: without it a late landing would
    // write into another actor's local words.
    if (s.spout == nullptr || s.spout->serial != s.spoutSerial) {
        return nullptr;
    }
    return marker_get_actor(s.spout);
}

void SpoutLanded(const Spark& s) {
    if (ActorRecord* spout = ThrowingSpout(s)) {
        SpoutOf(spout).landed = 1;
    }
}

// Ends a counted spark: frees the spout, gives the place back, then removes the actor. The removal
// comes last because the spark's block is part of that actor.
void Vanish(ActorRecord* spark) {
    SpoutLanded(SparkOf(spark));
    InFlightDrop();
    actor_remove(spark->marker);
}

void Burst(ActorRecord* spark) {
    Spark& s = SparkOf(spark);
    sfx_play_at(328, 1.0f, 625 * 32, &spark->position, 1500.0f, 3000.0f);
    BurstSmoke(spark->position, 1184);
    BurstSmoke(spark->position, 1729);
    Flames(spark->position);
    Chunks(spark->position, 1809);
    Chunks(spark->position, 1810);
    // The spout is free at once, but the place in the count is held for 4 more seconds, so a burst
    // delays the next throw when two are counted.
    SpoutLanded(s);
    delay_call(4.0f, InFlightDrop);
    actor_state_set(spark, kBurst);
    // The same 4 seconds keep the actor in its burst state; the count is left to the delayed call.
    s.elapsed = 4.0f;
}

void Land(ActorRecord* spark) {
    sfx_play_at(150, 0.8f, 781 * 32, &spark->position, 1500.0f, 3000.0f);
    const Vec3f above = Above(spark->position, 100.0f);
    // Smoke adds 100 to the height itself, so it gets the plain position, while the other effects
    // get the raised one.
    Smoke(spark->position);
    Flames(above);
    Chunks(above, 1812);
    Chunks(above, 1813);
    Vanish(spark);
}

// The flight's set-up: a vertical speed that climbs the launch height, and the time it
// takes to climb and drop onto the target, over which the horizontal speeds carry the
// spark to it. False for a spark no spout launched (no launch height): it has no flight.
bool FlightStart(ActorRecord* spark) {
    Spark& s = SparkOf(spark);
    const float h = s.launchHeight;
    if (!(h > 0.0f)) {
        return false;
    }
    // Height of the arc's top above the target, which is how far the spark has to fall.
    const float b = h + spark->position.y - s.target.y;
    s.verticalSpeed = std::sqrt(2.0f * kGravity * h);
    // With h = 1620 and a target level with the spout, the speed is 1800 and the time 1.8 up plus
    // 1.8 down, 3.6 seconds; a target 800 away then needs about 222 per second. A target above the
    // top would give a negative root, hence the clamp to 0. Since h is positive, the time is too,
    // and the divisions below are sound.
    s.flightTime = s.verticalSpeed / kGravity + std::sqrt(2.0f * (b > 0.0f ? b : 0.0f) / kGravity);
    s.speedX = (s.target.x - spark->position.x) / s.flightTime;
    s.speedZ = (s.target.z - spark->position.z) / s.flightTime;
    // Turns the factor into seconds: 0.5 of a 3.6 second flight gives 1.8, the top of a level arc.
    // A factor of 0 stays 0 and means no burst.
    s.burstTime *= s.flightTime;
    s.elapsed = 0.0f;
    s.soundHeight = spark->position.y * 0.5f;
    Smoke(spark->position);
    return true;
}

void Fly(ActorRecord* spark) {
    Spark& s = SparkOf(spark);
    const float dt = frametime_delta();
    spark->position.x += s.speedX * dt;
    spark->position.z += s.speedZ * dt;
    // The mean of the step's vertical speed: the spark follows its arc exactly at any
    // frame rate and reaches the target when the flight time is up.
    spark->position.y += (s.verticalSpeed - 0.5f * kGravity * dt) * dt;
    // Lowered only after the height step, which needs the speed from the start of the frame: at
    // 1600 and dt 0.1 the spark rises 155, then slows to 1500.
    s.verticalSpeed -= kGravity * dt;
    spark->pitch = std::fmod(spark->pitch + s.spinPitch * dt + 360.0f, 360.0f);
    // The roll speed is negative, and fmod keeps the sign, so 360 is added first: from 0, a step
    // of -24 gives 336.
    spark->roll = std::fmod(spark->roll + s.spinRoll * dt + 360.0f, 360.0f);
    Trail(spark);
    if (s.burstTime > 0.0f) {
        s.elapsed += dt;
        if (s.elapsed > s.burstTime) {
            Burst(spark);
            // The spark is in its burst state now; going on could land it in the same frame and
            // give its place back twice.
            return;
        }
    }
    if (s.climbSound == 0 && spark->position.y > s.soundHeight) {
        s.climbSound = 1;
        sfx_play_at(334, 1.0f, 625 * 32, &spark->position, 1500.0f, 3000.0f);
    }
    // The falling test matters when the target lies higher than the spout: the climbing spark
    // starts below it and would otherwise land at once.
    if (s.verticalSpeed < 0.0f && spark->position.y < s.target.y) {
        Land(spark);
    }
}

// Cuts short sparks already in flight. The parade flag is not part of it: it stops new throws,
// while flying sparks finish.
bool Paused() {
    return quiz_is_active() || flags_map_get(kBoardCompleteFlag);
}

} // namespace

// Has to run before another map's spouts start, or they would pick targets from the old positions.
// Zeroing the count is enough.
void lair::SpoutsForget() {
    sSpoutCount = 0;
}

void hub_spout_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        TargetsCollect(actor);
    }
    if (!actor_once_flag_take(actor)) {
        // On this path the spout clears a count left over in the map flags and throws nothing yet.
        if (InFlight() != 0) {
            InFlightSet(0);
        }
        return;
    }
    Spout& spout = SpoutOf(actor);
    switch (actor_state_get(actor)) {
        case kIdle:
            if (quiz_is_active() || InFlight() >= kMostInFlight) {
                return;
            }
            if (!rand_chance(0.0f, 0.1f) || flags_map_get(kBoardCompleteFlag) || flags_global_get(kParadeFlag)) {
                return;
            }
            // Raised now, not when the queue runs, so that spouts updated later in the same frame
            // see this throw and keep to the limit of two.
            InFlightSet(InFlight() + 1);
            if (rand_unit() < 0.5f) {
                // Without a spout in range, a far throw goes straight up and comes back down on
                // its own spout.
                const Vec3f target = spout.targetCount == 0
                                         ? actor->position
                                         : spout.targets[rand_int_range(0, static_cast<int32_t>(spout.targetCount))];
                ThrowQueue(actor, kFarThrow, target);
            } else {
                ThrowQueue(actor, kHighThrow, actor->position);
            }
            break;
        case kHighThrow:
        case kFarThrow:
            // Clearing the mark here makes the next throw wait for its own spark, so a spout waits
            // on one throw at a time.
            if (spout.landed != 0) {
                spout.landed = 0;
                actor_state_set(actor, kIdle);
            }
            break;
        default:
            break;
    }
}

// Must come before the spark's first update, which reads the launch height. The target is copied,
// so the caller's may be a local. Mode 1 bursts halfway through the flight; 0 and -1 do not burst,
// and -1 doubles the trail.
void hub_spark_launch(ActorMarker* spark, ActorMarker* spout, const Vec3f* target, float launchHeight, float scale,
                      int32_t burstMode) {
    ActorRecord* actor = marker_get_actor(spark);
    if (actor == nullptr) {
        return;
    }
    Spark& s = SparkOf(actor);
    s.target = *target;
    s.launchHeight = launchHeight;
    actor->scale = scale;
    s.spinPitch = rand_range(240.0f, 480.0f);
    s.spinRoll = rand_range(-240.0f, -480.0f);
    s.spout = spout;
    s.spoutSerial = spout != nullptr ? spout->serial : 0;
    s.burstTime = burstMode == 1 ? 0.5f : 0.0f;
    s.trailSize = burstMode == -1 ? 2 : 1;
}

void hub_spark_update(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kFlying:
            // A spark spawned on its own, not thrown by a spout, goes away unseen; it
            // was never counted among the throws in flight.
            if (lair::FirstUpdate(actor) && !FlightStart(actor)) {
                actor_remove(actor->marker);
                return;
            }
            // Checked after the flight's set-up, so a spark launched just before a question still
            // leaves through Vanish and returns its place.
            if (Paused()) {
                Vanish(actor);
                return;
            }
            Fly(actor);
            break;
        case kBurst: {
            Spark& s = SparkOf(actor);
            s.elapsed -= frametime_delta();
            if (s.elapsed <= 0.0f) {
                actor_remove(actor->marker);
            }
            break;
        }
        default:
            break;
    }
}
