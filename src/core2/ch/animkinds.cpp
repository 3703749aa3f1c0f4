// Small actor kinds: a short-lived spark burst, a sign that reminds the player of a
// lesson not yet finished, and a prop that throws a burst of debris every few
// seconds while the player is near and it is in view.
#include "core2/ch/animkinds.h"

#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"

#include <cmath>

using namespace creature;

namespace {

// Drives three unrelated kinds through their per-update functions, which the descriptors at the
// end hand to the actor system. The spark burst scatters particles while its countdown runs. The
// sign picks a dialog from its spawn parameter and the progress flags, and marks itself done in
// flagWord once it has nothing more to do. The prop swaps between two states on one local timer.
// State changes of the prop go through BurstPropEnter, which also loads that timer.
constexpr int32_t kLessonLevel = 6;
constexpr int32_t kReminderFlag = 22;
constexpr uint32_t kDone = 0x80u;
constexpr int32_t kTimerWord = 0;

uint32_t SpawnParameter(const ActorRecord* actor) {
    return (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
}

struct Lesson {
    int32_t teacherFlag;
    int32_t lesson;
};

// Indexed by the sign's spawn parameter less one. The lesson number is not always the index:
// parameter 6 pairs flag 54 with lesson 7.
constexpr Lesson kLessons[] = { { 49, 1 }, { 50, 2 }, { 51, 3 }, { 52, 4 }, { 53, 5 }, { 54, 7 } };

// Talks only about a lesson whose teacher flag is set and whose moves are not yet learned. In the
// other cases, including a parameter outside 1 to 6, it clears the reminder flag and leaves the
// sign undone, so the test runs again on later updates.
void Remind(ActorRecord* actor, int32_t k) {
    const bool onLessonLevel = map_current_level() == kLessonLevel;
    if (k < 1 || k > 6) {
        flags_global_set(kReminderFlag, 0);
        return;
    }
    const Lesson& lesson = kLessons[k - 1];
    if (!flags_progress_get(lesson.teacherFlag) || moves_learned_for_lesson(lesson.lesson)) {
        flags_global_set(kReminderFlag, 0);
        return;
    }
    const bool reminder = flags_global_get(kReminderFlag);
    if (reminder || !onLessonLevel) {
        // Two runs of six dialogs, chosen by the reminder flag: parameter 3 gives 3944 + 2 = 3946
        // without it and 3952 with it. The sign is done only if the dialog started, so a refused
        // one is tried again.
        if (dialog_start((reminder ? 3950 : 3944) + k - 1, 0, nullptr, nullptr, nullptr, nullptr)) {
            actor->flagWord |= kDone;
        }
    } else {
        // On the lesson level with no reminder pending, the sign falls silent without a dialog.
        actor->flagWord |= kDone;
    }
}

enum BurstPropState : int32_t { kWaiting = 1, kBursting = 2 };

// Sets the state and loads the timer that goes with it: 3 seconds of waiting or 0.6 of bursting.
// Debris and sound are optional, so the state change still completes when no emitter or sound
// source is to be had.
void BurstPropEnter(ActorRecord* actor, int32_t state) {
    actor_state_set(actor, state);
    if (state == kWaiting) {
        LocalFloatSet(actor, kTimerWord, 3.0f);
        return;
    }
    if (ParticleEmitter* debris = particle_emitter_new(6); debris != nullptr) {
        particle_emitter_set_model(debris, 1806);
        particle_emitter_set_frame_range(debris, 0, 7);
        particle_emitter_set_position(debris, &actor->position);
        particle_emitter_set_acceleration_range(debris, 0.0f, -1000.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        particle_emitter_set_spawn_offset_range(debris, -20.0f, -20.0f, -20.0f, 20.0f, 20.0f, 20.0f);
        // (1000, 100, 0) turned about z by the saved angle and about y by the yaw.
        const float z = actor->roll * static_cast<float>(M_PI) / 180.0f;
        const float y = actor->yaw * static_cast<float>(M_PI) / 180.0f;
        // With both angles 0 this gives (1000, 100, 0); with roll 90 and yaw 0 it gives (-100,
        // 1000, 0). The velocity range then runs from 60 percent of the vector to the whole of it,
        // so pieces share a direction and differ mostly in speed.
        const float vx = 1000.0f * std::cos(z) - 100.0f * std::sin(z);
        const float vy = 1000.0f * std::sin(z) + 100.0f * std::cos(z);
        const Vec3f v = { vx * std::cos(y), vy, -vx * std::sin(y) };
        particle_emitter_set_velocity_range(debris, v.x * 0.6f, v.y * 0.6f, v.z * 0.6f, v.x, v.y, v.z);
        particle_emitter_set_duration(debris, 0.5f);
    }
    const int32_t source = sfx_source_new(176);
    if (source >= 0) {
        sfx_source_set_pitch_range(source, 0.7f, 0.7f, 0.0f);
        sfx_source_set_envelope(source, 0.0f, 0.2f, 0.6f);
        sfx_source_set_volumes(source, 27000, 27000, 0);
    }
    // Equal to the animation's 0.6 seconds below, so the prop goes back to waiting as the pass
    // ends; change the two together.
    LocalFloatSet(actor, kTimerWord, 0.6f);
    SkelSwitch(actor, 361, 0.0f, 0.6f);
    SkelMode(actor, 2);
}

} // namespace

void actor_spark_burst_update(ActorRecord* actor) {
    if (actor_state_get(actor) != 2) {
        return;
    }
    CountdownSet(actor, Countdown(actor) - 1);
    if (Countdown(actor) == 0) {
        actor_remove(actor->marker);
    }
    // kindFloat holds the number of sparks made on each update, cut to a whole number; below 1
    // nothing is emitted.
    const auto n = static_cast<int32_t>(actor->kindFloat);
    if (n <= 0) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(n));
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1808);
    particle_emitter_set_frame_range(emitter, 0, 0);
    particle_emitter_set_velocity_range(emitter, -100.0f, 100.0f, -100.0f, 100.0f, 300.0f, 100.0f);
    particle_emitter_set_scale_range(emitter, 0.2f, 0.4f);
    particle_emitter_set_lifetime_range(emitter, 0.3f, 0.6f);
    particle_emitter_set_duration(emitter, 1.0f);
    const auto s = static_cast<float>(SpawnParameter(actor));
    // The emitter has one position, so it is moved before each single spawn. With s = 50 and a
    // draw of 0.25, x is offset by 25 - 50 = -25 but y by +25: the box is centred on the actor in
    // x and z and starts at its height in y.
    for (int32_t i = 0; i < n; i++) {
        const Vec3f at = { actor->position.x + 2.0f * rand_unit() * s - s, actor->position.y + 2.0f * rand_unit() * s,
                           actor->position.z + 2.0f * rand_unit() * s - s };
        particle_emitter_set_position(emitter, &at);
        particle_emitter_spawn(emitter, 1);
    }
}

void actor_sign_post_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_free_callback_set(actor->marker, actor_sign_post_free);
    }
    // The player must be inside 400 but not inside 50, and a finished sign stays quiet.
    if ((actor->flagWord & kDone) || !actor_player_within_active(actor, 400.0f) || actor_player_within(actor, 50.0f)) {
        return;
    }
    const auto k = static_cast<int32_t>(SpawnParameter(actor));
    // Parameter 1 on the lesson level before flag 49 is set has its own dialog, since Remind would
    // find the teacher flag unset and say nothing.
    if (k != 1 || flags_progress_get(49) || map_current_level() != kLessonLevel) {
        Remind(actor, k);
    } else if (dialog_start(flags_progress_get(167) ? 3968 : 3967, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->flagWord |= kDone;
    }
}

// Drops a pending reminder when the sign goes away on the lesson level; on other levels the flag
// is kept.
void actor_sign_post_free(ActorRecord*) {
    if (flags_global_get(kReminderFlag) && map_current_level() == kLessonLevel) {
        flags_global_set(kReminderFlag, 0);
    }
}

void actor_burst_prop_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        actor->marker->drawOptions |= MARKER_DEFERRED_A;
        BurstPropEnter(actor, kWaiting);
    }
    float timer = LocalFloat(actor, kTimerWord);
    if (actor_state_get(actor) == kWaiting) {
        marker_collidable_clear(actor);
        // The countdown comes last in the test, so the 3 seconds run only while the player is near
        // and the prop is in view, and hold still otherwise.
        if (actor_player_within(actor, 1000.0f) && viewport_point_in_frustum(&actor->position) &&
            timer_countdown_step(&timer, frametime_delta())) {
            BurstPropEnter(actor, kBursting);
            // Returns before the write below, which would put the old expired timer over the one
            // BurstPropEnter has just loaded.
            return;
        }
        LocalFloatSet(actor, kTimerWord, timer);
    } else if (actor_state_get(actor) == kBursting) {
        actor->marker->slotWord |= MARKER_COLLIDABLE;
        if (timer_countdown_step(&timer, frametime_delta())) {
            BurstPropEnter(actor, kWaiting);
            return;
        }
        LocalFloatSet(actor, kTimerWord, timer);
    }
}

const ActorDescriptor gSharedKind106 = { 22,      106,     0, 1, nullptr, actor_spark_burst_update,
                                         nullptr, nullptr, 0, 0, 0.0f,    0 };
const ActorDescriptor gSharedKind883 = { 484,     883,     0, 0, nullptr, actor_sign_post_update,
                                         nullptr, nullptr, 0, 0, 0.0f,    0 };
// This kind and 655 differ only in the second number and share the update and draw functions.
const ActorDescriptor gSharedKind649 = { 422,     649,        1073, 0, nullptr, actor_burst_prop_update,
                                         nullptr, actor_draw, 0,    0, 0.0f,    0 };
const ActorDescriptor gSharedKind655 = { 422,     655,        1073, 0, nullptr, actor_burst_prop_update,
                                         nullptr, actor_draw, 0,    0, 0.0f,    0 };
