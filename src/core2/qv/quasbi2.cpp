// Quasbi's second meeting (actor 305) and the watcher (306): once piece 68 is collected
// Quasbi waits at a second place; an attack makes him throw the player off with a
// bounce, a short scene follows, map flag 12 is set, piece 69 appears and he leaves.
// Landing on him only makes him complain. The watcher talks to the player before the
// scene and wakes when map flag 12 is set.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core2/actor/actor_draw.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/world/propmodelcache.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <initializer_list>

using namespace desert;

namespace {

constexpr int32_t kFirstPiece = 68;
constexpr int32_t kPiece = 69;
constexpr int32_t kRevisitFlag = 1;
constexpr int32_t kSceneFlag = 12;
constexpr int32_t kThrownModel = 1011;
constexpr Vec3f kBouncePoint = { 1475.0f, 442.0f, 8870.0f };
constexpr Vec3f kSpeechPoint = { 1145.0f, 443.0f, 9197.0f };
constexpr Vec3f kPiecePoint = { 1150.0f, 1150.0f, 9200.0f };

// The usual path is hidden, waiting, launch, thrown, landing, leaving, removed, with a complaint
// going back to waiting. The update has no case for kLaunch: the queued call to Thrown ends it.
// kRemoved likewise comes from the queued Remove.
enum State { kHidden = kQuasbiHidden, kWaiting = 2, kLaunch = 3, kThrown = 4, kLanding = 5, kLeaving = 6, kRemoved = 7,
             kComplaint = 8 };

// Local words: the second skeletal player (two), the thrown model (two), the touch
// flags (now, before), the dialog-shown flag.
constexpr int32_t kSecondPlayer = 0;
constexpr int32_t kModel = 2;
constexpr int32_t kTouchedNow = 4;
constexpr int32_t kTouchedBefore = 5;
constexpr int32_t kTalked = 6;

// An attack seen since the last update. It is cleared at the end of each update, so an attack
// outside kWaiting is dropped and not saved for later.
uint8_t sLaunch = 0;

// Pointers are kept in local words through the marker accessors, and each takes two words. That is
// why kModel is 2 and the touch flags start at 4.
template <typename T>
T* LocalPointer(const ActorRecord* actor, int32_t word) {
    return reinterpret_cast<T*>(LocalMarker(actor, word));
}

void LocalPointerSet(ActorRecord* actor, int32_t word, void* pointer) {
    LocalMarkerSet(actor, word, static_cast<ActorMarker*>(pointer));
}

SkeletalAnimPlayer* Second(const ActorRecord* actor) {
    return LocalPointer<SkeletalAnimPlayer>(actor, kSecondPlayer);
}

// Delayed calls carry an integer, so the marker is passed instead of the actor. ActorOf looks the
// actor up again when the call runs, and Thrown and Remove do nothing if it finds none.
uintptr_t Word(const ActorRecord* actor) {
    return reinterpret_cast<uintptr_t>(actor->marker);
}

ActorRecord* ActorOf(uint64_t marker) {
    return marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
}

// Declared early because the delayed calls below change state, while SetState itself reaches them
// through Launch.
void SetState(ActorRecord* actor, int32_t state);

void Bounce(uint64_t) {
    player_interrupt_bounce(&kBouncePoint);
}

void Thrown(uint64_t marker) {
    if (ActorRecord* actor = ActorOf(marker)) {
        SetState(actor, kThrown);
    }
}

void Remove(uint64_t marker) {
    if (ActorRecord* actor = ActorOf(marker)) {
        SetState(actor, kRemoved);
    }
}

// Takes nothing from Quasbi, so the piece appears whether or not he still exists.
void Award(uint64_t) {
    fx_piece_spawn(kPiece, &kPiecePoint);
}

// The close of dialog 2674: the watcher wakes, piece 69 appears and Quasbi goes.
void Sequence(ActorMarker* speaker, int32_t, int8_t) {
    delay_static_camera(0.0f, 12);
    delay_map_flag_set(0.5f, kSceneFlag);
    delay_sfx_play(0.5f, 44, 0.9f, 32000);
    delay_sfx_play(1.8f, 44, 1.0f, 32000);
    delay_sfx_play(2.5f, 44, 1.1f, 32000);
    delay_static_camera(3.0f, 13);
    delay_call_1(3.5f, Award, 0);
    delay_camera_reset(6.0f);
    delay_call_1(6.0f, Remove, reinterpret_cast<uintptr_t>(speaker));
    delay_player_control(6.0f, PLAYER_CONTROL_POP_LOCK);
}

// The order lies in the small time steps: bounce at 0.05 s, player lock at 0.051 s, kThrown at
// 0.06 s. The lock stays on through the dialog and is taken off by Sequence.
void Launch(ActorRecord* actor) {
    delay_call_1(0.05f, Bounce, 0);
    delay_sfx_play(0.05f, 132, 1.1f, 32000);
    delay_player_control(0.051f, PLAYER_CONTROL_LOCK_1);
    delay_call_1(0.06f, Thrown, Word(actor));
    delay_static_camera(0.86f, 11);
    for (const float at : { 0.8f, 1.4f, 2.0f }) {
        delay_sfx_play(at, 75, 0.8f, 28000);
    }
    // A listener that keeps the dialog from being scheduled gets its close at once.
    if (delay_dialog_start(3.0f, 2674, 42, &kSpeechPoint, actor->marker, Sequence, nullptr) != 0) {
        Sequence(actor->marker, 2674, 0);
    }
}

void Complain(ActorRecord* actor) {
    creature::PlayPackedAt(actor, 132, 20000 / 32, 920, 1500, 2500);
    SkelPlay(actor, 578, 0.2f, 0.5f);
}

void SetState(ActorRecord* actor, int32_t state) {
    QuasbiStateEnter(actor, state);
    switch (state) {
        case kWaiting:
            QuasbiWait(actor);
            break;
        case kLaunch:
            Launch(actor);
            break;
        // His animation and the thrown model's are both started with 3.0, so the two run side by
        // side. His own ending is what moves him on to landing.
        case kThrown:
            SkelPlay(actor, 252, 0.2f, 3.0f);
            if (SkeletalAnimPlayer* second = Second(actor)) {
                skel_anim_switch(second, 256, 0.0f, 3.0f);
            }
            break;
        case kLanding:
            SkelPlay(actor, 253, 0.43f, 0.5f);
            // Played once so that SkelEnded can report the end and lead to kLeaving. The walk
            // below loops instead, because the delayed Remove ends it.
            SkelMode(actor, SKEL_ANIM_ONCE);
            break;
        case kLeaving:
            SkelPlay(actor, 248, 0.4f, 0.71f);
            SkelMode(actor, SKEL_ANIM_LOOP);
            break;
        case kRemoved:
            actor_remove(actor->marker);
            break;
        case kComplaint:
            Complain(actor);
            break;
        default:
            break;
    }
}

// Kind 1 asks for the launch and kind 10 for a complaint; other kinds are ignored. Both are just
// noted here, for the update to act on while he waits.
void Touched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const int32_t kind = player_attack_kind(marker);
    if (kind == 1) {
        sLaunch = 1;
    } else if (kind == 10) {
        LocalIntSet(actor, kTouchedNow, 1);
    }
}

// The first update turned his collision off, so it is turned on again if he goes while still
// hidden. The second player is freed once, as its word is then cleared.
void Free(ActorRecord* actor) {
    if (actor_state_get(actor) == kHidden) {
        Collidable(actor, true);
    }
    StateBits(actor, 0);
    if (SkeletalAnimPlayer* second = Second(actor)) {
        skel_anim_free(second);
        LocalPointerSet(actor, kSecondPlayer, nullptr);
    }
}

// Shared by Quasbi and the watcher: the player must be within 250 units but not within 80, and on
// plain ground. At 100 units it is true, at 50 it is false.
bool Greets(ActorRecord* actor) {
    return actor_player_within_active(actor, 250.0f) && !actor_player_within_active(actor, 80.0f) &&
           player_on_plain_ground();
}

} // namespace

void overlay4_quasbi2_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        marker_collision_callbacks_set(actor->marker, Touched, actor->marker->collision1, actor->marker->collision2);
        marker_free_callback_set(actor->marker, Free);
        // Drives the thrown model's pose, apart from Quasbi's own skeleton. Later uses test it for
        // null, so without it he still goes through his states.
        LocalPointerSet(actor, kSecondPlayer, skel_anim_new());
        LocalPointerSet(actor, kModel, asset_fetch_model(kThrownModel));
        sLaunch = 0;
        LocalIntSet(actor, kTouchedNow, 0);
        LocalIntSet(actor, kTouchedBefore, 0);
        Collidable(actor, false);
        // Set before the possible removal below, so that Free sees kHidden and turns the collision
        // on again.
        StateBits(actor, kHidden);
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(actor->marker);
        }
        return;
    }
    switch (actor_state_get(actor)) {
        case kHidden:
            // Polled on every update, so he can appear during the same visit in which piece 68 is
            // collected.
            if (puzzlepiece_is_collected(kFirstPiece)) {
                SetState(actor, kWaiting);
            }
            break;
        case kWaiting:
            // A new touch wins over an attack in the same frame, and the attack is then lost when
            // sLaunch is cleared below. Contact that lasts several frames gives one complaint.
            if (LocalInt(actor, kTouchedNow) != 0 && LocalInt(actor, kTouchedBefore) == 0) {
                SetState(actor, kComplaint);
            } else if (sLaunch != 0) {
                SetState(actor, kLaunch);
            }
            // The state is read again because the lines above may have just changed it; the
            // greeting must not start over a complaint or the launch. The talked word is set if
            // the dialog starts, so a refused one is tried again.
            if (actor_state_get(actor) == kWaiting && LocalInt(actor, kTalked) == 0 && Greets(actor) &&
                dialog_start(2677, 0, &actor->position.x, nullptr, nullptr, nullptr)) {
                LocalIntSet(actor, kTalked, 1);
            }
            break;
        case kThrown:
            if (SkeletalAnimPlayer* second = Second(actor)) {
                skel_anim_update(second, frametime_delta(), 1);
            }
            if (SkelEnded(actor)) {
                SetState(actor, kLanding);
            }
            break;
        case kLanding:
            if (SkelEnded(actor)) {
                SetState(actor, kLeaving);
            }
            break;
        case kLeaving:
            // Goes on until the Remove queued by Sequence takes him away; nothing in the update
            // ends this state.
            actor_path_follow_update(actor);
            break;
        case kComplaint:
            if (SkelEnded(actor)) {
                SetState(actor, kWaiting);
            }
            break;
        default:
            break;
    }
    // Touch and attack are valid for one update. The old touch must be saved before it is cleared,
    // or the comparison in kWaiting would take a lasting contact for a new one.
    sLaunch = 0;
    LocalIntSet(actor, kTouchedBefore, LocalInt(actor, kTouchedNow));
    LocalIntSet(actor, kTouchedNow, 0);
}

void overlay4_quasbi2_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || actor_state_get(actor) == 0 || actor_state_get(actor) == kHidden) {
        return;
    }
    if (actor_state_get(actor) == kLeaving) {
        // Walking off, he stays in sight twice as far.
        model_draw_scale_set(2.0f);
    }
    actor_draw(marker, gfx, mtx, vtx);
    SkeletalAnimPlayer* second = Second(actor);
    void* model = LocalPointer<void>(actor, kModel);
    // The thrown model appears in this one state, at Quasbi's position and rotation but posed by
    // the second player. Pose and mode are set just before the draw call they are meant for.
    if (actor_state_get(actor) == kThrown && second != nullptr && model != nullptr) {
        const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
        model_draw_pose_set(skel_anim_pose(second));
        model_draw_mode_set(2);
        model_draw(gfx, mtx, &actor->position, &rotation, 1.0f, nullptr, model);
    }
}

// State 1 is asleep, 2 is waking and 3 is awake for good. When piece 69 is already known and
// global flag 1 is clear, he starts in state 3.
void overlay4_watcher_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        actor_defer_draw_uncollidable(actor);
        // Cleared on arrival, so that a value left in the flag does not wake him before the scene
        // sets it again.
        flags_map_set(kSceneFlag, 0);
        if (puzzlepiece_is_known(kPiece) && !flags_global_get(kRevisitFlag)) {
            StateBits(actor, 3);
            SkelPlay(actor, 255, 0.0f, 2.5f);
            if (SkeletalAnimPlayer* player = Skeleton(actor)) {
                // Skips to just before the end of animation 255, the waking one, and plays it
                // once, so he is seen awake without waking up again.
                skel_anim_time_set(player, 0.999f);
            }
            SkelMode(actor, SKEL_ANIM_ONCE);
        } else {
            StateBits(actor, 1);
            SkelPlay(actor, 254, 0.1f, 2.5f);
        }
        return;
    }
    switch (actor_state_get(actor)) {
        case 1:
            if (LocalInt(actor, kTalked) == 0 && Greets(actor)) {
                dialog_start(2673, 14, &actor->position.x, nullptr, nullptr, nullptr);
                LocalIntSet(actor, kTalked, 1);
            }
            // Sequence sets this flag half a second after the dialog closes; the two actors share
            // nothing else for the scene.
            if (flags_map_get(kSceneFlag)) {
                StateBits(actor, 2);
                SkelPlay(actor, 255, 0.1f, 2.5f);
                SkelMode(actor, SKEL_ANIM_ONCE);
            }
            break;
        case 2:
            if (SkelEnded(actor)) {
                StateBits(actor, 3);
                SkelPlay(actor, 255, 0.0f, 2.5f);
                if (SkeletalAnimPlayer* player = Skeleton(actor)) {
                    skel_anim_time_set(player, 0.999f);
                }
                SkelMode(actor, SKEL_ANIM_ONCE);
            }
            break;
        default:
            break;
    }
}

void overlay4_watcher_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || actor_state_get(actor) == 0) {
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
    if (void* prop = propmodel_get(3)) {
        // The offset is along the world's axes and does not turn with the watcher. With him at
        // (1000, 0, 1000) the prop stands at (850, 2, 830), while its own yaw does follow his,
        // plus 220 degrees.
        const Vec3f at = { actor->position.x - 150.0f, actor->position.y + 2.0f, actor->position.z - 170.0f };
        const Vec3f rotation = { actor->pitch, actor->yaw + 220.0f, actor->roll };
        model_draw_mode_set(2);
        model_draw(gfx, mtx, &at, &rotation, 1.0f, nullptr, prop);
    }
}
