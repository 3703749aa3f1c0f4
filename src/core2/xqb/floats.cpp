// The bay's floating things: a bobbing float that carries the small actor it finds
// beside it on its second frame, and a raft that rocks on the waves and tilts under
// the player standing on it.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/actor/markers.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubeprop.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstring>

using namespace bay;
using creature::LocalVec;

namespace {

// Moves two floating things by sine waves around a home pose saved at set-up, rebuilding the pose
// from home and elapsed time on each update so that rounding does not add up to a drift. The float
// then places its passenger from the pose just computed. The raft adds a tilt on top of the waves,
// built up while the player stands off its centre and eased away afterwards. Both keep their state
// in the actor's local words, which the two use with different layouts.
constexpr float kDegrees = static_cast<float>(M_PI) / 180.0f;

// Float local words: wave speed, carried marker (two words), home position, home
// angles, time, sound timers A and B, frame count.
constexpr int32_t kSpeed = 0;
// Holds a pointer over words 1 and 2, so the next entry starts at 3; it is read and written by
// memcpy because word 1 need not be aligned for a pointer.
constexpr int32_t kCarried = 1;
constexpr int32_t kHome = 3;
constexpr int32_t kHomeAngles = 6;
constexpr int32_t kTime = 9;
constexpr int32_t kTimerA = 10;
constexpr int32_t kTimerB = 11;
constexpr int32_t kFrames = 12;

constexpr int32_t kFirstPassenger = 94;
constexpr int32_t kLastPassenger = 98;
constexpr float kPassengerReach = 300.0f;
constexpr float kSeatHeight = 48.0f;
constexpr int32_t kPassengerLeaves = 6;

// Raft local words: wave speed, pitch tilt, yaw offset, roll tilt, home position, home
// angles, time, sound timer.
constexpr int32_t kRaftSpeed = 0;
constexpr int32_t kTiltPitch = 1;
constexpr int32_t kYawOffset = 2;
constexpr int32_t kTiltRoll = 3;
constexpr int32_t kRaftHome = 4;
constexpr int32_t kRaftHomeAngles = 7;
constexpr int32_t kRaftTime = 10;
constexpr int32_t kRaftTimer = 11;
constexpr float kPitchLimit = 5.0f;
constexpr float kRollLimit = 3.0f;
constexpr float kOffCentre = 10.0f;

ActorMarker* Carried(const ActorRecord* actor) {
    ActorMarker* marker;
    std::memcpy(&marker, &actor->local[kCarried], sizeof(marker));
    return marker;
}

void CarriedSet(ActorRecord* actor, ActorMarker* marker) {
    std::memcpy(&actor->local[kCarried], &marker, sizeof(marker));
}

void Angles(ActorRecord* actor, int32_t word) {
    LocalVecSet(actor, word, { actor->pitch, actor->yaw, actor->roll });
}

// The wash against a floating thing: sound 105 at a random pitch.
void Wash(const ActorRecord* actor) {
    sfx_play_at(105, rand_range(1.1f, 1.2f), 22000, &actor->position, 500.0f, 1500.0f);
}

// Ids are tried in rising order and the first one within reach wins, so an actor of id 94 at 250
// units is taken before one of id 95 at 20. With nobody in reach the carried marker stays null.
void FindPassenger(ActorRecord* actor) {
    for (int32_t id = kFirstPassenger; id <= kLastPassenger; id++) {
        float distance = 0.0f;
        ActorRecord* found = actor_find_closest_by_id(&actor->position, id, -1, &distance);
        if (found != nullptr && distance < kPassengerReach) {
            CarriedSet(actor, found->marker);
            found->position = actor->position;
            return;
        }
    }
}

// The passenger is let go when its marker no longer gives an actor or its state has passed 6. The
// marker is then cleared for good, as the search is not repeated.
void Carry(ActorRecord* actor) {
    ActorMarker* marker = Carried(actor);
    ActorRecord* passenger = marker != nullptr ? marker_get_actor(marker) : nullptr;
    if (passenger == nullptr || actor_state_get(passenger) > kPassengerLeaves) {
        CarriedSet(actor, nullptr);
        return;
    }
    passenger->pitch = actor->pitch;
    passenger->roll = actor->roll;
    // (0, seat, 0) turned by the pitch about x, then by the yaw about the vertical.
    const float pitch = actor->pitch * kDegrees;
    const float yaw = actor->yaw * kDegrees;
    // Example: at pitch 7.5 and yaw 0 the seat moves 48 x sin 7.5 = 6.3 units along z and sits 48
    // x cos 7.5 = 47.6 above the float. The roll is copied to the passenger but does not shift the
    // seat.
    const float forward = kSeatHeight * std::sin(pitch);
    passenger->position = { actor->position.x + forward * std::sin(yaw),
                            actor->position.y + kSeatHeight * std::cos(pitch),
                            actor->position.z + forward * std::cos(yaw) };
}

float TowardsZero(float value, float step) {
    return Approach(value, 0.0f, step);
}

} // namespace

void overlay8_bobbing_float_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    if (actor_state_get(actor) == 0) {
        KeepDrawing(actor);
        LocalFloatSet(actor, kSpeed, rand_range(80.0f, 100.0f));
        CarriedSet(actor, nullptr);
        LocalFloatSet(actor, kTime, 0.0f);
        LocalFloatSet(actor, kTimerA, 1.0f);
        LocalFloatSet(actor, kTimerB, 0.5f);
        LocalVecSet(actor, kHome, actor->position);
        Angles(actor, kHomeAngles);
        LocalIntSet(actor, kFrames, 1);
        creature::SkelSwitch(actor, 362, 0.0f, 1.2f);
        actor_state_set(actor, 1);
    } else if (LocalInt(actor, kFrames) == 1) {
        // Raising the count to 2 makes this a single search, on the second update.
        LocalIntSet(actor, kFrames, 2);
        FindPassenger(actor);
    }
    float timer = LocalFloat(actor, kTimerA);
    if (timer_countdown_step(&timer, dt)) {
        timer = rand_range(1.5f, 2.5f);
        creature::PlayPackedAt(actor, 1038, 20000 / 32, static_cast<uint32_t>(1.5f * 1023.0f), 500, 1500);
    }
    // The timer is stepped in a local copy, so it is written back whether it has just been drawn
    // anew or merely counted down.
    LocalFloatSet(actor, kTimerA, timer);
    timer = LocalFloat(actor, kTimerB);
    if (timer_countdown_step(&timer, dt)) {
        timer = rand_range(3.5f, 5.5f);
        Wash(actor);
    }
    LocalFloatSet(actor, kTimerB, timer);
    const float time = LocalFloat(actor, kTime) + dt;
    LocalFloatSet(actor, kTime, time);
    // The phase in radians. At a speed of 90 a full wave takes 4 seconds: after 1 second the float
    // is 10 units up with its pitch back at home, since the pitch follows the cosine and the
    // height the sine.
    const float w = time * LocalFloat(actor, kSpeed) * kDegrees;
    const Vec3f home = LocalVec(actor, kHome);
    const Vec3f angles = LocalVec(actor, kHomeAngles);
    actor->position = { home.x, home.y + 10.0f * std::sin(w), home.z };
    actor->pitch = angles.x + 7.5f * std::cos(w);
    actor->yaw = angles.y + 3.0f * std::sin(w);
    actor->roll = angles.z;
    // Must come after the new pose is set, or the passenger would trail the float by a frame.
    if (Carried(actor) != nullptr) {
        Carry(actor);
    }
}

void overlay8_raft_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    if (actor_state_get(actor) == 0) {
        KeepDrawing(actor);
        LocalFloatSet(actor, kRaftSpeed, rand_range(80.0f, 100.0f));
        LocalFloatSet(actor, kRaftTimer, 0.5f);
        LocalFloatSet(actor, kRaftTime, 0.0f);
        // Lowered before the home position is saved, so the waves swing around a point 10 units
        // below where the raft was placed.
        actor->position.y -= 10.0f;
        LocalFloatSet(actor, kTiltPitch, 0.0f);
        LocalFloatSet(actor, kYawOffset, 0.0f);
        LocalFloatSet(actor, kTiltRoll, 0.0f);
        LocalVecSet(actor, kRaftHome, actor->position);
        Angles(actor, kRaftHomeAngles);
        actor_state_set(actor, 1);
    }
    float timer = LocalFloat(actor, kRaftTimer);
    if (timer_countdown_step(&timer, dt)) {
        timer = rand_range(3.5f, 5.5f);
        Wash(actor);
    }
    LocalFloatSet(actor, kRaftTimer, timer);
    float tiltPitch = LocalFloat(actor, kTiltPitch);
    float tiltRoll = LocalFloat(actor, kTiltRoll);
    // The tilt grows only while the raft is the player's platform and the player is on the floor;
    // a jump already starts the levelling below.
    if (platform_marker_get() == actor->marker && groundprobe_on_floor()) {
        const float e = 5.0f * dt;
        Vec3f player;
        player_pos_get(&player);
        // The limit is tested before the step, so a tilt can end up to one step beyond it. Within
        // 10 units of the centre neither test holds and the tilt reached so far is kept. Offsets
        // are taken along the world's axes, not the raft's yaw.
        if (player.x < actor->position.x - kOffCentre && tiltRoll < kRollLimit) {
            tiltRoll += e;
        } else if (player.x > actor->position.x + kOffCentre && tiltRoll > -kRollLimit) {
            tiltRoll -= e;
        }
        if (player.z > actor->position.z + kOffCentre && tiltPitch < kPitchLimit) {
            tiltPitch += e;
        } else if (player.z < actor->position.z - kOffCentre && tiltPitch > -kPitchLimit) {
            tiltPitch -= e;
        }
    } else {
        // Levelling runs at half the speed of tilting: a full pitch tilt of 5 degrees takes 2
        // seconds to go.
        tiltPitch = TowardsZero(tiltPitch, 2.5f * dt);
        tiltRoll = TowardsZero(tiltRoll, 2.5f * dt);
        LocalFloatSet(actor, kYawOffset, TowardsZero(LocalFloat(actor, kYawOffset), 2.5f * dt));
    }
    LocalFloatSet(actor, kTiltPitch, tiltPitch);
    LocalFloatSet(actor, kTiltRoll, tiltRoll);
    const float time = LocalFloat(actor, kRaftTime) + dt;
    LocalFloatSet(actor, kRaftTime, time);
    const float speed = LocalFloat(actor, kRaftSpeed) * kDegrees;
    const Vec3f home = LocalVec(actor, kRaftHome);
    const Vec3f angles = LocalVec(actor, kRaftHomeAngles);
    // Height, yaw and pitch run at 0.8, 0.9 and 1 times the wave speed, so they drift out of step.
    // At a speed of 90 their waves last 5, 4.4 and 4 seconds, and the whole motion repeats after
    // 40.
    actor->position = { home.x, home.y + 5.0f * std::sin(0.8f * speed * time), home.z };
    actor->pitch = angles.x + 4.5f * std::cos(speed * time) + tiltPitch;
    actor->yaw = angles.y + 1.5f * std::sin(0.9f * speed * time) + LocalFloat(actor, kYawOffset);
    actor->roll = angles.z + tiltRoll;
}
