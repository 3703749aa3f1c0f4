// The lift on Jorrum's back: it rests at his blowhole (node 5) and, once he is raised
// and the blowhole has come round to the landing, it carries up to the ledge above and
// back again a second later. Each departure and arrival swells his blowhole.
#include "core2/jv/cavern.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"

#include <cmath>

namespace {

enum LiftState {
    kResting = 1,
    kGoingUp = 2,
    kAtTop = 3,
    kComingDown = 4,
};

// Local words: return timer, check timer, phase, sound pending.
constexpr int32_t kLocalReturn = 0;
constexpr int32_t kLocalCheck = 1;
constexpr int32_t kLocalPhase = 2;
constexpr int32_t kLocalSoundPending = 3;

constexpr uint32_t kInitialised = 0x400u;
constexpr Vec3f kTop = { 2640.0f, 5695.0f, -10.0f };
constexpr float kLandingReach = 60.0f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The swell of Jorrum's blowhole with the sound of a departure or an arrival.
void Pulse(bool departing) {
    Vec3f blowhole;
    if (overlay2_jorrum_node5(&blowhole)) {
        const uint32_t sound = departing ? creature::Packed(145, 32672 / 32, 716) : creature::Packed(130, 24000 / 32, 920);
        sfx_play_packed_at(sound, &blowhole, 100u | (6000u << 16));
    }
    overlay2_jorrum_pulse(1);
}

float Local(const ActorRecord* lift, int32_t word) {
    return creature::LocalFloat(lift, word);
}

// Counts a timer down; true on the frame it runs out.
bool Expired(ActorRecord* lift, int32_t word, float dt) {
    const float left = Local(lift, word);
    if (left <= 0.0f) {
        return false;
    }
    creature::LocalFloatSet(lift, word, left - dt);
    return left - dt <= 0.0f;
}

void Check(ActorRecord* lift, const Vec3f* blowhole) {
    if (!overlay2_jorrum_is_raised()) {
        creature::LocalFloatSet(lift, kLocalCheck, 2.0f);
        return;
    }
    if (blowhole != nullptr && std::hypot(blowhole->x - kTop.x, blowhole->z - kTop.z) <= kLandingReach) {
        overlay2_lift_set_state(lift, kGoingUp);
        return;
    }
    creature::LocalFloatSet(lift, kLocalCheck, 0.05f);
}

// Between the blowhole and the top at travel 0 to 1, with the arrival sound once a trip.
void Travel(ActorRecord* lift, const Vec3f& blowhole, float travel) {
    const float f = std::sin(90.0f * travel * kDegreesToRadians);
    lift->position = { blowhole.x + (kTop.x - blowhole.x) * f, blowhole.y + (kTop.y - blowhole.y) * f,
                       blowhole.z + (kTop.z - blowhole.z) * f };
    if (lift->local[kLocalSoundPending] != 0 && travel >= 0.6f) {
        lift->local[kLocalSoundPending] = 0;
        creature::PlayPackedAt(lift, 145, 32000 / 32, 1023, 100, 6000);
    }
}

} // namespace

void overlay2_lift_set_state(ActorRecord* lift, int32_t state) {
    if (actor_state_get(lift) == kComingDown) {
        Pulse(false);
    }
    actor_state_set(lift, state);
    creature::LocalFloatSet(lift, kLocalReturn, 0.0f);
    creature::LocalFloatSet(lift, kLocalCheck, 0.0f);
    creature::LocalFloatSet(lift, kLocalPhase, 0.0f);
    lift->local[kLocalSoundPending] = 1;
    switch (state) {
        case kResting:
            creature::LocalFloatSet(lift, kLocalCheck, 2.0f);
            break;
        case kGoingUp:
            Pulse(true);
            break;
        case kAtTop:
            creature::LocalFloatSet(lift, kLocalReturn, 1.0f);
            break;
        default:
            break;
    }
}

void overlay2_lift_update(ActorRecord* lift) {
    if (!(lift->optionWord & kInitialised)) {
        lift->optionWord |= kInitialised;
        lift->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        overlay2_lift_set_state(lift, kResting);
    }
    const float dt = frametime_delta();
    Vec3f blowhole;
    const bool placed = overlay2_jorrum_node5(&blowhole);
    creature::LocalFloatSet(lift, kLocalPhase, Local(lift, kLocalPhase) + dt);
    if (Expired(lift, kLocalCheck, dt)) {
        Check(lift, placed ? &blowhole : nullptr);
    }
    if (Expired(lift, kLocalReturn, dt)) {
        overlay2_lift_set_state(lift, kComingDown);
    }
    const float phase = Local(lift, kLocalPhase);
    const int32_t state = actor_state_get(lift);
    if (state == kGoingUp && phase >= 1.0f) {
        overlay2_lift_set_state(lift, kAtTop);
    } else if (state == kComingDown && phase >= 1.0f) {
        overlay2_lift_set_state(lift, kResting);
    }
    switch (actor_state_get(lift)) {
        case kResting:
            if (placed) {
                lift->position = blowhole;
            }
            break;
        case kAtTop:
            lift->position = kTop;
            break;
        case kGoingUp:
            if (placed) {
                Travel(lift, blowhole, Local(lift, kLocalPhase));
            }
            break;
        case kComingDown: {
            const float travel = 1.0f - Local(lift, kLocalPhase);
            if (placed) {
                Travel(lift, blowhole, travel);
            }
            if (travel < 0.1f) {
                lift->local[kLocalSoundPending] = 0;
            }
            break;
        }
        default:
            break;
    }
}
