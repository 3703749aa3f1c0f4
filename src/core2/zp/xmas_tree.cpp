// The tree challenge (the tree, actor 351, and its switch, actor 824): once the box game
// is won the switch comes up; three strikes test the tree's lights and start a timed
// challenge of 3599 ticks through the star ring. The ring's report completes the tree
// (level flag 41) and leaves for map 83; a time-out resets the switch. A partner's
// completion (bit 1 of puzzle 10 on map 83) lights the tree and ends a running challenge
// without reward.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "port/Network/KelstoGame.h"

using namespace race;

namespace {

// Runs the tree and its switch as two state machines that hand over through map flag 2. The switch
// sets the flag once its press animation is nearly through, and the waiting tree then goes through
// the lights test into the challenge. Map flag 3 ends the challenge as won and challenge item 6
// back at 0 ends it as lost; on a loss the tree clears flag 2, which lets the switch rise again.
// Level flag 41 or collected piece 47 overrides both machines near the top of their updates.
enum TreeState : int32_t { kDark = 1, kWaiting = 2, kLightsTest = 3, kChallenge = 4, kFailed = 5, kDone = 6 };
// The values line up with entries 1 to 3 of kTreeSwitchAnims, so kUp (2) plays { 495, 0.6 };
// renumber both together.
enum SwitchState : int32_t { kHidden = 1, kUp = 2, kPressed = 3 };

constexpr int32_t kTimerItem = 0;
constexpr int32_t kChallengeItem = 6;
constexpr int32_t kChallengeTicks = 3599;
constexpr int32_t kBoxGameWonFlag = 19;
constexpr int32_t kCompleteFlag = 41;
constexpr int32_t kPiece = 47;
constexpr int32_t kLightsMapFlag = 0;
constexpr int32_t kSwitchMapFlag = 2;
constexpr int32_t kRingMapFlag = 3;
constexpr int32_t kStarMap = 83;
constexpr int32_t kStarPuzzle = 10;
constexpr int32_t kCameraScript = 26;
constexpr int32_t kLightsSound = 1045;
constexpr int32_t kStrikesToStart = 3;
// The tree's timer and the switch's.
constexpr int32_t kTimer = 0;
const Vec3i kSwitchPoint = { -4640, 106, 6469 };

// Each actor has its own slot 0: the tree counts it down by frame time, while the switch stores
// just 0 or 1 in it as a latch.
float Timer(const ActorRecord* actor) {
    return LocalFloat(actor, kTimer);
}

void TimerSet(ActorRecord* actor, float value) {
    LocalFloatSet(actor, kTimer, value);
}

// Counter and map flag 0 must change together, since the draw reads the counter and the blink
// sound reads the flag.
void Lights(ActorRecord* tree, bool on) {
    CounterSet(tree, on ? 1 : 0);
    flags_map_set(kLightsMapFlag, on ? 1 : 0);
}

bool CompletedByTeam() {
    return (PuzzleStep_GetBitsForMap(kStarMap, kStarPuzzle) & 1) != 0;
}

void SoundPlay(ActorRecord* tree) {
    const uint8_t slot = creature::Slot(tree);
    if (slot == 0) {
        return;
    }
    if (sfx_slot_is_playing(slot)) {
        sfx_slot_stop(slot);
    }
    sfx_slot_set_pitch(slot, 0.9f + rand_unit() * 0.2f);
    sfx_slot_play(slot);
}

void SoundOnBlink(ActorRecord* tree) {
    const bool lit = flags_map_get(kLightsMapFlag) != 0;
    const uint8_t slot = creature::Slot(tree);
    // In the lights test the sound plays when the lights are on and the last sound has ended. In
    // kFailed it marks each blink to dark instead, and cuts off a sound still playing.
    if (actor_state_get(tree) != kFailed ? lit && slot != 0 && !sfx_slot_is_playing(slot) : !lit) {
        SoundPlay(tree);
    }
}

// Toggles the lights on roughly one call in five, so the flicker is irregular and its rate follows
// the frame rate. The timer drops on every call, toggled or not, or the blinking phase would not
// end.
void Blink(ActorRecord* tree) {
    if (rand_unit() < 0.2f) {
        Lights(tree, Counter(tree) == 0);
        SoundOnBlink(tree);
    }
    TimerSet(tree, Timer(tree) - frametime_delta());
}

// Leaves map flag 2 alone. After a failure Challenge has already cleared it; were it still set,
// kWaiting would start a new test on the next update.
void Reset(ActorRecord* tree) {
    actor_state_set(tree, kWaiting);
    CounterSet(tree, 0);
    flags_map_set(kLightsMapFlag, 0);
}

void SpawnSwitch() {
    actor_spawn_at_int(824, &kSwitchPoint, 350);
}

// The tree is looked up from its marker only when the queued call runs; without a tree no ring
// appears. The offset is in world axes and ignores the yaw: a tree at x 100, z 200 puts the ring
// at 120, 225.
void SpawnRing(uintptr_t marker) {
    const ActorRecord* tree = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (tree == nullptr) {
        return;
    }
    const Vec3f at = tree->position;
    if (ActorRecord* ring = actor_spawn_at(825, &at, static_cast<int32_t>(tree->yaw))) {
        ring->position.x += 20.0f;
        ring->position.z += 25.0f;
    }
}

void Complete() {
    flags_level_set(kCompleteFlag, 1);
    music_map_suspend_location();
    flags_global_set(14, 1);
    gameloop_map_change_request(kStarMap, 1, 0);
}

// Runs as the marker's free callback: clearing the challenge item keeps a running challenge from
// outliving the tree, and the sound slot is given back.
void Free(ActorRecord* tree) {
    gamestate_item_set(kChallengeItem, 0);
    creature::SlotRelease(tree);
}

// The ride sled on its way down (map flag 9 without map flag 1).
bool SledDescending() {
    return flags_map_get(9) && !flags_map_get(1);
}

void TreeFirstFrame(ActorRecord* tree) {
    DrawDeferred(tree, true);
    marker_collidable_clear(tree);
    marker_free_callback_set(tree->marker, Free);
    if (creature::Slot(tree) == 0) {
        const uint8_t slot = sfx_slot_alloc_sound(kLightsSound, 3);
        if (slot != 0) {
            sfx_slot_set_volume(slot, 28000);
        }
        creature::SlotSet(tree, slot);
    }
    spawnqueue_add0(SpawnSwitch);
    spawnqueue_add1(SpawnRing, reinterpret_cast<uintptr_t>(tree->marker));
    // With the box game already won the tree skips kDark. A flag 2 left set would start the lights
    // test without a strike, so it is cleared too.
    if (flags_progress_get(kBoxGameWonFlag)) {
        actor_state_set(tree, kWaiting);
        CounterSet(tree, 0);
        flags_map_set(kLightsMapFlag, 0);
        flags_map_set(kSwitchMapFlag, 0);
    }
}

// From 2.0 the lights are dark down to 1.8, flicker to 0.2 and stay lit to 0. Below 0 the timer
// stands still and each update asks for the camera script's end before the challenge starts. The
// test for a negative timer must precede the one for 0.2, which would otherwise catch it and hold
// the tree here.
void LightsTest(ActorRecord* tree) {
    const float timer = Timer(tree);
    if (timer > 1.8f) {
        Lights(tree, false);
        TimerSet(tree, timer - frametime_delta());
    } else if (timer < 0.0f) {
        if (camera_script_is_idle()) {
            actor_state_set(tree, kChallenge);
            Lights(tree, true);
            gamestate_item_set(kTimerItem, kChallengeTicks);
            // Must be 1 before the next update, because Challenge takes 0 for a time-out.
            gamestate_item_set(kChallengeItem, 1);
        }
    } else if (timer < 0.2f) {
        Lights(tree, true);
        TimerSet(tree, timer - frametime_delta());
    } else {
        Blink(tree);
    }
}

void Challenge(ActorRecord* tree) {
    // Testing the ring first lets a win count even when the time runs out in the same frame.
    if (flags_map_get(kRingMapFlag)) {
        actor_state_set(tree, kDone);
        Lights(tree, true);
        gamestate_item_set(kChallengeItem, 0);
        creature::SlotRelease(tree);
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        // The update does nothing in kDone, so this call is queued once although level flag 41
        // follows only half a second later.
        delay_call(0.5f, Complete);
    } else if (gamestate_item_get(kChallengeItem) == 0) {
        actor_state_set(tree, kFailed);
        flags_map_set(kSwitchMapFlag, 0);
        // 0.1 lands straight in the last phase of Failed: lights off, then back to kWaiting. The
        // full 2.0, with music and camera, needs both no running level event and no descending
        // sled.
        TimerSet(tree, 0.1f);
        if (!level_event_is_running() && !SledDescending()) {
            music_track_play(60, 28000);
            camera_script_start(kCameraScript);
            TimerSet(tree, 2.0f);
        }
    }
}

void Failed(ActorRecord* tree) {
    const float timer = Timer(tree);
    if (timer < 0.0f) {
        Reset(tree);
    } else if (timer > 1.8f) {
        Lights(tree, true);
        TimerSet(tree, timer - frametime_delta());
    } else if (timer < 0.2f) {
        Lights(tree, false);
        TimerSet(tree, timer - frametime_delta());
    } else {
        Blink(tree);
    }
}

void SwitchRaise(ActorRecord* actor) {
    actor_state_play_at(actor, kUp, 0.05f, 1);
    actor_anim_mode_once(actor);
    marker_collidable_set(actor);
    CounterSet(actor, 0);
}

void SwitchBurst(const ActorRecord* actor) {
    constexpr EmitterFullPreset kMotion = { { -200, -100, -200 }, { 200, 300, 200 }, { 0, -200, 0 },
                                            { 0, -200, 0 },       { -100, -80, -70 }, { 100, 100, 70 } };
    constexpr EmitterScalePreset kSize = { { 0.4f, 0.6f }, { 0.8f, 1.8f }, { 0.0f, 0.01f }, { 0.5f, 1.4f }, 0.0f, 0.01f };
    ParticleEmitter* emitter = particle_emitter_new(32);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, 1815);
    particle_emitter_set_position(emitter, &actor->position);
    particle_emitter_apply_full_preset(emitter, &kMotion);
    particle_emitter_apply_scale_preset(emitter, &kSize);
    particle_emitter_spawn(emitter, 32);
}

} // namespace

void xmas_tree_update(ActorRecord* tree) {
    if (FirstFrame(tree)) {
        TreeFirstFrame(tree);
    }
    tree->flagWord = (tree->flagWord | ACTOR_FLAG_PART_ALWAYS) & ~ACTOR_FLAG_BIT23;
    if (!flags_level_get(kCompleteFlag) && CompletedByTeam()) {
        flags_level_set(kCompleteFlag, 1);
        // The return below keeps Challenge from running again, so its item has to be cleared here.
        if (actor_state_get(tree) == kChallenge) {
            gamestate_item_set(kChallengeItem, 0);
            flags_map_set(kSwitchMapFlag, 0);
        }
    }
    if (puzzlepiece_is_collected(kPiece) || flags_level_get(kCompleteFlag)) {
        Lights(tree, true);
        return;
    }
    switch (actor_state_get(tree)) {
        case kDark:
            Lights(tree, false);
            if (flags_progress_get(kBoxGameWonFlag)) {
                Reset(tree);
            }
            break;
        case kWaiting:
            if (flags_map_get(kSwitchMapFlag)) {
                actor_state_set(tree, kLightsTest);
                TimerSet(tree, 2.0f);
                music_track_play(97, 28000);
                camera_script_start(kCameraScript);
                dialog_start(3092, 0, nullptr, nullptr, nullptr, nullptr);
            }
            break;
        case kLightsTest:
            LightsTest(tree);
            break;
        case kChallenge:
            Challenge(tree);
            break;
        case kFailed:
            Failed(tree);
            break;
        default:
            break;
    }
}

void xmas_tree_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* tree = marker_get_actor(marker);
    model_draw_selector_set(5, Counter(tree));
    // Selector 6 marks a dark tree whose box game is won: that gives 0 for selector 5 and 1 for 6,
    // a lit tree gives 1 and 0, and a dark tree before the win gives 0 for both.
    model_draw_selector_set(6, flags_progress_get(kBoxGameWonFlag) && Counter(tree) == 0 ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

void tree_switch_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) != kUp) {
        return;
    }
    CounterSet(actor, Counter(actor) + 1);
    // Strikes 1 to 3 play the tune; a further one landing before the update moves on to kPressed
    // is silent.
    if (Counter(actor) < 4) {
        music_track_play(43, 28000);
    }
}

void tree_switch_update(ActorRecord* actor) {
    // Stands before the first-frame setup, so a finished challenge shows the switch pressed from
    // the start. The state check keeps the pose from being restarted on each update.
    if (puzzlepiece_is_collected(kPiece) || flags_level_get(kCompleteFlag)) {
        DrawDeferred(actor, true);
        marker_collidable_clear(actor);
        if (actor_state_get(actor) != kPressed) {
            actor_state_play_at(actor, kPressed, 0.95f, 0);
        }
        return;
    }
    if (FirstFrame(actor)) {
        DrawDeferred(actor, true);
        marker_collidable_clear(actor);
        marker_collision_callbacks_set(actor->marker, nullptr, nullptr, tree_switch_hit);
        actor_state_play_at(actor, kHidden, 0.05f, 1);
        CounterSet(actor, 0);
        TimerSet(actor, 0.0f);
    }
    if (actor_state_get(actor) == kHidden) {
        actor->drawWord &= ~ACTOR_DRAWN;
    } else {
        actor->drawWord |= ACTOR_DRAWN;
    }
    switch (actor_state_get(actor)) {
        case kHidden:
            if (flags_progress_get(kBoxGameWonFlag) && !flags_map_get(kSwitchMapFlag)) {
                SwitchRaise(actor);
            }
            break;
        case kUp:
            if (actor_anim_crossed(actor, 0.2f)) {
                SwitchBurst(actor);
            }
            if (Counter(actor) >= kStrikesToStart) {
                actor_state_play_at(actor, kPressed, 0.05f, 1);
                actor_anim_mode_once(actor);
                sfx_play_id_pitch_volume(1046, 818.0f / 1023.0f, 32000);
                marker_collidable_clear(actor);
                TimerSet(actor, 0.0f);
            }
            break;
        case kPressed:
            // The timer is a latch: 0 while the press animation runs, 1 once flag 2 has been set.
            // Without it the flag, still clear during the press, would raise the switch again at
            // once. The exact comparisons hold because just 0.0 and 1.0 are stored.
            if (Timer(actor) == 0.0f && actor_anim_crossed(actor, 0.95f)) {
                TimerSet(actor, 1.0f);
                flags_map_set(kSwitchMapFlag, 1);
            } else if (Timer(actor) == 1.0f && !flags_map_get(kSwitchMapFlag)) {
                SwitchRaise(actor);
            }
            break;
        default:
            break;
    }
}

void tree_switch_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    model_draw_selector_set(1, 0);
    model_draw_selector_set(2, 1);
    actor_draw(marker, gfx, mtx, vtx);
}
