// The vegetable enemies of the starting area: two kinds that walk and one that
// floats, bursting out of the ground. A lesson vegetable is set before the player by
// the attack lesson and tells it of its death; the map's own wait underground until
// the vegetables run free (map flag 12) or the final cast parade.
#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/qm/startarea.h"
#include "core2/qm/startarea_internal.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

using namespace startarea;

namespace {

// Drives a vegetable from its wait underground through emerging and walking or floating to its
// death. vegetables_update sets the actor up on its first call and then runs the step of the
// present state. Underground leads to emerging and emerging to active, while vegetables_die,
// called on a hit, starts the dying. Each vegetable keeps its data in its local words. RunFree is
// read afresh in several steps and switches between lesson behaviour and free roaming.
enum State {
    kUnderground = 1,
    kActive = 2,
    kDying = 3,
    kEmerging = 4,
};

enum Kind {
    kWalker = 1,
    kRunner = 2,
    kFloater = 3,
};

// Local words: kind (0), rest point (1-3), hover centre (4-6), wander target (7-9),
// spawn yaw (10), bits (11), lesson stage (12).
constexpr int32_t kKindWord = 0;
constexpr int32_t kRest = 1;
constexpr int32_t kHover = 4;
constexpr int32_t kTarget = 7;
constexpr int32_t kSpawnYaw = 10;
constexpr int32_t kBits = 11;
constexpr int32_t kLessonStage = 12;
constexpr uint32_t kTurning = 0x1u;
constexpr uint32_t kAliveParts = 0x2u;
// Set when the height first passes world y 0 during emerging, not on landing.
constexpr uint32_t kLandedSound = 0x4u;
constexpr uint32_t kKillCounter = 0x8u;
constexpr uint32_t kInitialised = 0x10u;

constexpr int32_t kBonusPiece = 23;
constexpr int32_t kBonusBundle = 31;
constexpr int32_t kDropLine = 226;

int32_t KindOf(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kKindWord]);
}

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (actor->local[kBits] & bit) != 0;
}

void BitSet(ActorRecord* actor, uint32_t bit, bool on) {
    actor->local[kBits] = on ? actor->local[kBits] | bit : actor->local[kBits] & ~bit;
}

bool RunFree() {
    return MapFlag(kVegetablesFree) || flags_global_get(kFinalParade);
}

bool IsLessonVegetable(const ActorRecord* actor) {
    // Only the low four bits hold the stage.
    return (actor->local[kLessonStage] & 0xFu) == 1;
}

int32_t SpawnYaw(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kSpawnYaw]);
}

void PlayAtSelf(const ActorRecord* actor, uint32_t sound, uint32_t volume, uint32_t pitch) {
    // The volume is handed over in steps of 32, so 32000 becomes 1000 and 21984 becomes 687.
    creature::PlayPackedAt(actor, sound, volume / 32, pitch, 1000, 2000);
}

// Draws again until the size is at least 5, so a vegetable does not shoot up almost straight: 3 is
// rejected, -7 is kept.
float DrawSpeed() {
    float v = 0.0f;
    while (std::fabs(v) < 5.0f) {
        v = rand_range(-10.0f, 10.0f);
    }
    return v;
}

// A hit that counts as an attack.
void OnHit(ActorMarker* marker, ActorMarker*, int32_t) {
    if (ActorRecord* vegetable = marker_get_actor(marker)) {
        vegetables_die(vegetable);
    }
}

// Prepares the actor below ground. It changes bits one by one and leaves the lesson stage alone,
// so a vegetables_lesson_link made before the first update keeps its effect.
void FirstFrame(ActorRecord* actor) {
    const int32_t marker = marker_kind_get(actor->marker);
    // Two marker kinds map to each vegetable kind. Any marker not named here counts as a floater.
    actor->local[kKindWord] = marker == 298 || marker == 486   ? kWalker
                              : marker == 297 || marker == 487 ? kRunner
                                                               : kFloater;
    // No hits while hidden or rising; EmergingStep turns collision on at landing.
    marker_collidable_clear(actor);
    marker_collision_callbacks_set(actor->marker, nullptr, nullptr, OnHit);
    // The rest point must be stored before the next line sinks the actor by 200.
    creature::LocalVecSet(actor, kRest, actor->position);
    actor->position.y -= 200.0f;
    actor->velocity.x = DrawSpeed();
    actor->velocity.z = DrawSpeed();
    actor->velocity.y = KindOf(actor) == kFloater ? 90.0f : 70.0f;
    actor->local[kSpawnYaw] = static_cast<uint32_t>(static_cast<int32_t>(actor->yaw));
    BitSet(actor, kTurning, false);
    BitSet(actor, kAliveParts, true);
    BitSet(actor, kLandedSound, false);
    BitSet(actor, kInitialised, true);
    actor_scale_set(actor, 0.5f);
}

void PickTarget(ActorRecord* actor) {
    const Vec3f hover = creature::LocalVec(actor, kHover);
    creature::LocalVecSet(actor, kTarget,
                          { hover.x + rand_range(-50.0f, 50.0f), hover.y + rand_range(-50.0f, 50.0f),
                            hover.z + rand_range(-50.0f, 50.0f) });
}

// Waits for its release, then fixes how high the rest point lies. The added height goes in once,
// because the state changes in the same call.
void UndergroundStep(ActorRecord* actor) {
    if (!RunFree() && !IsLessonVegetable(actor)) {
        return;
    }
    Vec3f rest = creature::LocalVec(actor, kRest);
    if (KindOf(actor) == kFloater) {
        rest.y += RunFree() ? 120.0f : 270.0f;
    } else {
        rest.y += RunFree() ? 0.0f : 85.0f;
    }
    creature::LocalVecSet(actor, kRest, rest);
    actor_state_play(actor, kEmerging);
}

// Per frame, whatever the frame time.
void EmergingStep(ActorRecord* actor) {
    actor->position.x += actor->velocity.x;
    actor->position.y += actor->velocity.y;
    actor->position.z += actor->velocity.z;
    actor->velocity.y -= 5.0f;
    // Starts at 0.5 and grows by 0.05 a frame, so full size takes about ten frames.
    actor_scale_set(actor, std::min(actor->scale + 0.05f, 1.0f));
    // Both tests are needed: on the way up the actor is also below its rest height, and without
    // the speed test it would land at once.
    if (actor->velocity.y < 0.0f && actor->position.y < creature::LocalVec(actor, kRest).y) {
        actor->position.y = mapmodel_surface_height_at(&actor->position);
        if (KindOf(actor) == kFloater) {
            // The hover centre is taken after this rise, and PickTarget needs the centre, so the
            // order of these lines matters.
            actor->position.y += RunFree() ? 120.0f : 180.0f;
            creature::LocalVecSet(actor, kHover, actor->position);
            actor->velocity = { 0.0f, 0.0f, 0.0f };
            PickTarget(actor);
        }
        marker_collidable_set(actor);
        actor_state_play(actor, kActive);
    }
    if (!Bit(actor, kLandedSound) && actor->position.y > 0.0f) {
        BitSet(actor, kLandedSound, true);
        PlayAtSelf(actor, 197, 32000, 1023);
        actor_scale_set(actor, 1.0f);
    }
}

void FacePlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
}

void TurnAround(ActorRecord* actor) {
    actor_target_yaw_random(actor, SpawnYaw(actor), 120, 180);
    // While this bit is set, ActiveStep only turns the actor, so no new direction is picked until
    // it faces the target yaw.
    BitSet(actor, kTurning, true);
}

void WalkForward(ActorRecord* actor) {
    // A blocked actor that is still turning gets no new target; otherwise it could pick one every
    // frame and never finish a turn.
    if (actor_movement_step(actor, 0) != 0 && actor_yaw_at_target(actor)) {
        TurnAround(actor);
    }
}

void Wander(ActorRecord* actor, float chance) {
    if (rand_unit() < chance) {
        actor_target_yaw_random(actor, SpawnYaw(actor), 30, 90);
    }
}

// Turns a length along x by yaw - 90, so yaw 90 gives (length, 0, 0).
Vec3f Facing(const ActorRecord* actor, float length, float yaw) {
    const Vec3f forward = { length, 0.0f, 0.0f };
    Vec3f step;
    vec3f_rotate_y_deg(&step, &forward, yaw - 90.0f);
    return step;
}

// Moves a floater in two layers: a pull towards a random target near the hover centre makes it
// bob, and when running free the centre itself travels forward.
void Float(ActorRecord* actor) {
    const float dt = frametime_delta();
    Vec3f target = creature::LocalVec(actor, kTarget);
    Vec3f to = { target.x - actor->position.x, target.y - actor->position.y, target.z - actor->position.z };
    const float distance = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // The pull is four times stronger within 40 units.
    const float pull = distance < 40.0f ? 400.0f : 100.0f;
    Vec3f a = { 0.0f, 0.0f, 0.0f };
    // Avoids dividing by zero when the actor stands exactly on its target.
    if (distance > 0.0f) {
        a = { to.x / distance * pull, to.y / distance * pull, to.z / distance * pull };
    }
    actor->position.x += actor->velocity.x * dt + a.x * dt * dt;
    actor->position.y += actor->velocity.y * dt + a.y * dt * dt;
    actor->position.z += actor->velocity.z * dt + a.z * dt * dt;
    actor->velocity.x += a.x * dt;
    actor->velocity.y += a.y * dt;
    actor->velocity.z += a.z * dt;
    const Vec3f& v = actor->velocity;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (speed > 50.0f) {
        // Keeps the direction and caps the speed at 50: (60, 0, 80) has speed 100 and becomes (30,
        // 0, 40). v refers to this same velocity, but the new vector is complete before it is
        // assigned.
        actor->velocity = { v.x * 50.0f / speed, v.y * 50.0f / speed, v.z * 50.0f / speed };
    }
    if (distance < 20.0f) {
        PickTarget(actor);
    }
    actor->speed = 5.0f;
    // A lesson floater stops here: it bobs about a fixed centre and keeps facing the player.
    if (!RunFree()) {
        FacePlayer(actor);
        return;
    }
    Vec3f hover = creature::LocalVec(actor, kHover);
    const Vec3f ahead = Facing(actor, std::trunc(actor->speed), std::trunc(actor->yaw));
    const Vec3f probe = { hover.x + ahead.x, hover.y + ahead.y, hover.z + ahead.z };
    // Tests the centre's next place, not the bobbing actor's, so the sway alone cannot cause a
    // turn.
    if (!actor_point_in_volume(actor, &probe)) {
        if (actor_yaw_at_target(actor)) {
            TurnAround(actor);
        }
    } else {
        // Centre, target and actor move by the same step, which keeps the bobbing unchanged while
        // the whole travels. This step is per frame and does not use dt.
        const Vec3f step = Facing(actor, actor->speed, actor->yaw);
        hover = { hover.x + step.x, hover.y + step.y, hover.z + step.z };
        target = { target.x + step.x, target.y + step.y, target.z + step.z };
        creature::LocalVecSet(actor, kHover, hover);
        creature::LocalVecSet(actor, kTarget, target);
        actor->position.x += step.x;
        actor->position.y += step.y;
        actor->position.z += step.z;
    }
    if (actor_player_in_volume(actor)) {
        FacePlayer(actor);
    } else {
        Wander(actor, 0.01f);
    }
}

void ActiveStep(ActorRecord* actor) {
    if (Bit(actor, kTurning)) {
        if (actor_yaw_at_target(actor)) {
            BitSet(actor, kTurning, false);
        }
    } else {
        switch (KindOf(actor)) {
            case kWalker:
                actor->speed = 3.0f;
                // In a lesson the walker only turns to the player and takes no step.
                if (!RunFree()) {
                    FacePlayer(actor);
                    break;
                }
                WalkForward(actor);
                if (actor_player_in_volume(actor)) {
                    FacePlayer(actor);
                } else {
                    Wander(actor, 0.02f);
                }
                break;
            case kRunner:
                actor->speed = 4.0f;
                WalkForward(actor);
                // With map flag 12 set, the runner chases wherever the player is; in the parade
                // alone, only while he is inside the volume.
                if (MapFlag(kVegetablesFree) || (flags_global_get(kFinalParade) && actor_player_in_volume(actor))) {
                    FacePlayer(actor);
                } else {
                    Wander(actor, 0.02f);
                }
                break;
            default:
                Float(actor);
                break;
        }
    }
    actor_yaw_approach(actor, 2.0f);
    if (KindOf(actor) != kFloater && actor_anim_crossed(actor, 0.3f)) {
        PlayAtSelf(actor, 1010, 21984, 1023);
    } else if (KindOf(actor) == kFloater && actor_anim_crossed(actor, 0.4f)) {
        PlayAtSelf(actor, 2, 8000, 920);
    }
}

// Sets up what the sprite bursts share. It returns null when no emitter is to be had, so each
// caller checks before going on.
ParticleEmitter* Burst(int32_t count, int32_t sprite, const Vec3f& at, float damping, int32_t drawMode) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(count));
    if (emitter == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(emitter, sprite);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_draw_flags(emitter, 2);
    particle_emitter_set_bounce_damping(emitter, damping);
    particle_emitter_set_draw_mode(emitter, drawMode);
    return emitter;
}

// The four scale numbers are start minimum, start maximum, end minimum and end maximum.
void Ranges(ParticleEmitter* emitter, const float (&scale)[4], float lifetime, float fadeOut) {
    particle_emitter_set_scale_range(emitter, scale[0], scale[1]);
    particle_emitter_set_end_scale_range(emitter, scale[2], scale[3]);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, lifetime, lifetime);
    particle_emitter_set_fade(emitter, 0.0f, fadeOut);
}

void DebrisBurst(const Vec3f& at, int32_t count, int32_t sprite) {
    ParticleEmitter* emitter = Burst(count, sprite, at, 0.6f, 2);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_spin_range(emitter, -300.0f, -300.0f, -300.0f, 300.0f, 300.0f, 300.0f);
    Ranges(emitter, { 0.5f, 0.75f, 0.4f, 0.6f }, 4.0f, 0.2f);
    particle_emitter_set_velocity_range(emitter, -100.0f, 200.0f, -100.0f, 100.0f, 400.0f, 100.0f);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -600.0f, 0.0f, 0.0f, -600.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(emitter, -80.0f, -80.0f, -80.0f, 80.0f, 80.0f, 80.0f);
    particle_emitter_spawn(emitter, count);
}

void FloaterBurst(const ActorRecord* actor) {
    Vec3f at = actor->position;
    at.y += 50.0f;
    if (ParticleEmitter* leaves = Burst(12, 1268, at, 0.7f, 4)) {
        particle_emitter_set_spin_range(leaves, 150.0f, -300.0f, -300.0f, 300.0f, 300.0f, -150.0f);
        particle_emitter_set_bounce_sound(leaves, 31, 8000);
        Ranges(leaves, { 0.6f, 0.8f, 0.5f, 0.7f }, 4.0f, 0.5f);
        particle_emitter_set_velocity_range(leaves, -200.0f, 200.0f, -200.0f, 200.0f, 600.0f, 200.0f);
        particle_emitter_set_acceleration_range(leaves, 0.0f, -900.0f, 0.0f, 0.0f, -900.0f, 0.0f);
        particle_emitter_set_spawn_offset_range(leaves, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
        particle_emitter_spawn(leaves, 12);
    }
    DebrisBurst(at, 4, 1266);
    DebrisBurst(at, 4, 1267);
    at.y += 50.0f;
    ParticleEmitter* smoke = particle_emitter_new(8);
    if (smoke == nullptr) {
        return;
    }
    const int32_t white[3] = { 255, 255, 255 };
    particle_emitter_set_model(smoke, 1792);
    particle_emitter_set_color(smoke, white);
    particle_emitter_set_frame_range(smoke, 0, 7);
    particle_emitter_set_position(smoke, &at);
    Ranges(smoke, { 0.1f, 0.5f, 1.5f, 3.0f }, 1.0f, 0.01f);
    // Replaces the fixed lifetime of 1 that Ranges has just set, so it must come after that call.
    particle_emitter_set_lifetime_range(smoke, 1.0f, 1.5f);
    particle_emitter_set_velocity_range(smoke, -100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f);
    particle_emitter_set_spawn_offset_range(smoke, -40.0f, -40.0f, -40.0f, 40.0f, 40.0f, 40.0f);
    particle_emitter_spawn(smoke, 8);
}

void DropBonus(ActorRecord* actor) {
    // Raises the actor itself, so the queued spawn and the event both get the lifted point.
    actor->position.y += 100.0f;
    item_pending_id_set(kBonusPiece);
    spawnqueue_add4(spawn_bundle_at, kBonusBundle, spawnqueue_float_word(actor->position.x),
                    spawnqueue_float_word(actor->position.y), spawnqueue_float_word(actor->position.z));
    HoneycombDropSpawnArgs args = { false, kBonusPiece, kBonusBundle, actor->position };
    EventSystemCallEvent(PortEventIds::OnHoneycombDropSpawn, &args, "src/QM/ch/vegetables", kDropLine,
                         "src/QM/ch/vegetables:226");
}

void DyingStep(ActorRecord* actor) {
    const bool walker = KindOf(actor) == kWalker;
    if (actor_anim_crossed(actor, walker ? 0.05f : 0.4f)) {
        // Hides the model part in vegetables_draw at the same moment as the loose pieces fly out,
        // so it seems to break off.
        BitSet(actor, kAliveParts, false);
        Vec3f at = actor->position;
        if (walker) {
            at.y += 150.0f;
        }
        if (ParticleEmitter* parts = Burst(3, walker ? 1264 : 1265, at, 0.6f, 3)) {
            particle_emitter_set_spin_range(parts, -300.0f, -300.0f, -300.0f, 300.0f, 300.0f, 300.0f);
            Ranges(parts, { 1.0f, 1.0f, 1.0f, 1.0f }, 2.0f, 0.5f);
            particle_emitter_set_velocity_range(parts, -100.0f, 400.0f, -100.0f, 100.0f, 600.0f, 100.0f);
            particle_emitter_set_acceleration_range(parts, 0.0f, -600.0f, 0.0f, 0.0f, -600.0f, 0.0f);
            particle_emitter_set_spawn_offset_range(parts, -20.0f, -20.0f, -20.0f, 20.0f, 20.0f, 20.0f);
            particle_emitter_spawn(parts, 3);
        }
    }
    if (actor_anim_crossed(actor, 0.75f)) {
        actor_fade_out_start(actor);
    }
}

} // namespace

// Marks the actor as a lesson vegetable, which lets it leave the ground before the vegetables run
// free. killCounter decides whether its death may drop the bonus.
void vegetables_lesson_link(ActorRecord* actor, ActorMarker* controller, bool killCounter) {
    actor->ownerMarker = controller;
    actor->local[kLessonStage] = 1;
    BitSet(actor, kKillCounter, killCounter);
}

// Ends a vegetable of any kind. The floater's burst comes before DropBonus, which lifts the actor
// by 100 and would move the burst with it.
void vegetables_die(ActorRecord* actor) {
    PlayAtSelf(actor, 273, 32000, 1023);
    if (KindOf(actor) == kFloater) {
        FloaterBurst(actor);
    }
    // No second bonus is dropped while piece 23 is already in the map.
    if (Bit(actor, kKillCounter) && actor_find_marker_kind83_by_index(kBonusPiece) == nullptr) {
        DropBonus(actor);
    }
    delay_map_flag_set(1.5f, kVegetableDied);
    // Stops further hits during the dying animation, which would start the death again.
    marker_collidable_clear(actor);
    if (KindOf(actor) == kFloater) {
        // Floaters have no dying step: their burst replaces it. The actor must not be used after
        // this, hence the return.
        actor_remove(actor->marker);
        return;
    }
    actor_state_play_at(actor, kDying, 0.0f, 1);
    actor_anim_mode_once(actor);
}

void vegetables_update(ActorRecord* actor) {
    if (!Bit(actor, kInitialised)) {
        FirstFrame(actor);
    }
    switch (actor_state_get(actor)) {
        case kUnderground:
            UndergroundStep(actor);
            break;
        case kEmerging:
            EmergingStep(actor);
            break;
        case kActive:
            ActiveStep(actor);
            break;
        case kDying:
            DyingStep(actor);
            break;
        default:
            break;
    }
}

// Chooses the model parts before actor_draw, which draws with that selection. A marker without an
// actor is treated like a vegetable that has lost its part.
void vegetables_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && Bit(actor, kAliveParts)) {
        model_draw_selector_mask_set(3, 7);
    } else {
        model_draw_selector_set(3, 0);
    }
    actor_draw(marker, gfx, mtx, vtx);
}
