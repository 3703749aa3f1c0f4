// The small operations the actor kinds share: state changes with the state's
// animation, turning towards target angles, the player's distance, the allowed
// volume and spawning other actors.
#include "core2/actor/actor_ops.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubezone.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstring>

namespace {

// Reads and writes the packed words of an actor record and hands the rest of the work to the
// animation, math, map and spawn code. A state change writes the state bits first, then gives the
// animator the state's animation and duration; starting it is a separate step that the play calls
// add. The start phase is also kept as the actor's previous phase, which the crossing tests
// compare with the animator's current one. Turning has two halves: a setter stores a wrapped
// target angle, and each approach call moves the current angle part of the way there. The move
// tests project a point ahead of the actor and put it to one of two volume checks.
constexpr float kTurnDivisors[] = { 1000.0f, 20.0f, 10.5f, 1.0f };
constexpr int32_t kNoTurnLimitMarkerKind = 18;
constexpr float kPathSnapAngle = 50.0f;
constexpr int32_t kAtTargetSlack = 3;
constexpr int32_t kFlagActorsFrozen = 191;
// Width of the zone before an edge in which a ping-pong phase already turns: with a high edge of
// 0.6, a forward phase turns from 0.585 on.
constexpr float kEdgeWindow = 0.015f;
constexpr int32_t kModeOnce = 1;
constexpr int32_t kModeLoop = 2;
constexpr int32_t kModeStopped = 3;
constexpr int32_t kForward = 1;
constexpr int32_t kBackward = 0;
constexpr int32_t kExtraMoveKinds = 4;
constexpr int32_t kShockKindShift = 4;
// Two bits hold the shock kind. 0 means none, so kinds 1 to 3 give the bundles 22 to 24.
constexpr uint32_t kShockKindMask = 0x3u;
constexpr int32_t kShockHitKind = 2;
constexpr int32_t kShockBundleBase = 21;
constexpr int32_t kShockNode = 32;
constexpr float kShockRaise = 50.0f;
// The hint mole's hole: the movers of its exit (497), its closed way (498) and its
// open way (499), raised or lowered at once.
constexpr int32_t kMoleExit = 497;
constexpr int32_t kMoleWayClosed = 498;
constexpr int32_t kMoleWayOpen = 499;
constexpr float kMoverAway = -5000.0f;
constexpr float kMoverHome = 0.0f;

// The order of the loops matters. A tiny negative angle such as -0.000001 rounds to exactly 360
// when 360 is added, and the second loop then brings it to 0, so the result stays below 360.
float WrapFloat(float angle) {
    while (angle < 0.0f) {
        angle += 360.0f;
    }
    while (angle >= 360.0f) {
        angle -= 360.0f;
    }
    return angle;
}

// The cast drops the fraction before the test, so a slack of 3 accepts any difference of less than
// 4 degrees either way: 3.9 becomes 3 and passes, 4.0 does not.
bool WithinSlack(float a, float b, int32_t slack) {
    const auto d = static_cast<int32_t>(a - b);
    return d >= -slack && d <= slack;
}

// x and z from the actors' reference point of the player, y from the player's position.
Vec3f PlayerPointForActors() {
    Vec3f reference;
    Vec3f raw;
    player_pos_fetch(&reference);
    player_pos_get_raw(&raw);
    return { reference.x, raw.y, reference.z };
}

Vec3f PlayerPosition() {
    Vec3f position;
    player_pos_get(&position);
    return position;
}

// The point distance ahead of the actor along angle: (distance, 0, 0) turned about y
// by angle - 90 degrees.
Vec3f PointAhead(const ActorRecord* actor, float angle, float distance) {
    const Vec3f step = { distance, 0.0f, 0.0f };
    Vec3f ahead;
    vec3f_rotate_y_deg(&ahead, &step, angle - 90.0f);
    vec3f_add(&ahead, &ahead, &actor->position);
    return ahead;
}

// A mover that can't be found is skipped, so callers can name ids without checking that the map
// has them.
void MoverSet(int32_t meshId, float height) {
    if (EnvMover* mover = envobj_find_mover(meshId); mover != nullptr) {
        envobj_tween_set(mover, height);
    }
}

// Sets the state first, because that call may create the animator and chooses the animation to be
// started. An actor still without an animator gets the state bits and nothing more.
void StartState(ActorRecord* actor, int32_t state, float phase) {
    actor_state_set(actor, state);
    if (actor->animator != nullptr) {
        anim_controller_start_phase_set(actor->animator, phase);
        anim_controller_direction_set(actor->animator, kForward);
        // Without this the next crossing test would compare the new phase with one from the old
        // animation and could report a point that was jumped over, not played.
        actor->prevAnimPhase = phase;
        anim_controller_start(actor->animator);
    }
}

} // namespace

int32_t actor_angle_wrap(int32_t angle) {
    if (angle < 0) {
        // The remainder of a negative number is negative or zero in C++, so negative angles are
        // counted back from 359: -1 gives 359 - 0 = 359, -360 gives 359 - 359 = 0, and -361 gives
        // 359 again.
        return 359 - ((-angle - 1) % 360);
    }
    return angle % 360;
}

bool actor_state_set(ActorRecord* actor, int32_t state) {
    // Both sides are masked, so a state too large for its field can't spill into the turn class
    // and volume bits of the same word.
    actor->stateWord = (actor->stateWord & ~ACTOR_STATE_MASK) | (static_cast<uint32_t>(state) & ACTOR_STATE_MASK);
    if (actor->stateAnims == nullptr) {
        return false;
    }
    // The table is indexed by the state itself, so it needs an entry for every state the actor can
    // be put in. An animation id of 0 marks a state without animation.
    const ActorStateAnim& anim = actor->stateAnims[state & ACTOR_STATE_MASK];
    if (anim.animId != 0) {
        if (actor->animator == nullptr) {
            actor->animator = anim_controller_new();
            if (actor->animator != nullptr) {
                // Only a newly made animator is reset; an existing one keeps its mode and other
                // settings across a state change.
                anim_controller_reset(actor->animator);
            }
        }
        if (actor->animator != nullptr) {
            anim_controller_anim_id_set(actor->animator, anim.animId);
            anim_controller_duration_set(actor->animator, anim.duration);
        }
    } else if (actor->animator != nullptr) {
        // The animator is kept and merely stopped, so a later state with an animation can use it
        // again.
        anim_controller_mode_set(actor->animator, kModeStopped);
    }
    if (actor->animator != nullptr) {
        anim_controller_direction_set(actor->animator, kForward);
    }
    return true;
}

// Starts the animation without setting a start phase or touching the previous phase, so whatever
// start phase the animator already has applies. Use the from-start or at-phase calls when the
// starting point matters.
void actor_state_play(ActorRecord* actor, int32_t state) {
    actor_state_set(actor, state);
    if (actor->animator != nullptr) {
        anim_controller_start(actor->animator);
    }
}

void actor_state_play_from_start(ActorRecord* actor, int32_t state) {
    StartState(actor, state, 0.0f);
}

void actor_state_play_loop(ActorRecord* actor, int32_t state) {
    if (actor->animator != nullptr) {
        // The mode goes in before the state, so that a state without an animation can still
        // replace it with the stopped mode.
        anim_controller_mode_set(actor->animator, kModeLoop);
    }
    StartState(actor, state, 0.0f);
}

// The state has to come first: setting it puts the direction to forward, which would undo a
// backward direction given here. For the same reason a direction of -1 ends up as forward.
void actor_state_play_at(ActorRecord* actor, int32_t state, float phase, int32_t direction) {
    actor_state_set(actor, state);
    actor_anim_restart_at(actor, phase, direction);
}

int32_t actor_state_set_chance(ActorRecord* actor, int32_t state, float chance) {
    // The comparison is strict and the random number stays below 1, so a chance of 0 never plays
    // the state and a chance of 1 always does.
    if (chance > rand_unit()) {
        actor_state_play(actor, state);
        return 1;
    }
    return 0;
}

bool actor_state_play_at_chance(ActorRecord* actor, int32_t state, float phase, int32_t direction, float chance) {
    // A failed draw returns before anything is written, leaving state, animation and previous
    // phase as they were.
    if (!(chance > rand_unit())) {
        return false;
    }
    actor_state_set(actor, state);
    // The true answer means that the draw succeeded, even when there was no animator to start. In
    // that case the previous phase is left alone.
    if (actor->animator != nullptr) {
        actor_anim_start_phase_set(actor, phase, direction);
        anim_controller_start(actor->animator);
    }
    return true;
}

void actor_anim_start_phase_set(ActorRecord* actor, float phase, int32_t direction) {
    if (actor->animator != nullptr) {
        anim_controller_start_phase_set(actor->animator, phase);
        if (direction != -1) {
            anim_controller_direction_set(actor->animator, direction);
        }
    }
    // Written even without an animator. Keeping it equal to the start phase stops the jump from
    // being taken for played animation by the crossing test.
    actor->prevAnimPhase = phase;
}

void actor_anim_restart_at(ActorRecord* actor, float phase, int32_t direction) {
    actor_anim_start_phase_set(actor, phase, direction);
    if (actor->animator != nullptr) {
        anim_controller_start(actor->animator);
    }
}

int32_t actor_anim_restart_at_chance(ActorRecord* actor, float phase, int32_t direction, float chance) {
    if (chance > rand_unit()) {
        actor_anim_restart_at(actor, phase, direction);
        return 1;
    }
    return 0;
}

void actor_anim_mode_loop(ActorRecord* actor) {
    if (actor->animator != nullptr) {
        anim_controller_mode_set(actor->animator, kModeLoop);
    }
}

void actor_anim_mode_once(ActorRecord* actor) {
    if (actor->animator != nullptr) {
        anim_controller_mode_set(actor->animator, kModeOnce);
    }
}

void actor_anim_frameskip_clear(ActorRecord* actor) {
    if (actor->animator != nullptr) {
        anim_controller_frameskip_set(actor->animator, 0);
    }
}

// The phase that the step left counts as passed and the one it reached does not, so steps that
// follow on from each other in one direction report a point once: 0.1 to 0.3 does not pass 0.3,
// but 0.3 to 0.5 does.
bool anim_phase_crossed(float phase, float previous, bool forward, float x) {
    const float a = phase;
    const float b = previous;
    // An unmoved phase has to be ruled out here; the wrap branches below would take it for a full
    // turn and answer true for every x.
    if (a == b) {
        return false;
    }
    if (forward) {
        // A forward step that ends lower has wrapped past the end. From 0.9 to 0.1 it passes 0.95
        // (at or above 0.9) and 0.05 (below 0.1), but not 0.5.
        return a > b ? (b <= x && x < a) : (x >= b || x < a);
    }
    return a < b ? (a < x && x <= b) : (x <= b || x > a);
}

// Depends on the previous phase being the one of the last update, and takes the direction from the
// animator as it is now. Turn the animator after this test, not before it, or the step is read as
// a wrap the other way.
bool actor_anim_crossed(const ActorRecord* actor, float x) {
    if (actor->animator == nullptr) {
        return false;
    }
    return anim_phase_crossed(anim_controller_phase_get(actor->animator), actor->prevAnimPhase,
                              anim_controller_direction_get(actor->animator) == kForward, x);
}

int32_t anim_crossed_step(AnimController* animator, float low, float high) {
    const float c = anim_controller_phase_get(animator);
    // The high edge itself counts as outside, matching the range check in the ping-pong step.
    if (c < low || c >= high) {
        return -1;
    }
    const int32_t direction = anim_controller_direction_get(animator);
    // Each edge turns only a phase that is moving towards it. Once turned back, a phase still
    // within the window is not turned again on the next call.
    if (direction == kForward && c >= high - kEdgeWindow) {
        anim_controller_direction_set(animator, kBackward);
        return 2;
    }
    if (direction == kBackward && c < low + kEdgeWindow) {
        anim_controller_direction_set(animator, kForward);
        return 3;
    }
    return direction == kForward ? 1 : 0;
}

int32_t anim_pingpong_step(AnimController* animator, float low, float high) {
    const float c = anim_controller_phase_get(animator);
    if (c >= low && c < high) {
        return anim_crossed_step(animator, low, high);
    }
    const int32_t direction = anim_controller_direction_get(animator);
    if (direction == kForward && c >= high) {
        anim_controller_phase_set(animator, high);
        anim_controller_direction_set(animator, kBackward);
        return 2;
    }
    if (direction == kBackward && c < low) {
        anim_controller_phase_set(animator, low);
        anim_controller_direction_set(animator, kForward);
        return 3;
    }
    // The phase is outside but already heading back to the range, so it is left to run in by
    // itself.
    return -1;
}

void actor_target_yaw_set(ActorRecord* actor, int32_t angle) {
    actor->targetYaw = static_cast<float>(actor_angle_wrap(angle));
}

void actor_target_pitch_set(ActorRecord* actor, int32_t angle) {
    actor->targetPitch = static_cast<float>(actor_angle_wrap(angle));
}

void actor_target_yaw_random(ActorRecord* actor, int32_t base, int32_t low, int32_t high) {
    // Doubled, this spans -(high - low) to high - low, and its sign then picks the side on which
    // low is added. With base 350, low 30 and high 90, a random 0.75 gives 15, doubled 30, plus
    // 30: the sum 410 is wrapped to 50. A random 0.25 gives 290, the same turn the other way.
    const float x = (rand_unit() - 0.5f) * static_cast<float>(high - low);
    const float twice = 2.0f * x;
    const float sum = static_cast<float>(base) + twice + static_cast<float>(twice >= 0.0f ? low : -low);
    actor_target_yaw_set(actor, static_cast<int32_t>(sum));
}

float actor_angle_approach(const ActorRecord* actor, float current, float target, float step) {
    if (current == target) {
        return current;
    }
    float d = target - current;
    // Brings the difference into [-180, 180) so the turn takes the short way: from 350 to 10 it is
    // -340, which becomes 20. An exact half turn always goes down, as 180 becomes -180.
    if (d >= 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    // The marker is read without a null check, so an actor needs one before it can turn.
    if (marker_kind_get(actor->marker) != kNoTurnLimitMarkerKind && (actor->marker->slotWord & MARKER_ON_PATH) &&
        std::fabs(d) >= kPathSnapAngle) {
        return target;
    }
    // The class picks the divisor and must stay within the table's four entries. Dividing makes
    // the turn ease out near the target: in class 1 a difference of 90 asks for 4.5 degrees and
    // one of 20 for 1 degree, each then cut to step. Class 3 divides by 1, so step alone limits
    // it.
    const uint32_t turnClass = (actor->stateWord >> ACTOR_TURN_CLASS_SHIFT) & ACTOR_TURN_CLASS_MASK;
    d /= kTurnDivisors[turnClass];
    if (d > step) {
        d = step;
    } else if (d < -step) {
        d = -step;
    }
    return WrapFloat(current + d);
}

void actor_yaw_approach(ActorRecord* actor, float step) {
    actor->yaw = actor_angle_approach(actor, actor->yaw, actor->targetYaw, step);
}

void actor_pitch_approach(ActorRecord* actor, float step) {
    actor->pitch = actor_angle_approach(actor, actor->pitch, actor->targetPitch, step);
}

bool actor_yaw_at_target(const ActorRecord* actor) {
    return WithinSlack(actor->yaw, actor->targetYaw, kAtTargetSlack);
}

bool actor_pitch_at_target(const ActorRecord* actor) {
    return WithinSlack(actor->pitch, actor->targetPitch, kAtTargetSlack);
}

bool actor_yaw_near_target(const ActorRecord* actor, int32_t n) {
    return WithinSlack(actor->yaw, actor->targetYaw, n);
}

bool actor_yaw_near(const ActorRecord* actor, int32_t n, float angle) {
    return WithinSlack(actor->yaw, angle, n);
}

float actor_yaw_to_player(const ActorRecord* actor, float* yaw, float* pitch) {
    const Vec3f player = PlayerPosition();
    float computedPitch = 0.0f;
    float computedYaw = 0.0f;
    vec3f_angles_between(actor->position.x, actor->position.y, actor->position.z, player.x, player.y, player.z,
                         &computedPitch, &computedYaw);
    // In the actors' own sense, in which their 3D advance moves them: a positive pitch
    // noses down. The direction's pitch (positive up) taken as it stands sent every
    // chaser away from the player's height.
    *pitch = computedPitch == 0.0f ? 0.0f : 360.0f - computedPitch;
    *yaw = 360.0f - computedYaw;
    return *yaw;
}

int32_t actor_yaw_to_point_xz(const ActorRecord* actor, const Vec3f* point) {
    return static_cast<int32_t>(vec2f_yaw_between(actor->position.x, actor->position.z, point->x, point->z));
}

int32_t actor_yaw_to_player_xz(const ActorRecord* actor) {
    const Vec3f player = PlayerPosition();
    return actor_yaw_to_point_xz(actor, &player);
}

// Compares squares to save the root; a player exactly at the radius is not within it.
bool actor_player_within(const ActorRecord* actor, float radius) {
    const Vec3f player = PlayerPointForActors();
    return vec3f_distance_sq(&actor->position, &player) < radius * radius;
}

bool actor_player_within_active(const ActorRecord* actor, float radius) {
    // The player must be free to move and the freeze flag clear before distance counts, so a scene
    // that holds either keeps these actors from noticing the player.
    return player_movement_free() && !flags_global_get(kFlagActorsFrozen) && actor_player_within(actor, radius);
}

bool actor_update_gate_test(const ActorRecord* actor, float radius) {
    // Lets every actor through once, wherever the player is, so that its first update can run its
    // set-up.
    return !(actor->fadeWord & ACTOR_UPDATED_ONCE) || actor_player_within_active(actor, radius);
}

bool actor_player_in_column(const ActorRecord* actor, float radius, float above, float below) {
    // The height limits include their ends, unlike the radius test, which also measures in 3D: a
    // player high in the column can still fail for being too far away.
    const float y = PlayerPosition().y;
    return actor->position.y - below <= y && y <= actor->position.y + above && actor_player_within(actor, radius);
}

bool actor_player_in_band(const ActorRecord* actor, float radius, float band) {
    return std::fabs(PlayerPosition().y - actor->position.y) <= band && actor_player_within(actor, radius);
}

bool actor_player_within_xz(int32_t x, int32_t z, int32_t radius) {
    const Vec3f player = PlayerPosition();
    // The differences are widened to 64 bits because the square of a large map distance would not
    // fit in 32.
    const int64_t dx = x - static_cast<int32_t>(player.x);
    const int64_t dz = z - static_cast<int32_t>(player.z);
    return dx * dx + dz * dz < static_cast<int64_t>(radius) * radius;
}

int32_t actor_player_distance_sq(const ActorRecord* actor) {
    const Vec3f player = PlayerPointForActors();
    return static_cast<int32_t>(vec3f_distance_sq(&actor->position, &player));
}

bool actor_point_in_volume(const ActorRecord* actor, const Vec3f* point) {
    // Volume indices are stored plus one so that 0 can mean no volume. Both are lowered again for
    // the zone call, which makes an unset second index -1.
    const auto first = static_cast<int32_t>((actor->stateWord >> ACTOR_VOLUME_SHIFT) & ACTOR_VOLUME_MASK);
    if (first == 0) {
        return true;
    }
    const auto second = static_cast<int32_t>((actor->stateWord >> ACTOR_VOLUME2_SHIFT) & ACTOR_VOLUME2_MASK);
    return cubezone_a_contains(point, first - 1, second - 1) >= 0;
}

bool actor_player_in_volume(const ActorRecord* actor) {
    const Vec3f player = PlayerPosition();
    return actor_point_in_volume(actor, &player);
}

bool actor_move_allowed_at_yaw(const ActorRecord* actor, float angle, float distance) {
    const Vec3f ahead = PointAhead(actor, angle, distance);
    return actor_point_in_volume(actor, &ahead);
}

// An actor with no index passes in either case: a point inside gives it index 1, and a point
// outside leaves it at 0. Once it has an index, only a point inside that region passes. The test
// writes to the record, so merely asking about a point can bind the actor.
bool actor_volume_update(ActorRecord* actor, const Vec3f* point) {
    const uint32_t index = (actor->stateWord >> ACTOR_VOLUME2_SHIFT) & ACTOR_VOLUME2_MASK;
    const bool inside = mapmodel_point_hit(point, index);
    if (index == 0) {
        actor->stateWord |= (inside ? 1u : 0u) << ACTOR_VOLUME2_SHIFT;
    }
    return inside || ((actor->stateWord >> ACTOR_VOLUME2_SHIFT) & ACTOR_VOLUME2_MASK) == 0;
}

bool actor_move_allowed_at_yaw_vol(ActorRecord* actor, float angle, float distance) {
    const Vec3f ahead = PointAhead(actor, angle, distance);
    return actor_volume_update(actor, &ahead);
}

// The float and short variants convert their position and end here.
ActorRecord* actor_spawn_at_int(int32_t actorId, const Vec3i* position, int32_t yaw) {
    return spawnable_spawn(actorId, position, yaw);
}

ActorRecord* actor_spawn_at(int32_t actorId, const Vec3f* position, int32_t yaw) {
    Vec3i at;
    vec3i_from_vec3f(&at, position);
    return actor_spawn_at_int(actorId, &at, yaw);
}

ActorRecord* actor_spawn_at_short(int32_t actorId, const Vec3s* position, int32_t yaw) {
    const Vec3i at = { position->x, position->y, position->z };
    return actor_spawn_at_int(actorId, &at, yaw);
}

ActorRecord* actor_spawn_with_yaw(int32_t actorId, const Vec3f* position, const float pitchYaw[2]) {
    Vec3i at;
    vec3i_from_vec3f(&at, position);
    // The spawn takes just the yaw, so the pitch is written to the new record afterwards, and only
    // if one was made.
    ActorRecord* actor = spawnable_spawn_ex(actorId, &at, static_cast<int32_t>(pitchYaw[1]), 0);
    if (actor != nullptr) {
        actor->pitch = pitchYaw[0];
    }
    return actor;
}

ActorRecord* actor_respawn_in_place(int32_t actorId, ActorRecord** actor) {
    // Spawning can move the actor records, which would leave *actor dangling. The marker is
    // therefore saved first, position and yaw are read before the spawn, and the record is looked
    // up again through the marker. Other record pointers the caller holds need the same care.
    ActorMarker* marker = (*actor)->marker;
    Vec3i at;
    vec3i_from_vec3f(&at, &(*actor)->position);
    ActorRecord* spawned = actor_spawn_at_int(actorId, &at, static_cast<int32_t>((*actor)->yaw));
    *actor = marker_get_actor(marker);
    return spawned;
}

void actor_velocity_decay(ActorRecord* actor, float amount) {
    actor->speed -= amount;
    if (actor->speed < 0.0f) {
        actor->speed = 0.0f;
    }
}

void actor_scale_set(ActorRecord* actor, float scale) {
    actor->scale = scale;
    // The cached radius was worked out for the old scale, so a direct write to the scale field
    // would leave it stale.
    marker_radius_cache_clear(actor->marker);
}

// Answers the flag's value from before the call: false the first time and true from then on, until
// something clears the bit.
bool actor_once_flag_take(ActorRecord* actor) {
    const bool was = (actor->miscWord & ACTOR_MISC_ONCE) != 0;
    actor->miscWord |= ACTOR_MISC_ONCE;
    return was;
}

bool actor_collision_kind_blocked(ActorRecord* actor, int32_t n) {
    return actor_movement_step(actor, n) == 0;
}

bool actor_collision_kind4_blocked(ActorRecord* actor, int32_t n) {
    return actor_movement_step(actor, n + kExtraMoveKinds) == 0;
}

void actor_node_position(const ActorRecord* actor, int32_t n, Vec3f* out) {
    const void* table = actor->marker->nodeTable;
    if (table == MARKER_SHARED_NODE_TABLE) {
        table = actor_shared_node_table_get();
    }
    if (table == nullptr || !model_node_position_get(static_cast<const ModelNodeTable*>(table), n, out)) {
        *out = { 0.0f, 0.0f, 0.0f };
    }
}

void actor_music_channel_set(ActorRecord* actor, int32_t volume, int32_t step) {
    constexpr uint32_t bits = ACTOR_FLAG_MUSIC_MASK << ACTOR_FLAG_MUSIC_SHIFT;
    // The fade may change the handle, so it works on a local copy that is written back into its
    // bits, leaving the other flags as they were.
    auto handle = static_cast<uint8_t>((actor->flagWord & bits) >> ACTOR_FLAG_MUSIC_SHIFT);
    music_main_fade_handle(volume, step, &handle);
    actor->flagWord = (actor->flagWord & ~bits) | ((static_cast<uint32_t>(handle) << ACTOR_FLAG_MUSIC_SHIFT) & bits);
}

void actor_shock_effect_spawn(ActorRecord* actor, int32_t kind) {
    const auto shock = static_cast<int32_t>((actor->flagWord >> kShockKindShift) & kShockKindMask);
    if (kind != kShockHitKind || shock == 0) {
        return;
    }
    Vec3f at = { 0.0f, 0.0f, 0.0f };
    const void* table = actor->marker->nodeTable;
    // Actors on the shared table skip the node lookup and use the raised position.
    if (table != nullptr && table != MARKER_SHARED_NODE_TABLE) {
        actor_node_position(actor, kShockNode, &at);
    }
    // A position of all zeros stands for no node, as the lookup answers that when it fails.
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        at = actor->position;
        at.y += kShockRaise;
    }
    // The effect is queued, not spawned here. The queue carries plain words, so each float goes in
    // as one.
    spawnqueue_add5(spawn_bundle_at_angle, static_cast<uintptr_t>(shock + kShockBundleBase),
                    spawnqueue_float_word(at.x), spawnqueue_float_word(at.y), spawnqueue_float_word(at.z),
                    spawnqueue_float_word(player_facing_get()));
}

void actor_hint_mole_callback(ActorRecord* actor) {
    if (actor_removal_pending(actor)) {
        return;
    }
    // Takes the flag before looking at the moves, so the first call is used up whether or not they
    // are all learned.
    const bool first = !actor_once_flag_take(actor);
    if (first && !moves_all_learned()) {
        MoverSet(kMoleWayOpen, kMoverAway);
        MoverSet(kMoleWayClosed, kMoverHome);
        return;
    }
    if (!moves_all_learned()) {
        // On later calls the mole stays until the last move is learned; the movers set by the
        // first call are not touched again before then.
        return;
    }
    if (first) {
        MoverSet(kMoleExit, kMoverAway);
    } else {
        MoverSet(kMoleWayClosed, kMoverAway);
        MoverSet(kMoleExit, kMoverAway);
        MoverSet(kMoleWayOpen, kMoverHome);
    }
    // Comes last, after the movers are set. The pending-removal check at the top makes further
    // calls do nothing.
    actor_remove(actor->marker);
}

void actor_path_follow_update(ActorRecord* actor) {
    actor_path_step(actor);
}

void actor_path_start_hidden(ActorRecord* actor) {
    marker_collidable_clear(actor);
    actor->marker->slotWord |= MARKER_ZONE_TRACKED;
    actor_path_step(actor);
}

void actor_path_set(ActorRecord* actor, int32_t path) {
    // Moves the actor to the path's first point at once, so its old position is lost. Progress
    // then restarts at 0 to match.
    splinepath_set_first_point(path, &actor->position);
    actor->pathProgress = 0.0f;
    actor_path_index_set(actor, path);
    marker_on_path_set(actor->marker);
    actor->idWord |= ACTOR_PATH_STARTED;
    // Back to turn class 0 with its divisor of 1000. Turns of 50 degrees or more are still made at
    // once on a path, while one of 40 moves by 0.04 degrees a call; marker kind 18 gets no such
    // snap.
    actor->stateWord &= ~(ACTOR_TURN_CLASS_MASK << ACTOR_TURN_CLASS_SHIFT);
}

bool actor_path_attach(ActorRecord* actor, int32_t nodeId) {
    const NodeProp* node = nodeprop_find_near_actor(nodeId, actor);
    if (node == nullptr) {
        return false;
    }
    Vec3f at;
    nodeprop_position_to_vec3f(node, &at);
    // The local words are integers, so the float bits are copied as they are; an assignment would
    // convert the value and lose the fraction.
    std::memcpy(&actor->local[0], &at.x, sizeof(float));
    std::memcpy(&actor->local[1], &at.y, sizeof(float));
    std::memcpy(&actor->local[2], &at.z, sizeof(float));
    Vec3i point;
    nodeprop_position_to_vec3i(node, &point);
    const auto path = static_cast<uint32_t>(splinepath_find_at_point(&point));
    // Angle 90 on path 3 gives 0x0003005A. A path of -1 fills the high half with 0xFFFF, so a
    // reader has to take that half as signed to get -1 back.
    actor->local[3] = (static_cast<uint32_t>(nodeprop_angle_get(node)) & 0xFFFFu) | (path << 16);
    return true;
}
