// The turning parts: each waits, then swings one full roll turn in four seconds with a
// mechanism sound from its own point, clanks, and waits again.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/state/frametime.h"

#include <algorithm>

using namespace bay;

namespace {

enum PartState {
    kNew = 0,
    kWaiting = 1,
    kTurning = 2,
};

// The sound point lies apart from the part's own position, and the mechanism is heard from there
// while the clanks come from the part. The wait is in seconds.
struct Part {
    int32_t actorId;
    Vec3f position;
    float roll;
    float wait;
    Vec3f soundPoint;
};
constexpr Part kParts[] = {
    { 376, { 0.0f, -60.0f, 2450.0f }, 0.0f, 6.0f, { 0.0f, -100.0f, 1900.0f } },
    { 377, { -1600.0f, 730.0f, -700.0f }, 270.0f, 6.0f, { -1600.0f, 810.0f, -1400.0f } },
    { 378, { 1600.0f, 730.0f, -700.0f }, 270.0f, 5.0f, { 1600.0f, 810.0f, -1400.0f } },
};

// Local words: table index, start angles (3), end angles (3), progress, timer.
constexpr int32_t kIndex = 0;
constexpr int32_t kStart = 1;
constexpr int32_t kEnd = 4;
constexpr int32_t kProgress = 7;
constexpr int32_t kTimer = 8;

constexpr uint32_t kClank = creature::Packed(127, 32000 / 32, 818);
// Progress per second: a rate of 0.25 takes 4 seconds from 0 to 1.
constexpr float kTurnRate = 0.25f;

const Part* PartOf(int32_t actorId) {
    for (const Part& part : kParts) {
        if (part.actorId == actorId) {
            return &part;
        }
    }
    return nullptr;
}

void StartMechanismSound(const Part& part) {
    const int32_t source = sfx_source_new(148);
    sfx_source_set_pitch_range(source, 1.0f, 1.0f, 0.0f);
    sfx_source_place(source, &part.soundPoint, 1700, 2500);
    // The three times add up to 4 seconds, the length of one turn. A change of the turn rate needs
    // a matching change here.
    sfx_source_set_envelope(source, 0.3f, 3.4f, 0.3f);
    sfx_source_set_volumes(source, 25000, 25000, 0);
}

// Needs the table index in the local words, so the index must be stored before the first call.
// Leaving a turn clanks, and so does starting one, which is why the old state is tested before it
// is replaced.
void Enter(ActorRecord* actor, int32_t state) {
    const Part& part = kParts[LocalInt(actor, kIndex)];
    if (actor_state_get(actor) == kTurning) {
        sfx_play_packed_at(kClank, &actor->position, 1000u | (2300u << 16));
    }
    actor_state_set(actor, state);
    // Just the waiting state is given a time; the turn is ended by its progress.
    LocalFloatSet(actor, kTimer, state == kWaiting ? part.wait : 0.0f);
    if (state != kTurning) {
        return;
    }
    StartMechanismSound(part);
    float* angles[3] = { &actor->pitch, &actor->yaw, &actor->roll };
    for (int32_t axis = 0; axis < 3; axis++) {
        // Takes back the turn added last time, so the angles do not grow. A roll of 270 ends at
        // 630 and starts again from 270; a roll of 0 ends at 360, stays there, ends at 720 and
        // comes back to 360.
        if (*angles[axis] > 360.0f) {
            *angles[axis] -= 360.0f;
        }
        LocalFloatSet(actor, kStart + axis, *angles[axis]);
    }
    LocalFloatSet(actor, kEnd, actor->pitch);
    LocalFloatSet(actor, kEnd + 1, actor->yaw);
    // Roll alone gets an end that differs from its start, so the interpolation leaves pitch and
    // yaw as they were.
    LocalFloatSet(actor, kEnd + 2, actor->roll + 360.0f);
    LocalFloatSet(actor, kProgress, 0.0f);
    sfx_play_packed_at(kClank, &actor->position, 900u | (1800u << 16));
}

} // namespace

void overlay8_turning_part_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        const Part* part = PartOf(actor_id_of(actor));
        if (part == nullptr) {
            return;
        }
        marker_collidable_clear(actor);
        KeepDrawing(actor);
        // The row number is the distance of the found row from the start of the table.
        LocalIntSet(actor, kIndex, static_cast<int32_t>(part - kParts));
        actor->position = part->position;
        actor->roll = part->roll;
        if (actor_state_get(actor) == kNew) {
            Enter(actor, kWaiting);
        }
    }
    // An actor in state 0 whose id is not in the table never enters a state and stops here on
    // later updates.
    if (actor_state_get(actor) == kNew) {
        return;
    }
    const float dt = frametime_delta();
    float timer = LocalFloat(actor, kTimer);
    const bool expired = timer_countdown_step(&timer, dt);
    LocalFloatSet(actor, kTimer, timer);
    if (expired) {
        Enter(actor, actor_state_get(actor) == kWaiting ? kTurning : kWaiting);
    }
    if (actor_state_get(actor) != kTurning) {
        return;
    }
    // Limited to exactly 1, so the last step lands on the end angles and the equality test below
    // is reliable. At 30 updates per second a turn takes about 120 of them.
    const float progress = std::min(LocalFloat(actor, kProgress) + dt * kTurnRate, 1.0f);
    LocalFloatSet(actor, kProgress, progress);
    float* angles[3] = { &actor->pitch, &actor->yaw, &actor->roll };
    for (int32_t axis = 0; axis < 3; axis++) {
        const float start = LocalFloat(actor, kStart + axis);
        *angles[axis] = start + (LocalFloat(actor, kEnd + axis) - start) * progress;
    }
    if (progress == 1.0f) {
        Enter(actor, kWaiting);
    }
}
