// The box game (actor 822): struck, the box opens and its first creature explains;
// then, against a timer of 4799 ticks and a music track that speeds up, it sends out a
// creature every 2.9 s until ten reach the goal (progress flag 19) or the timer runs
// out. Freeing the box ends a timed challenge.
#include "core2/zp/flinsy_internal.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/gc/dialog.h"
#include "core2/gc/parade.h"
#include "core2/hud/hudcounters.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

using namespace race;

namespace flinsy {

// Returns 0 for a null owner and also for a marker that resolves to no actor.
float BoxGet(ActorMarker* owner, BoxField field) {
    const ActorRecord* box = owner != nullptr ? marker_get_actor(owner) : nullptr;
    return box != nullptr ? LocalFloat(box, field) : 0.0f;
}

void BoxSet(ActorMarker* owner, BoxField field, float value) {
    if (ActorRecord* box = owner != nullptr ? marker_get_actor(owner) : nullptr) {
        LocalFloatSet(box, field, value);
    }
}

} // namespace flinsy

using namespace flinsy;

namespace {

// A closed box wobbles while the player is near and closes again. A hit in either state leads to
// kOpening, a kStartPending of 0 leads on to kGameRunning, and a win and a loss both return the
// box to kClosed.
enum BoxState : int32_t { kClosed = 1, kWobbling = 2, kOpening = 3, kGameRunning = 4 };

constexpr int32_t kTimerItem = 0;
constexpr int32_t kChallengeItem = 6;
constexpr int32_t kToGoItem = 36;
constexpr int32_t kGameTicks = 4799;
constexpr int32_t kToWin = 10;
constexpr int32_t kWonFlag = 19;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kRunningMapFlag = 13;
constexpr int32_t kZoneGroup = 7;
constexpr int32_t kGameTrack = 104;
// The tempo value falls as the track speeds up. From 428571 to 233333 is a drop of 195238, which
// kTempoDrop spreads over 80 seconds, about 2440 per second; the three constants have to change
// together to keep that length.
constexpr float kTempoStart = 428571.0f;
constexpr float kTempoFloor = 233333.0f;
constexpr float kTempoDrop = 195238.0f / 80.0f;
constexpr float kSpawnInterval = 2.9f;
constexpr float kNearRange = 800.0f;
constexpr int32_t kCreatureKinds[] = { 818, 819, 820, 821 };
constexpr int32_t kMuncher = 823;
const Vec3f kMuncherPoints[] = { { -4165.0f, 73.0f, 4483.0f }, { -4292.0f, 73.0f, 5054.0f } };
const Vec3f kKnockPoint = { -3940.0f, 69.0f, 3570.0f };
constexpr int32_t kSnowColour[3] = { 220, 220, 230 };

// While this holds, flinsy_box_update returns early: no state runs, the box is not collidable and
// the zone group is off.
bool Inert() {
    return level_event_is_running() || flags_progress_get(kWonFlag);
}

// A non-zero sprite selects sprite particles and model is ignored; sprite 0 selects tinted model
// particles. A damping of 0 leaves the emitter's own bounce setting alone. Without an emitter the
// effect is skipped.
void Burst(const Vec3f& at, int32_t count, const EmitterFullPreset& motion, const EmitterScalePreset& size,
           float damping, int32_t drawFlags, int32_t sprite, int32_t model) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(count));
    if (emitter == nullptr) {
        return;
    }
    if (sprite != 0) {
        particle_emitter_set_sprite(emitter, sprite);
    } else {
        particle_emitter_set_color(emitter, kSnowColour);
        particle_emitter_set_model(emitter, model);
    }
    particle_emitter_set_position(emitter, &at);
    particle_emitter_apply_full_preset(emitter, &motion);
    particle_emitter_apply_scale_preset(emitter, &size);
    if (damping > 0.0f) {
        particle_emitter_set_bounce_damping(emitter, damping);
    }
    particle_emitter_set_draw_flags(emitter, drawFlags);
    particle_emitter_spawn(emitter, count);
}

// The box bursts open: sprite shards, single pieces and a puff of snow.
void OpenBurst(const ActorRecord* box) {
    constexpr EmitterFullPreset kShards = { { -300, 400, -300 }, { 300, 800, 300 }, { 0, -800, 0 },
                                            { 0, -800, 0 },      { -80, 80, -80 },  { 80, 80, 80 } };
    constexpr EmitterScalePreset kShardSize = { { 0.2f, 0.3f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f },
                                                { 0.0f, 0.02f }, { 2.0f, 2.5f }, 0.0f, 0.3f };
    constexpr EmitterScalePreset kPieceSize = { { 0.4f, 0.6f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f },
                                                { 0.0f, 0.02f }, { 2.0f, 2.5f }, 0.0f, 0.3f };
    constexpr EmitterFullPreset kSnow = { { -100, 0, -100 }, { 100, 100, 100 }, { 0, -10, 0 },
                                          { 0, -10, 0 },     { -80, 0, -80 },   { 50, 200, 80 } };
    constexpr EmitterScalePreset kSnowSize = { { 0.5f, 0.7f }, { 1.4f, 1.7f }, { 0.0f, 0.01f }, { 0.6f, 0.9f },
                                               0.0f, 0.01f };
    Burst(box->position, 24, kShards, kShardSize, 0.2f, 2, 1236, 0);
    // The model is set per emitter, so mixed pieces need 24 emitters of one particle each. A draw
    // of 0.55 gives 1808 + 5, model 1813.
    for (int32_t n = 0; n < 24; n++) {
        Burst(box->position, 1, kShards, kPieceSize, 0.2f, 2, 0, 1808 + static_cast<int32_t>(rand_unit() * 10.0f));
    }
    Burst(box->position, 8, kSnow, kSnowSize, 0.0f, 0, 0, 1792);
    sfx_play_id_pitch_volume(48, 1.0f, 32000);
}

void Play(ActorRecord* box, int32_t state, float phase, int32_t direction) {
    actor_state_play_at(box, state, phase, direction);
}

// Runs from the spawn queue, so it takes the marker and checks that the box still exists.
// kNextIndex holds the index spawned last: -1 gives 0 and kind 818, while 3 wraps to -1 and then
// 0, so 818 follows 821. Neither a hit nor GameStart resets it, so a new attempt carries on
// through the kinds.
void SpawnNext(uintptr_t marker) {
    ActorMarker* owner = reinterpret_cast<ActorMarker*>(marker);
    ActorRecord* box = marker_get_actor(owner);
    if (box == nullptr) {
        return;
    }
    float index = LocalFloat(box, kNextIndex);
    if (index >= 3.0f) {
        index = -1.0f;
    }
    index += 1.0f;
    LocalFloatSet(box, kNextIndex, index);
    const Vec3f at = box->position;
    if (ActorRecord* creature = actor_spawn_at(kCreatureKinds[static_cast<int32_t>(index)], &at,
                                               static_cast<int32_t>(box->yaw))) {
        creature->ownerMarker = owner;
    }
}

void SpawnMuncherPair(uintptr_t marker) {
    for (const Vec3f& at : kMuncherPoints) {
        if (ActorRecord* muncher = actor_spawn_at(kMuncher, &at, 170)) {
            muncher->ownerMarker = reinterpret_cast<ActorMarker*>(marker);
        }
    }
}

// Both endings call this to answer the music calls in flinsy_box_hit, which start the game track,
// fade the main music and adjust the location lock with 0.
void MusicStop() {
    music_track_fade_to(kGameTrack, 0, 4000);
    music_track_release(kGameTrack);
    music_main_fade(-1, 4000);
    music_location_lock_adjust(1);
}

void Vanish(uint64_t marker) {
    ActorRecord* box = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (box == nullptr) {
        return;
    }
    constexpr EmitterFullPreset kShards = { { -200, 200, -200 }, { 200, 400, 200 }, { 0, -800, 0 },
                                            { 0, -800, 0 },      { -100, 0, -100 }, { 100, 100, 100 } };
    constexpr EmitterScalePreset kShardSize = { { 0.4f, 0.8f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f },
                                                { 0.0f, 0.02f }, { 1.8f, 2.2f }, 0.0f, 0.7f };
    constexpr EmitterFullPreset kSnow = { { -200, 0, -200 }, { 200, 200, 200 }, { 0, -10, 0 },
                                          { 0, -10, 0 },     { -50, 0, -50 },   { 50, 200, 50 } };
    constexpr EmitterScalePreset kSnowSize = { { 0.8f, 1.2f }, { 1.4f, 2.0f }, { 0.0f, 0.01f }, { 1.2f, 1.8f },
                                               0.0f, 0.01f };
    Burst(box->position, 12, kShards, kShardSize, 0.6f, 3, 1236, 0);
    Burst(box->position, 12, kSnow, kSnowSize, 0.0f, 0, 0, 1792);
    LocalFloatSet(box, kHidden, 0.0f);
    sfx_play_at(48, 1.0f, 32000, &box->position, 1000.0f, 3500.0f);
    dialog_start(3091, 0, nullptr, nullptr, nullptr, nullptr);
}

// Runs 1.3 seconds after the win is seen. Vanish follows 2.3 seconds later, so the box bursts
// about 3.6 seconds after the win. Only the two field writes need the record; the camera and
// control calls run even if the box is gone.
void WonReward(uint64_t marker) {
    ActorRecord* box = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    Authority_Release();
    gamestate_item_set(kChallengeItem, 0);
    flags_progress_set(kWonFlag, 1);
    sfx_play_id_pitch_volume(1046, 818.0f / 1023.0f, 32000);
    camzone_enable_set(kZoneGroup, 0);
    delay_camera_reset(1.7f);
    delay_player_control(1.7f, PLAYER_CONTROL_POP_LOCK);
    delay_call_1(2.3f, Vanish, marker);
    if (box != nullptr) {
        LocalFloatSet(box, kGameOver, 1.0f);
        // Once the won flag is set, flinsy_box_draw skips the box unless this field is non-zero.
        // The 1 therefore keeps it on screen until Vanish writes 0.
        LocalFloatSet(box, kHidden, 1.0f);
    }
}

void FirstFrameSetUp(ActorRecord* box) {
    // A box freed in mid-game would otherwise leave the challenge item at 1.
    marker_free_callback_set(box->marker, [](ActorRecord*) { challenge_timer_stop(); });
    marker_collision_callbacks_set(box->marker, nullptr, nullptr, flinsy_box_hit);
    CounterSet(box, 0);
    LocalFloatSet(box, kGameOver, 0.0f);
    LocalFloatSet(box, kStartPending, 0.0f);
    LocalFloatSet(box, kHidden, 0.0f);
    LocalFloatSet(box, kNextIndex, -1.0f);
    camzone_enable_set(kZoneGroup, 0);
    // Here the box opens without a hit. kStartPending is raised after the resets above, because
    // Opening starts the game as soon as it finds 0.
    if (flags_global_get(kParadeFlag) && parade_current_value() == -1) {
        Play(box, kOpening, 0.001f, 1);
        LocalFloatSet(box, kStartPending, 1.0f);
    }
}

void Wobbling(ActorRecord* box) {
    creature::DurationSet(box, LocalFloat(box, kWobble));
    for (const float phase : { 0.02f, 0.15f, 0.28f, 0.63f, 0.81f }) {
        if (actor_anim_crossed(box, phase)) {
            sfx_play_at(152, 1.0f, 32000, &box->position, 400.0f, 2000.0f);
            break;
        }
    }
    // A wobble runs forwards or backwards depending on how kClosed started it, so crossing either
    // end of the animation finishes it.
    if (actor_anim_crossed(box, 0.999f) || actor_anim_crossed(box, 0.001f)) {
        Play(box, kClosed, 0.001f, 0);
    }
}

// Counter(box) holds the creatures still to come and kToGoItem is its copy for the game state.
// Both must be 10 before Running first looks, because a copy of 0 counts as a win.
void GameStart(ActorRecord* box) {
    delay_camera_reset(0.0f);
    player_requests_reset(0);
    // This phase is already past the 0.96 that Running asks for, and the spawn timer is set to 0
    // below, so the first creature of the game need not wait a full interval.
    Play(box, kGameRunning, 0.999f, 1);
    gamestate_item_set(kTimerItem, kGameTicks);
    gamestate_item_set(kChallengeItem, 1);
    CounterSet(box, kToWin);
    gamestate_item_set(kToGoItem, kToWin);
    spawnqueue_add1(SpawnMuncherPair, reinterpret_cast<uintptr_t>(box->marker));
    LocalFloatSet(box, kSpawnTimer, 0.0f);
    gamestate_lock_adjust(0);
    hud_counter_hide(20);
}

// Bursts at phase 0.3, queues the first creature at 0.999 and then holds this state until
// kStartPending is back at 0.
void Opening(ActorRecord* box) {
    if (actor_anim_crossed(box, 0.3f)) {
        OpenBurst(box);
    }
    if (actor_anim_crossed(box, 0.999f)) {
        spawnqueue_add1(SpawnNext, reinterpret_cast<uintptr_t>(box->marker));
    }
    if (LocalFloat(box, kStartPending) == 0.0f) {
        GameStart(box);
    }
}

// The copy in kToGoItem is refreshed last, so a counter that reaches 0 is seen as a win on the
// next update. The win is tested before the stopped challenge, so it stands if both are found in
// one update.
void Running(ActorRecord* box) {
    const float tempo = std::max(kTempoFloor, LocalFloat(box, kTempo) - frametime_delta() * kTempoDrop);
    LocalFloatSet(box, kTempo, tempo);
    music_track_set_tempo(kGameTrack, static_cast<int32_t>(tempo));
    if (gamestate_item_get(kToGoItem) == 0) {
        Play(box, kClosed, 0.001f, 1);
        music_track_play(45, 28000);
        MusicStop();
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_call_1(1.3f, WonReward, reinterpret_cast<uint64_t>(box->marker));
        delay_static_camera(0.9f, 12);
        gamestate_item_set(kToGoItem, Counter(box));
        gamestate_lock_adjust(1);
        return;
    }
    // GameStart set this item to 1, so 0 means the challenge ended without a win. The box goes
    // back to kClosed, where a new hit can start another attempt.
    if (gamestate_item_get(kChallengeItem) == 0) {
        Authority_Release();
        Play(box, kClosed, 0.001f, 0);
        CounterSet(box, 0);
        gamestate_item_set(kChallengeItem, 0);
        music_track_play(60, 28000);
        camzone_enable_set(kZoneGroup, 0);
        LocalFloatSet(box, kGameOver, 1.0f);
        MusicStop();
        gamestate_lock_adjust(1);
        return;
    }
    // The timer counts down only while the phase is above 0.96. A spawn sets it to 2.9, and the
    // next one comes on the first update that finds it at 0 or below.
    if (creature::Phase(box) > 0.96f) {
        if (LocalFloat(box, kSpawnTimer) <= 0.0f) {
            spawnqueue_add1(SpawnNext, reinterpret_cast<uintptr_t>(box->marker));
            LocalFloatSet(box, kSpawnTimer, kSpawnInterval);
        } else {
            LocalFloatSet(box, kSpawnTimer, LocalFloat(box, kSpawnTimer) - frametime_delta());
        }
    }
    gamestate_item_set(kToGoItem, Counter(box));
}

} // namespace

void challenge_timer_stop(void) {
    gamestate_item_set(kChallengeItem, 0);
}

bool overlay9_map_flag13(void) {
    return flags_map_get(kRunningMapFlag) != 0;
}

bool overlay9_player_within_800(ActorMarker* marker) {
    const ActorRecord* actor = marker_get_actor(marker);
    return actor != nullptr && actor_player_within_active(actor, kNearRange);
}

void flinsy_box_update(ActorRecord* box) {
    const int32_t state = actor_state_get(box);
    // Written before the early return, so overlay9_map_flag13 also stays current for an inert box.
    // A state change made further down shows on the next update.
    flags_map_set(kRunningMapFlag, state != kClosed && state != kWobbling ? 1 : 0);
    if (Inert()) {
        DrawDeferred(box, false);
        marker_collidable_clear(box);
        camzone_enable_set(kZoneGroup, 0);
        return;
    }
    DrawDeferred(box, true);
    marker_collidable_set(box);
    if (FirstFrame(box)) {
        FirstFrameSetUp(box);
    }
    // This comes before the switch, so while the flag is set Opening cannot find 0 and start the
    // game.
    if (flags_global_get(kParadeFlag)) {
        LocalFloatSet(box, kStartPending, 1.0f);
    }
    // The state is read again because FirstFrameSetUp may have moved the box to kOpening.
    switch (actor_state_get(box)) {
        case kClosed:
            if (actor_player_within_active(box, kNearRange)) {
                const bool even = (game_frame_count() & 1) == 0;
                Play(box, kWobbling, even ? 0.001f : 0.999f, even ? 1 : 0);
                actor_anim_mode_once(box);
                LocalFloatSet(box, kWobble, 1.4f + rand_unit() * 0.6f);
            }
            break;
        case kWobbling:
            Wobbling(box);
            break;
        case kOpening:
            Opening(box);
            break;
        case kGameRunning:
            Running(box);
            break;
        default:
            break;
    }
}

// Starts the opening, not the game: music, tempo and camera are set here, while the timer and
// counter wait for GameStart. A hit on an opening or running box fails the state test, so it
// cannot restart the music or the tempo.
void flinsy_box_hit(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    ActorRecord* box = marker_get_actor(marker);
    const int32_t state = actor_state_get(box);
    if ((state != kClosed && state != kWobbling) || !PortEnhancements_VanillaBehavior(69, true, marker, other, flag)) {
        return;
    }
    marker_collidable_clear(box);
    delay_static_camera(0.0f, 10);
    delay_camera_release(0.1f);
    player_requests_reset(1);
    player_interrupt_bounce(&kKnockPoint);
    camzone_enable_set(kZoneGroup, 1);
    LocalFloatSet(box, kGameOver, 0.0f);
    music_track_play(kGameTrack, 25000);
    music_main_fade(0, 4000);
    music_location_lock_adjust(0);
    LocalFloatSet(box, kTempo, kTempoStart);
    music_track_set_tempo(kGameTrack, static_cast<int32_t>(kTempoStart));
    Play(box, kOpening, 0.001f, 1);
    actor_anim_mode_once(box);
    LocalFloatSet(box, kStartPending, 1.0f);
}

void flinsy_box_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // kHidden is 0 except between WonReward and Vanish, so a level event at other times hides the
    // box as well.
    if (Inert() && LocalFloat(marker_get_actor(marker), kHidden) == 0.0f) {
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
}
