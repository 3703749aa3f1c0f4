// Map effect actors: invisible actors that map designers place to make particle
// effects. The general emitter picks its effect by its placement value: some run
// continuously while in view, others play once after a delay and the actor goes.
// Beside it: the rising-cloud emitter, the smoking vent with its loop sound, and the
// effect a node prop plays.
//
// Each recipe keeps its own colour and preset records. Their values are neutral
// placeholders (white, still, one second, unit scale) except where a recipe states
// them.
#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cube.h"
#include "core2/world/cubeprop.h"
#include "core2/state/frametime.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/mapfx.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <algorithm>

namespace {

using creature::LocalFloat;
using creature::LocalFloatSet;

// Local word of the one-shot effects: the delay left.
constexpr int32_t kDelay = 0;
constexpr uint32_t kSparkleSound = 0x4CBC507Cu;

// What one effect hands to its emitter. burst.count is both the number of particles and the size
// the emitter is created with. Of motion and full, Sprites applies those its presets argument
// names, while ModelBurst applies full.
struct Recipe {
    int32_t colour[3];
    EmitterMotionPreset motion;
    EmitterFullPreset full;
    EmitterBurstPreset burst;
};

// A neutral recipe of count particles.
constexpr Recipe Placeholder(int32_t count) {
    return Recipe {
        { 255, 255, 255 },
        { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
        { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
        { { { 1.0f, 1.0f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, 0.0f, 0.0f },
          0,
          count }
    };
}

// The recipes, by their place of use.
const Recipe kEffect3 = Placeholder(1);
const Recipe kEffect10 = Placeholder(1);
const Recipe kEffect12Smoke = Placeholder(1);
const Recipe kEffect12Spark = Placeholder(1);
const Recipe kEffect16 = Placeholder(1);
const Recipe kEffect17 = Placeholder(1);
const Recipe kEffect18 = Placeholder(1);
const Recipe kEffect19 = Placeholder(1);
const Recipe kEffect20Extra = Placeholder(1);
const Recipe kEffect20 = Placeholder(1);
const Recipe kEffect7Smoke = Placeholder(15);
const Recipe kEffect7Spark = Placeholder(18);
const Recipe kEffect8Light = Placeholder(15);
const Recipe kEffect8Heavy = Placeholder(15);
const Recipe kEffect42 = Placeholder(25);
const Recipe kEffect43Smoke = Placeholder(11);
const Recipe kEffect43Spark = Placeholder(13);
const Recipe kEffect43Glow = Placeholder(13);
const Recipe kEffect44 = Placeholder(13);
const Recipe kEffect45 = Placeholder(15);
const Recipe kRisingCloud = Placeholder(1);
const Recipe kNode41 = Placeholder(16);
const Recipe kNode54 = Placeholder(1);

// The sparkle burst of effect 2, as the map designers' reference recipe gives it.
const EmitterFullPreset kSparkleFull = {
    { -250, 600, -250 }, { 350, 960, 350 }, { 0, -1200, 0 }, { 0, -1200, 0 }, { -60, -30, -60 }, { 60, 30, 60 },
};
const EmitterBurstPreset kSparkleBurst = {
    { { 0.4f, 1.4f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f }, { 0.0f, 0.01f }, { 4.0f, 4.0f }, 0.5f, 0.7f },
    PARTICLE_DRAW_PASS4,
    15,
};

// Can return null, so each caller tests the result before using it. The callers here do not free
// the emitter.
ParticleEmitter* NewEmitter(const Vec3f& at, int32_t count) {
    ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count));
    if (e != nullptr) {
        particle_emitter_set_position(e, &at);
    }
    return e;
}

// Bits for the presets argument of Sprites. Passing 0 leaves both presets out, as effects 3 and 42
// do; they set values of their own on the returned emitter.
enum Presets { kMotion = 1, kFull = 2 };

// count particles of a sprite's frames in the recipe's colour and presets; the burst
// preset spawns them.
ParticleEmitter* Sprites(const Vec3f& at, const Recipe& recipe, int32_t sprite, int32_t first, int32_t last,
                         int32_t alpha, int presets) {
    ParticleEmitter* e = NewEmitter(at, recipe.burst.count);
    if (e == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(e, sprite);
    particle_emitter_set_frame_range(e, first, last);
    particle_emitter_set_alpha(e, alpha);
    particle_emitter_set_color(e, recipe.colour);
    if (presets & kMotion) {
        particle_emitter_apply_motion_preset(e, &recipe.motion);
    }
    if (presets & kFull) {
        particle_emitter_apply_full_preset(e, &recipe.full);
    }
    particle_emitter_burst_preset(e, &recipe.burst);
    return e;
}

// The bounce settings shared by the sparkle and model bursts: three bounces, with a pitch between
// 1.0 and 1.3. The damping differs by effect and comes from the caller.
void Bouncing(ParticleEmitter* e, float damping) {
    particle_emitter_set_bounce_damping(e, damping);
    particle_emitter_set_bounce_count(e, 3);
    particle_emitter_set_bounce_pitch(e, 1.0f, 1.3f);
}

void SparkleBurst(const Vec3f& at) {
    if (ParticleEmitter* e = NewEmitter(at, kSparkleBurst.count)) {
        particle_emitter_set_model(e, 1089);
        // The arguments are the three minimums followed by the three maximums, as ModelBurst
        // passes them. Here x and z vary from -200 to 200 and y is fixed at 200.
        particle_emitter_set_spin_range(e, -200.0f, 200.0f, -200.0f, 200.0f, 200.0f, 200.0f);
        Bouncing(e, 0.01f);
        particle_emitter_set_bounce_sound(e, 47, 16000);
        particle_emitter_apply_full_preset(e, &kSparkleFull);
        particle_emitter_burst_preset(e, &kSparkleBurst);
    }
    // Stands outside the test, so the sound plays even when no emitter could be had.
    sfx_play_packed(kSparkleSound);
}

void ModelBurst(const Vec3f& at, const Recipe& recipe, int32_t model, const Vec3f& spinMin, const Vec3f& spinMax,
                float damping, int32_t drawFlags) {
    ParticleEmitter* e = NewEmitter(at, recipe.burst.count);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_model(e, model);
    particle_emitter_set_spin_range(e, spinMin.x, spinMin.y, spinMin.z, spinMax.x, spinMax.y, spinMax.z);
    Bouncing(e, damping);
    particle_emitter_set_color(e, recipe.colour);
    particle_emitter_apply_full_preset(e, &recipe.full);
    // The recipes are constant and shared, so a change of draw flags goes into a copy. A drawFlags
    // of 0 keeps the recipe's own flags, which means a caller cannot use it to clear them.
    EmitterBurstPreset burst = recipe.burst;
    if (drawFlags != 0) {
        burst.drawFlags = drawFlags;
    }
    particle_emitter_burst_preset(e, &burst);
}

// Two models burst from the same point with 15 pieces each. The y spin of the first lies between
// -400 and -200 and that of the second is 200, so the two sets turn opposite ways. Effect 8 and
// the node selector 53 share it.
void TwoBursts(const Vec3f& at) {
    ModelBurst(at, kEffect8Heavy, 2203, { -400, -400, -400 }, { 400, -200, 400 }, 0.01f, 0);
    ModelBurst(at, kEffect8Light, 2202, { -200, 200, -200 }, { 200, 200, 200 }, 0.01f, 0);
}

// Rolls anew at each call, so a probability here is per frame and the rate follows the frame rate.
// At 30 calls a second, 0.2 comes to about six hits a second.
bool Chance(float p) {
    return rand_unit() < p;
}

// Has to list the same numbers as the switch in RunContinuous. A number with a case there but
// missing here would have its actor removed on the first call of map_effect_run.
bool IsContinuous(int32_t n) {
    return n == 3 || n == 10 || n == 12 || (n >= 16 && n <= 20);
}

// One frame of a continuous effect.
bool RunContinuous(const ActorRecord* actor, int32_t n) {
    const Vec3f& at = actor->position;
    switch (n) {
        case 3:
            if (Chance(0.2f)) {
                if (ParticleEmitter* e = Sprites(at, kEffect3, 1794, 3, 5, 160, 0)) {
                    particle_emitter_set_pulse_amplitude(e, 0.1f, 0.2f, 0.0f);
                    particle_emitter_set_pulse_phase(e, 0.0f, 0.25f, 0.0f);
                    particle_emitter_set_pulse_period(e, 0.5f);
                }
            }
            return true;
        case 10:
            if (Chance(0.1f)) {
                Sprites(at, kEffect10, 1805, 1, 6, 100, kMotion);
            }
            return true;
        case 12:
            // Smoke and sparks roll separately, so a frame can give both (0.4 x 0.8 = 0.32), one
            // of them, or nothing (0.6 x 0.2 = 0.12).
            if (Chance(0.4f)) {
                Sprites(at, kEffect12Smoke, 1114, 2, 2, 255, kMotion);
            }
            if (Chance(0.8f)) {
                Sprites(at, kEffect12Spark, 1811, 1, 6, 255, kFull);
            }
            return true;
        case 16:
        case 17:
        case 18:
        case 19: {
            // Four effects share one shape and differ in recipe, chance and alpha. Number 16 has
            // chance 0.1, 17 and 18 have 0.06, and 19 has 0.4 with the stronger alpha of 110.
            const Recipe& recipe = n == 16 ? kEffect16 : n == 17 ? kEffect17 : n == 18 ? kEffect18 : kEffect19;
            const float chance = n == 16 ? 0.1f : n == 19 ? 0.4f : 0.06f;
            if (Chance(chance)) {
                Sprites(at, recipe, 1805, 1, 6, n == 19 ? 110 : 40, kFull);
            }
            return true;
        }
        case 20:
            if (Chance(0.01f)) {
                Sprites(at, kEffect20Extra, 1805, 1, 6, 140, kFull);
            }
            // Has no roll, so effect 20 makes this emitter on every frame it is in view; the roll
            // above adds an extra one in about a hundred frames.
            Sprites(at, kEffect20, 1805, 4, 6, 140, kFull);
            return true;
        default:
            return false;
    }
}

// Has to match the cases of PlayOneShot: a number listed here without a case there would wait out
// its delay and go without showing anything.
bool IsOneShot(int32_t n) {
    return n == 2 || n == 7 || n == 8 || (n >= 42 && n <= 45);
}

// Called once per actor, by map_effect_run when the delay has run out. The caller removes the
// actor, so nothing here may depend on a later frame.
void PlayOneShot(const ActorRecord* actor, int32_t n) {
    const Vec3f& at = actor->position;
    switch (n) {
        case 2:
            SparkleBurst(at);
            break;
        case 7:
            Sprites(at, kEffect7Smoke, 1792, 3, 4, 40, kFull);
            Sprites(at, kEffect7Spark, 1794, 3, 5, 210, kFull);
            break;
        case 8:
            TwoBursts(at);
            break;
        case 42: {
            // Along (1000, 100, 0) turned by the actor's roll, then its yaw.
            const Vec3f along = { 1000.0f, 100.0f, 0.0f };
            Vec3f rolled, turned;
            vec3f_rotate_z_deg(&rolled, &along, actor->roll);
            vec3f_rotate_y_deg(&turned, &rolled, actor->yaw);
            if (ParticleEmitter* e = Sprites(at, kEffect42, 1805, 0, 5, 30, 0)) {
                particle_emitter_set_spawn_offset_range(e, 0, 0, 0, 0, 0, 0);
                // The two ends are 1 and 40 percent of the turned vector. With roll and yaw 0 that
                // vector is (1000, 100, 0), which gives (10, 1, 0) and (400, 40, 0).
                const Vec3f low = { turned.x * 0.01f, turned.y * 0.01f, turned.z * 0.01f };
                const Vec3f high = { turned.x * 0.4f, turned.y * 0.4f, turned.z * 0.4f };
                // A negative component swaps the ends: -1000 gives -10 and -400, so the smaller
                // one has to be picked for each axis to keep minimum and maximum in order.
                particle_emitter_set_velocity_range(e, std::min(low.x, high.x), std::min(low.y, high.y),
                                                    std::min(low.z, high.z), std::max(low.x, high.x),
                                                    std::max(low.y, high.y), std::max(low.z, high.z));
            }
            break;
        }
        case 43:
            Sprites(at, kEffect43Smoke, 1805, 1, 6, 120, kFull);
            Sprites(at, kEffect43Spark, 1794, 3, 4, 255, kFull);
            Sprites(at, kEffect43Glow, 1811, 1, 6, 255, kFull);
            break;
        case 44:
            Sprites(at, kEffect44, 1805, 1, 6, 60, kFull);
            break;
        case 45:
            // The last argument replaces the recipe's draw flags for this burst.
            ModelBurst(at, kEffect45, 1147, { -200, 200, -200 }, { 200, 200, 200 }, 0.4f,
                       PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE);
            break;
        default:
            break;
    }
}

// The radius field of the option word carries a plain number for these actors. map_effect_run
// reads it as the effect to run, and smoke_vent_update compares it with its silent value.
int32_t PlacementValue(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

// A nonzero model wins and the sprite number is then ignored; model 0 selects the sprite with
// frames 1 to 6. The recipe's burst is copied so that its draw flags can be replaced.
void CloudBurst(const Vec3f& at, int32_t sprite, int32_t model) {
    ParticleEmitter* e = NewEmitter(at, kRisingCloud.burst.count);
    if (e == nullptr) {
        return;
    }
    if (model != 0) {
        particle_emitter_set_model(e, model);
    } else {
        particle_emitter_set_sprite(e, sprite);
        particle_emitter_set_frame_range(e, 1, 6);
    }
    EmitterBurstPreset burst = kRisingCloud.burst;
    burst.drawFlags = PARTICLE_DRAW_NO_DEPTH;
    particle_emitter_burst_preset(e, &burst);
}

} // namespace

// Sorts the actor by its placement value into three groups. A one-shot effect waits, plays and
// removes its actor, whether in view or not. A continuous one runs for as long as the actor lives,
// on the frames it is in view. Any other number removes the actor on the first call.
void map_effect_run(ActorRecord* actor) {
    const int32_t n = PlacementValue(actor);
    // The once flag reads as not taken on the first call, and later calls find it taken. It has to
    // be taken exactly once per call, before the groups part, since the delay and the removal
    // below both depend on it.
    const bool first = !actor_once_flag_take(actor);
    if (IsOneShot(n)) {
        // The placed scale sets the delay: 0.5 gives 5.0. The first call stores it without
        // counting down, so a scale of 0 plays at once.
        float delay = first ? actor->scale * 10.0f : LocalFloat(actor, kDelay);
        if (!first) {
            // Stopping at 0 is what makes the exact test below work; without it the delay could
            // step from 0.01 to a negative value and the effect would not play.
            delay = std::max(0.0f, delay - frametime_delta());
        }
        LocalFloatSet(actor, kDelay, delay);
        if (delay == 0.0f) {
            PlayOneShot(actor, n);
            actor_remove(actor->marker);
        }
        return;
    }
    if (!IsContinuous(n)) {
        if (first) {
            actor_remove(actor->marker);
        }
        return;
    }
    // Out of view nothing is rolled or spawned. Effect 20 is tested with a radius of 300 instead
    // of 50, so it keeps running when its centre is further outside the picture.
    if (viewport_sphere_visible(&actor->position, n == 20 ? 300.0f : 50.0f)) {
        RunContinuous(actor, n);
    }
}

void map_effect_update(ActorRecord* actor) {
    map_effect_run(actor);
}

void map_effect_path_update(ActorRecord* actor) {
    actor_path_step(actor);
    // The path step can itself remove the actor, and no effect may then run on it.
    if (actor_removal_pending(actor)) {
        return;
    }
    map_effect_run(actor);
    // Tested again because a one-shot effect may just have removed the actor, and it must not be
    // removed twice. The comparison is exact, so the path counts as ended only at a progress of
    // 1.0.
    if (!actor_removal_pending(actor) && actor->pathProgress == 1.0f) {
        actor_remove(actor->marker);
    }
}

void rising_cloud_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        // The marker may have no prop, so the pointer is tested before its flags are changed.
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        }
    }
    Vec3f velocity;
    player_velocity_get(&velocity);
    // True only for a velocity of exactly (0, -1, 0); no puff is made while the player has it.
    const bool falling = velocity.x == 0.0f && velocity.y == -1.0f && velocity.z == 0.0f;
    // The frame test passes once in 32 frames and the roll once in ten, so a cloud in view puffs
    // about every 320 frames. The roll comes last and uses up a random number only when the other
    // tests have passed.
    if (!viewport_sphere_visible(&actor->position, 50.0f) || falling || (game_frame_count() & 31) != 0 ||
        !Chance(0.1f)) {
        return;
    }
    // The placed yaw serves as a selector, not as an angle: 0 gives sprite 1808, 2 gives 1810 and
    // anything else 1809. The fraction is cut off first, so 2.7 counts as 2.
    const int32_t yaw = static_cast<int32_t>(actor->yaw);
    CloudBurst(actor->position, yaw == 0 ? 1808 : yaw == 2 ? 1810 : 1809, 0);
}

// The model has to be nonzero, because 0 makes CloudBurst fall back to the sprite, which is 0
// here.
void fx_model_burst(const Vec3f* position, int32_t model) {
    CloudBurst(*position, 0, model);
}

void smoke_vent_update(ActorRecord* actor) {
    constexpr int32_t kSilentPlacement = 50;
    if (!actor_once_flag_take(actor)) {
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags &= ~PROP_FLAG_MESH_COLLISION;
        }
        actor->marker->slotWord |= MARKER_COLLIDABLE;
        // The placed yaw is a switch: any value but 0 turns on smoke and sparks. The sound does
        // not depend on it.
        actor->local[1] = actor->yaw != 0.0f ? 1u : 0u;
        // A vent placed with the value 50 gets no sound slot; the test for slot 0 at the end then
        // skips its sound.
        if (PlacementValue(actor) != kSilentPlacement) {
            const uint8_t slot = sfx_slot_alloc_sound(296, 2);
            sfx_slot_set_pitch(slot, 1.1f);
            creature::SlotSet(actor, slot);
        }
    }
    // Beyond 2000 units the rest of the frame is skipped, the sound's volume and play calls
    // included.
    if (!actor_player_within(actor, 2000.0f)) {
        return;
    }
    const float s = actor->scale;
    // Rolls on every fourth frame, so a chance of 0.1 there is about 0.025 per frame for smoke,
    // and 0.3 about 0.075 for sparks.
    if (viewport_sphere_visible(&actor->position, 50.0f) && actor->local[1] != 0 && (game_frame_count() & 3) == 0) {
        if (Chance(0.1f)) {
            if (ParticleEmitter* e = NewEmitter(actor->position, 1)) {
                particle_emitter_set_sprite(e, 1805);
                particle_emitter_set_frame_range(e, 1, 6);
                particle_emitter_set_alpha(e, 35);
                // The actor's scale stretches the smoke's spawn area, speed and size together: at
                // scale 2 it starts within 220 units to each side and rises at 80 to 180.
                // Lifetimes stay as they are, and the sparks scale in size alone.
                particle_emitter_set_spawn_offset_range(e, -110 * s, 0, -110 * s, 110 * s, 0, 110 * s);
                particle_emitter_set_velocity_range(e, 0, 40 * s, 0, 0, 90 * s, 0);
                particle_emitter_set_scale_range(e, 2.6f * s, 3.2f * s);
                particle_emitter_set_end_scale_range(e, 5.0f * s, 6.0f * s);
                particle_emitter_set_lifetime_range(e, 4.0f, 7.0f);
                particle_emitter_set_fade(e, 0.3f, 0.7f);
                particle_emitter_set_draw_flags(e, PARTICLE_DRAW_PASS4);
                particle_emitter_spawn(e, 1);
            }
        }
        if (Chance(0.3f)) {
            if (ParticleEmitter* e = NewEmitter(actor->position, 1)) {
                particle_emitter_set_sprite(e, 1811);
                particle_emitter_set_frame_range(e, 1, 6);
                particle_emitter_set_acceleration_range(e, 0, -50, 0, 0, -90, 0);
                particle_emitter_set_scale_range(e, 0.1f * s, 0.2f * s);
                particle_emitter_set_lifetime_range(e, 0.9f, 1.3f);
                particle_emitter_spawn(e, 1);
            }
        }
    }
    // Runs whether or not the vent is in view or smoking. The volume is set for the current
    // distance before each play call.
    if (const uint8_t slot = creature::Slot(actor); slot != 0) {
        sfx_slot_set_volume_by_distance(slot, 7000, &actor->position, 300.0f, 800.0f);
        sfx_slot_play(slot);
    }
}

void node_effect_play(NodeProp* node) {
    Vec3i position;
    // One call gives both results: it fills in the whole-number position and returns the selector.
    const int32_t selector = nodeprop_position_get(node, &position);
    const Vec3f at = { static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z) };
    // Selectors 52 and 53 reuse the bursts of effects 2 and 8, but play at once with no delay. A
    // selector without a case does nothing.
    switch (selector) {
        case 41:
            Sprites(at, kNode41, 1812, 7, 8, 255, kMotion);
            break;
        case 52:
            SparkleBurst(at);
            break;
        case 53:
            TwoBursts(at);
            break;
        case 54:
            Sprites(at, kNode54, 1757, 2, 2, 255, kMotion);
            break;
        default:
            break;
    }
}

// Both callbacks lead to map_effect_run; the second also moves the actor along its path and
// removes it at the end.
const ActorDescriptor gSharedKind487 = { 0,       487, 0, 1,    nullptr, map_effect_update, map_effect_path_update,
                                         nullptr, 0,   0, 0.0f, 0 };
const ActorDescriptor gSharedKind899 = { 0, 899, 1318, 1, nullptr, smoke_vent_update, nullptr, nullptr, 0, 0, 0.0f, 0 };

// The id is not tested here, so any trigger passed in plays its effect; the choice of trigger lies
// with the caller. A null trigger is ignored, and the marker is not used.
void fx_warp_trigger_effect(NodeProp* trigger, ActorMarker*) {
    // A warp trigger of id 72 plays the node-prop effect its selector names.
    if (trigger != nullptr) {
        node_effect_play(trigger);
    }
}
