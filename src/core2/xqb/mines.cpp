// The hopping mines: each sits at home until the player comes near inside its volume,
// then hops after the player with a fuse lit while the player stays in the volume; it
// explodes on contact, when hit or when the fuse burns out. A counter actor watches
// the world's mines and, once the last one registered has exploded, plays a short
// scene with a reward bundle.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle.h"
#include "core2/map/blockers.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cmath>
#include <initializer_list>

using namespace bay;
using creature::LocalVec;

namespace {

// A mine hops in a loop: when a hop's animation ends away from home, its update enters the chasing
// state again, and that entry plans the next hop, toward the player or else back home. The plan
// leaves start, target and blocker in the mine's local words, and later updates move the mine
// along them in step with the animation. Mine states change through one setter, which clears the
// last hop's blocker word first. Touch, hit and fuse all lead to the exploding state, which takes
// the mine off a tally shared by the file. The counter waits for that tally to leave zero and then
// return to it.
enum MineState {
    kNew = 0,
    kHome = 1,
    kChasing = 2,
    kExploding = 3,
};

// Mine local words: maximum hop factor, hop factor, home, hop start, hop target, home
// floor height, fuse, blocker, registered, failed plans.
constexpr int32_t kMaxFactor = 0;
constexpr int32_t kFactor = 1;
// The three vectors take three words each: home fills 2 to 4, hop start 5 to 7 and hop target 8 to
// 10. A new word must stay clear of those spans.
constexpr int32_t kHomeAt = 2;
constexpr int32_t kStart = 5;
constexpr int32_t kTarget = 8;
constexpr int32_t kFloor = 11;
constexpr int32_t kFuse = 12;
constexpr int32_t kBlocker = 13;
constexpr int32_t kRegistered = 14;
constexpr int32_t kFailed = 15;

constexpr int32_t kFastMine = 676;
constexpr float kFastFactor = 1.8f;
constexpr float kSlowFactor = 1.0f;
constexpr float kLeastFactor = 0.5f;
// In seconds. A fuse of zero means unlit, so code that puts the fuse out just stores zero and no
// explosion follows.
constexpr float kFuseTime = 3.0f;
constexpr float kWakeReach = 500.0f;
constexpr float kTouchReach = 300.0f;
constexpr float kLongestHop = 180.0f;
constexpr float kShortHop = 150.0f;
// Measured up from the floor under the mine's home, not from where it stands, so a chain of small
// steps can't climb away. Lower ground is not limited by this value.
constexpr float kHighestStep = 30.0f;
constexpr float kAtHome = 10.0f;
constexpr int32_t kHopAnim = 327;
constexpr int32_t kBurstAnim = 328;

// The world's mines still to explode.
int32_t sMines = 0;

// Counter states.
enum CounterState {
    // The counter moves through these in order, at most one step per update, and stays in the
    // last.
    kCounterNew = 0,
    kWatching = 1,
    kCounting = 2,
    kRewarded = 3,
};

// Zero in the blocker word means none is held, so a second call does nothing.
void ReleaseBlocker(ActorRecord* mine) {
    if (LocalInt(mine, kBlocker) != 0) {
        map_blocker_get(LocalInt(mine, kBlocker));
        LocalIntSet(mine, kBlocker, 0);
    }
}

// The volume belongs to the mine. Hop targets are tested against the same volume, which keeps the
// chase inside the area that wakes it.
bool PlayerInside(const ActorRecord* mine) {
    Vec3f player;
    player_pos_get(&player);
    return actor_point_in_volume(mine, &player);
}

// The factor is not clamped: 0 gives a, 1 gives b, and values outside that range would overshoot.
// The caller's time window keeps it between 0 and 1.
Vec3f Lerp(const Vec3f& a, const Vec3f& b, float f) {
    return { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f };
}

void Dust(const ActorRecord* mine) {
    ParticleEmitter* emitter = particle_emitter_new(2);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_position(emitter, &mine->position);
    particle_emitter_set_fade(emitter, 0.0f, 0.1f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, 0.25f, 0.75f);
    particle_emitter_set_end_scale_range(emitter, 0.75f, 1.75f);
    particle_emitter_set_spawn_offset_range(emitter, -50.0f, 25.0f, -50.0f, 50.0f, 25.0f, 50.0f);
    particle_emitter_set_velocity_range(emitter, -50.0f, 100.0f, -50.0f, 50.0f, 200.0f, 50.0f);
    particle_emitter_set_lifetime_range(emitter, 0.5f, 1.0f);
    particle_emitter_spawn(emitter, 2);
}

void Flash(const ActorRecord* mine) {
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1184);
    particle_emitter_set_position(emitter, &mine->position);
    particle_emitter_set_fade(emitter, 0.1f, 0.2f);
    particle_emitter_set_draw_flags(emitter, 8);
    particle_emitter_set_frame_range(emitter, 0, 0);
    particle_emitter_set_frame_rate_range(emitter, 4.0f, 4.0f);
    // Both ends of the range are equal, so the flash sits exactly 200 above the mine instead of
    // being scattered.
    particle_emitter_set_spawn_offset_range(emitter, 0.0f, 200.0f, 0.0f, 0.0f, 200.0f, 0.0f);
    particle_emitter_set_scale_range(emitter, 3.0f, 3.0f);
    particle_emitter_set_end_scale_range(emitter, 8.0f, 8.0f);
    particle_emitter_set_lifetime_range(emitter, 0.5f, 0.5f);
    particle_emitter_set_velocity_range(emitter, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    particle_emitter_spawn(emitter, 1);
}

void Smoke(const ActorRecord* mine) {
    ParticleEmitter* emitter = particle_emitter_new(6);
    if (emitter == nullptr) {
        return;
    }
    constexpr int32_t kDustColour[3] = { 222, 167, 113 };
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_position(emitter, &mine->position);
    particle_emitter_set_fade(emitter, 0.05f, 0.1f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, 1.0f, 1.5f);
    particle_emitter_set_end_scale_range(emitter, 2.0f, 3.0f);
    particle_emitter_set_spawn_offset_range(emitter, -75.0f, 25.0f, -75.0f, 75.0f, 75.0f, 75.0f);
    particle_emitter_set_velocity_range(emitter, -70.0f, 50.0f, -70.0f, 70.0f, 100.0f, 70.0f);
    particle_emitter_set_color(emitter, kDustColour);
    particle_emitter_set_lifetime_range(emitter, 3.0f, 4.0f);
    particle_emitter_spawn(emitter, 6);
}

// Runs on entry to the exploding state and takes one off the tally, so it must run once per mine.
// The setter doesn't check for this; the touch and hit handlers and the update test the state
// before they enter it.
void Explode(ActorRecord* mine) {
    overlay8_hopper_count_down();
    marker_collidable_clear(mine);
    sfx_play_at(27, 1.0f, 32000, &mine->position, 1000.0f, 2000.0f);
    creature::SkelSwitch(mine, kBurstAnim, 0.2f, 1.0f);
    creature::SkelMode(mine, 2);
    camera_shake_start(0, 60.0f, 0.9f);
    Flash(mine);
    Smoke(mine);
    for (const int32_t sprite : { 1338, 1339, 1340 }) {
        overlay8_hopper_debris(mine, sprite);
    }
    actor_fade_out_start(mine);
    mine->stateWord &= ~ACTOR_PERSISTENT;
    // Drawing reads the fuse too, so zeroing it ends the blinking while the burst plays.
    LocalFloatSet(mine, kFuse, 0.0f);
}

// Entering the rewarded state queues the whole scene at once as delayed calls: control is locked
// at 0 s, music starts at 1 s, the camera cuts at 1.8 s, the bundle appears at 2 s, and camera and
// control come back at 5 s. The lock and the pop must stay paired, or the player would be left
// without control.
void CounterEnter(ActorRecord* counter, int32_t state) {
    actor_state_set(counter, state);
    if (state != kRewarded) {
        return;
    }
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_music_play(1.0f, 43, 28000);
    delay_static_camera(1.8f, 1);
    // The marker travels as an integer because the delayed call takes a 64-bit argument. The actor
    // is looked up again from it when the call fires, so no actor pointer is held for those two
    // seconds.
    delay_call_1(2.0f, [](uint64_t marker) { overlay8_hopper_reward(reinterpret_cast<ActorMarker*>(marker)); },
                 reinterpret_cast<uintptr_t>(counter->marker));
    delay_camera_reset(5.0f);
    delay_player_control(5.0f, PLAYER_CONTROL_POP_LOCK);
}

} // namespace

// Chooses a landing point and starts the hop animation. True means a hop has begun, perhaps on the
// spot; false means that planning has failed three times and no animation was started, so the
// caller must choose another goal.
bool overlay8_hopper_plan_hop(ActorRecord* mine, const Vec3f* goal, float factor) {
    Vec3f step = { goal->x - mine->position.x, 0.0f, goal->z - mine->position.z };
    const float length = std::hypot(step.x, step.z);
    // A goal within 180 is reached in one hop; a farther one gets a hop of 150. A goal 600 away
    // scales the step by 150 / 600 = 0.25, and one 200 away leaves 50 for the next hop. The test
    // also keeps a zero length out of the division.
    if (length > kLongestHop) {
        step.x *= kShortHop / length;
        step.z *= kShortHop / length;
    }
    Vec3f target = { mine->position.x + step.x, 0.0f, mine->position.z + step.z };
    target.y = mapmodel_surface_height_at(&target);
    // The test sphere is centred 100 above the landing point with a radius of 60, both times the
    // scale. At scale 1 its lowest point is 40 above the ground, so level ground doesn't count as
    // an obstacle but walls and overhangs do.
    const Vec3f above = { target.x, target.y + 100.0f * mine->scale, target.z };
    Vec3f normal;
    const bool invalid = !actor_point_in_volume(mine, &target) ||
                         target.y > LocalFloat(mine, kFloor) + kHighestStep ||
                         mapmodel_collision_sphere(&above, 60.0f * mine->scale, &normal, 0) != nullptr;
    if (invalid) {
        target = mine->position;
        // The first two failures give a hop on the spot, and the third gives up and starts the
        // count again. A successful plan does not reset the count, so the three need not come in a
        // row.
        const int32_t failed = LocalInt(mine, kFailed);
        LocalIntSet(mine, kFailed, failed + 1);
        if (failed == 2) {
            LocalIntSet(mine, kFailed, 0);
            LocalVecSet(mine, kTarget, target);
            return false;
        }
    } else {
        const Vec3f from = { mine->position.x, mine->position.y + 75.0f, mine->position.z };
        const Vec3f to = { target.x, target.y + 75.0f, target.z };
        const int32_t blocker = map_blocker_add(&from, &to, 100.0f);
        LocalIntSet(mine, kBlocker, blocker);
        // Without a blocker the mine must not travel, so it hops on the spot. The zero left in the
        // word also tells the update to hold the fuse while chasing.
        if (blocker == 0) {
            target = mine->position;
        }
    }
    LocalVecSet(mine, kTarget, target);
    // A higher factor makes the last argument smaller: 0.8 at factor 0.5 and about 0.22 at 1.8.
    // The random shift of up to 0.1 keeps mines from hopping in step, and even the lowest result,
    // about 0.12, stays above zero.
    creature::SkelSwitch(mine, kHopAnim, 0.1f, 0.4f / factor + rand_range(-0.1f, 0.1f));
    creature::SkelMode(mine, 2);
    // The next hop starts from where the mine really is, so a last frame that fell short of the
    // old target causes no jump.
    LocalVecSet(mine, kStart, mine->position);
    return true;
}

void overlay8_hopper_set_state(ActorRecord* mine, int32_t state) {
    // Has to come before the switch, since planning a hop writes a new blocker over this word.
    ReleaseBlocker(mine);
    actor_state_set(mine, state);
    switch (state) {
        case kHome:
            creature::SkelSwitch(mine, kHopAnim, 0.2f, 1.0f);
            creature::SkelMode(mine, 4);
            break;
        case kChasing: {
            if (PlayerInside(mine)) {
                // The factor grows by 0.3 with each hop after the player. From 0.5 a slow mine
                // goes to 0.8 and then its cap of 1.0; a fast one goes 0.8, 1.1, 1.4, 1.7, 1.8.
                LocalFloatSet(mine, kFactor, std::fmin(LocalFloat(mine, kFactor) + 0.3f, LocalFloat(mine, kMaxFactor)));
                Vec3f player;
                player_pos_get(&player);
                if (overlay8_hopper_plan_hop(mine, &player, LocalFloat(mine, kFactor))) {
                    break;
                }
            }
            // Reached when the player is outside or the plan toward the player gave up. Each hop
            // home takes 0.5 off the factor, down to 0.5, so a mine that has lost the player calms
            // down.
            LocalFloatSet(mine, kFuse, 0.0f);
            LocalFloatSet(mine, kFactor, std::fmax(LocalFloat(mine, kFactor) - 0.5f, kLeastFactor));
            const Vec3f home = LocalVec(mine, kHomeAt);
            overlay8_hopper_plan_hop(mine, &home, LocalFloat(mine, kFactor));
            break;
        }
        case kExploding:
            Explode(mine);
            break;
        default:
            break;
    }
}

void overlay8_hopper_debris(ActorRecord* mine, int32_t sprite) {
    ParticleEmitter* emitter = particle_emitter_new(10);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, sprite);
    particle_emitter_set_position(emitter, &mine->position);
    // Pieces rise at 500 at most against a pull of 800, so they peak about 500 x 500 / 1600 = 156
    // above where they start.
    particle_emitter_set_acceleration_range(emitter, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_draw_mode(emitter, 3);
    particle_emitter_set_scale_range(emitter, 0.05f, 0.4f);
    particle_emitter_set_spin_range(emitter, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(emitter, -700.0f, 200.0f, -700.0f, 700.0f, 500.0f, 700.0f);
    particle_emitter_spawn(emitter, 10);
}

void overlay8_hopper_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* mine = marker_get_actor(marker);
    // The comparison relies on the order of the state values: exploding must stay above chasing.
    if (mine == nullptr || actor_state_get(mine) > kChasing) {
        return;
    }
    if (actor_player_within(mine, kTouchReach)) {
        player_interrupt_marker33(5, marker);
    }
    overlay8_hopper_set_state(mine, kExploding);
}

void overlay8_hopper_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* mine = marker_get_actor(marker);
    if (mine != nullptr && actor_state_get(mine) < kExploding) {
        overlay8_hopper_set_state(mine, kExploding);
    }
}

void overlay8_hopper_update(ActorRecord* mine) {
    const float dt = frametime_delta();
    if (actor_state_get(mine) == kNew) {
        if (mine->marker->prop != nullptr) {
            mine->marker->prop->flags &= ~kKeepDrawing;
        }
        LocalVecSet(mine, kHomeAt, mine->position);
        LocalIntSet(mine, kRegistered, 0);
        LocalFloatSet(mine, kMaxFactor, mine->descriptor->actorId == kFastMine ? kFastFactor : kSlowFactor);
        LocalFloatSet(mine, kFloor, mapmodel_surface_height_at(&mine->position));
        LocalFloatSet(mine, kFuse, 0.0f);
        // Must be cleared before the state is set below, because the setter reads this word first.
        LocalIntSet(mine, kBlocker, 0);
        LocalIntSet(mine, kFailed, 0);
        LocalFloatSet(mine, kFactor, kLeastFactor);
        marker_collision_callbacks_set(mine->marker, overlay8_hopper_touch, overlay8_hopper_hit, overlay8_hopper_touch);
        overlay8_hopper_set_state(mine, kHome);
    }
    // The flag makes each mine count itself once, in the same update that sets it up.
    if (LocalInt(mine, kRegistered) == 0) {
        LocalIntSet(mine, kRegistered, 1);
        overlay8_hopper_count_up();
    }
    const int32_t state = actor_state_get(mine);
    if (state == kExploding) {
        return;
    }
    const float fuse = LocalFloat(mine, kFuse);
    // While chasing, the fuse burns only during hops that hold a blocker, so hopping on the spot
    // pauses it. A mine that came home with its fuse lit keeps burning.
    if ((state != kChasing || LocalInt(mine, kBlocker) != 0) && fuse > 0.0f) {
        LocalFloatSet(mine, kFuse, fuse - dt);
        if (fuse - dt <= 0.0f) {
            overlay8_hopper_set_state(mine, kExploding);
            return;
        }
    }
    const bool inside = PlayerInside(mine);
    if (state == kHome) {
        if (inside && actor_player_within(mine, kWakeReach)) {
            overlay8_hopper_set_state(mine, kChasing);
        }
        return;
    }
    // Leaving the volume puts the fuse out, and coming back lights it again at the full 3 seconds;
    // time already burnt is not kept.
    if (LocalFloat(mine, kFuse) > 0.0f && !inside) {
        LocalFloatSet(mine, kFuse, 0.0f);
    } else if (LocalFloat(mine, kFuse) <= 0.0f && inside) {
        LocalFloatSet(mine, kFuse, kFuseTime);
    }
    const SkeletalAnimPlayer* skeletal = creature::Skeletal(mine);
    const float t = skeletal != nullptr ? skel_anim_time_get(skeletal) : 1.0f;
    const Vec3f start = LocalVec(mine, kStart);
    const Vec3f target = LocalVec(mine, kTarget);
    // The mine is in the air from 0.1 to 0.6 of the animation, and that half is stretched to 0 to
    // 1: at 0.35 it is midway. With no skeleton the time reads 1, so it stays put and the hop ends
    // at once.
    if (t >= 0.1f && t <= 0.6f) {
        mine->position = Lerp(start, target, (t - 0.1f) * 2.0f);
    }
    if (creature::SkelPassed(mine, 0.6f)) {
        sfx_play_at(108, 1.1f + rand_range(-0.05f, 0.05f), 20000, &mine->position, 500.0f, 1000.0f);
    }
    if (creature::SkelPassed(mine, 0.1f)) {
        Dust(mine);
    }
    // A hop on the spot has no direction to turn to, so the yaw is left alone.
    if (std::hypot(target.x - start.x, target.z - start.z) > 1.0f) {
        float distance = 0.0f;
        float forward = 0.0f;
        float side = 0.0f;
        vec3f_relative_heading(&start, mine->yaw, &target, &distance, &forward, &side);
        mine->yaw += 400.0f * dt * side;
    }
    if (skeletal == nullptr || creature::SkelEnded(mine)) {
        const Vec3f home = LocalVec(mine, kHomeAt);
        const bool atHome = std::hypot(mine->position.x - home.x, mine->position.z - home.z) < kAtHome &&
                            std::fabs(mine->position.y - home.y) < kAtHome;
        overlay8_hopper_set_state(mine, atHome ? kHome : kChasing);
    }
}

void overlay8_hopper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* mine = marker_get_actor(marker);
    if (mine == nullptr) {
        return;
    }
    model_draw_selector_set(1, 2);
    model_draw_selector_set(3, 1);
    model_draw_selector_set(6, 1);
    model_draw_selector_set(7, 1);
    const float fuse = LocalFloat(mine, kFuse);
    if (fuse > 0.0f && fuse <= 1.0f) {
        // Over the last second the brightness rises and falls three times. With 0.25 s left, 0.75
        // doubles to 1.5, folds back to 0.5 and gives level 127; with 0.5 s left the level is the
        // full 255.
        float x = (fuse * 3.0f - std::floor(fuse * 3.0f)) * 2.0f;
        if (x > 1.0f) {
            x = 2.0f - x;
        }
        const int32_t level = static_cast<int32_t>(255.0f * x);
        const int32_t primary[4] = { level, level, level, 255 };
        const int32_t white[4] = { 255, 255, 255, 255 };
        model_draw_two_colours_set(primary, white);
    }
    actor_draw(marker, gfx, mtx, vtx);
}

void overlay8_hopper_count_up(void) {
    sMines++;
}

void overlay8_hopper_count_down(void) {
    sMines--;
}

int32_t overlay8_hopper_count(void) {
    return sMines;
}

void overlay8_hopper_reward(ActorMarker* marker) {
    const ActorRecord* counter = marker_get_actor(marker);
    if (counter == nullptr) {
        return;
    }
    bundle_set_angle(counter->yaw);
    bundle_spawn_at(6, &counter->position);
}

void overlay8_hopper_counter_set_state(ActorRecord* counter, int32_t state) {
    CounterEnter(counter, state);
}

void overlay8_hopper_counter_update(ActorRecord* counter) {
    switch (actor_state_get(counter)) {
        case kCounterNew:
            // Drops whatever an earlier counter left in the static tally.
            sMines = 0;
            CounterEnter(counter, kWatching);
            break;
        case kWatching:
            // The tally is zero before any mine has registered, so the counter must see it above
            // zero first; otherwise the reward would come at once.
            if (sMines != 0) {
                CounterEnter(counter, kCounting);
            }
            break;
        case kCounting:
            if (sMines == 0) {
                CounterEnter(counter, kRewarded);
            }
            break;
        default:
            break;
    }
}
