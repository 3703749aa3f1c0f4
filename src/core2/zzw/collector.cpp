// The collector of the autumn map wants six items that lie about the wood: the player
// picks them up, brings them out and throws them to him; at six he thanks the player,
// gives puzzle piece 74 and walks home along his path. His home, the house of map 96
// and its seasonal twins, holds two companions who idle and talk and six occupants,
// two of whom stay away from map 96 until the piece is known. The count of items given
// is the co-op team's shared counter 1.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/levelcollectible.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

#include <cstddef>

using namespace wood;

namespace {

// Runs a fetch quest and the scene that closes it. An item actor goes from lying, or from carried
// to flying, and aims at the point that collector_update stores when the collector starts. The
// collector keeps his own tally in his local words and compares it with the shared counter while
// he waits. Reaching six by either route leads through Finish, which starts the closing scene one
// second later. The house occupants look only at puzzle piece 74 to tell whether the quest is
// over, and the draw functions pick model parts before the common draw.
constexpr int32_t kItem = 681;
constexpr int32_t kItemKind = 6;
constexpr int32_t kGivenCounter = 1;
constexpr int32_t kPiece = 74;
constexpr int32_t kNeed = 6;
constexpr int32_t kHouseMap = 96;
constexpr int32_t kHookSnore = 126;
constexpr int32_t kSeatActor = 787;

Vec3f sCollectorPoint = { 0.0f, 0.0f, 0.0f };
// Set when the sixth item came from a team mate: the scene ends without camera or
// control changes.
bool sSilent = false;
int32_t sVoiceCycle = 0;

// Pickup and delivery do not follow one actor through all states: walking over a lying item
// removes that actor and raises the item count, while an actor that is already the player's
// carried marker goes from kNew straight to kCarried.
enum ItemState { kNew = 0, kLying = 1, kCarried = 2, kFlying = 3, kDelivered = 4, kItemRemoved = 5 };
// kDone fills the second between Finish and the delayed CollectorEnter. The switch in
// collector_update has no case for it, so only the push on the player still runs then.
enum CollectorState { kWaiting = 1, kDone = 2, kThanks = 3, kGiving = 4, kWalking = 5, kGone = 6 };

// This block lies over the actor's local words. CarriedThrown gets start and t at the throw and
// FlightStep gets them again on each flying update, so nothing else may use those words meanwhile.
struct Item {
    Vec3f start;
    Vec3f target;
    float t;
};

// Both cues of the item's animation come here and the animation time tells them apart: the cue at
// 0.5 is below 0.6 and plays sound 1010, the cue at 0.7 plays sound 5.
void PlayCue(void* user, float) {
    ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user));
    if (actor != nullptr) {
        SoundAt(actor, AnimTime(actor) < 0.6f ? 1010 : 5, rand_range(0.95f, 1.05f),
                AnimTime(actor) < 0.6f ? 26000 : 22000, 500.0f, 1000.0f);
    }
}

void Later(uint64_t marker, uint64_t state);

// Only the thanks has work to do on entry. Its animation plays once, so that collector_update can
// wait for the end. The control lock and camera taken here are given back at the end of kWalking
// under the same sSilent test, so the two places must change together.
void CollectorEnter(ActorRecord* collector, int32_t state) {
    if (state == kThanks) {
        PropActive(collector, false);
        Anim(collector, 557, 0.2f, 3.13f, SKEL_ANIM_ONCE);
        if (!sSilent) {
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(0.0f, 11);
            dialog_start(3276, 0x20, &collector->position.x, nullptr, nullptr, nullptr);
        }
    }
    StateSet(collector, state);
}

// The delayed call carries the marker as an integer and looks the actor up when it fires. If the
// lookup gives null by then, the call is dropped.
void Later(uint64_t marker, uint64_t state) {
    if (ActorRecord* collector = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        CollectorEnter(collector, static_cast<int32_t>(state));
    }
}

// Leaving kWaiting at once keeps another item or a higher shared count from starting the scene a
// second time during the delay.
void Finish(ActorRecord* collector) {
    delay_call_2(1.0f, Later, reinterpret_cast<uintptr_t>(collector->marker), kThanks);
    StateSet(collector, kDone);
}

void CollectorWaiting(ActorRecord* collector) {
    // This is a reference, so each change to given below stays in the actor's first local word
    // between updates.
    int32_t& given = reinterpret_cast<int32_t&>(collector->local[0]);
    if (!Talked(collector) && actor_player_within(collector, 400.0f)) {
        TalkedSet(collector, true);
        dialog_start(3274, 14, &collector->position.x, nullptr, nullptr, nullptr);
    }
    if (player_item_count(kItem) >= 1) {
        collector->yaw += 10.0f * PlayerSide(collector);
    }
    // No item is taken until the greeting has been given and no dialog is open, so the first offer
    // cannot run into the greeting.
    if (Talked(collector) && !dialog_is_open()) {
        player_near_point_with_id(&collector->position, 500.0f, 200.0f, 200.0f, kItem, nullptr);
        // The tests run from left to right, so the drop is asked for only when the player holds
        // the item and stands within 300 units. The call above already covers 500 units.
        if (player_carried_actor_id() == kItem && actor_player_within(collector, 300.0f) &&
            player_interrupt_carry_drop()) {
            player_pos_alt_set(&sCollectorPoint);
            // The result of the counter call becomes the local tally. If 5 were given and it
            // returns 6, Finish runs and the function returns, which skips both dialog 3275 and
            // the shared check below.
            given = PuzzleStep_AddToCounter(kGivenCounter, given, 1);
            if (given >= kNeed) {
                Finish(collector);
                return;
            }
            if (player_item_count(kItem) == 1) {
                dialog_start(3275, 0x20, &collector->position.x, nullptr, nullptr, nullptr);
            }
        }
    }
    const int32_t shared = PuzzleStep_GetCounter(kGivenCounter);
    // A shared count above the local tally means that a team mate delivered. Going from 4 to 5
    // only brings the tally up to date; going from 5 to 6 also sets sSilent before Finish, so that
    // CollectorEnter finds it when the delayed call fires.
    if (State(collector) == kWaiting && shared > given) {
        given = shared;
        if (given >= kNeed) {
            sSilent = true;
            Finish(collector);
        }
    }
}

// ---- House ----

enum OccupantState { kHidden = 1, kShown = 2 };

void Sound129Cue(void* user, float) {
    if (ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user))) {
        SoundAt(actor, 129, rand_range(0.9f, 1.1f), static_cast<int32_t>(rand_range(10000.0f, 31000.0f)), 500.0f,
                2500.0f);
    }
}

// The cue time picks the sound: the cue set at 0.3 plays 93 and the one at 0.65 plays 94. Nothing
// sounds when the check on hook 126 returns false.
void SnoreCue(void* user, float cueTime) {
    ActorMarker* marker = static_cast<ActorMarker*>(user);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && PortEnhancements_VanillaBehavior(kHookSnore, true, marker)) {
        SoundAt(actor, cueTime < 0.5f ? 93 : 94, rand_range(1.0f, 1.1f),
                static_cast<int32_t>(rand_range(21000.0f, 22000.0f)), 500.0f, 2500.0f);
    }
}

// Starts the animation that belongs to the marker kind and marks the occupant as shown. A kind
// without a case, such as 454, gets no animation here but still becomes kShown.
void OccupantShow(ActorRecord* occupant) {
    const int32_t kind = marker_kind_get(occupant->marker);
    SkeletalAnimPlayer* skel = Skel(occupant);
    switch (kind) {
        case 458:
            Anim(occupant, 558, 0.2f, 3.53f);
            if (skel != nullptr) {
                skel_anim_cue_add2(skel, 0.1f, Sound129Cue, occupant->marker);
            }
            break;
        case 455:
            Anim(occupant, 560, 0.2f, 4.0f);
            break;
        case 459:
            Anim(occupant, 418, 0.2f, 4.0f);
            if (skel != nullptr) {
                skel_anim_cue_add2(skel, 0.3f, SnoreCue, occupant->marker);
                skel_anim_cue_add2(skel, 0.65f, SnoreCue, occupant->marker);
            }
            break;
        case 456:
            Anim(occupant, 561, 0.2f, 4.0f);
            break;
        default:
            break;
    }
    // These three kinds take over the position and all three angles of the seat actor. When no
    // seat is found they keep their own.
    if (kind == 455 || kind == 456 || kind == 459) {
        if (const ActorRecord* seat = actor_find_by_id(kSeatActor)) {
            occupant->position = seat->position;
            occupant->pitch = seat->pitch;
            occupant->yaw = seat->yaw;
            occupant->roll = seat->roll;
        }
    }
    if (State(occupant) == kHidden) {
        occupant->position.y += 300.0f;
    }
    StateSet(occupant, kShown);
}

// ---- Companions ----

constexpr TimedSound kChatter[] = { { 0.12f, 1.6f, 167, 8000 },  { 0.21f, 1.7f, 167, 8500 },
                                    { 0.3f, 1.6f, 167, 8000 },   { 0.51f, 1.0f, 76, 22000 },
                                    { 0.65f, 1.05f, 76, 23000 }, { 0.76f, 1.0f, 76, 22000 },
                                    { 0.88f, 1.0f, 76, 23000 },  { 0.0f, 0.0f, 0, 0 } };
// VoiceCue wraps its index at a literal 6, so a voice added or taken away here needs the same
// change there.
constexpr int32_t kVoices[] = { 151, 62, 246, 247, 248, 245 };

// The text comes once, because Talked is cleared only on the actor's first frame. The push is
// outside that test and runs on each call.
void FamilyTalk(ActorRecord* actor, int32_t text) {
    if (!Talked(actor) && actor_player_in_volume(actor)) {
        TalkedSet(actor, true);
        dialog_start(text, 0, nullptr, nullptr, nullptr, nullptr);
    }
    const Vec3f at = actor->position;
    player_push_from(&at, 300.0f, -50.0f, 120.0f);
}

// The first frame and the end of a chatter both come here. The random wait of 3 to 10 goes into
// local float 0, which overlay10_family_a_update counts down.
void FamilyIdle(ActorRecord* actor) {
    if (SkeletalAnimPlayer* skel = Skel(actor)) {
        skel_anim_switch_keep_time(skel, 419, 0.2f, 11.0f);
    }
    creature::LocalFloatSet(actor, 0, rand_range(3.0f, 10.0f));
    StateSet(actor, 1);
}

void FamilyCues(void* user, float);

// The index belongs to the file and not to the actor, and it is not reset on a first frame, so the
// voices go on where they stopped. After index 5 comes (5 + 1) % 6 = 0, which is sound 151 again.
void VoiceCue(void* user, float) {
    if (ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user))) {
        SoundAt(actor, kVoices[sVoiceCycle], rand_range(1.1f, 1.2f),
                static_cast<int32_t>(rand_range(31000.0f, 32000.0f)), 500.0f, 2500.0f);
        sVoiceCycle = (sVoiceCycle + 1) % 6;
    }
}

void Sound129LoudCue(void* user, float) {
    if (ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user))) {
        SoundAt(actor, 129, rand_range(1.0f, 1.1f), static_cast<int32_t>(rand_range(31000.0f, 32000.0f)), 500.0f,
                2500.0f);
    }
}

void SourceCue(void* user, float) {
    if (ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user))) {
        SoundAt(actor, 299, 1.0f, static_cast<int32_t>(rand_range(29000.0f, 32000.0f)), 200.0f, 2000.0f);
    }
}

// Builds the cues for one pass of the animation and then renews itself: the old cues are cleared,
// new ones are added, and the last of them calls this function again at 0.9.
void FamilyCues(void* user, float) {
    ActorRecord* actor = marker_get_actor(static_cast<ActorMarker*>(user));
    SkeletalAnimPlayer* skel = actor != nullptr ? Skel(actor) : nullptr;
    if (skel == nullptr) {
        return;
    }
    skel_anim_cues_clear(skel);
    float at = rand_range(0.1f, 0.3f);
    // Adds up to three cues at random gaps. The smallest draws give 0.1, 0.25 and 0.4; the largest
    // give 0.3 and 0.6, and the next, 0.9, fails the limit. Staying at or below 0.85 places them
    // all before the renewal at 0.9, which would otherwise clear them unplayed.
    for (int32_t n = 0; n < 3 && at <= 0.85f; n++) {
        skel_anim_cue_add2(skel, at, SourceCue, user);
        at += rand_range(0.15f, 0.3f);
    }
    skel_anim_cue_add2(skel, 0.35f, VoiceCue, user);
    skel_anim_cue_add2(skel, 0.63f, Sound129LoudCue, user);
    skel_anim_cue_add2(skel, 0.9f, FamilyCues, user);
}

} // namespace

void collector_target_get(Vec3f* out) {
    *out = sCollectorPoint;
}

// Runs one item. When levelcollectible_remote_follow returns true the update ends there, so the
// states below do not act on that actor.
void overlay10_actor_update_shared(ActorRecord* actor) {
    if (levelcollectible_remote_follow(actor)) {
        return;
    }
    if (!Initialised(actor)) {
        MarkInitialised(actor);
    }
    Item& item = *reinterpret_cast<Item*>(actor->local);
    switch (State(actor)) {
        case kNew:
            // The carried test comes before the spawn data test, so an item in the player's hands
            // is not removed because its kind and place are already on record.
            if (player_carried_marker_get() == actor->marker) {
                StateSet(actor, kCarried);
            } else if (WormSync_GetSpawnData(kItemKind, actor->marker, static_cast<int32_t>(actor->position.x),
                                             static_cast<int32_t>(actor->position.y),
                                             static_cast<int32_t>(actor->position.z))) {
                actor_remove(actor->marker);
                StateSet(actor, kItemRemoved);
            } else {
                Anim(actor, 603, 0.0f, 1.0f);
                if (SkeletalAnimPlayer* skel = Skel(actor)) {
                    skel_anim_cue_add2(skel, 0.5f, PlayCue, actor->marker);
                    skel_anim_cue_add2(skel, 0.7f, PlayCue, actor->marker);
                }
                StateSet(actor, kLying);
            }
            break;
        case kLying:
            // This is tested before the player's distance, so an item already done elsewhere is
            // removed without being added to the player's count.
            if (WormSync_IsDone(kItemKind, actor->marker)) {
                actor_remove(actor->marker);
            } else if (actor_player_within(actor, 50.0f)) {
                player_item_add(kItem);
                creature::PlayPackedAt(actor, 197, 24992 / 32, 1023, 500, 2500);
                // The event names the item by its marker, so it is sent before the actor is
                // removed.
                WormSync_OnWormEvent(kItemKind, actor->marker);
                actor_remove(actor->marker);
            }
            break;
        case kCarried:
            if (CarriedThrown(actor, &item.start, &item.t, kItemKind, kItem, sCollectorPoint)) {
                // The target is copied at the throw, so a later change of sCollectorPoint does not
                // bend a flight in progress.
                item.target = sCollectorPoint;
                StateSet(actor, kFlying);
            }
            break;
        case kFlying:
            // The delivery was counted in CollectorWaiting when the drop was accepted, so the
            // landing only plays its music and removes the actor.
            if (FlightStep(actor, item.start, item.target, &item.t)) {
                music_track_play(43, 28000);
                actor_remove(actor->marker);
                StateSet(actor, kDelivered);
            }
            break;
        default:
            break;
    }
}

void collector_update(ActorRecord* collector) {
    if (FirstFrame(collector)) {
        // Thrown items aim here, so the point is renewed on each first frame, whatever state the
        // record holds.
        sCollectorPoint = collector->position;
        // A fresh record starts from the shared count. Starting from 0 instead would make items
        // given earlier look like new deliveries by a team mate in the first waiting update.
        if (State(collector) == 0) {
            TalkedSet(collector, false);
            collector->local[0] = static_cast<uint32_t>(PuzzleStep_GetCounter(kGivenCounter));
            sSilent = false;
        }
        Anim(collector, 556, 0.2f, 10.6f);
        StateSet(collector, kWaiting);
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(collector->marker);
            return;
        }
    }
    switch (State(collector)) {
        case kWaiting:
            CollectorWaiting(collector);
            break;
        case kThanks:
            if (AnimEnded(collector)) {
                Anim(collector, 558, 0.2f, 3.53f, SKEL_ANIM_LOOP);
                bundle_set_angle(collector->yaw - 40.0f);
                // The piece can become known after the first frame's test, so it is tested again
                // before one is spawned.
                if (!puzzlepiece_is_known(kPiece)) {
                    fx_piece_spawn(kPiece, &collector->position);
                }
                StateSet(collector, kGiving);
            }
            break;
        case kGiving:
            if (AnimEnded(collector)) {
                Anim(collector, 559, 0.2f, 0.34f);
                StateSet(collector, kWalking);
            }
            break;
        case kWalking:
            actor_path_step(collector);
            // The locked position is set again after each path step, so it moves along with him.
            player_lock_pos_set(&collector->position);
            // The end is taken just short of 1, so the scene does not depend on the progress
            // reaching 1 exactly.
            if (collector->pathProgress > 0.99f) {
                if (!sSilent) {
                    delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
                    delay_camera_reset(0.0f);
                }
                actor_remove(collector->marker);
                StateSet(collector, kGone);
            }
            break;
        default:
            break;
    }
    const Vec3f at = collector->position;
    player_push_from(&at, 300.0f, -50.0f, 120.0f);
}

// Sets selectors 3 to 10 from the table and then draws. Entry 2 of the table, for example, sets
// selector 5 to 1.
void collector_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* collector = marker_get_actor(marker);
    if (collector == nullptr) {
        return;
    }
    const int32_t selectors[8] = { 0, 0, 1, 0, 1, 1, 0, 1 };
    for (int32_t n = 0; n < 8; n++) {
        model_draw_selector_set(3 + n, selectors[n]);
    }
    const float time = AnimTime(collector);
    // Selector 1 changes only during this stretch of the waiting animation. At a length of 10.6
    // that is from about 1.2 to 3.4.
    if (State(collector) == kWaiting && time >= 0.116f && time <= 0.32f) {
        model_draw_selector_set(1, 4);
    }
    actor_draw(marker, gfx, mtx, vtx);
}

void overlay10_family_a_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        TalkedSet(actor, false);
        FamilyIdle(actor);
    }
    if (State(actor) == 1) {
        float timer = creature::LocalFloat(actor, 0);
        // The helper works through a pointer, so the timer is copied out of the local words and
        // written back below. State 2 leaves it alone, and FamilyIdle draws a new one.
        if (timer_countdown_step(&timer, frametime_delta())) {
            Anim(actor, 420, 0.2f, 3.0f);
            StateSet(actor, 2);
        }
        creature::LocalFloatSet(actor, 0, timer);
    } else if (State(actor) == 2) {
        PlayTimed(actor, kChatter, 0.05f, 500.0f, 2500.0f);
        // 0.97 lies before the 0.99 that ends the state, so the closing sound, one of two at even
        // odds, has its turn before FamilyIdle switches the animation.
        if (AnimPassed(actor, 0.97f)) {
            if (rand_range(0.0f, 1.0f) < 0.5f) {
                SoundAt(actor, 174, rand_range(1.8f, 1.85f), static_cast<int32_t>(rand_range(19000.0f, 21000.0f)),
                        500.0f, 2500.0f);
            } else {
                SoundAt(actor, 75, rand_range(1.4f, 1.45f), static_cast<int32_t>(rand_range(24000.0f, 26000.0f)),
                        500.0f, 2500.0f);
            }
        }
        if (AnimEnded(actor) || AnimPassed(actor, 0.99f)) {
            FamilyIdle(actor);
        }
    }
    FamilyTalk(actor, 3272);
}

void overlay10_family_b_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        TalkedSet(actor, false);
        Anim(actor, 555, 0.2f, 11.0f);
        // The first set of cues has to be added by hand; after that the cue at 0.9 keeps the chain
        // going.
        FamilyCues(actor->marker, 0.0f);
        StateSet(actor, 1);
    }
    FamilyTalk(actor, 3273);
}

void overlay10_house_occupant_update(ActorRecord* occupant) {
    if (FirstFrame(occupant)) {
        PropActive(occupant, true);
        TalkedSet(occupant, false);
    }
    const int32_t kind = marker_kind_get(occupant->marker);
    if (State(occupant) == 0) {
        // In the house of map 96 the kinds 454 and 458 are sunk by 300 units until the piece is
        // known. In the seasonal twins the map test fails, so both are shown at once.
        if (Map() == kHouseMap && !puzzlepiece_is_known(kPiece) && (kind == 454 || kind == 458)) {
            occupant->position.y -= 300.0f;
            StateSet(occupant, kHidden);
        } else {
            OccupantShow(occupant);
        }
    }
    // The state test matters here: without it a hidden occupant could still push the player.
    if (kind == 458 && State(occupant) == kShown) {
        const Vec3f at = occupant->position;
        player_push_from(&at, 300.0f, -50.0f, 120.0f);
    }
    if (kind == 459 && State(occupant) == kShown && !Talked(occupant) && actor_player_within(occupant, 400.0f)) {
        TalkedSet(occupant, true);
        dialog_start(3277, 0, nullptr, nullptr, nullptr, nullptr);
    }
}

void overlay10_house_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const int32_t selectors[8] = { 0, 0, 0, 1, 0, 0, 0, 1 };
    for (int32_t n = 0; n < 8; n++) {
        model_draw_selector_set(3 + n, selectors[n]);
    }
    actor_draw(marker, gfx, mtx, vtx);
}
