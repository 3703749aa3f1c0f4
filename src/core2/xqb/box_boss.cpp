// The splitting box of the boss room (map 58): a big box hops at the player, is knocked
// back by hits and, once beaten, splits into two smaller boxes, down to eight of the
// smallest size; the eighth smallest box beaten gives piece 86. In the timed challenge
// (global flag 2) the same fight runs against a 70-second countdown.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/plinket.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/blockers.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>
#include <initializer_list>

using namespace bay;
using creature::LocalVec;

namespace {

// Drives a fight in which a beaten box spawns two of the next size, from one big box to eight of
// the smallest. The spawner queues the big box, and SetUp reads a box's size from its marker kind.
// From then on overlay8_box_boss_set_state does the entry work of a state, such as animation, hop
// target and blocker, while the update moves the box along the stored hop and asks for the next
// state when the animation ends. Hits arrive through the marker callbacks. The boxes share the
// count of beaten smallest ones and, in the challenge, the global flags and countdown.
enum BoxState {
    kNew = 0,
    kWaiting = 1,
    kRoaring = 2,
    kHopping = 3,
    kKnockedBack = 4,
    kCollapsing = 5,
    kSplit = 6,
    kAppearing = 7,
    kTimedOut = 8,
};

// One row of the size table. The size is the drawing scale and also scales reach, margins,
// blockers and particles.
struct BoxSize {
    int16_t actorId;
    float size;
    // Divides both the hop's length and its animation time value: factor 1 gives hops of 300
    // units, factor 2 gives 150 in half the time.
    float hopFactor;
    // An egg takes 1 and any other attack 5, so the big box's 20 last four blows or twenty eggs.
    uint8_t hitPoints;
    // Goes to model selector 1 and picks which three other selectors the draw sets.
    uint8_t variant;
    // Particles of one hop's dust; the collapse uses three times as many.
    uint8_t dustCount;
    float voicePitch;
    float hopPitch;
};

// By marker kind - 417, biggest first.
constexpr int32_t kFirstKind = 417;
// The actor ids have to stay consecutive, because Split spawns the current id plus 1. Doubling at
// each step gives 1, 2, 4 and then 8 boxes.
constexpr BoxSize kSizes[] = {
    { 641, 1.1f, 1.0f, 20, 1, 5, 0.9f, 0.8f },
    { 642, 0.75f, 1.0f, 15, 2, 4, 1.1f, 0.9f },
    { 643, 0.5f, 2.0f, 10, 2, 3, 1.3f, 1.0f },
    { 644, 0.25f, 2.0f, 5, 2, 2, 1.5f, 1.1f },
};
constexpr int32_t kSizeCount = 4;

// Local words: size index, hits taken, hop start, hop target, blocker, start yaw,
// target yaw.
constexpr int32_t kSize = 0;
constexpr int32_t kHits = 1;
// A vector takes three words, so the start fills words 2 to 4 and the target 5 to 7, right up to
// the blocker's word 8.
constexpr int32_t kStart = 2;
constexpr int32_t kTarget = 5;
// 0 means that the box holds no blocker.
constexpr int32_t kBlocker = 8;
constexpr int32_t kStartYaw = 9;
constexpr int32_t kTargetYaw = 10;

constexpr int32_t kBigBox = 641;
constexpr int32_t kSmallestBox = 644;
constexpr int32_t kPieceActor = 70;
constexpr int32_t kPiece = 86;
constexpr int32_t kEggMarkerKind = 1;
constexpr int32_t kIdleAnim = 326;
constexpr int32_t kHopAnim = 327;
constexpr int32_t kCollapseAnim = 328;
constexpr int32_t kFightTrack = 98;
constexpr int32_t kChallengeFlag = 2;
constexpr int32_t kRunningFlag = 3;
constexpr int32_t kWonFlag = 5;
constexpr int32_t kSceneFlag = 31;
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kTimedEventItem = 6;
// 70 seconds at 60 frames are 4200, and the count starts one below that.
constexpr int32_t kChallengeFrames = 4199;
constexpr float kWakeReach = 1200.0f;
constexpr float kRoomHalfX = 1400.0f;
constexpr float kRoomHalfZ = 1200.0f;
// Scaled by the box's size before use: 330 units for the biggest, 75 for the smallest.
constexpr float kWallMargin = 300.0f;
constexpr float kIntroTime = 2.4f;
// Follows from three splits of one box, 2 x 2 x 2. It must change if the size table gains or loses
// a step.
constexpr int32_t kSmallestCount = 8;
constexpr int32_t kDustColour[3] = { 222, 167, 113 };

// The smallest boxes beaten in this fight.
uint8_t sSmallestDefeated = 0;

// The index is not checked here. SetUp stores a valid one, so this must not be called for a box
// still in kNew; the hit handlers and the draw test for that state first.
const BoxSize& SizeOf(const ActorRecord* box) {
    return kSizes[LocalInt(box, kSize)];
}

float Scale(const ActorRecord* box) {
    return SizeOf(box).size;
}

void ReleaseBlocker(ActorRecord* box) {
    // Clearing the word makes a second call do nothing, so the state change can call this whether
    // or not a blocker is held.
    if (LocalInt(box, kBlocker) != 0) {
        map_blocker_get(LocalInt(box, kBlocker));
        LocalIntSet(box, kBlocker, 0);
    }
}

// The first live piece actor made not collidable and hidden.
void MarkPiece() {
    if (ActorRecord* piece = actor_find_by_id(kPieceActor)) {
        plinket_hide(piece);
    }
}

// f is not limited here; the callers keep it within 0 to 1.
Vec3f Lerp(const Vec3f& a, const Vec3f& b, float f) {
    return { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f };
}

// v scaled to the length (a zero vector stays zero).
Vec3f ScaledTo(const Vec3f& v, float length) {
    // Only the horizontal part counts: (3, y, 4) scaled to 10 gives (6, 0, 8). A negative length
    // turns the direction round, which is how a box is pushed away from the player.
    const float current = std::hypot(v.x, v.z);
    // The length is 0 when the player stands exactly at the box's centre, and the division below
    // would fail.
    if (current <= 0.0f) {
        return { 0.0f, 0.0f, 0.0f };
    }
    return { v.x * length / current, 0.0f, v.z * length / current };
}

void SetColour(ParticleEmitter* emitter) {
    particle_emitter_set_color(emitter, kDustColour);
}

void HopDust(const ActorRecord* box) {
    const float s = Scale(box);
    const int32_t count = SizeOf(box).dustCount;
    ParticleEmitter* emitter = particle_emitter_new(count);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_position(emitter, &box->position);
    particle_emitter_set_fade(emitter, 0.0f, 0.1f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, s, 3.0f * s);
    particle_emitter_set_end_scale_range(emitter, 3.0f * s, 7.0f * s);
    particle_emitter_set_spawn_offset_range(emitter, -200.0f * s, 100.0f * s, -200.0f * s, 200.0f * s, 100.0f * s,
                                            200.0f * s);
    particle_emitter_set_velocity_range(emitter, -50.0f, 100.0f, -50.0f, 50.0f, 200.0f, 50.0f);
    particle_emitter_set_lifetime_range(emitter, 0.5f, 1.0f);
    particle_emitter_spawn(emitter, count);
}

void CollapseBurst(const ActorRecord* box) {
    const float s = Scale(box);
    // The debris and the dust are asked for separately, so one still appears when the other gets
    // no emitter.
    if (ParticleEmitter* debris = particle_emitter_new(10)) {
        particle_emitter_set_sprite(debris, 1063);
        particle_emitter_set_position(debris, &box->position);
        particle_emitter_set_bounce_damping(debris, 0.6f);
        particle_emitter_set_draw_flags(debris, 3);
        particle_emitter_set_spawn_offset_range(debris, -300.0f * s, 100.0f * s, -300.0f * s, 300.0f * s, 200.0f * s,
                                                300.0f * s);
        particle_emitter_set_scale_range(debris, 0.3f * s, 0.8f * s);
        particle_emitter_set_spin_range(debris, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
        particle_emitter_set_interval_range(debris, 0.0f, 0.01f);
        particle_emitter_set_lifetime_range(debris, 10.0f, 10.0f);
        particle_emitter_set_velocity_range(debris, -200.0f, 200.0f, -200.0f, 200.0f, 500.0f, 200.0f);
        particle_emitter_set_acceleration_range(debris, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
        particle_emitter_spawn(debris, 10);
    }
    const int32_t count = 3 * SizeOf(box).dustCount;
    if (ParticleEmitter* dust = particle_emitter_new(count)) {
        particle_emitter_set_model(dust, 1806);
        particle_emitter_set_position(dust, &box->position);
        particle_emitter_set_fade(dust, 0.1f, 0.3f);
        particle_emitter_set_frame_range(dust, 0, 7);
        particle_emitter_set_scale_range(dust, s, 6.0f * s);
        particle_emitter_set_end_scale_range(dust, 0.5f * s, 3.0f * s);
        particle_emitter_set_spawn_offset_range(dust, -300.0f * s, 100.0f * s, -300.0f * s, 300.0f * s, 300.0f * s,
                                                300.0f * s);
        particle_emitter_set_velocity_range(dust, -70.0f, 50.0f, -70.0f, 70.0f, 100.0f, 70.0f);
        SetColour(dust);
        particle_emitter_set_lifetime_range(dust, 3.0f, 4.0f);
        particle_emitter_spawn(dust, count);
    }
}

// A blocker over the hop; when the way is taken, up to ten random targets near the
// start; with none free the box stays where it is, on the floor.
void BlockHop(ActorRecord* box) {
    const float s = Scale(box);
    const Vec3f start = LocalVec(box, kStart);
    Vec3f target = LocalVec(box, kTarget);
    for (int32_t attempt = 0; attempt <= 10; attempt++) {
        // The first pass tries the target already stored; only the later ones draw a new one, up
        // to 300 units times the size away on each axis.
        if (attempt > 0) {
            target = { start.x + rand_range(-300.0f * s, 300.0f * s), 0.0f,
                       start.z + rand_range(-300.0f * s, 300.0f * s) };
            // A random target can fall outside the walls, so it is limited before it is tried.
            overlay8_box_boss_clamp(box, &target);
        }
        const Vec3f from = { start.x, start.y + 300.0f * s, start.z };
        const Vec3f to = { target.x, target.y + 300.0f * s, target.z };
        const int32_t blocker = map_blocker_add(&from, &to, 400.0f * s);
        // A result of 0 means the way was refused. The target is stored together with the blocker,
        // so the box goes exactly where its blocker was made for.
        if (blocker != 0) {
            LocalIntSet(box, kBlocker, blocker);
            LocalVecSet(box, kTarget, target);
            return;
        }
    }
    // The blocker word stays 0 here, since the state change released the old one.
    LocalVecSet(box, kTarget, Vec3f { start.x, 0.0f, start.z });
}

void Hop(ActorRecord* box, const Vec3f& d, int32_t state) {
    const BoxSize& size = SizeOf(box);
    sfx_play_at(1010, size.hopPitch, 28000, &box->position, 500.0f, 1000.0f);
    // The small sizes get half the time value, 0.5 to 0.55 against 1.0 to 1.1. The random part
    // keeps boxes of one size from hopping in step.
    creature::SkelSwitch(box, kHopAnim, 0.2f, rand_range(1.0f, 1.1f) / size.hopFactor);
    creature::SkelMode(box, 2);
    // d points at the player, so a positive length approaches and a negative one retreats. A last
    // hit damage of 1 gives -150 and one of 3 gives -250, whatever the box's size.
    const float length =
        state == kHopping ? 300.0f / size.hopFactor : -(50.0f * static_cast<float>(actor_last_hit_damage_get()) + 100.0f);
    const Vec3f step = ScaledTo(d, length);
    Vec3f target = { box->position.x + step.x, 0.0f, box->position.z + step.z };
    overlay8_box_boss_clamp(box, &target);
    LocalVecSet(box, kTarget, target);
    // Only a normal hop turns the box; one that is knocked back keeps its yaw.
    if (state == kHopping) {
        Vec3f player;
        player_pos_get(&player);
        float distance = 0.0f;
        float forward = 0.0f;
        float side = 0.0f;
        vec3f_relative_heading(&box->position, box->yaw - 90.0f, &player, &distance, &forward, &side);
        if (side > 0.7f) {
            // The box turns by quarter turns, and only when the player is well to one side. The
            // sum is not wrapped: from 270 the target is 360, so the update's interpolation covers
            // 90 degrees and not the long way back.
            LocalFloatSet(box, kTargetYaw, LocalFloat(box, kStartYaw) + 90.0f);
        } else if (side < -0.7f) {
            LocalFloatSet(box, kTargetYaw, LocalFloat(box, kStartYaw) - 90.0f);
        }
    }
}

// The introduction's close: the music comes back, and a fight the text's answer did
// not start yet starts now, so that the box never waits for good.
void IntroClosed(ActorMarker* speaker, int32_t, int8_t) {
    overlay8_box_boss_music_back();
    const ActorRecord* box = speaker != nullptr ? marker_get_actor(speaker) : nullptr;
    // If the other dialog callback has already started the fight, the state is no longer kRoaring.
    // Starting it again would give back the player's control a second time and restart the hop.
    if (box != nullptr && actor_state_get(box) == kRoaring) {
        overlay8_box_boss_intro_closed(speaker);
    }
}

void Roar(ActorRecord* box) {
    music_main_fade(0, 4000);
    music_track_play(kFightTrack, -1);
    music_track_release(kFightTrack);
    creature::SkelSwitch(box, kIdleAnim, 0.0f, kIntroTime);
    creature::SkelMode(box, 2);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    camera_static_use_setup(0);
    delay_sfx_play(0.5f, 1013, 1.0f, 32710);
    delay_sfx_play(1.25f, 108, 1.05f, 32000);
    delay_sfx_play(1.35f, 108, 1.0f, 32000);
    delay_sfx_play(1.8f, 108, 1.0f, 32000);
    // The challenge has no text, so the camera, the control and the first hop are timed to the end
    // of the roar. The countdown is filled now and is already set when the hopping state first
    // tests it.
    if (flags_global_get(kChallengeFlag)) {
        gamestate_item_set(kTimedEventItem, 1);
        gamestate_item_set(kCountdownItem, kChallengeFrames);
        delay_camera_reset(kIntroTime);
        delay_player_control(kIntroTime, PLAYER_CONTROL_POP_LOCK);
        delay_call_2(
            kIntroTime,
            [](uint64_t marker, uint64_t state) {
                overlay8_box_boss_state_cb(reinterpret_cast<ActorMarker*>(marker), static_cast<int32_t>(state));
            },
            reinterpret_cast<uintptr_t>(box->marker), kHopping);
        return;
    }
    // Lowers the fight music for the text; overlay8_box_boss_music_back undoes it when the text
    // closes.
    delay_call(kIntroTime, [] { music_track_fade_to(kFightTrack, 8000, 300); });
    delay_dialog_start(
        kIntroTime, 2974, 4, nullptr, box->marker, IntroClosed,
        [](ActorMarker* speaker, int32_t, int8_t) { overlay8_box_boss_intro_closed(speaker); });
}

void Split(ActorRecord* box) {
    actor_fade_out_start(box);
    const int32_t id = SizeOf(box).actorId;
    if (id == kSmallestBox) {
        // The old value is compared, so the eighth beaten box sees 7 and goes on while the first
        // seven return.
        const int32_t before = sSmallestDefeated++;
        if (before != kSmallestCount - 1) {
            return;
        }
        music_main_fade(-1, 400);
        music_track_fade_to(kFightTrack, 0, 400);
        music_track_release(kFightTrack);
        // A won challenge is reported through the flags alone; no piece or closing text follows.
        if (flags_global_get(kChallengeFlag)) {
            gamestate_item_set(kTimedEventItem, 0);
            flags_global_set(kRunningFlag, 0);
            flags_global_set(kWonFlag, 1);
            return;
        }
        overlay8_box_boss_spawn_piece(static_cast<int32_t>(box->position.x), static_cast<int32_t>(box->position.y + 40.0f),
                                      static_cast<int32_t>(box->position.z));
        dialog_start(2975, 4, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    const float s = Scale(box);
    // The two new boxes appear on either side along x: 220 units out and 88 up for the big box,
    // 150 out and 60 up for the next size.
    for (const float side : { 1.0f, -1.0f }) {
        spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(id + 1),
                        spawnqueue_float_word(box->position.x + side * 200.0f * s),
                        spawnqueue_float_word(box->position.y + 80.0f * s), spawnqueue_float_word(box->position.z));
    }
}

// Defeated, splitting and frozen boxes take no more hits.
bool TakesHits(const ActorRecord* box) {
    const int32_t state = actor_state_get(box);
    // kNew is left out as well, since the handlers read the size that SetUp has yet to store. A
    // box already being knocked back does take hits, and each one starts its push afresh.
    return state != kNew && state != kCollapsing && state != kSplit && state != kTimedOut;
}

void SetUp(ActorRecord* box) {
    const int32_t index = marker_kind_get(box->marker) - kFirstKind;
    // A marker kind outside 417 to 420 falls back to index 0, the biggest size, so that SizeOf
    // stays within the table.
    LocalIntSet(box, kSize, index >= 0 && index < kSizeCount ? index : 0);
    LocalIntSet(box, kHits, 0);
    LocalIntSet(box, kBlocker, 0);
    if (box->marker->prop != nullptr) {
        box->marker->prop->flags &= ~kKeepDrawing;
    }
    box->scale = Scale(box);
    marker_collision_callbacks_set(box->marker, overlay8_box_boss_touch, overlay8_box_boss_stomped,
                                   overlay8_box_boss_attacked);
    marker_free_callback_set(box->marker, [](ActorRecord*) {});
    const bool big = SizeOf(box).actorId == kBigBox;
    if (big) {
        box->yaw = 270.0f;
        // The big box opens a fight, so the count starts over here. The smaller ones must not do
        // this, or the eighth would never be reached.
        sSmallestDefeated = 0;
    }
    overlay8_box_boss_set_state(box, big ? kWaiting : kAppearing);
    // With the piece already found there is no fight outside the challenge. The caller tests for
    // the pending removal before it goes on.
    if (puzzlepiece_is_known(kPiece) && !flags_global_get(kChallengeFlag)) {
        actor_remove(box->marker);
        return;
    }
    if (flags_global_get(kChallengeFlag)) {
        MarkPiece();
    }
    if (flags_global_get(kSceneFlag)) {
        MarkPiece();
        creature::SkelSwitch(box, kIdleAnim, 0.0f, kIntroTime);
        creature::SkelMode(box, 2);
        // Sets the state directly and so skips Roar: no music, player lock, text or delayed first
        // hop. The box plays its animations on the spot.
        actor_state_set(box, kRoaring);
    }
}

} // namespace

void overlay8_box_boss_clamp(ActorRecord* box, Vec3f* point) {
    // The big box keeps 330 units from the walls, so x stays within -1070 to 1070 and z within
    // -870 to 870. y is left alone.
    const float margin = kWallMargin * Scale(box);
    point->x = std::fmin(std::fmax(point->x, -kRoomHalfX + margin), kRoomHalfX - margin);
    point->z = std::fmin(std::fmax(point->z, -kRoomHalfZ + margin), kRoomHalfZ - margin);
}

// The target may have changed as well when this returns, and 0 means that no way was free.
int32_t overlay8_box_boss_add_blocker(ActorRecord* box) {
    BlockHop(box);
    return LocalInt(box, kBlocker);
}

void overlay8_box_boss_set_state(ActorRecord* box, int32_t state) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f d = { player.x - box->position.x, 0.0f, player.z - box->position.z };
    // Read before the new state is stored, because the work below depends on the state being left.
    const int32_t previous = actor_state_get(box);
    if (previous == kRoaring) {
        MarkPiece();
    }
    // Entering kAppearing took the collision away; this gives it back whatever state comes next.
    if (previous == kAppearing) {
        marker_collidable_set(box);
    }
    // Start and target both begin at the present place and yaw, so a state that sets no target
    // stays put. A box hit in mid-hop is pushed from where it is then, not from where the hop
    // began.
    LocalVecSet(box, kStart, box->position);
    LocalVecSet(box, kTarget, box->position);
    LocalFloatSet(box, kStartYaw, box->yaw);
    LocalFloatSet(box, kTargetYaw, box->yaw);
    actor_state_set(box, state);
    // Has to come before BlockHop below, or the box's own old blocker would still be held while a
    // new one is tried.
    ReleaseBlocker(box);
    switch (state) {
        case kWaiting:
            creature::SkelSwitch(box, kIdleAnim, 0.0f, 2.0f);
            creature::SkelMode(box, 4);
            break;
        case kRoaring:
            Roar(box);
            break;
        case kHopping:
        case kKnockedBack:
            Hop(box, d, state);
            // Hop stores the wanted target first; this then replaces it if the way is taken.
            BlockHop(box);
            break;
        case kCollapsing: {
            // With the collision off, the fallen box can be neither touched nor hit while it
            // slides and fades.
            marker_collidable_clear(box);
            delay_sfx_play(0.2f, 217, 0.9f, 30000);
            creature::SkelSwitch(box, kCollapseAnim, 0.2f, 1.0f);
            creature::SkelMode(box, 2);
            // The box falls 300 units away from the player, unless a wall or another blocker
            // shortens or changes the way.
            const Vec3f step = ScaledTo(d, -300.0f);
            Vec3f target = { box->position.x + step.x, box->position.y, box->position.z + step.z };
            overlay8_box_boss_clamp(box, &target);
            LocalVecSet(box, kTarget, target);
            CollapseBurst(box);
            BlockHop(box);
            break;
        }
        case kSplit:
            Split(box);
            break;
        case kAppearing: {
            marker_collidable_clear(box);
            actor_fade_in_start(box);
            creature::SkelSwitch(box, kHopAnim, 0.0f, 1.0f);
            creature::SkelMode(box, 2);
            const Vec3f from = { box->position.x, box->position.y + 300.0f * Scale(box), box->position.z };
            // Both ends are the same point, since the box stands still while it appears. A refused
            // blocker leaves 0 in the word, which counts as none held.
            LocalIntSet(box, kBlocker, map_blocker_add(&from, &from, 400.0f * Scale(box)));
            break;
        }
        default:
            break;
    }
}

void overlay8_box_boss_state_cb(ActorMarker* marker, int32_t state) {
    if (ActorRecord* box = marker_get_actor(marker)) {
        overlay8_box_boss_set_state(box, state);
    }
}

void overlay8_box_boss_hit_puff(ActorRecord* box) {
    const float s = Scale(box);
    ParticleEmitter* emitter = particle_emitter_new(5);
    if (emitter == nullptr) {
        return;
    }
    Vec3f at;
    // The puff shows at the player and not at the box, 50 units above the player's position.
    player_pos_get(&at);
    at.y += 50.0f;
    particle_emitter_set_model(emitter, 1806);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_fade(emitter, 0.0f, 0.5f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, s, 3.0f * s);
    particle_emitter_set_end_scale_range(emitter, 3.0f * s, 6.0f * s);
    particle_emitter_set_velocity_range(emitter, -200.0f, 0.0f, -200.0f, 200.0f, -50.0f, 200.0f);
    particle_emitter_set_acceleration_range(emitter, 0.0f, 200.0f, 0.0f, 0.0f, 400.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(emitter, -10.0f, -10.0f, -10.0f, 10.0f, 10.0f, 10.0f);
    particle_emitter_set_lifetime_range(emitter, 1.0f, 2.0f);
    SetColour(emitter);
    particle_emitter_spawn(emitter, 5);
}

void overlay8_box_boss_spawn_piece(int32_t x, int32_t y, int32_t z) {
    if (ActorRecord* piece = actor_find_by_id(kPieceActor)) {
        // Takes away the first live piece actor, which was hidden for the fight, before the reward
        // piece is made.
        actor_remove(piece->marker);
    }
    const Vec3f at = { static_cast<float>(x), static_cast<float>(y), static_cast<float>(z) };
    fx_piece_spawn(kPiece, &at);
}

void overlay8_box_boss_music_back(void) {
    music_track_fade_to(kFightTrack, -1, 300);
}

// Does not check the state itself, so a second call would pop the player's lock twice; IntroClosed
// tests for kRoaring first.
void overlay8_box_boss_intro_closed(ActorMarker* marker) {
    delay_camera_reset(0.0f);
    delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
    overlay8_box_boss_state_cb(marker, kHopping);
}

void overlay8_box_boss_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* box = marker_get_actor(marker);
    if (box != nullptr && TakesHits(box)) {
        // A touch pushes the box back but counts no hit.
        overlay8_box_boss_set_state(box, kKnockedBack);
    }
}

void overlay8_box_boss_stomped(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* box = marker_get_actor(marker);
    if (box == nullptr || !TakesHits(box)) {
        return;
    }
    sfx_play_id_pitch_volume(1013, SizeOf(box).voicePitch, 20000);
    // A stomp counts no hit either; it differs from a touch by the voice and the puff.
    overlay8_box_boss_set_state(box, kKnockedBack);
    overlay8_box_boss_hit_puff(box);
}

void overlay8_box_boss_attacked(ActorMarker* marker, ActorMarker* other, int32_t) {
    ActorRecord* box = marker_get_actor(marker);
    if (box == nullptr || !TakesHits(box)) {
        return;
    }
    creature::PlayPackedAt(box, 30, 20000 / 32, 1023, 1000, 2000);
    sfx_play_id_pitch_volume(215, SizeOf(box).voicePitch, 30000);
    const bool egg = other != nullptr && marker_kind_get(other) == kEggMarkerKind;
    // With no other marker given, the hit counts as a blow of 5. On the big box, three blows and
    // five eggs make exactly 20.
    const int32_t hits = LocalInt(box, kHits) + (egg ? 1 : 5);
    LocalIntSet(box, kHits, hits);
    // The comparison is not for equality because mixed hits can overshoot: four eggs and a blow
    // make 9 on a box with 5 hit points.
    overlay8_box_boss_set_state(box, hits >= SizeOf(box).hitPoints ? kCollapsing : kKnockedBack);
    // An egg can hit from afar, and the puff appears at the player, so it is left out for eggs.
    if (!egg) {
        overlay8_box_boss_hit_puff(box);
    }
}

void overlay8_box_boss_update(ActorRecord* box) {
    if (actor_state_get(box) == kNew) {
        SetUp(box);
        // A box that SetUp did not remove goes on with the rest of the update in the same call,
        // with the state read afresh below.
        if (actor_removal_pending(box)) {
            return;
        }
    }
    const int32_t state = actor_state_get(box);
    const SkeletalAnimPlayer* skeletal = creature::Skeletal(box);
    const int32_t anim = skeletal != nullptr ? skel_anim_id_get(skeletal) : 0;
    // Without a skeleton the animation counts as finished: time 1 and ended. The states then still
    // advance instead of waiting for an end that never comes.
    const float t = skeletal != nullptr ? skel_anim_time_get(skeletal) : 1.0f;
    const bool ended = skeletal == nullptr || creature::SkelEnded(box);
    const Vec3f start = LocalVec(box, kStart);
    const Vec3f target = LocalVec(box, kTarget);
    if ((state == kRoaring || state == kHopping || state == kKnockedBack) && anim == kHopAnim) {
        // 0.6 is where the movement below ends, so this is the landing sound; the dust at 0.1
        // marks the take-off. Roaring is included because it goes over to the hop animation on the
        // spot.
        if (creature::SkelPassed(box, 0.6f)) {
            sfx_play_at(108, SizeOf(box).hopPitch + rand_range(-0.05f, 0.05f), 20000, &box->position, 500.0f, 1000.0f);
        }
        if (creature::SkelPassed(box, 0.1f)) {
            HopDust(box);
        }
    }
    switch (state) {
        case kWaiting:
            // Outside the challenge the player's nearness starts the fight. In the challenge
            // distance does not matter and the running flag starts it.
            if ((!flags_global_get(kChallengeFlag) && actor_player_within(box, kWakeReach)) ||
                (flags_global_get(kChallengeFlag) && flags_global_get(kRunningFlag))) {
                overlay8_box_boss_set_state(box, kRoaring);
            }
            break;
        case kRoaring:
            if (anim == kIdleAnim && ended) {
                creature::SkelSwitch(box, kHopAnim, 0.2f, 1.0f);
                creature::SkelMode(box, 1);
            }
            break;
        case kHopping:
        case kKnockedBack:
            // Tested by each box for itself while it hops or is pushed. The countdown stays the
            // shared signal, so a box that is still appearing freezes once it begins to hop.
            if (flags_global_get(kChallengeFlag) && gamestate_item_get(kCountdownItem) == 0) {
                flags_global_set(kRunningFlag, 0);
                flags_global_set(kWonFlag, 0);
                overlay8_box_boss_set_state(box, kTimedOut);
                break;
            }
            if (t >= 0.1f && t <= 0.6f) {
                // Maps animation time 0.1 to 0.6 onto 0 to 1: at 0.35 the box is halfway. Outside
                // that span the box stands still while its animation gathers and settles.
                const float f = (t - 0.1f) * 2.0f;
                box->position = Lerp(start, target, f);
                box->yaw = LocalFloat(box, kStartYaw) + (LocalFloat(box, kTargetYaw) - LocalFloat(box, kStartYaw)) * f;
            }
            if (ended) {
                // Hopping follows itself, and so each new hop aims at the player's position at
                // that moment. A push also ends here.
                overlay8_box_boss_set_state(box, kHopping);
            }
            break;
        case kCollapsing:
            // The slide takes the first 0.3 of the animation, halfway at 0.15; the limit then
            // holds the box at the target until it splits.
            box->position = Lerp(start, target, std::fmin(t / 0.3f, 1.0f));
            if (ended) {
                overlay8_box_boss_set_state(box, kSplit);
            }
            break;
        case kAppearing:
            if (ended) {
                overlay8_box_boss_set_state(box, kHopping);
            }
            break;
        default:
            break;
    }
}

void overlay8_box_boss_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* box = marker_get_actor(marker);
    // Until SetUp has run there is no valid size to draw with.
    if (box == nullptr || actor_state_get(box) == kNew) {
        return;
    }
    Vec3f rotation;
    marker_rotation_get(marker, &rotation);
    const BoxSize& size = SizeOf(box);
    // A box being knocked back shows value 2 of its three selectors, and 1 in every other drawn
    // state.
    const int32_t v = actor_state_get(box) == kKnockedBack ? 2 : 1;
    model_draw_selector_set(1, size.variant);
    static constexpr int32_t kSelectors[2][3] = { { 2, 4, 5 }, { 3, 6, 7 } };
    // Variant 1, the big box, sets selectors 2, 4 and 5; the smaller sizes set 3, 6 and 7.
    for (const int32_t selector : kSelectors[size.variant == 1 ? 0 : 1]) {
        model_draw_selector_set(selector, v);
    }
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, box);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    model_draw(gfx, mtx, &box->position, &rotation, size.size, nullptr, actor_model_cached(box));
}

void overlay8_box_boss_spawner_update(ActorRecord* spawner) {
    // State 1 marks the box as queued, so the spawner asks for it once.
    if (actor_state_get(spawner) != 0) {
        return;
    }
    // The same test as in SetUp, made here so that no box is queued for a fight already won.
    if (puzzlepiece_is_known(kPiece) && !flags_global_get(kChallengeFlag)) {
        actor_remove(spawner->marker);
        return;
    }
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kBigBox), spawnqueue_float_word(spawner->position.x),
                    spawnqueue_float_word(spawner->position.y), spawnqueue_float_word(spawner->position.z));
    actor_state_set(spawner, 1);
}
