// The timed chamber of the water pyramid (controller actor 793, invisible): stepping
// into its trigger area (mover 401) shuts the door behind the player (mover 410) and
// starts a 59 s countdown with its own music; the safe spot at the far end opens the
// door again. Time running out holds the player high, drops the chamber floor (mover
// 400) and throws the player out. Level flags 21 to 23 show each hint once a visit.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

using namespace desert;

namespace {

// Runs the chamber as a state machine: the update watches the player's place, the running item and
// the floor, and overlay4_water_room_set_state carries out each change, judging by the old and the
// new state together. From waiting, the trigger leads to running, which ends at the safe spot or
// when time is over. Time over moves on through delayed calls, to held after 1 s and dropping
// after 2 s, and reaches done once the floor stops. Stepping out of the safe spot starts a full
// countdown again.
enum RoomState { kDone = 0, kWaiting = 1, kRunning = 2, kTimeOver = 3, kDropping = 4, kSafe = 5, kHeld = 6 };

// Local words: the arrivals at the safe spot and the hint timer (seconds).
constexpr int32_t kArrivals = 0;
constexpr int32_t kHintTimer = 1;

constexpr int32_t kTrigger = 401;
constexpr int32_t kDoor = 410;
constexpr int32_t kFloor = 400;
constexpr int32_t kTrack = 38;
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kRunningItem = 6;
constexpr int32_t kCountdown = 3539;
constexpr int32_t kWaitHintFlag = 21;
constexpr int32_t kRunHintFlag = 22;
constexpr int32_t kSafeHintFlag = 23;
constexpr int32_t kPiece = 65;
constexpr int32_t kOutInterrupt = 38;
constexpr float kSafeX = -1750.0f;
// Leaving is tested 50 units past kSafeX, so a player standing near x = -1750 does not flip the
// room back and forth. At x = -1720 a safe room stays safe, while a running room does not yet
// become safe.
constexpr float kLeaveSafeX = -1700.0f;
constexpr float kSafeZMin = 80.0f;
constexpr float kSafeZMax = 350.0f;
constexpr float kFarSideX = 1500.0f;
constexpr float kHeldHeight = 2000.0f;
const Vec3f kShut = { 0.0f, 0.0f, 0.0f };
const Vec3f kOpenOffset = { 460.0f, 1400.0f, 0.0f };

// The volume is divided by 32 in whole numbers, so 24992 becomes 781 and a remainder would be
// lost.
void Packed(uint32_t sound, uint32_t volume, uint32_t pitch) {
    sfx_play_packed(creature::Packed(sound, volume / 32, pitch));
}

void Door(const Vec3f& from, const Vec3f& to, float duration) {
    if (EnvMover* door = envobj_find_mover(kDoor)) {
        envobj_move_start2(door, &from, &to, duration, 1);
    }
}

void Hint(int32_t textId, int32_t flags, int32_t levelFlag) {
    if (!flags_level_get(levelFlag)) {
        dialog_start(textId, flags, nullptr, nullptr, nullptr, nullptr);
        flags_level_set(levelFlag, 1);
    }
}

// Runs on entry to kRunning from the trigger and from the safe spot alike, so the count goes back
// to its full 3539 both times.
void Close() {
    music_main_fade(0, 4000);
    music_track_play(kTrack, 30000);
    gamestate_item_set(kCountdownItem, kCountdown);
    gamestate_item_set(kRunningItem, 1);
    Door(kOpenOffset, kShut, 1.0f);
    Packed(1014, 24992, 818);
    Packed(1014, 24992, 716);
    Packed(1014, 24992, 511);
    Vec3f player;
    player_pos_get(&player);
    delay_sfx_play(1.0f, 127, 1.0f, 32000);
    // A player beyond x = 1500 gets the camera scene with control locked, and the pop at 1.2 s
    // must match the lock at 0 s. One stepping out of the safe spot, just past x = -1700, keeps
    // control.
    if (player.x > kFarSideX) {
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, 8);
        delay_camera_release(1.2f);
        delay_camera_reset(1.2f);
        delay_player_control(1.2f, PLAYER_CONTROL_POP_LOCK);
    }
    Hint(2690, 4, kRunHintFlag);
}

void StopCountdown() {
    music_main_fade(-1, 400);
    music_track_fade_to(kTrack, 0, 400);
    music_track_release(kTrack);
    gamestate_item_set(kRunningItem, 0);
}

void Drop() {
    Packed(1014, 29984, 1023);
    Packed(1014, 28992, 818);
    Packed(1014, 28000, 716);
    Packed(1014, 30976, 511);
    sfx_play_id_volume(82, 32760);
    // The dropping state waits for this tween to end. With no floor mover found, the next update
    // goes straight on to done.
    if (EnvMover* floor = envobj_find_mover(kFloor)) {
        envobj_tween_start(floor, 0.0f, -1700.0f, 1.0f, 1);
    }
}

void ThrowOut() {
    Packed(127, 32736, 613);
    Packed(127, 32704, 818);
    sfx_play_id_volume(127, 32760);
    player_interrupt(kOutInterrupt);
}

void Arrive(ActorRecord* room) {
    Door(kShut, kOpenOffset, 0.0f);
    LocalIntSet(room, kArrivals, LocalInt(room, kArrivals) + 1);
    // Arrivals are counted from the room's setup, so this track starts on the first one only,
    // while the door opens on each.
    if (LocalInt(room, kArrivals) == 1) {
        music_track_play(45, 32767);
    }
    Hint(2691, 4, kSafeHintFlag);
}

// The state stays at kRunning, so a first update that still finds it there can take the countdown
// up again.
void Free(ActorRecord* room) {
    if (actor_state_get(room) == kRunning) {
        music_track_fade_to(kTrack, 0, 32767);
        gamestate_item_set(kRunningItem, 0);
    }
}

void SetStateLater(float delay, const ActorRecord* room, int32_t state) {
    // The marker is passed because actor records can move in their array before the delay ends;
    // the callback looks the record up again and drops the change if there is none.
    delay_call_2(delay, overlay4_water_room_set_state_cb, reinterpret_cast<uintptr_t>(room->marker),
                 static_cast<uint64_t>(state));
}

} // namespace

// Changes go through here rather than through StateBits, since the side effects depend on both
// states. The new state is stored last, after all the effects have run.
void overlay4_water_room_set_state(ActorRecord* room, int32_t state) {
    const int32_t old = actor_state_get(room);
    LocalFloatSet(room, kHintTimer, 0.0f);
    if (state == kRunning) {
        Close();
    }
    if (old == kRunning && state != kRunning) {
        StopCountdown();
    }
    switch (state) {
        case kTimeOver:
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            delay_music_play(0.0f, 62, 32767);
            // The update has no case for kTimeOver or kHeld, so these two delayed calls carry the
            // room on. Held comes first, so the player is locked at height 2000 a second before
            // the floor drops.
            SetStateLater(1.0f, room, kHeld);
            SetStateLater(2.0f, room, kDropping);
            break;
        case kDropping:
            Drop();
            break;
        default:
            break;
    }
    if (old == kDropping && state != kDropping) {
        ThrowOut();
    }
    if (state == kHeld) {
        Vec3f at;
        player_pos_get(&at);
        at.y = kHeldHeight;
        player_lock_push_at(4, &at);
    } else if (state == kSafe) {
        Arrive(room);
    }
    StateBits(room, state);
}

void overlay4_water_room_set_state_cb(uint64_t marker, uint64_t state) {
    if (ActorRecord* room = marker_get_actor(reinterpret_cast<ActorMarker*>(static_cast<uintptr_t>(marker)))) {
        overlay4_water_room_set_state(room, static_cast<int32_t>(state));
    }
}

void overlay4_water_room_free(ActorRecord* room) {
    Free(room);
}

void overlay4_water_room_update(ActorRecord* room) {
    if (FirstUpdate(room)) {
        marker_free_callback_set(room->marker, overlay4_water_room_free);
        // A room still marked running resumes: the count is not set back to 3539 and the door is
        // not moved.
        if (actor_state_get(room) == kRunning) {
            music_track_fade_to(kTrack, 30000, 30000);
            gamestate_item_set(kRunningItem, 1);
        } else {
            Door(kShut, kOpenOffset, 0.0f);
            LocalIntSet(room, kArrivals, 0);
            // Stored directly first, so that set_state sees kDone as the old state and neither
            // stops a countdown nor throws the player out.
            StateBits(room, kDone);
            overlay4_water_room_set_state(room, kWaiting);
            // Must follow set_state, which zeroes the hint timer; at zero the waiting hint would
            // not be shown.
            LocalFloatSet(room, kHintTimer, 1.0f);
        }
        if (puzzlepiece_is_collected(kPiece)) {
            flags_level_set(kSafeHintFlag, 1);
        }
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    switch (actor_state_get(room)) {
        case kWaiting: {
            const EnvMover* trigger = envobj_find_mover(kTrigger);
            if (trigger != nullptr && envobj_bounds_contain_xz(trigger, &player)) {
                overlay4_water_room_set_state(room, kRunning);
                break;
            }
            const float hint = LocalFloat(room, kHintTimer);
            if (!flags_level_get(kWaitHintFlag) && hint > 0.0f) {
                LocalFloatSet(room, kHintTimer, hint - frametime_delta());
                if (LocalFloat(room, kHintTimer) <= 0.0f) {
                    Hint(2689, 0, kWaitHintFlag);
                }
            }
            break;
        }
        case kRunning:
            // Tested before the running item, so reaching the safe spot on the frame the time runs
            // out still counts.
            if (player.x <= kSafeX && player.z >= kSafeZMin && player.z <= kSafeZMax) {
                overlay4_water_room_set_state(room, kSafe);
            } else if (gamestate_item_get(kRunningItem) == 0) {
                overlay4_water_room_set_state(room, kTimeOver);
            }
            break;
        case kSafe:
            if (player.x > kLeaveSafeX) {
                overlay4_water_room_set_state(room, kRunning);
            }
            break;
        case kDropping: {
            const EnvMover* floor = envobj_find_mover(kFloor);
            if (floor == nullptr || envobj_motion_state_get(floor) != 0) {
                overlay4_water_room_set_state(room, kDone);
            }
            break;
        }
        default:
            break;
    }
}
