// The board room before the quiz board: the host greets the player (at length the first
// time), congratulates him once the board is complete and walks off along his path;
// the guide then leads the player on. Four creatures idle and make their noises, one of
// them a long one while the host's speech asks for it. Map flags of the board room
// carry it all: 4 greeting due, 5 long noise wanted, 6 board completed, 7 host gone,
// 9 noise off, 10 board complete.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/gc/dialog.h"
#include "core2/gc/parade.h"
#include "core2/lair/lair_internal.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/quiz/quiz.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int32_t kGreetingDue = 4;
constexpr int32_t kLongNoise = 5;
constexpr int32_t kBoardCompleted = 6;
constexpr int32_t kHostGone = 7;
constexpr int32_t kNoiseOff = 9;
constexpr int32_t kBoardComplete = 10;
constexpr int32_t kSeenFlag = 244;
constexpr int32_t kCompleteFlag = 166;
constexpr int32_t kParadeFlag = 31;
constexpr int32_t kHostTrack = 168;
constexpr int32_t kGuideTrack = 169;
constexpr int32_t kGoalNodeId = 958;

// The host plays the first speaking state once, then loops the second until his speech closes.
// Leaving covers the turn before the walk as well.
enum HostState {
    kHostSpeaking = 3,
    kHostSpeakingOn = 4,
    kHostLeaving = 5,
};

// Three latches laid over the actor's local words. They must start at zero: walkStarted at zero is
// what makes the set-up run, and the other two let each path event happen once.
struct Host {
    uint8_t walkStarted;
    uint8_t halfway;
    uint8_t ended;
};
static_assert(sizeof(Host) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the host's block fits");

Host& HostOf(ActorRecord* actor) {
    return *reinterpret_cast<Host*>(actor->local);
}

void CameraBack(ActorMarker*, int32_t, int8_t) {
    camera_set_mode_dynamic();
}

void HostCue(ActorMarker*, int32_t, int8_t cue) {
    // The cue does two jobs: it is the camera setup to use, and the value 10 also asks for the
    // long noise. The next cue with another value takes that wish back.
    flags_map_set(kLongNoise, cue == 10 ? 1 : 0);
    camera_static_use_setup(cue);
}

void AfterSpeech(ActorMarker* speaker, int32_t, int8_t) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    sfx_play_id(234);
    // Without an actor the sound still plays, but nobody is sent walking.
    if (actor == nullptr) {
        return;
    }
    actor_state_play_loop(actor, kHostLeaving);
    if (actor->animator != nullptr) {
        anim_controller_blend_time_set(actor->animator, 0.4f);
    }
    // Only the target is set here; hub_host_update turns him towards it step by step and puts him
    // on his path when he is nearly there.
    actor_target_yaw_set(actor, 79);
}

void OnPath(ActorRecord* actor, bool on) {
    if (on) {
        actor->marker->slotWord |= MARKER_ON_PATH;
    } else {
        actor->marker->slotWord &= ~MARKER_ON_PATH;
    }
}

// Picks the short greeting for a player already seen; otherwise it plays the long one from a fixed
// camera and records that he was seen. Either way the due flag is cleared, so one request gives
// one greeting.
void Greet(ActorRecord* actor) {
    if (flags_progress_get(kSeenFlag)) {
        dialog_start(4145, 15, &actor->position.x, actor->marker, CameraBack, HostCue);
    } else {
        camera_update_now();
        camera_static_use_setup(31);
        dialog_start(4140, 14, &actor->position.x, actor->marker, CameraBack, HostCue);
        flags_progress_set(kSeenFlag, 1);
    }
    flags_map_set(kGreetingDue, 0);
}

// Starts the chain that ends the scene: the closing speech sends the host off in AfterSpeech, the
// end of his walk raises kHostGone, and hub_guide_update waits for that flag.
void Congratulate(ActorRecord* actor) {
    music_track_play_default(kHostTrack);
    camera_update_now();
    camera_static_use_setup(9);
    // Noisy creatures that see this in their resting state drop the long noise and go quiet.
    flags_map_set(kNoiseOff, 1);
    player_lock_push_at(2, &actor->position);
    dialog_start(4159, 42, nullptr, actor->marker, AfterSpeech, HostCue);
    // Cleared at once, or the next update would start the speech again.
    flags_map_set(kBoardCompleted, 0);
    actor_state_play_from_start(actor, kHostSpeaking);
}

// A creature's sound: at half volume once the board is complete or in the parade;
// without position while the long noise is wanted, else at the creature.
void CreatureSound(ActorRecord* actor, int32_t sound, float low, float high, int32_t volume) {
    if (flags_map_get(kBoardComplete) || flags_global_get(kParadeFlag)) {
        // For example 15000 becomes 7500 and 28000 becomes 14000.
        volume /= 2;
    }
    if (flags_map_get(kLongNoise)) {
        sfx_play_id_random_pitch_volume(sound, low, high, volume, volume);
    } else {
        sfx_play_at(sound, rand_range(low, high), volume, &actor->position, 1000.0f, 2000.0f);
    }
}

// Only NoisyCreature and StartLongNoise use this block. rememberedNoise is the long noise flag as
// it was when the last noise began; noiseTime is what is left of that noise.
struct Creature {
    uint8_t rememberedNoise;
    float noiseTime;
};
static_assert(sizeof(Creature) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the creature's block fits");

Creature& CreatureOf(ActorRecord* actor) {
    return *reinterpret_cast<Creature*>(actor->local);
}

void StartLongNoise(ActorRecord* actor) {
    Creature& c = CreatureOf(actor);
    c.rememberedNoise = flags_map_get(kLongNoise) ? 1 : 0;
    // One random length serves both the state's countdown and the sound's envelope, so that the
    // movement and the noise last about equally long.
    c.noiseTime = rand_range(2.0f, 4.0f);
    actor_state_play(actor, 6);
    const int32_t source = sfx_source_new(308);
    // With no sound source free the creature still goes through the state silently, since the
    // state and its time were set before this.
    if (source == 0) {
        return;
    }
    sfx_source_set_envelope(source, 0.1f, c.noiseTime, 0.2f);
    sfx_source_set_volumes(source, 15000, 15000, 0);
    sfx_source_set_pitch_range(source, 1.1f, 1.2f, 0.01f);
    // As in CreatureSound, a noise the speech asked for is left without a position; a chance one
    // is placed at the creature.
    if (!flags_map_get(kLongNoise)) {
        sfx_source_place(source, &actor->position, 1000, 2000);
    }
}

// State 5 rests, 6 makes the long noise, 7 is a single movement that leads back to 5, and 8 is the
// quiet end. State 8 has no case here, so this function never brings a creature out of it.
void NoisyCreature(ActorRecord* actor) {
    Creature& c = CreatureOf(actor);
    switch (actor_state_get(actor)) {
    case 5:
        if (flags_global_get(kParadeFlag) || flags_map_get(kNoiseOff)) {
            if (flags_map_get(kNoiseOff)) {
                flags_map_set(kLongNoise, 0);
            }
            // While the flag is set a noise starts at once. Otherwise each update has a 0.1 chance
            // of a noise and, failing that, a 0.1 chance of the movement, which makes about 0.09
            // for the latter.
            actor_state_play(actor, 8);
        } else if (rand_unit() < 0.1f || flags_map_get(kLongNoise)) {
            StartLongNoise(actor);
        } else if (rand_unit() < 0.1f) {
            actor_state_play(actor, 7);
        }
        break;
    case 6:
        c.noiseTime -= frametime_delta();
        if (c.noiseTime <= 0.0f) {
            actor_state_play(actor, 7);
        }
        break;
    case 7:
        // Ends with the animation, or early when the long noise flag has changed since the last
        // noise began, so that the creature gets back to state 5 and can answer the new wish.
        if (actor_anim_crossed(actor, 0.999f) || (flags_map_get(kLongNoise) ? 1 : 0) != c.rememberedNoise) {
            actor_state_play(actor, 5);
        }
        break;
    default: break;
    }
}

// Runs when the guide's speech closes: the guide's music fades out and the parade begins.
void GuideAfterSpeech(ActorMarker*, int32_t, int8_t) {
    music_track_fade_to(kGuideTrack, 0, 2000);
    music_track_release(kGuideTrack);
    credits_parade_start();
}

void GuideCue(ActorMarker*, int32_t, int8_t cue) {
    camera_static_use_setup(cue);
}

// Called when the player reaches the goal hub_guide_update sent him to. The speech starts only
// now, and its close leads on to the parade.
void GuideArrived(ActorMarker* marker) {
    player_lock_pop();
    player_state_default_callback(marker);
    dialog_start(4160, 8, nullptr, marker, GuideAfterSpeech, GuideCue);
}

} // namespace

void hub_host_update(ActorRecord* actor) {
    // The walk's set-up runs before anything else, on the host's first update: the
    // marker does not start on its path here.
    if (HostOf(actor).walkStarted == 0) {
        hub_host_walk_update(actor);
        // The set-up removes the host when the board was completed earlier; nothing below may then
        // greet or play states on him.
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    if (flags_map_get(kGreetingDue)) {
        Greet(actor);
    }
    if (flags_map_get(kBoardCompleted)) {
        Congratulate(actor);
    }
    // Read after the two speeches above, because Congratulate changes the state.
    const int32_t state = actor_state_get(actor);
    if (state == kHostSpeaking && actor_anim_crossed(actor, 0.999f)) {
        actor_state_play_loop(actor, kHostSpeakingOn);
    } else if (state == kHostLeaving) {
        actor_yaw_approach(actor, 12.0f);
        // He goes on the path only when within 3 of the target yaw, so the turn is finished before
        // the walk.
        if (actor_yaw_near_target(actor, 3)) {
            actor_state_play_from_start(actor, kHostLeaving);
            OnPath(actor, true);
        }
    }
}

// The first call only sets up and returns; later calls move the host along his path and fire the
// events at its middle and end.
void hub_host_walk_update(ActorRecord* actor) {
    Host& h = HostOf(actor);
    if (h.walkStarted == 0) {
        h.walkStarted = 1;
        // The set-up asks for a greeting only for a player already seen who came in with snapshot
        // value 2, so the request it raises leads to the short text in Greet.
        if (flags_progress_get(kSeenFlag) && player_snapshot_value_get() == 2) {
            flags_map_set(kGreetingDue, 1);
        }
        actor->pathSpeed = 400.0f;
        // Taken off the path here so that he stays in place until his speech and turn are over.
        OnPath(actor, false);
        if (flags_progress_get(kCompleteFlag)) {
            actor_remove(actor->marker);
        }
        return;
    }
    actor_path_follow_update(actor);
    // Progress stays above one half for the rest of the walk; the latch keeps the camera from
    // being set again on every update.
    if (actor->pathProgress > 0.5f && h.halfway == 0) {
        h.halfway = 1;
        camera_static_use_setup(30);
    }
    // Tested apart from the removal below and before it. A step to 0.9995 fires this one update
    // earlier, while a step from 0.99 to 1.01 does both in the same update, and kHostGone is
    // raised in either case.
    if (actor->pathProgress > 0.999f && h.ended == 0) {
        h.ended = 1;
        music_track_fade_to(kHostTrack, 0, 2000);
        music_track_release(kHostTrack);
        flags_map_set(kHostGone, 1);
        flags_map_set(kLongNoise, 1);
    }
    // Removed once at or past the end: a last step may carry it beyond 1.0.
    if (actor->pathProgress >= 1.0f) {
        actor_remove(actor->marker);
    }
}

void hub_host_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // The host is not drawn while the quiz runs; his update does not depend on this.
    if (quiz_is_active()) {
        return;
    }
    model_draw_selector_set(3, 0);
    model_draw_selector_set(4, 0);
    model_draw_selector_set(5, 0);
    actor_draw(marker, gfx, mtx, vtx);
}

// Finds its goal on the first update, then waits for kHostGone and sends the player from its own
// position to that goal.
void hub_guide_update(ActorRecord* actor) {
    if (lair::FirstUpdate(actor)) {
        if (flags_progress_get(kCompleteFlag)) {
            actor_remove(actor->marker);
            return;
        }
        const int32_t ids[] = { kGoalNodeId, -1 };
        if (NodeProp* goal = cubegrid_find_nearest_nodeprop(ids, &actor->position)) {
            Vec3f at;
            nodeprop_position_to_vec3f(goal, &at);
            // Kept on the actor because the goal is needed many updates later, when the host has
            // left.
            actor->extraVector = at;
        }
    }
    if (!flags_map_get(kHostGone)) {
        return;
    }
    music_track_play_default(kGuideTrack);
    // Cleared at once so that the hand-over runs a single time.
    flags_map_set(kHostGone, 0);
    flags_map_set(kNoiseOff, 1);
    camera_static_use_setup(16);
    player_lock_pop();
    // The player is put on the guide's own position, which is why the distance below is measured
    // from the guide.
    player_pos_set(&actor->position);
    const Vec3f goal = actor->extraVector;
    const float distance = std::sqrt((goal.x - actor->position.x) * (goal.x - actor->position.x) +
                                     (goal.y - actor->position.y) * (goal.y - actor->position.y) +
                                     (goal.z - actor->position.z) * (goal.z - actor->position.z));
    // The distance is passed on in whole steps of 350, cut and not rounded: 1200 / 350 = 3.43
    // gives 3, and less than 350 gives 0.
    player_state_from_path_with(&goal, static_cast<float>(static_cast<int32_t>(distance / 350.0f)), GuideArrived,
                                actor->marker);
}

// The state a creature starts in decides its kind. States 1 and 2 lead only to each other, as do 3
// and 4, and the rest belong to NoisyCreature.
void hub_creature_update(ActorRecord* actor) {
    // The complete flag is looked at on the first update only, so creatures already in the room
    // stay when the board is completed in front of them.
    if (lair::FirstUpdate(actor) && flags_progress_get(kCompleteFlag)) {
        actor_remove(actor->marker);
        return;
    }
    switch (actor_state_get(actor)) {
    // The chance is drawn again on each update, so the length of the rest varies.
    case 1: actor_state_set_chance(actor, 2, 0.01f); break;
    case 2:
        // Each phase the animation crosses gives one sound, so three are heard in one run.
        for (float phase : { 0.2f, 0.45f, 0.9f }) {
            if (actor_anim_crossed(actor, phase)) {
                CreatureSound(actor, 32, 0.95f, 1.05f, 15000);
            }
        }
        if (actor_anim_crossed(actor, 0.999f)) {
            actor_state_play(actor, 1);
        }
        break;
    case 3: actor_state_set_chance(actor, 4, 0.01f); break;
    case 4:
        for (float phase : { 0.15f, 0.5f }) {
            if (actor_anim_crossed(actor, phase)) {
                CreatureSound(actor, 9, 1.25f, 1.35f, 28000);
            }
        }
        if (actor_anim_crossed(actor, 0.999f)) {
            actor_state_play(actor, 3);
        }
        break;
    default: NoisyCreature(actor); break;
    }
}

void hub_creature_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // Set just before the draw, since hub_host_draw writes the same two selectors with 0.
    model_draw_selector_set(4, 1);
    model_draw_selector_set(5, 1);
    actor_draw(marker, gfx, mtx, vtx);
}
