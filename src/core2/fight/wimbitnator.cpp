// The charge machine (940): out of the central pillar's cap it climbs, rises to height
// 320, charges up over twelve cycles and charges the witch again and again; she knocks
// it back nine times (phase 5) and it bursts on the tenth charge.
#include "core2/fight/fight_effects.h"
#include "core2/fight/pillar_shared.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace fight;

// Steps the machine through numbered states, one step per update. States 1 to 6 run once in order,
// from the wait through the climb to the charging up, and state 7 is the charge. From there
// outside calls drive it: a recoil from 1 to 8 plays state 8, which launches state 7 again, while
// the ninth passes through states 9 to 11 into the charge of state 12, and the explode call
// removes the actor. Timers and counters live in the actor's local area, and the flight point is
// published to the arena after each step.
constexpr int32_t kFlightPoint = 31;
constexpr float kTopHeight = 320.0f;
constexpr float kPause = 3.0f;
constexpr int32_t kChargeCycles = 12;
constexpr int32_t kStaggerLoops = 14;
constexpr int32_t kRiseTrack = 140;

// The machine's words in its local area (the timer first, as the cap writes it).
struct Machine {
    float timer;
    float pause;
    Vec3f target;
    float pitch;
    float pitchRate;
    float chargePitch;
    int32_t loops;
    // The n of the latest recoil, which scales the charge; the first charge uses the value the
    // area starts with.
    int32_t hitIndex;
    int32_t charges;
    // The flight point as of an earlier charging-up step, kept to work out the leap's speed.
    Vec3f goal;
    float climbSpeed;
};
static_assert(sizeof(Machine) <= sizeof(ActorRecord::local), "the machine's fields fit its local area");

Machine& MachineOf(ActorRecord* actor) {
    return *reinterpret_cast<Machine*>(actor->local);
}

struct Recoil {
    int32_t yaw;
    int32_t particle;
    int32_t sprite;
};
// Entry n - 1 belongs to recoil n. A nonzero side adds 180 to the yaw, so recoil 2 turns the
// machine to 150 or 330.
constexpr Recoil kRecoils[9] = {
    { 220, 1819, 1733 }, { 150, 1817, 1731 }, { 130, 1818, 1734 }, { 180, 1815, 1732 }, { 210, 1819, 1733 },
    { 170, 1817, 1731 }, { 200, 1818, 1734 }, { 150, 1815, 1732 }, { 180, 1816, 1730 },
};

// Slot 0 means no sound. Writing 0 back makes PitchRamp skip its sound calls and lets state 5
// allocate a new slot.
void ReleaseSlot(ActorRecord* actor) {
    uint8_t slot = SoundSlot(actor);
    if (slot != 0) {
        sfx_slot_stop(slot);
    }
    SlotFree(slot);
    SoundSlotSet(actor, 0);
}

// Leaves from its flight point with the speed that took it there.
void LeapFromFlightPoint(ActorRecord* actor, float dt) {
    const Vec3f& from = MachineOf(actor).goal;
    actor->position = HandPoint(actor, kFlightPoint);
    actor->velocity = { (actor->position.x - from.x) / dt, (actor->position.y - from.y) / dt,
                        (actor->position.z - from.z) / dt };
}

void LaunchSounds(ActorRecord* actor) {
    PackedAt(actor, 309, kVolume, 1.0f, 10000.0f, 16000.0f);
    delay_sfx_at(0.1f, 193, 0.85f, kVolume, &actor->position, kNear, kFar);
}

void FirstUpdate(ActorRecord* actor) {
    Machine& machine = MachineOf(actor);
    machine.pitch = 0.7f;
    // Raises the pitch by 0.4 over the timer plus 3.3 seconds: a timer of 0.7 gives 0.1 per
    // second. The timer must be set before the first update.
    machine.pitchRate = 0.4f / (machine.timer + 3.3f);
    music_track_play(143, 20000);
    music_main_fade(32767, 0);
    const uint8_t slot = sfx_slot_alloc_sound(378, 3);
    if (slot != 0) {
        sfx_slot_set_volume(slot, 25000);
        sfx_slot_set_pitch(slot, machine.pitch);
        sfx_slot_play(slot);
    }
    SoundSlotSet(actor, slot);
    // State 6 is entered once, so this count is never refilled.
    machine.charges = kChargeCycles;
}

void PitchRamp(ActorRecord* actor, float dt) {
    Machine& machine = MachineOf(actor);
    machine.pitch = std::min(machine.pitch + machine.pitchRate * dt, 1.99f);
    const uint8_t slot = SoundSlot(actor);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, machine.pitch);
        // The sound is started again when it has run out, so it lasts as long as the states keep
        // calling here.
        if (!sfx_slot_is_playing(slot)) {
            sfx_slot_play(slot);
        }
    }
}

void Sparkles(ActorRecord* actor) {
    for (int32_t point : { 5, 6, 7, 8 }) {
        if (rand_unit() >= 0.3f) {
            continue;
        }
        Burst b;
        b.model = 1816;
        b.startScale[0] = 0.5f;
        b.startScale[1] = 0.65f;
        b.endScale[0] = b.endScale[1] = 0.0f;
        b.lifetime[0] = 0.65f;
        b.lifetime[1] = 0.85f;
        b.fade[0] = 0.0f;
        b.fade[1] = 0.35f;
        b.velocityMin = { -100.0f, -100.0f, -100.0f };
        b.velocityMax = { 100.0f, 100.0f, 100.0f };
        b.acceleration = { 0.0f, -200.0f, 0.0f };
        b.offset = 0.0f;
        Emit(HandPoint(actor, point), b);
    }
}

void ChargingUp(ActorRecord* actor, float dt) {
    Machine& machine = MachineOf(actor);
    actor->position.y = std::min(actor->position.y + 80.0f * dt, 100000000.0f);
    if (actor->animator != nullptr) {
        const float duration = anim_controller_duration_get(actor->animator);
        // The cycles get quicker: the duration loses half a second per second, down to 0.4.
        anim_controller_duration_set(actor->animator, std::max(duration - 0.5f * dt, 0.4f));
    }
    Sparkles(actor);
    if (AnimPassed(actor, 0.25f) || AnimPassed(actor, 0.75f)) {
        Packed(2, 25984, machine.chargePitch);
        machine.chargePitch += 0.04f;
    }
    PitchRamp(actor, dt);
    // Before the halfway mark the flight point is saved on each step. On the step that passes the
    // mark, goal still holds the previous step's point, and the leap measures its speed from
    // there.
    if (!AnimPassed(actor, 0.5f)) {
        machine.goal = HandPoint(actor, kFlightPoint);
        return;
    }
    // One count per passed halfway mark, so the twelfth launches the charge.
    machine.charges--;
    if (machine.charges >= 1) {
        return;
    }
    finalbattle_wimbitnator_launch(actor);
    LaunchSounds(actor);
    ReleaseSlot(actor);
    music_track_stop(kRiseTrack);
    LeapFromFlightPoint(actor, dt);
}

void Charging(ActorRecord* actor) {
    Machine& machine = MachineOf(actor);
    // Each knock adds 0.11: after three, k is 1.33 and the 2400 becomes 3192.
    const float k = 1.0f + 0.11f * static_cast<float>(machine.hitIndex);
    Sparkles(actor);
    // The target is copied afresh on each step, so the charge follows the boss as she moves.
    finalbattle_copy_boss_position(&machine.target);
    machine.target.y += 100.0f;
    finalbattle_move_toward(actor, &machine.target, 2400.0f * k, 2400.0f * k * 4.2f, 170.0f, 2500.0f * k, 0.0f);
}

void RecoilThuds(ActorRecord* actor) {
    if (AnimPassed(actor, 0.16f) || AnimPassed(actor, 0.47f)) {
        Packed(2, 28000, 1.0f);
    }
}

void StateStep(ActorRecord* actor, float dt) {
    Machine& machine = MachineOf(actor);
    switch (actor_state_get(actor)) {
        case 1:
            PitchRamp(actor, dt);
            machine.timer -= dt;
            if (machine.timer < 0.0f) {
                PlayFrom(actor, 2, 0.001f);
                actor_anim_mode_once(actor);
            }
            break;
        case 2:
            PitchRamp(actor, dt);
            if (AnimPassed(actor, 0.27f)) {
                Packed(208, 28992, 716.0f / 1023.0f);
            }
            if (AnimPassed(actor, 0.44f)) {
                Packed(374, 24992, 1.0f);
                delay_sfx_play(0.66f, 374, 0.9f, 25000);
            }
            if (AnimPassed(actor, 0.999f)) {
                PlayFrom(actor, 3, 0.001f);
                actor_anim_mode_once(actor);
                // The slot must be let go here, as state 5 starts its sound only when none is
                // held.
                ReleaseSlot(actor);
                // Half the remaining height per second makes the climb last two seconds: from 120,
                // that is 200 units at a speed of 100.
                machine.climbSpeed = (kTopHeight - actor->position.y) * 0.5f;
                delay_music_play(0.0f, kRiseTrack, kVolume);
            }
            break;
        case 3:
            Sparkles(actor);
            if (actor->position.y < kTopHeight) {
                actor->position.y = std::min(actor->position.y + machine.climbSpeed * dt, kTopHeight);
            }
            if (actor->position.y >= kTopHeight) {
                PlayFrom(actor, 4, 0.001f);
                actor_anim_mode_loop(actor);
                // Takes effect from the next update, so the step of state 4 runs only after the 3
                // seconds and then moves straight on to state 5.
                machine.pause = kPause;
            }
            break;
        case 4:
            Sparkles(actor);
            PlayFrom(actor, 5, 0.001f);
            actor_anim_mode_once(actor);
            break;
        case 5:
            Sparkles(actor);
            if (AnimPassed(actor, 0.998f)) {
                Blend(actor, false);
                PlayFrom(actor, 6, kStartPhase);
                actor_anim_mode_loop(actor);
                if (SoundSlot(actor) == 0) {
                    machine.pitchRate = 0.1f;
                    machine.pitch = 0.4f;
                    const uint8_t slot = sfx_slot_alloc_sound(1046, 3);
                    if (slot != 0) {
                        sfx_slot_set_volume(slot, 26000);
                        sfx_slot_set_pitch(slot, machine.pitch);
                        sfx_slot_play(slot);
                    }
                    SoundSlotSet(actor, slot);
                }
                machine.chargePitch = 0.5f;
            }
            break;
        case 6:
            ChargingUp(actor, dt);
            break;
        case 7:
        case 12:
            Charging(actor);
            break;
        case 8:
            RecoilThuds(actor);
            if (AnimPassed(actor, 0.999f)) {
                // The point is read before the launch switches to the animation of state 7, so the
                // charge starts where the recoil left the machine.
                actor->position = HandPoint(actor, kFlightPoint);
                finalbattle_wimbitnator_launch(actor);
                LaunchSounds(actor);
                // This charge begins from rest, unlike the first one, which keeps the leap's
                // speed.
                actor->velocity = {};
            }
            break;
        case 9:
            RecoilThuds(actor);
            if (AnimPassed(actor, 0.8f)) {
                const int32_t whine = sfx_source_new(321);
                if (whine != 0) {
                    sfx_source_set_envelope(whine, 0.0f, 5.92f, 0.0f);
                    sfx_source_set_pitch_ramp(whine, 0.1f, 5.92f, 0.3f, 1.0f);
                    sfx_source_set_volumes(whine, kVolume, kVolume, 0);
                }
            }
            if (AnimPassed(actor, 0.999f)) {
                PlayFrom(actor, 10, 0.001f);
                actor_anim_mode_loop(actor);
                machine.loops = kStaggerLoops;
            }
            break;
        case 10:
            if (AnimPassed(actor, 0.999f)) {
                machine.loops--;
            }
            // Two loops left means the thirteenth of the fourteen; waiting for a phase mark lets
            // the sound out once in it.
            if (machine.loops == 2 && AnimPassed(actor, 0.1f)) {
                Packed(374, kVolume, 1.0f);
                delay_sfx_play(0.66f, 374, 0.9f, kVolume);
            }
            if (machine.loops < 1) {
                PlayFrom(actor, 11, 0.001f);
                actor_anim_mode_once(actor);
                camera_shake_stop(0);
                DialogRandom(4446, 5, 0x20);
            }
            break;
        case 11:
            if (AnimPassed(actor, 0.999f)) {
                // As in state 8, the position moves to the flight point before the next animation
                // starts.
                actor->position = HandPoint(actor, kFlightPoint);
                Packed(379, kVolume, 1.0f);
                Packed(327, kVolume, 1.0f);
                Blend(actor, false);
                PlayFrom(actor, 12, 0.001f);
                actor_anim_mode_once(actor);
                actor->velocity = {};
            }
            break;
        default:
            break;
    }
}

} // namespace

void finalbattle_wimbitnator_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        FirstUpdate(actor);
    }
    Machine& machine = MachineOf(actor);
    const float dt = frametime_delta();
    // The update that uses up the pause still returns, so the states go on with the one after it.
    // Meanwhile the arena's point stays as it was.
    if (machine.pause > 0.0f) {
        machine.pause -= dt;
        return;
    }
    StateStep(actor, dt);
    TheArena().wimbitnatorPoint = HandPoint(actor, kFlightPoint);
}

// Shared entry to state 7, for the first charge and for the return from state 8. Position and
// velocity are left to the caller.
void finalbattle_wimbitnator_launch(ActorRecord* actor) {
    Blend(actor, false);
    PlayFrom(actor, 7, 0.001f);
    actor_anim_mode_loop(actor);
}

bool finalbattle_wimbitnator_is_charging(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return false;
    }
    const int32_t state = actor_state_get(actor);
    return state == 7 || state == 12;
}

void finalbattle_wimbitnator_recoil(ActorMarker* marker, int32_t n, int32_t side) {
    ActorRecord* actor = marker_get_actor(marker);
    // The table has nine entries; an n outside them changes nothing.
    if (actor == nullptr || n < 1 || n > 9) {
        return;
    }
    const Recoil& recoil = kRecoils[n - 1];
    music_track_play(153 + n, 20000);
    finalbattle_explosion(actor, recoil.particle, recoil.sprite, 2.0f);
    PackedAt(actor, 27, kVolume, 1.0f, 1000.0f, 6500.0f);
    actor->velocity = {};
    actor->yaw = static_cast<float>(recoil.yaw + (side != 0 ? 180 : 0));
    MachineOf(actor).hitIndex = n;
    Blend(actor, true);
    actor_anim_mode_once(actor);
    // Only the ninth recoil takes the stagger path; the others get back to the charge through
    // state 8.
    if (n > 8) {
        PlayFrom(actor, 9, 0.001f);
        return;
    }
    PlayFrom(actor, 8, 0.001f);
    if (actor->animator != nullptr) {
        // Recoils get shorter with n: 1.64 seconds for the first, 0.87 for the eighth. The call
        // follows PlayFrom so that it acts on the animation just started.
        anim_controller_duration_set(actor->animator, 1.75f - 0.11f * static_cast<float>(n));
    }
}

void finalbattle_wimbitnator_explode(ActorMarker* marker) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        finalbattle_explosion(actor, 1816, 1730, 2.0f);
        actor_remove(marker);
    }
}

float finalbattle_wimbitnator_pause_time(void) {
    return kPause;
}

void finalbattle_copy_wimbitnator_point(Vec3f* out) {
    *out = TheArena().wimbitnatorPoint;
}
