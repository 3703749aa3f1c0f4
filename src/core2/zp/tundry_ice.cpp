// The bear on the ice (actor 352) before the races: he greets the player, waits for
// him to come down on the ride sled, hands out puzzle piece 42 and walks off along his
// path; once the piece is collected the racing bear takes his place.
#include "core2/zp/race_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"

using namespace race;

namespace {

// A counter of 1 keeps this bear running through his states, and 0 ends both his updates and his
// drawing. Map flag 1 starts the arrival, after which the dialog callbacks take over: text 3072
// leads to 3115, whose events release the piece and start the walk. The draw step stores a model
// node's position in the actor, and the dialog event later uses it as the place for the piece.
// After the walk he stays on undrawn, watching for the piece to be collected before he queues the
// racer.
enum IceState {
    kWaiting = 1,
    kArrival = 2,
    kListening = 3,
    kWalkingOff = 4,
    kGone = 5,
};

constexpr int32_t kGiftPiece = 42;
constexpr int32_t kRacerId = 200;
constexpr uint32_t kGreeted = 0x80u;
// The first of three words in a row, holding x, y and z; words 0 to 2 must not be used for
// anything else on this actor.
constexpr int32_t kPiecePointWord = 0;
constexpr float kShiverDelays[] = { 2.0f, 2.8f, 4.3f, 5.1f, 5.7f };
const Vec3f kRacerStart = { 1592.0f, 673.0f, 5895.0f };

struct PhaseSound {
    float phase;
    uint32_t sound;
    uint32_t pitch;
};

// The arrival scene's sounds; pitch in 1/1023.
constexpr PhaseSound kArrivalSounds[] = {
    { 0.1f, 246, 1023 }, { 0.24f, 160, 716 }, { 0.52f, 160, 685 }, { 0.61f, 160, 654 }, { 0.69f, 160, 624 },
};

Vec3f PiecePoint(const ActorRecord* actor) {
    return { LocalFloat(actor, kPiecePointWord), LocalFloat(actor, kPiecePointWord + 1),
             LocalFloat(actor, kPiecePointWord + 2) };
}

void PiecePointSet(ActorRecord* actor, const Vec3f& at) {
    LocalFloatSet(actor, kPiecePointWord, at.x);
    LocalFloatSet(actor, kPiecePointWord + 1, at.y);
    LocalFloatSet(actor, kPiecePointWord + 2, at.z);
}

void NoTouch(ActorMarker*, ActorMarker*, int32_t) {}

// The argument is unused and is there to fit the spawn queue's callback. The speed of 1 serves the
// single path step here, as the racer's own first update sets 600 or 900.
void SpawnRacer(uintptr_t) {
    const float angles[2] = { 0.0f, 0.0f };
    if (ActorRecord* racer = actor_spawn_with_yaw(kRacerId, &kRacerStart, angles)) {
        racer->pathSpeed = 1.0f;
        actor_path_step(racer);
    }
}

// The path goes back to its beginning, but the actor is not removed: the gone state still has to
// notice when the piece is collected.
void Leave(ActorRecord* actor) {
    actor_state_play(actor, kGone);
    actor->pathProgress = 0.0f;
    DrawDeferred(actor, false);
    actor_path_step(actor);
}

// This runs up to 5.7 seconds after the greeting, so the actor is looked up afresh from the
// marker. The pitch falls between 0.9 and 1.1 and the volume between 16000 and 23000.
void ShiverSound(uint64_t word) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(word));
    if (actor == nullptr) {
        return;
    }
    const int32_t source = sfx_source_new(299);
    const float pitch = 0.9f + rand_unit() * 0.2f;
    sfx_source_set_pitch_range(source, pitch, pitch, 0.0f);
    sfx_source_place(source, &actor->position, 500, 1200);
    sfx_source_set_envelope(source, 0.05f, 0.2f, 0.3f);
    const int32_t volume = 16000 + static_cast<int32_t>(rand_unit() * 7000.0f);
    sfx_source_set_volumes(source, volume, volume, 0);
}

void DialogEvent(ActorMarker* marker, int32_t, int8_t code) {
    ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    if (actor == nullptr) {
        return;
    }
    // Code 1 brings out the piece at the point stored by the last draw that found the node. Code 2
    // starts the walk and ends his collisions.
    if (code == 1) {
        const Vec3f at = PiecePoint(actor);
        fx_piece_spawn(kGiftPiece, &at);
    } else if (code == 2) {
        actor_state_play_loop(actor, kWalkingOff);
        marker_collidable_clear(actor);
    }
}

void DialogDone(ActorMarker* marker, int32_t textId, int8_t) {
    // Only the end of text 3072 opens the second text. That one has no closing callback, so the
    // chain stops there.
    if (textId == 3072) {
        dialog_start(3115, 15, nullptr, marker, nullptr, DialogEvent);
    }
}

void FirstFrameSetUp(ActorRecord* actor) {
    DrawDeferred(actor, true);
    marker_collision_callbacks_set(actor->marker, actor->marker->collision0, NoTouch, actor->marker->collision2);
    CounterSet(actor, 1);
    // His own position stands in as the piece point until a draw has found the model node.
    PiecePointSet(actor, actor->position);
    if (flags_global_get(1)) {
        return;
    }
    // The piece is out but still lying there: he starts as gone with the counter left at 1, so his
    // updates go on and can see it being collected.
    if (puzzlepiece_is_known(kGiftPiece) && !puzzlepiece_is_collected(kGiftPiece)) {
        Leave(actor);
        marker_collidable_clear(actor);
    }
    if (puzzlepiece_is_collected(kGiftPiece)) {
        // The racer is queued only while the second race's piece is neither known nor collected.
        // The counter of 0 below then retires this bear for good.
        if (!puzzlepiece_is_collected(kSecondPiece) && !puzzlepiece_is_known(kSecondPiece)) {
            spawnqueue_add1(SpawnRacer, 0);
        }
        CounterSet(actor, 0);
        marker_collidable_clear(actor);
        DrawDeferred(actor, false);
    }
}

void Waiting(ActorRecord* actor) {
    if (flags_map_get(11)) {
        actor->flagWord |= kGreeted;
    }
    // This comes before the greeting, so the arrival starts whether or not he was ever greeted.
    // The lock pushed here is popped at the end of the walk, and the two must stay paired.
    if (flags_map_get(1)) {
        player_lock_push_at(1, &actor->position);
        delay_static_camera(0.0f, 18);
        delay_dialog_start(1.0f, 3072, 14, nullptr, actor->marker, DialogDone, DialogEvent);
        actor_state_play(actor, kArrival);
        actor_anim_mode_once(actor);
        creature::PlayPackedAt(actor, 142, 32000 / 32, 1023, 1250, 2500);
        return;
    }
    const int32_t movement = player_movement_class();
    if ((actor->flagWord & kGreeted) == 0 && actor_player_within_active(actor, 500.0f) &&
        (movement == 0 || movement == 8) &&
        dialog_start(3071, 42, &actor->position.x, nullptr, nullptr, nullptr)) {
        // Queued only after the greeting has opened, and the greeted bit keeps the five sounds
        // from being queued twice.
        for (const float delay : kShiverDelays) {
            delay_call_1(delay, ShiverSound, reinterpret_cast<uintptr_t>(actor->marker));
        }
        actor->flagWord |= kGreeted;
    }
}

void Arrival(ActorRecord* actor) {
    player_lock_pos_set(&actor->position);
    // The pitches are fractions of 1023, so 716 plays at about 0.7. The break allows one sound per
    // update: should a single step pass two moments, the earlier row wins.
    for (const PhaseSound& s : kArrivalSounds) {
        if (actor_anim_crossed(actor, s.phase)) {
            creature::PlayPackedAt(actor, s.sound, 32000 / 32, s.pitch, 1250, 2500);
            break;
        }
    }
    // The end of the animation leads into the listening loop, which has no step of its own; event
    // code 2 from the dialog moves him on.
    if (actor_anim_crossed(actor, 0.9999f)) {
        actor_state_play_loop(actor, kListening);
    }
}

void WalkingOff(ActorRecord* actor) {
    actor_path_step(actor);
    player_lock_pos_set(&actor->position);
    // The player's lock and the camera are let go before Leave changes the state, which makes sure
    // this block runs once.
    if (actor->pathProgress >= 0.99f) {
        player_lock_pop();
        delay_camera_release(0.0f);
        delay_camera_reset(0.0f);
        Leave(actor);
    }
}

} // namespace

void tundry_ice_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        FirstFrameSetUp(actor);
    }
    if (Counter(actor) != 1) {
        return;
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            Waiting(actor);
            break;
        case kArrival:
            Arrival(actor);
            break;
        case kWalkingOff:
            WalkingOff(actor);
            break;
        case kGone:
            if (puzzlepiece_is_collected(kGiftPiece)) {
                // Setting the counter to 0 stops the updates, so the racer is queued a single
                // time.
                CounterSet(actor, 0);
                spawnqueue_add1(SpawnRacer, 0);
            }
            break;
        default:
            break;
    }
}

void tundry_ice_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (Counter(actor) == 0 || actor_state_get(actor) == kGone) {
        return;
    }
    model_draw_selector_set(1, 0);
    model_draw_selector_set(3, 1);
    actor_draw(marker, gfx, mtx, vtx);
    Vec3f node;
    // Stored only when the bear was seen and the node was found; otherwise the earlier point stays
    // in use.
    if ((marker->kindWord & MARKER_SEEN) != 0 && marker_node_position(marker, 5, &node)) {
        PiecePointSet(actor, node);
    }
}
