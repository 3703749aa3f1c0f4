// The beach map's step sequence: six trigger spots taken in order, each marked by a
// fading marker and pointing to the next, the last raising a prize that holds puzzle
// piece 17. Team mates advance the sequence through the bits of puzzle 9.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/pooled_effects.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/jqc/beach.h"
#include "core2/jqc/beach_internal.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapmodel.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>
#include <cmath>

using namespace beach;

namespace {

// Keeps one counter of steps taken, which is also the index of the next spot. A local trigger or
// the shared puzzle bits raise it, and each of the first five steps queues a marker for the spot
// taken and one for the next. Markers watch the counter and fade out once it passes their own
// number. The sixth step queues the prize, which spirals out from its spawn point and can be
// collected when it reaches its full circle.
constexpr int32_t kPuzzle = 9;
constexpr int32_t kPrizePiece = 17;
// Zero-based index of the sixth spot, while kDone is the number of steps once all are taken. Both
// follow the length of kSteps.
constexpr int32_t kLastStep = 5;
constexpr int32_t kDone = 6;
constexpr int32_t kPrizeId = 244;
constexpr int32_t kNextMarkerId = 85;
constexpr int32_t kNextMarkerModel = 1002;

// Holds two roles for one spot: nextYaw turns the marker that announces it, while takenYaw and
// takenMarker describe the one left behind after it is taken.
struct Step {
    Vec3f position;
    int32_t nextYaw;
    int32_t takenYaw;
    int32_t takenMarker;
};

// Markers for taken spots read entries 0 to 4 and those for next spots entries 1 to 5, so the
// zeros closing the last row are not used to spawn anything.
const Step kSteps[] = {
    { { 2904, 2458, -7351 }, 300, 110, 83 }, { { -7007, 2013, 401 }, 180, 210, 83 },
    { { -3388, 1519, 5939 }, 220, 270, 83 }, { { 1399, 1519, 6126 }, 270, 325, 83 },
    { { 5953, 1819, 56 }, 330, 330, 84 },    { { 7667, 717, 1676 }, 255, 0, 0 },
};

// Shared by the triggers, the team catch-up and every marker. It runs from 0 to 6 and goes back to
// 0 through overlay5_reset_state.
int32_t sCounter = 0;
// Carries the point from the last trigger to KnockBack, because the delayed call passes no
// argument.
Vec3f sKnockPoint;

// Marker local words: alpha (0), step number (1), bits (2).
constexpr int32_t kAlpha = 0;
// The counter value the marker was spawned for, kept as an integer beside the float alpha.
constexpr int32_t kStepNumber = 1;
constexpr int32_t kMarkerBits = 2;
// Prize local words: centre (0-2), angle (3), radius (4), bits (5).
constexpr int32_t kCentre = 0;
constexpr int32_t kAngle = 3;
// Angle in radians and radius of the prize's circle around the stored centre, both floats.
constexpr int32_t kRadius = 4;
constexpr int32_t kPrizeBits = 5;

bool ByBuster() {
    return player_attack_kind(nullptr) == 1;
}

// Starts the marker invisible in state 0, from which its update fades it in. If the spawn fails,
// the step still counts and just has no marker.
void SpawnMarker(int32_t actorId, const Vec3f& at, int32_t yaw, int32_t counter) {
    ActorRecord* marker = actor_spawn_at(actorId, &at, yaw);
    if (marker == nullptr) {
        return;
    }
    actor_state_set(marker, 0);
    creature::LocalFloatSet(marker, kAlpha, 0.0f);
    marker->local[kStepNumber] = static_cast<uint32_t>(counter);
}

// The marker of the step just taken and the one pointing to the next, for the counter
// the queue was given (the counter itself may have been reset since).
void SpawnTakenMarker(uintptr_t word) {
    const auto counter = static_cast<int32_t>(word);
    // The range keeps both lookups inside the table. For counter 1 the taken spot is entry 0 and
    // the next one entry 1; for counter 5 they are entries 4 and 5.
    if (counter >= 1 && counter <= kLastStep) {
        const Step& taken = kSteps[counter - 1];
        SpawnMarker(taken.takenMarker, taken.position, taken.takenYaw, counter);
    }
}

void SpawnNextMarker(uintptr_t word) {
    const auto counter = static_cast<int32_t>(word);
    if (counter >= 1 && counter <= kLastStep) {
        const Step& next = kSteps[counter];
        SpawnMarker(kNextMarkerId, next.position, next.nextYaw, counter);
    }
}

// Must be called after the counter has been raised, as it hands the current value to the queue.
void QueueMarkers() {
    spawnqueue_add1(SpawnTakenMarker, static_cast<uintptr_t>(sCounter));
    spawnqueue_add1(SpawnNextMarker, static_cast<uintptr_t>(sCounter));
}

Vec3f OnSurface(Vec3f point) {
    point.y = mapmodel_surface_height_at(&point);
    return point;
}

void PrizeDust(const Vec3f& at) {
    ParticleEmitter* dust = particle_emitter_new(3);
    if (dust == nullptr) {
        return;
    }
    const int32_t gold[3] = { 160, 120, 20 };
    particle_emitter_set_model(dust, 1792);
    particle_emitter_set_color(dust, gold);
    particle_emitter_set_frame_range(dust, 0, 7);
    particle_emitter_set_position(dust, &at);
    particle_emitter_set_velocity_range(dust, -230.0f, 30.0f, -230.0f, 230.0f, 110.0f, 230.0f);
    particle_emitter_set_spawn_offset_range(dust, -60.0f, 0.0f, -60.0f, 60.0f, 30.0f, 60.0f);
    particle_emitter_set_scale_range(dust, 1.1f, 1.5f);
    particle_emitter_set_end_scale_range(dust, 4.0f, 4.6f);
    particle_emitter_set_interval_range(dust, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(dust, 0.5f, 1.0f);
    particle_emitter_set_fade(dust, 0.0f, 0.01f);
    particle_emitter_spawn(dust, 3);
}

void KnockBack() {
    player_interrupt_point35(9, &sKnockPoint);
}

// The position is read for the queued actor, the burst and the piece before the prize is removed,
// so the removal has to stay last.
void PrizeCollected(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* prize = marker_get_actor(marker);
    if (prize == nullptr) {
        return;
    }
    QueueActor(76, prize->position);
    fx_actor_debris_burst(prize, 3, 15, 60.0f, 0.2f, 1.3f);
    dialog_close_if(2585);
    fx_piece_spawn(kPrizePiece, &prize->position);
    actor_remove(prize->marker);
}

} // namespace

// Numbers 0 to 4 are ordinary steps; 5 also needs the node, since the prize rises at its position.
// Other numbers do nothing.
void overlay5_event_trigger(int32_t n, NodeProp* node, ActorMarker*, int32_t) {
    if (n >= 0 && n < kLastStep) {
        overlay5_step_taken(n);
    } else if (n == kLastStep) {
        overlay5_step_trigger_5(node);
    }
}

void overlay5_reset_state(void) {
    sCounter = 0;
}

int32_t overlay5_step_counter(void) {
    return sCounter;
}

// A spot counts only when it is exactly the next one, so repeated and skipped spots are ignored.
// With the counter at 2, spot 2 is accepted while 1 and 3 are not.
void overlay5_step_taken(int32_t step) {
    if (sCounter != step || !ByBuster()) {
        return;
    }
    music_track_play(43, 28000);
    if (step == 0 && !puzzlepiece_is_collected(kPrizePiece)) {
        dialog_start(2584, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
    } else if (step == 4) {
        dialog_start(2585, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
    }
    sCounter = step + 1;
    // Sends every bit up to this step, not just its own. Step 2 gives (1 << 3) - 1, which is 7, so
    // the shared bits have no gap below it.
    PuzzleStep_AddBits(kPuzzle, (1 << (step + 1)) - 1);
    QueueMarkers();
}

void overlay5_step_trigger_5(NodeProp* node) {
    if (sCounter != kLastStep || !ByBuster() || node == nullptr) {
        return;
    }
    music_track_play(45, 32767);
    Vec3f point;
    nodeprop_position_to_vec3f(node, &point);
    // The node's height is replaced by that of the surface, so prize and dust start on the ground.
    point = OnSurface(point);
    QueueActor(kPrizeId, point);
    PrizeDust(point);
    // Shifted after the prize and the dust have used the point, so the knock comes from 300 units
    // along z beside the prize.
    point.z += 300.0f;
    sKnockPoint = point;
    // Blocks the pause menu until the delayed unblock, which has the same delay of 0.1 as the
    // knock.
    pausemenu_block_adjust(0);
    delay_pausemenu_unblock(0.1f);
    delay_call(0.1f, KnockBack);
    dialog_start(2583, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
    sCounter = kDone;
    PuzzleStep_AddBits(kPuzzle, 63);
}

// Counts the unbroken run of bits from the bottom: bits 1011 in binary give 2, because the third
// is missing. The local counter then moves by one step per call, so a larger gap closes over
// several calls and each step in it gets its markers.
void overlay5_puzzle_bits_count(void) {
    const int32_t bits = PuzzleStep_GetBits(kPuzzle);
    int32_t team = 0;
    while (team < kDone && (bits & (1 << team)) != 0) {
        team++;
    }
    if (sCounter >= team) {
        return;
    }
    // The old value decides what follows: 0 to 4 queue markers, while 5 means the last spot was
    // taken elsewhere. The prize is then placed from the table, unless the piece is already known
    // or collected.
    const int32_t old = sCounter++;
    if (old < kLastStep) {
        QueueMarkers();
    } else if (!puzzlepiece_is_known(kPrizePiece) && !puzzlepiece_is_collected(kPrizePiece)) {
        QueueActor(kPrizeId, OnSurface(kSteps[kLastStep].position));
    }
}

// State 0 fades in, 1 holds and 2 fades out and removes. The alpha is kept as a float so that
// small changes per frame are not lost.
void overlay5_step_marker_update(ActorRecord* actor) {
    if ((actor->local[kMarkerBits] & kInitialised) == 0) {
        marker_collidable_clear(actor);
        actor->local[kMarkerBits] |= kInitialised;
    }
    const float dt = frametime_delta();
    float alpha = creature::LocalFloat(actor, kAlpha);
    switch (actor_state_get(actor)) {
        case 0:
            // With a delta of 1/30 this adds 5 per update, so the full 255 takes about 51 updates.
            alpha = std::min(alpha + 150.0f * dt, 255.0f);
            if (alpha >= 255.0f) {
                actor_state_set(actor, 1);
            }
            break;
        case 1:
            // A marker made for counter 3 goes when the counter reaches 4, and so does its
            // partner. After a reset to 0 the test fails, so such a marker stays until the counter
            // passes its number again.
            if (static_cast<int32_t>(actor->local[kStepNumber]) < sCounter) {
                actor_state_set(actor, 2);
            }
            break;
        case 2:
            alpha -= (actor->descriptor->modelId == kNextMarkerModel ? 200.0f : 150.0f) * dt;
            if (alpha <= 0.0f) {
                actor_remove(actor->marker);
                // Leaves at once, so that no alpha is written to the removed actor.
                return;
            }
            break;
        default:
            break;
    }
    creature::LocalFloatSet(actor, kAlpha, alpha);
    // The clamp comes before the conversion because turning a negative float into an unsigned
    // integer is undefined.
    actor_alpha_set(actor, static_cast<uint32_t>(std::max(alpha, 0.0f)));
}

// Raise and scale apply to this draw alone. The actor's own values are put back afterwards;
// otherwise the marker would climb a little with every frame.
void overlay5_step_marker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    const bool next = actor->descriptor->modelId == kNextMarkerModel;
    const float raise = next ? 4.0f : 8.0f;
    // The marker pointing to the last spot is drawn at 0.8, twice the size of the other pointers,
    // and markers of taken spots at full size.
    const float scale = next ? (actor->local[kStepNumber] == kLastStep ? 0.8f : 0.4f) : 1.0f;
    const Vec3f position = actor->position;
    const float ownScale = actor->scale;
    actor->position.y += raise;
    actor->scale = scale;
    actor_draw(marker, gfx, mtx, vtx);
    actor->position = position;
    actor->scale = ownScale;
}

void overlay5_step_prize_update(ActorRecord* actor) {
    if ((actor->local[kPrizeBits] & kInitialised) == 0) {
        actor->local[kPrizeBits] |= kInitialised;
        // A prize with spawn number 1 survives only if the kFinalParade flag is set. Queued prizes
        // with another number pass this test.
        if (SpawnNumber(actor) == 1 && !flags_global_get(kFinalParade)) {
            actor_remove(actor->marker);
            return;
        }
        marker_collidable_clear(actor);
        actor->scale = 0.5f;
        // A quarter turn in radians. With radius 0 the prize starts exactly on its centre,
        // whatever the angle.
        creature::LocalFloatSet(actor, kAngle, 1.5707964f);
        creature::LocalFloatSet(actor, kRadius, 0.0f);
        creature::LocalVecSet(actor, kCentre, actor->position);
        actor_anim_mode_once(actor);
        marker_collision_callbacks_set(actor->marker, nullptr, nullptr, PrizeCollected);
    }
    const float dt = frametime_delta();
    const Vec3f centre = creature::LocalVec(actor, kCentre);
    float angle = creature::LocalFloat(actor, kAngle);
    float radius = creature::LocalFloat(actor, kRadius);
    actor->position = { centre.x + std::cos(angle) * radius, centre.y, centre.z + std::sin(angle) * radius };
    // Turning speed grows with the radius: none at 0 and 2 radians per unit of time at the full
    // 300, or one round in about 3.14. The remainder keeps the angle below a full turn.
    angle = std::fmod(angle + dt * 2.0f * radius / 300.0f, 6.2831855f);
    actor->yaw = angle * (180.0f / 3.1415927f);
    const Vec3s sparkle = { static_cast<int16_t>(actor->position.x), static_cast<int16_t>(actor->position.y + 50.0f),
                            static_cast<int16_t>(actor->position.z) };
    collect_effect_level_item(&sparkle);
    switch (actor_state_get(actor)) {
        case 1:
            // Widens the circle from 0 to 300 as the animation advances. The value is stored at
            // the end, so it moves the prize from the next update on.
            radius = creature::Phase(actor) * 300.0f;
            if (creature::AnimStopped(actor)) {
                actor_state_play_from_start(actor, 2);
                actor_anim_mode_loop(actor);
                // Up to here the prize cannot be collected: collision was cleared at setup and is
                // enabled once the opening animation has stopped.
                actor->marker->prop->flags |= kPropCollisionActive;
                marker_collidable_set(actor);
            }
            break;
        case 2:
            if (actor_anim_crossed(actor, 0.99f)) {
                PlayAt(actor, 1010, 1.2f + 0.1f * rand_unit(), 20000, 200, 1500);
            }
            break;
        default:
            break;
    }
    creature::LocalFloatSet(actor, kAngle, angle);
    creature::LocalFloatSet(actor, kRadius, radius);
}
