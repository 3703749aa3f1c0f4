// Quasbi's third meeting (actor 309): after piece 69 he waits at a third place; an
// attack makes him knock the player back and drop a honeycomb bundle at a fixed point,
// then he speaks, thumps off along his path and is removed. With the honeycomb (bonus
// piece 12) already held he is not there.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core2/actor/actor_draw.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialog.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/delaycall.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>
#include <utility>

using namespace desert;

namespace {

constexpr int32_t kHoneycomb = 12;
constexpr int32_t kBundle = 13;
constexpr int32_t kKnownPiece = 69;
constexpr Vec3f kDropPoint = { -6885.0f, 2383.0f, 1335.0f };
constexpr int32_t kDropLine = 31;

// The usual run is kHidden, kWaiting, kLaunch, kSpeaking, kThumping, kRemoved, so the numbers do
// not follow the order of play. kComplaint is a side step from kWaiting that leads back to it.
enum State { kHidden = kQuasbiHidden, kWaiting = 2, kLaunch = 3, kThumping = 4, kSpeaking = 5, kRemoved = 6, kComplaint = 7 };

// Local words: the touch flags (now, before).
constexpr int32_t kTouchedNow = 0;
// Last update's copy of the touch flag; comparing the two tells a new touch from one that goes on.
constexpr int32_t kTouchedBefore = 1;

// Delayed calls carry the marker as a plain word, not the ActorRecord pointer, so the record is
// looked up again when the call fires.
uintptr_t Word(const ActorRecord* actor) {
    return reinterpret_cast<uintptr_t>(actor->marker);
}

ActorRecord* ActorOf(uint64_t marker) {
    return marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
}

void BouncePlayer(uint64_t marker) {
    if (ActorRecord* actor = ActorOf(marker)) {
        player_interrupt_marker36(2, actor->marker);
    }
}

// Runs 0.2 seconds after the launch begins; if the marker no longer leads to an actor, nothing is
// dropped and no event is raised.
void DropComb(uint64_t marker) {
    ActorRecord* actor = ActorOf(marker);
    if (actor == nullptr) {
        return;
    }
    // bundle_spawn_at takes only a kind and a point, so the angle and the pending item have to be
    // set before it is called.
    bundle_set_angle(actor->yaw);
    item_pending_id_set(kHoneycomb);
    bundle_spawn_at(kBundle, &kDropPoint);
    // The bundle has been spawned by now. The arguments are a local that is not read again, so
    // what a listener writes into them changes nothing here.
    HoneycombDropSpawnArgs args = { false, kHoneycomb, kBundle, kDropPoint };
    EventSystemCallEvent(PortEventIds::OnHoneycombDropSpawn, &args, "src/QV/ch/quasbi3", kDropLine,
                         "src/QV/ch/quasbi3:31");
}

// Declared ahead because the calls form a ring: SetState starts the dialog through Speak, and the
// dialog's close callback calls SetState again.
void SetState(ActorRecord* actor, int32_t state);

// Leaves kSpeaking for kThumping. The sounds, the camera reset and the return of control are
// queued even when the speaker is gone, so the player is not left locked.
void DialogClosed(ActorMarker* speaker, int32_t, int8_t) {
    ActorRecord* actor = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    if (actor != nullptr) {
        SetState(actor, kThumping);
    }
    // The volume falls from 20000 to 5000 over 2.6 seconds, so the thumps fade while he moves off
    // along his path.
    for (const auto& [at, volume] : { std::pair { 0.0f, 20000 }, std::pair { 0.65f, 20000 },
                                      std::pair { 1.25f, 15000 }, std::pair { 1.81f, 10000 },
                                      std::pair { 2.6f, 5000 } }) {
        delay_sfx_play(at, 46, 1.0f, volume);
        delay_sfx_play(at, 46, 1.0f, volume);
    }
    // Both calls at 3.0 seconds come after the last thump at 2.6; they end the static camera and
    // the control lock that Launch asked for.
    delay_camera_reset(3.0f);
    delay_player_control(3.0f, PLAYER_CONTROL_POP_LOCK);
}

// Queues the whole scene at once: lock at 0, knock back at 0.02, camera at 0.1, sound and
// honeycomb at 0.2 seconds. The animation starts right away, and its end is what moves the update
// on to kSpeaking.
void Launch(ActorRecord* actor) {
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_call_1(0.02f, BouncePlayer, Word(actor));
    delay_static_camera(0.1f, 18);
    delay_sfx_play(0.2f, 76, 1.0f, 32000);
    delay_call_1(0.2f, DropComb, Word(actor));
    SkelPlay(actor, 252, 0.2f, 1.0f);
}

// The update has no case for kSpeaking; only DialogClosed takes him out of it.
void Speak(ActorRecord* actor) {
    SkelPlay(actor, 217, 0.5f, 4.0f);
    dialog_start(2679, 14, &actor->position.x, actor->marker, DialogClosed, nullptr);
}

// Runs the entry action of a state once, after the shared QuasbiStateEnter. What has to happen on
// each update belongs in quasbi3_update instead.
void SetState(ActorRecord* actor, int32_t state) {
    QuasbiStateEnter(actor, state);
    switch (state) {
        case kWaiting:
            QuasbiWait(actor);
            break;
        case kLaunch:
            Launch(actor);
            break;
        case kThumping:
            DrawNow(actor);
            SkelPlay(actor, 248, 0.3f, 0.71f);
            break;
        case kSpeaking:
            Speak(actor);
            break;
        case kRemoved:
            actor_remove(actor->marker);
            break;
        case kComplaint:
            creature::PlayPackedAt(actor, 132, 20000 / 32, 920, 1500, 2500);
            SkelPlay(actor, 578, 0.2f, 0.5f);
            break;
        default:
            break;
    }
}

// Kind 1 counts only while he waits, so a second hit during the launch cannot drop a second
// honeycomb. Kind 10 just raises the touch flag in whatever state he is; the update judges it.
void Touched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const int32_t kind = player_attack_kind(marker);
    if (kind == 1 && actor_state_get(actor) == kWaiting) {
        SetState(actor, kLaunch);
    } else if (kind == 10) {
        LocalIntSet(actor, kTouchedNow, 1);
    }
}

} // namespace

void quasbi3_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        // Only the first callback is replaced; the marker's present collision1 and collision2 are
        // handed back in so that they stay as they are.
        marker_collision_callbacks_set(actor->marker, Touched, actor->marker->collision1, actor->marker->collision2);
        LocalIntSet(actor, kTouchedNow, 0);
        LocalIntSet(actor, kTouchedBefore, 0);
        Collidable(actor, false);
        StateBits(actor, kHidden);
        if (bonuspiece_is_collected(kHoneycomb)) {
            actor_remove(actor->marker);
        }
        return;
    }
    switch (actor_state_get(actor)) {
        case kHidden:
            // Asked on each update while hidden, so he also appears when piece 69 becomes known
            // during the visit.
            if (puzzlepiece_is_known(kKnownPiece)) {
                SetState(actor, kWaiting);
            }
            break;
        case kWaiting:
            // Complains on a new touch only. If the player keeps touching him through the
            // complaint, both flags are 1 when he waits again, and he stays quiet until one update
            // has passed without a touch.
            if (LocalInt(actor, kTouchedNow) != 0 && LocalInt(actor, kTouchedBefore) == 0) {
                SetState(actor, kComplaint);
            }
            break;
        case kLaunch:
            if (SkelEnded(actor)) {
                SetState(actor, kSpeaking);
            }
            break;
        case kThumping:
            // He keeps walking until the delayed calls have run out, which holds back the removal
            // until the camera and control calls are done.
            actor_path_follow_update(actor);
            if (delaycall_queue_empty()) {
                SetState(actor, kRemoved);
                // Leaves before the flag lines below, so the record is not written after its
                // removal.
                return;
            }
            break;
        case kComplaint:
            if (SkelEnded(actor)) {
                SetState(actor, kWaiting);
            }
            break;
        default:
            break;
    }
    // The copy must come before the clearing. The other way round the earlier flag would always be
    // 0, and each update of a lasting touch would count as new.
    LocalIntSet(actor, kTouchedBefore, LocalInt(actor, kTouchedNow));
    LocalIntSet(actor, kTouchedNow, 0);
}

void quasbi3_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // State 0, which the enum does not name, is left undrawn like kHidden.
    if (actor != nullptr && actor_state_get(actor) != 0 && actor_state_get(actor) != kHidden) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}
