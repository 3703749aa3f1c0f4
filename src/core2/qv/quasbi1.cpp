// Quasbi under the boulder: the camel (actor 302) lies pinned under a boulder (304) with
// a load on his back (303). He shrugs now and then and complains when touched; an
// attack that breaks the boulder frees him: piece 68 appears 2.6 s later, he gets up,
// complains in a short scene and walks off along his path.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <initializer_list>
#include <utility>

using namespace desert;

namespace {

constexpr int32_t kPiece = 68;
constexpr int32_t kRevisitFlag = 1;
constexpr int32_t kQuasbiId = 302;
constexpr Vec3f kPiecePoint = { 5644.0f, 2930.0f, -3258.0f };

// Idle and shrug alternate, and a touch while idle leads to a complaint and back. The boulder's
// break leads from idle or shrug to freed, then walking, then leaving. State 0 is set when the
// actor is freed and is not drawn.
enum QuasbiState { kIdle = 1, kShrug = 2, kFreed = 3, kWalking = 4, kLeaving = 5, kComplaint = 6 };

// Quasbi's local words: two sound slots, the idle timer, timers 1 to 4, the touch flags
// (now, before) and the dialog-shown flag.
constexpr int32_t kSlotA = 0;
constexpr int32_t kSlotB = 1;
constexpr int32_t kIdleTimer = 2;
constexpr int32_t kTimerEnd = 3;
constexpr int32_t kTimerGrunt = 4;
constexpr int32_t kTimerGroans = 5;
constexpr int32_t kTimerScene = 6;
constexpr int32_t kTouchedNow = 7;
constexpr int32_t kTouchedBefore = 8;
constexpr int32_t kTalked = 9;

// The boulder's local words: the emitter origin (three).
constexpr int32_t kOrigin = 0;

enum BoulderState { kWhole = 1, kBreaking = 2 };

// Quasbi tells his load what to do through these two: A is 1 while he shrugs, B is 1 once he is
// freed. SetState clears both first, so they are never set together.
uint8_t sSignalA = 0;
uint8_t sSignalB = 0;
// Stays 1 from the boulder's break until BoulderFree, rather than for one frame, so Quasbi can
// pick it up on a later update.
uint8_t sBreaking = 0;

// True when piece 68 is known and global flag 1 is clear. Quasbi, load and boulder each test it at
// the end of their first update and remove themselves, so the group disappears together.
bool Gone() {
    return puzzlepiece_is_known(kPiece) && !flags_global_get(kRevisitFlag);
}

// Counts one timer word down by the frame time and tells whether it ran out. The value is copied
// out and written back because the countdown works on a plain float.
bool Step(ActorRecord* actor, int32_t word) {
    float timer = LocalFloat(actor, word);
    const bool expired = timer_countdown_step(&timer, frametime_delta());
    LocalFloatSet(actor, word, timer);
    return expired;
}

// The packed sound takes volume in steps of 32: 32000 becomes 1000 and 20000 becomes 625.
void Grunt(const ActorRecord* actor, uint32_t volume) {
    creature::PlayPackedAt(actor, 132, volume / 32, 920, 1500, 2500);
}

// Enters a state and starts its animation, timers and signals. State 0 has no case, so QuasbiFree
// uses it just to clear the signals and the state bits.
void SetState(ActorRecord* actor, int32_t state) {
    sSignalA = 0;
    sSignalB = 0;
    StateBits(actor, state);
    switch (state) {
        case kIdle:
            SkelPlay(actor, 217, 0.5f, 4.0f);
            // Counted down in the idle state alone, so a complaint does not use it up; coming back
            // to idle draws a new wait of 2 to 10 s.
            LocalFloatSet(actor, kIdleTimer, rand_range(2.0f, 10.0f));
            break;
        case kShrug:
            SkelPlay(actor, 218, 1.0f, 5.0f);
            // The update steps this timer in every state, so the grunt still comes if he leaves
            // the shrug within 0.9 s.
            LocalFloatSet(actor, kTimerGrunt, 0.9f);
            sSignalA = 1;
            break;
        case kFreed:
            // Paired with the call with 0 in the update's kLeaving branch. A new way out of the
            // scene must make that call too.
            player_lock_push_or_pop(2);
            SkelPlay(actor, 247, 1.0f, 5.33f);
            // Starts Scene from a following update through the timer instead of from inside the
            // state change.
            LocalFloatSet(actor, kTimerScene, 0.01f);
            sSignalB = 1;
            break;
        case kWalking:
            SkelPlay(actor, 248, 0.7f, 0.71f);
            break;
        case kComplaint:
            Grunt(actor, 20000);
            SkelPlay(actor, 577, 0.2f, 0.5f);
            break;
        default:
            break;
    }
}

// Records the touch and leaves the reaction to the update, which compares it with the previous
// frame's.
void Touched(ActorMarker* marker, ActorMarker*, int32_t) {
    const int32_t kind = player_attack_kind(marker);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && (kind == 1 || kind == 10)) {
        LocalIntSet(actor, kTouchedNow, 1);
    }
}

// Slot 0 means that none was allocated, so it is skipped. Clearing the word after the release
// keeps a slot from being released twice.
void QuasbiFree(ActorRecord* actor) {
    SetState(actor, 0);
    for (const int32_t word : { kSlotA, kSlotB }) {
        if (const auto slot = static_cast<uint8_t>(LocalInt(actor, word)); slot != 0) {
            sfx_slot_release(slot);
            LocalIntSet(actor, word, 0);
        }
    }
}

void StartGroans(const ActorRecord* actor) {
    for (const int32_t word : { kSlotA, kSlotB }) {
        if (const auto slot = static_cast<uint8_t>(LocalInt(actor, word)); slot != 0) {
            sfx_slot_set_sound(slot, 1017);
            sfx_slot_set_mode(slot, 3);
            sfx_slot_set_volume(slot, 32000);
            sfx_slot_play(slot);
        }
    }
}

// Queues the whole scene at once, with times in seconds from this call. The end timer, at 7.5 s,
// hides Quasbi by moving him to kLeaving; the camera reset at 7.6 s is the last entry, and
// kLeaving waits for it before giving the player back.
void Scene(ActorRecord* actor) {
    LocalFloatSet(actor, kTimerGroans, 0.75f);
    LocalFloatSet(actor, kTimerEnd, 7.5f);
    delay_static_camera(0.5f, 10);
    delay_sfx_play(1.0f, 132, 1.1f, 30000);
    delay_sfx_play(2.0f, 132, 1.3f, 30000);
    delay_sfx_play(2.5f, 116, 0.5f, 30000);
    delay_dialog_start(3.0f, 2676, 42, &actor->position, nullptr, nullptr, nullptr);
    for (const float at : { 5.0f, 5.6f, 6.5f }) {
        delay_sfx_play(at, 46, 1.0f, 20000);
    }
    delay_camera_reset(7.6f);
}

// Greets the player in the ring between 80 and 250 units, on plain ground. A distance of 150
// passes, 60 or 300 does not. The talked word is set when the dialog starts, so a refused one is
// tried again on the next update.
void Greet(ActorRecord* actor) {
    if (LocalInt(actor, kTalked) != 0 || !actor_player_within_active(actor, 250.0f) ||
        actor_player_within_active(actor, 80.0f) || !player_on_plain_ground()) {
        return;
    }
    if (dialog_start(2675, 0, nullptr, nullptr, nullptr, nullptr)) {
        LocalIntSet(actor, kTalked, 1);
    }
}

// Moves him along his path, then tests his model's collision against a sphere of radius 40 placed
// 50 above the player's position. A hit interrupts the player. Without a model or collision data
// he still walks, but pushes nobody.
void WalkOff(ActorRecord* actor) {
    actor_path_follow_update(actor);
    void* model = marker_model_get(actor->marker);
    const void* collision = model != nullptr ? model_collision_get(model) : nullptr;
    if (collision == nullptr) {
        return;
    }
    Vec3f player;
    player_pos_fetch(&player);
    player.y += 50.0f;
    const Vec3f rotation = { actor->pitch, actor->yaw, actor->roll };
    Vec3f normal;
    if (model_collision_hit(collision, &actor->position, &rotation, actor->scale, nullptr, &player, 40.0f, &normal)) {
        player_interrupt_marker36(2, actor->marker);
    }
}

// The boulder and the load take their position from the nearest Quasbi, so he has to exist before
// their first update. If none is found they stay where they were placed.
void PlaceAtQuasbi(ActorRecord* actor) {
    if (ActorRecord* quasbi = actor_find_closest_by_id(&actor->position, kQuasbiId, -1, nullptr)) {
        actor->position = quasbi->position;
    }
}

// The boulder's two emitters, its own.
ParticleEmitter* Emitter(const ActorRecord* boulder, int32_t n) {
    return static_cast<ParticleEmitter*>(boulder->emitters[n]);
}

void SpawnPiece(uint64_t) {
    fx_piece_spawn(kPiece, &kPiecePoint);
    camera_shake_start(0, 60.0f, 0.65f);
}

// Entering kBreaking starts everything that follows from the break: the piece's delayed call, the
// sounds, the music, the particles and the flag that frees Quasbi. Any other state just clears
// that flag.
void BoulderSetState(ActorRecord* boulder, int32_t state) {
    StateBits(boulder, state);
    sBreaking = 0;
    if (state != kBreaking) {
        return;
    }
    DrawNow(boulder);
    // The piece comes by a call of its own, so a boulder gone by then still gives it.
    delay_call_1(2.6f, SpawnPiece, 0);
    sBreaking = 1;
    player_interrupt_marker36(2, boulder->marker);
    // The same sound four times over at different pitches, played together as one crash. 8992 / 32
    // gives a packed volume of 281.
    for (const uint32_t pitch : { 306u, 511u, 716u, 920u }) {
        sfx_play_packed(creature::Packed(155, 8992 / 32, pitch));
    }
    music_track_play(45, 28000);
    // The last origin stored by the draw function, or the position from the first update if the
    // boulder has not been drawn yet.
    const Vec3f origin = LocalVec(boulder, kOrigin);
    if (ParticleEmitter* sparks = Emitter(boulder, 0)) {
        particle_emitter_preset_sprite_debris(sparks, &origin);
        particle_emitter_spawn(sparks, 10);
    }
    if (ParticleEmitter* debris = Emitter(boulder, 1)) {
        particle_emitter_preset_model_sparks(debris, &origin);
        particle_emitter_spawn(debris, 10);
    }
}

void BoulderHit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* boulder = marker_get_actor(marker);
    // A second hit during the break is ignored. Otherwise the piece's call would be queued again.
    if (boulder != nullptr && actor_state_get(boulder) == kWhole) {
        BoulderSetState(boulder, kBreaking);
    }
}

// Clears sBreaking, so a break does not carry over to a boulder created later. The emitter
// pointers are nulled because update and draw test them.
void BoulderFree(ActorRecord* boulder) {
    StateBits(boulder, 0);
    sBreaking = 0;
    for (int32_t n = 0; n < 2; n++) {
        if (ParticleEmitter* emitter = Emitter(boulder, n)) {
            particle_emitter_destroy(emitter);
            boulder->emitters[n] = nullptr;
        }
    }
}

} // namespace

void overlay4_quasbi1_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        // Replaces the first collision callback and passes the other two back unchanged.
        marker_collision_callbacks_set(actor->marker, Touched, actor->marker->collision1, actor->marker->collision2);
        marker_free_callback_set(actor->marker, QuasbiFree);
        DeferDraw(actor);
        Collidable(actor, true);
        sSignalA = 0;
        sSignalB = 0;
        LocalIntSet(actor, kSlotA, sfx_slot_alloc());
        LocalIntSet(actor, kSlotB, sfx_slot_alloc());
        for (const int32_t word : { kTimerEnd, kTimerGroans, kTouchedNow, kTouchedBefore }) {
            LocalIntSet(actor, word, 0);
        }
        SetState(actor, kIdle);
        if (Gone()) {
            actor_remove(actor->marker);
        }
        return;
    }
    // The state is read once, so the tests below all judge the state at the start of the update,
    // even when next has changed.
    const int32_t state = actor_state_get(actor);
    int32_t next = 0;
    if (Step(actor, kTimerEnd)) {
        next = kLeaving;
    }
    if (Step(actor, kTimerGrunt)) {
        Grunt(actor, 32000);
    }
    if (Step(actor, kTimerGroans)) {
        StartGroans(actor);
    }
    if (Step(actor, kTimerScene)) {
        Scene(actor);
    }
    // Later tests may overwrite this. If the break falls on the update where the shrug ends, next
    // becomes kIdle; sBreaking is still 1, so the following update frees him from idle.
    if ((state == kIdle || state == kShrug) && overlay4_boulder_is_breaking()) {
        next = kFreed;
    }
    if (state == kShrug && SkelEnded(actor)) {
        next = kIdle;
    }
    if (state == kIdle || state == kShrug) {
        Greet(actor);
    }
    if (state == kIdle) {
        // A complaint needs a touch now and none the frame before. Contact over two frames gives
        // 1/0, then 1/1, so it counts once; without a new touch the idle timer runs.
        if (LocalInt(actor, kTouchedNow) == 0 || LocalInt(actor, kTouchedBefore) != 0) {
            if (Step(actor, kIdleTimer)) {
                next = kShrug;
            }
        } else {
            next = kComplaint;
        }
    }
    if (state == kFreed && SkelEnded(actor)) {
        next = kWalking;
    }
    if (state == kWalking) {
        WalkOff(actor);
    }
    // He stays as an undrawn actor until the queue is empty, so the player is released after the
    // scene's last call.
    if (state == kLeaving && delaycall_queue_empty()) {
        player_lock_push_or_pop(0);
        actor_remove(actor->marker);
        return;
    }
    // The collision callback sets the word between updates, so it is shifted and cleared here,
    // after the tests above have used it.
    LocalIntSet(actor, kTouchedBefore, LocalInt(actor, kTouchedNow));
    LocalIntSet(actor, kTouchedNow, 0);
    if (state == kComplaint && SkelEnded(actor)) {
        SetState(actor, kIdle);
    } else if (next != 0) {
        SetState(actor, next);
    }
}

void overlay4_quasbi1_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && actor_state_get(actor) != 0 && actor_state_get(actor) != kLeaving) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// The load follows Quasbi through the two signals: state 1 is rest, 2 is the shrug, 4 is the end.
// Its animations are started with the same last two numbers as his, 0.5 and 4 at rest, 1 and 5 in
// the shrug, so change both together.
void overlay4_quasbi1_load_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        actor_defer_draw_uncollidable(actor);
        PlaceAtQuasbi(actor);
        StateBits(actor, 1);
        SkelPlay(actor, 221, 0.5f, 4.0f);
        if (Gone()) {
            actor_remove(actor->marker);
        }
        return;
    }
    const int32_t state = actor_state_get(actor);
    int32_t next = 0;
    if (state == 1) {
        next = sSignalA != 0 ? 2 : sSignalB != 0 ? 4 : 0;
    } else if (state == 2) {
        // Being freed takes priority over the end of the shrug, so the load goes at once instead
        // of returning to rest.
        next = sSignalB != 0 ? 4 : SkelEnded(actor) ? 1 : 0;
    }
    switch (next) {
        case 1:
            StateBits(actor, 1);
            SkelPlay(actor, 221, 0.5f, 4.0f);
            break;
        case 2:
            StateBits(actor, 2);
            SkelPlay(actor, 220, 1.0f, 5.0f);
            break;
        case 4:
            StateBits(actor, 4);
            actor_remove(actor->marker);
            break;
        default:
            break;
    }
}

void overlay4_boulder_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        marker_free_callback_set(actor->marker, BoulderFree);
        DeferDraw(actor);
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1,
                                       BoulderHit);
        actor->emitters[0] = particle_emitter_alloc(20);
        actor->emitters[1] = particle_emitter_alloc(30);
        sBreaking = 0;
        PlaceAtQuasbi(actor);
        // A first value for the particle origin, in case the boulder is hit before it is drawn. It
        // has to follow PlaceAtQuasbi, which changes the position.
        LocalVecSet(actor, kOrigin, actor->position);
        BoulderSetState(actor, kWhole);
        if (Gone()) {
            actor_remove(actor->marker);
        }
        return;
    }
    for (int32_t n = 0; n < 2; n++) {
        if (ParticleEmitter* emitter = Emitter(actor, n)) {
            particle_emitter_update(emitter);
        }
    }
    if (actor_state_get(actor) == kBreaking) {
        // A missing emitter counts as finished, so a failed allocation cannot keep the broken
        // boulder in the world.
        const bool done = (Emitter(actor, 0) == nullptr || particle_emitter_is_finished(Emitter(actor, 0))) &&
                          (Emitter(actor, 1) == nullptr || particle_emitter_is_finished(Emitter(actor, 1)));
        if (done) {
            actor_remove(actor->marker);
        }
    }
}

void overlay4_boulder_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // The emitters are drawn in the breaking state too, when the boulder's own model no longer is.
    for (int32_t n = 0; n < 2; n++) {
        if (ParticleEmitter* emitter = Emitter(actor, n)) {
            particle_emitter_draw(emitter, gfx, mtx, vtx);
        }
    }
    const int32_t state = actor_state_get(actor);
    if (state != 0 && state != kBreaking) {
        actor_draw(marker, gfx, mtx, vtx);
        Vec3f origin;
        // Keeps node 5's position from the latest drawn frame, for BoulderSetState to use as the
        // particle origin at the break.
        actor_node_position(actor, 5, &origin);
        LocalVecSet(actor, kOrigin, origin);
    }
}

bool overlay4_boulder_is_breaking(void) {
    return sBreaking != 0;
}
