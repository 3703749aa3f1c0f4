// The swamp's five numbered objects (actor 506): only the lowest-numbered one still
// standing shows; it bobs up and down, each number faster than the one before. A
// strike bursts it into sparks and fades it out while the next one fades in; the first
// introduces the game in two texts, the fifth pays puzzle piece 34. Team mates share
// the struck objects through the bits of co-op puzzle 2, which replay here without
// cameras or dialogs.
#include "core2/vqs/swamp.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "port/Network/KelstoGame.h"

#include "core2/vqs/swamp_internal.h"

namespace {

// The first four follow one another in a loop run by Bob; the two struck states leave that loop
// for good.
enum NumberedState {
    kWaiting = 1,
    kRising = 2,
    kHolding = 3,
    kFalling = 4,
    kStruck = 5,
    kStruckTalking = 6,
};

constexpr int32_t kPuzzle = 2;
constexpr int32_t kPiece = 34;
constexpr int32_t kLast = OVERLAY7_NUMBERED_OBJECTS;
constexpr int32_t kFirstText = 3206;
constexpr int32_t kSecondText = 3207;
constexpr int32_t kTextFlags = 14;
constexpr int32_t kSparkActor = 106;
constexpr uint16_t kPropActive = 0x1000u;
// Local word: the timer (a float).
constexpr int32_t kTimer = 0;

// True only while an update replays a team mate's strike. It holds back the co-op report, the
// player lock, the cameras and the dialogs, and the update clears it before returning, so delayed
// calls find it false.
bool sRestoring = false;

// The number, 1 to 5, is stored in the radius field of the option word.
int32_t Number(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

// Nonzero means a hit is pending or has been taken. The collision and egg callbacks only raise it;
// the strike itself happens in the object's update.
int32_t HitCounter(const ActorRecord* actor) {
    return creature::Countdown(actor);
}

bool Struck(int32_t state) {
    return state == kStruck || state == kStruckTalking;
}

void PropFlag(ActorRecord* actor, uint16_t bit, bool on) {
    if (Prop* prop = actor->marker->prop) {
        prop->flags = on ? (prop->flags | bit) : (prop->flags & ~bit);
    }
}

// An object without a prop counts as hidden, so it can be neither touched nor replayed.
bool Visible(const ActorRecord* actor) {
    return actor->marker->prop != nullptr && (actor->marker->prop->flags & PROP_FLAG_VISIBLE) != 0;
}

void Hide(ActorRecord* actor) {
    PropFlag(actor, PROP_FLAG_VISIBLE, false);
    // Alpha 0 keeps the object unseen when RaiseNext turns its prop on ahead of the fade-in.
    actor_alpha_set(actor, 0);
}

// Delayed and queued calls hold a marker for a while, so they come through here to drop actors
// that have gone or are about to be removed.
ActorRecord* Live(ActorMarker* marker) {
    ActorRecord* actor = swamp::Resolve(marker);
    return actor != nullptr && !actor_removal_pending(actor) ? actor : nullptr;
}

// Numbers start at 1 and the world's marker slots at 0.
ActorRecord* Object(int32_t n) {
    return Live(overlay7_numbered_marker_get(n - 1));
}

// Object 1 gets 4 * 0.25 + 0.4 = 1.4 seconds and object 5 just 0.4.
float Duration(int32_t n) {
    return static_cast<float>(kLast - n) * 0.25f + 0.4f;
}

// Object 1 holds for 4 * 0.175 + 0.13 = 0.83 seconds, object 5 for 0.13.
float HoldTime(int32_t n) {
    return static_cast<float>(kLast - n) * 0.175f + 0.13f;
}

void QueueSparks(const ActorRecord* actor, int32_t count) {
    spawnqueue_add2(overlay7_numbered_object_spark_burst, reinterpret_cast<uintptr_t>(actor->marker),
                    static_cast<uintptr_t>(count));
}

// The chime of a strike and the state the object keeps until it is gone.
void StruckScene(ActorRecord* actor) {
    delay_sfx_play(0.4f, 201, 1.0f, 32000);
    delay_sfx_play(1.4f, 201, 1.0f, 32000);
    delay_music_play(0.4f, 67, 22000);
    delay_music_stop(4.5f, 67);
    // Starts at 0.79, the lower end of the span in which Bob then swings the animation back and
    // forth.
    actor_state_play_at(actor, kStruck, 0.79f, 1);
}

// Object n shown at once and faded in a little later.
void RaiseNext(int32_t n) {
    ActorRecord* next = Object(n);
    if (next == nullptr) {
        return;
    }
    // The prop goes on now while alpha is still 0. From here Visible is true, so the next object
    // can already be struck, or replayed, before its fade-in starts.
    PropFlag(next, PROP_FLAG_VISIBLE, true);
    delay_call_1(
        1.1f, [](uint64_t marker) { overlay7_numbered_object_raise_next(reinterpret_cast<ActorMarker*>(marker)); },
        reinterpret_cast<uint64_t>(next->marker));
}

void SetUp(ActorRecord* actor, int32_t n) {
    actor->optionWord |= swamp::kSetUp;
    if (overlay7_numbered_marker_get(n - 1) == nullptr) {
        overlay7_numbered_marker_set(n - 1, actor->marker);
        // Gives the same result in whatever order the objects set up: each newcomer hides the
        // higher numbers and hides itself if a lower one exists. With the order 3, 1, 2, object 1
        // hides 3, then 2 hides itself, leaving 1 in view.
        for (int32_t other = 1; other <= kLast; other++) {
            ActorRecord* stored = Object(other);
            if (stored == nullptr || other == n) {
                continue;
            }
            if (other > n) {
                Hide(stored);
            } else {
                Hide(actor);
            }
        }
        PropFlag(actor, kPropActive, true);
    }
    actor_anim_restart_at(actor, 0.0f, 1);
    creature::LocalFloatSet(actor, kTimer, 0.0f);
}

void Strike(ActorRecord* actor, int32_t n) {
    if (!sRestoring) {
        // Object 3 sets bit value 4. A replayed strike comes from these bits and so does not
        // report again.
        PuzzleStep_AddBits(kPuzzle, 1 << (n - 1));
    }
    music_track_play(43, 28000);
    // Objects 2 to 5 are struck in one go; object 1 takes the path below, where a text comes
    // first.
    if (n >= 2) {
        StruckScene(actor);
        if (n < kLast) {
            actor_fade_out_start(actor);
            RaiseNext(n + 1);
            if (!sRestoring) {
                // Objects 2, 3 and 4 use camera scripts 22, 23 and 24.
                camera_script_start(20 + n);
            }
        } else {
            const auto marker = reinterpret_cast<uint64_t>(actor->marker);
            delay_call_1(
                0.9f, [](uint64_t m) { overlay7_numbered_object_fade(reinterpret_cast<ActorMarker*>(m)); }, marker);
            // The award is due 0.1 seconds before the fade, while the actor is still there to give
            // the piece its position.
            delay_call_1(
                0.8f, [](uint64_t m) { overlay7_numbered_object_award(reinterpret_cast<ActorMarker*>(m)); }, marker);
        }
        QueueSparks(actor, 70);
        return;
    }
    if (!sRestoring) {
        // Released by overlay7_numbered_object_struck when the second text closes. A replay opens
        // no text, so it must not take the lock.
        player_lock_push_at(2, &actor->position);
    }
    if (sRestoring) {
        // A replay runs the callback directly, as though the first text had just been closed.
        overlay7_numbered_object_struck(actor->marker, kFirstText, 0);
    } else {
        dialog_start(kFirstText, kTextFlags, &actor->position.x, actor->marker, overlay7_numbered_object_struck,
                     nullptr);
    }
    // Comes after the direct call above, so a replayed first object ends in kStruckTalking. In a
    // local strike the callback moves it on to kStruck once the text closes.
    actor_state_play_at(actor, kStruckTalking, 0.79f, 1);
}

void Bob(ActorRecord* actor, int32_t n, int32_t state) {
    const float dt = frametime_delta();
    // Works on a copy that is written back after the switch, so a case must change this variable
    // and not the stored word.
    float timer = creature::LocalFloat(actor, kTimer);
    switch (state) {
        case kWaiting:
            timer += dt;
            if (timer >= 0.7f) {
                actor_state_play_at(actor, kRising, 0.0f, 1);
                creature::DurationSet(actor, Duration(n));
                // Zeroed here because kRising does not touch the timer, and kHolding counts its
                // own time from this value.
                timer = 0.0f;
                delay_sfx_at(0.1f, 208, 1.0f, 30000, &actor->position, 0.0f, 1800.0f);
            }
            break;
        case kRising:
            // The top of the bob lies at phase 0.62; the fall continues from the same point.
            if (actor_anim_crossed(actor, 0.62f)) {
                actor_state_play_at(actor, kHolding, 0.62f, 1);
            }
            break;
        case kHolding:
            timer += dt;
            if (timer >= HoldTime(n)) {
                actor_state_play_at(actor, kFalling, 0.62f, 1);
                creature::DurationSet(actor, Duration(n));
                timer = 0.0f;
                delay_sfx_at(0.3f, 1030, 1.0f, 22000, &actor->position, 0.0f, 1800.0f);
            }
            break;
        case kFalling:
            if (actor_anim_crossed(actor, 0.0f)) {
                actor_state_play_at(actor, kWaiting, 0.0f, 1);
            }
            break;
        case kStruck:
            if (actor->animator != nullptr) {
                anim_pingpong_step(actor->animator, 0.79f, 0.97f);
                // Tested in one direction of the swing only, so the sound plays once per round
                // trip, and it stays silent while a camera script runs.
                if (anim_controller_direction_get(actor->animator) == 0 && actor_anim_crossed(actor, 0.84f) &&
                    camera_script_is_idle()) {
                    sfx_play_id_pitch_volume(200, rand_range(0.93f, 1.07f), 22000);
                }
            }
            break;
        case kStruckTalking:
            if (actor->animator != nullptr) {
                anim_pingpong_step(actor->animator, 0.79f, 0.97f);
            }
            break;
        default:
            break;
    }
    creature::LocalFloatSet(actor, kTimer, timer);
}

} // namespace

void overlay7_numbered_object_touched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Contact alone does nothing: the object must be visible, the player attacking and no hit
    // pending.
    if (actor != nullptr && Visible(actor) && player_attack_kind(marker) != 0 && HitCounter(actor) == 0) {
        creature::CountdownSet(actor, 1);
    }
}

bool egg_can_hit_kind252(ActorMarker* target) {
    const ActorRecord* actor = marker_get_actor(target);
    return actor != nullptr && HitCounter(actor) == 0;
}

// An egg strikes the object only while it stands high, half way through its bob.
void egg_hit_kind252(ActorMarker* target) {
    ActorRecord* actor = marker_get_actor(target);
    if (actor == nullptr || actor->animator == nullptr) {
        return;
    }
    const float phase = anim_controller_phase_get(actor->animator);
    // A struck object swings between 0.79 and 0.97, outside this window, so further eggs have no
    // effect on it.
    if (phase >= 0.25f && phase <= 0.75f) {
        creature::CountdownSet(actor, 1);
    }
}

void overlay7_numbered_object_update(ActorRecord* actor) {
    const int32_t n = Number(actor);
    // Keeps the slot index n - 1 and the bit shift in range; an object with any other number stays
    // idle.
    if (n < 1 || n > kLast) {
        return;
    }
    if (!(actor->optionWord & swamp::kSetUp)) {
        if (puzzlepiece_is_collected(kPiece)) {
            actor_remove(actor->marker);
            return;
        }
        marker_collision_callbacks_set(actor->marker, overlay7_numbered_object_touched, actor->marker->collision1,
                                       actor->marker->collision2);
        SetUp(actor, n);
        // Ends the first update here, so hits, replays and bobbing begin with the next one.
        return;
    }
    int32_t state = actor_state_get(actor);
    // A struck object is spared, since the fifth one's own award can make the piece known while it
    // is still fading.
    if (puzzlepiece_is_known(kPiece) && !Struck(state)) {
        actor_remove(actor->marker);
        return;
    }
    // Replays run in order because each object must be visible first: with bits 0 and 1 set,
    // object 1 is struck, which shows object 2 for a later update. The fifth is left out, so a
    // team mate's bit never triggers the award here.
    if (n < kLast && !Struck(state) && HitCounter(actor) == 0 && Visible(actor) &&
        (PuzzleStep_GetBits(kPuzzle) & (1 << (n - 1))) != 0) {
        creature::CountdownSet(actor, 1);
        sRestoring = true;
    }
    if (HitCounter(actor) != 0 && !Struck(state)) {
        // Runs while sRestoring still holds this update's value, which the strike relies on.
        Strike(actor, n);
    }
    sRestoring = false;
    // Read again, as the strike may have changed it and Bob must act on the new state.
    state = actor_state_get(actor);
    Bob(actor, n, state);
}

void overlay7_numbered_object_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    model_draw_selector_set(1, Number(actor));
    actor_draw(marker, gfx, mtx, vtx);
}

void overlay7_numbered_object_struck(ActorMarker*, int32_t textId, int8_t) {
    // Serves both texts. When the second closes, the scene is over and the player gets control
    // back.
    if (textId != kFirstText) {
        delay_camera_release(0.0f);
        player_lock_pop();
        return;
    }
    // Found by number, as the speaker passed in is not used.
    ActorRecord* first = Object(1);
    if (first == nullptr) {
        return;
    }
    StruckScene(first);
    actor_fade_out_start(first);
    RaiseNext(2);
    if (!sRestoring) {
        delay_static_camera(0.8f, 9);
        // Opens 3.4 seconds later with this same function as its close callback, which then takes
        // the branch at the top.
        delay_dialog_start(3.4f, kSecondText, kTextFlags, nullptr, nullptr, overlay7_numbered_object_struck, nullptr);
    }
    QueueSparks(first, 70);
}

void overlay7_numbered_object_award(ActorMarker* marker) {
    ActorRecord* actor = Live(marker);
    if (actor == nullptr) {
        return;
    }
    fx_piece_spawn(kPiece, &actor->position);
    // Undoes the flag set in SetUp, now that the last object has paid out.
    PropFlag(actor, kPropActive, false);
    camera_script_start(25);
    music_track_play(45, 32767);
}

void overlay7_numbered_object_raise_next(ActorMarker* marker) {
    if (ActorRecord* actor = Live(marker)) {
        actor_fade_in_start(actor);
        // A smaller burst than the 70 of a strike.
        QueueSparks(actor, 30);
    }
}

void overlay7_numbered_object_fade(ActorMarker* marker) {
    if (ActorRecord* actor = Live(marker)) {
        actor_fade_out_start(actor);
    }
}

void overlay7_numbered_object_spark_burst(uintptr_t marker, uintptr_t count) {
    ActorRecord* actor = Live(reinterpret_cast<ActorMarker*>(marker));
    if (actor == nullptr) {
        return;
    }
    // The yaw is passed as a whole number, so its fraction is dropped.
    ActorRecord* sparks = actor_spawn_at(kSparkActor, &actor->position, static_cast<int32_t>(actor->yaw));
    if (sparks == nullptr) {
        return;
    }
    actor_state_set(sparks, 2);
    // Clears the old radius before writing 140, leaving the other option bits as the spawn set
    // them.
    sparks->optionWord = (sparks->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                         (140u << ACTOR_OPTION_RADIUS_SHIFT);
    // The requested count, 30 or 70 from the calls above, is handed over in the spark actor's
    // countdown.
    creature::CountdownSet(sparks, static_cast<int32_t>(count));
    sparks->kindFloat = 3.0f;
}
