// "zkjig": the dance with a collected Plinket (68), which counts the piece and, when it
// completes the level's set, goes on to the level-complete state (52; 70 in the bee
// form). A piece that cannot be danced for is awarded at once.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/dancepiece.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/hud/plinketscore.h"
#include "core2/zk/dance.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// A collected piece arrives as a marker, is steered by numbered commands while the player dances,
// gets counted, and is let go. dance_enter decides before the count whether this piece completes
// the level, and dance_exit finishes the count and the piece however the dance ends. From there
// the flow leads to the level-complete state, to the final map when everything is collected, or to
// a dialog. The award without a dance does the same work through player flags and delayed
// callbacks. movestate_dance_marker_set has to run before dance_enter, which already commands the
// piece.
constexpr MoveStateId kDance = 68;
constexpr MoveStateId kLevelComplete = 52;
constexpr int32_t kFlagPlinketPending = 7;
constexpr int32_t kFlagForcedFall = 15;
constexpr int32_t kFlagLevelComplete = 26;
constexpr int32_t kDanceTrack = 13;
constexpr int32_t kCompleteTrack = 66;
constexpr int32_t kCameraMode = 12;
constexpr int32_t kFinalMap = 149;
constexpr int32_t kAllPlinketsFlag = 252;
constexpr int32_t kAllPlinkets = 100;
constexpr int32_t kMusicSlot = 12;
constexpr int32_t kBehaviourDanceAllowed = 9;
constexpr int32_t kBehaviourCompleteCount = 119;
constexpr int32_t kBehaviourLevelComplete = 120;
constexpr int32_t kLockWarp = 2;
constexpr PlayerInterruptId kInterruptRespawn = 38;
constexpr PlayerInterruptId kInterruptPlinket = 9;

// Held from movestate_dance_marker_set until EndPiece; while it is null, Piece() answers null.
ActorMarker* sPiece;
// Tells dance_exit whether the animation got far enough to count the piece, so a dance cut short
// still counts it, and a full one does not count it twice.
bool sCounted;
bool sComplete;
// Says that the dance led here: the music is then ducked already, and the warp was left for
// level_complete_exit to make.
bool sFromDance;

ActorRecord* Piece() {
    return sPiece != nullptr ? marker_get_actor(sPiece) : nullptr;
}

void EndPiece() {
    // The command goes first, because Piece() finds the actor through sPiece.
    dance_actor_command(Piece(), 5);
    sPiece = nullptr;
}

void CountPiece() {
    gamestate_item_increment(ITEM_PLINKETS_IN_LEVEL);
}

bool AllCollected() {
    // Both parts are needed: a total of 100 does not count while the progress flag is unset.
    return puzzlepiece_total() == kAllPlinkets && flags_progress_get(kAllPlinketsFlag);
}

void WarpToFinalMap() {
    gameloop_map_change_request(kFinalMap, 0, 1);
}

void FaceCamera() {
    heading_set_target(player_yaw_to_camera());
}

void PieceFollows() {
    dance_actor_command(Piece(), 4);
}

void MainMusicBack() {
    music_main_fade_request(-1, 4000, kMusicSlot);
}

void CompletionCallback() {
    // Runs after plinket_award_undanced has counted the piece, so the test is for 10; dance_enter
    // runs before the count and tests for 9.
    const bool complete = PortEnhancements_VanillaBehavior(kBehaviourLevelComplete,
                                                           gamestate_item_get(ITEM_PLINKETS_IN_LEVEL) == 10 ? 1 : 0);
    if (complete) {
        if (AllCollected()) {
            // At 4.1 the warp comes just after the music callback, which is set for 4.0 below.
            delay_call(4.1f, WarpToFinalMap);
        }
        if (PortEnhancements_VanillaBehavior(kBehaviourDanceAllowed, 1)) {
            delay_call(4.0f, MainMusicBack);
        } else {
            MainMusicBack();
        }
        music_track_play_default(kCompleteTrack);
        return;
    }
    // The level is not complete, so no track has to play out first and both steps happen at once.
    if (AllCollected()) {
        WarpToFinalMap();
    }
    MainMusicBack();
}

void DanceDialog(int32_t piece) {
    const int32_t total = puzzlepiece_total();
    // The first match wins, so a total of 2 on map 2 hides the dialogs tied to a piece. Piece 23
    // speaks as long as level flags 0 and 1 are not both set.
    if (total == 2 && map_current_id() == 2) {
        dialog_start(2897, 14, nullptr, nullptr, nullptr, nullptr);
    } else if (piece == 19) {
        dialog_start(2582, 4, nullptr, nullptr, nullptr, nullptr);
    } else if (piece == 23 && !(flags_level_get(0) != 0 && flags_level_get(1) != 0)) {
        dialog_start(3373, 4, nullptr, nullptr, nullptr, nullptr);
    }
}

// What the level-complete states share on the way in.
void CompleteStart() {
    player_flag_clear(kFlagLevelComplete);
}

} // namespace

bool movestate_is_68(int32_t state) {
    return state == kDance;
}

void movestate_dance_marker_set(ActorMarker* marker) {
    sPiece = marker;
}

void plinket_count_increment(void) {
    CountPiece();
}

void dance_enter(void) {
    int32_t count = 9;
    // The count is passed by address, so the hook can change the number that the test below
    // compares with. Left alone it is 9, and the piece being danced for makes ten.
    PortEnhancements_VanillaBehavior(kBehaviourCompleteCount, 1, &count);
    player_anim_play_once_noblend(46, 4.3f);
    FaceCamera();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    music_duck_all(0, 4000);
    sComplete = PortEnhancements_VanillaBehavior(kBehaviourLevelComplete,
                                                 gamestate_item_get(ITEM_PLINKETS_IN_LEVEL) == count ? 1 : 0, sPiece);
    music_track_play_default(kDanceTrack);
    player_camera_fixed_set(kCameraMode);
    player_ripsy_upper_set(1);
    sfx_play_id(51);
    player_flag_clear(kFlagPlinketPending);
    player_flag_clear(kFlagForcedFall);
    player_collidable_clear();
    dance_actor_command(Piece(), 1);
    sCounted = false;
}

void dance_update(void) {
    // Repeated on each update, unlike in the level-complete states, so the player keeps facing a
    // camera that is still moving.
    FaceCamera();
    if (player_anim_crossed(0.6502f)) {
        sfx_play_id_pitch(68, 1.117f);
    }
    if (player_anim_crossed(0.835f)) {
        sCounted = true;
        CountPiece();
        sfx_play_id_pitch(75, 1.3f);
    }
    if (player_anim_crossed(0.94f)) {
        sfx_play_id(1002);
    }
    player_post_update_set(PieceFollows);
    if (player_anim_stopped()) {
        movestate_set(sComplete ? kLevelComplete : 1);
    }
}

void dance_exit(void) {
    const ActorRecord* piece = Piece();
    // Has to be read before EndPiece clears sPiece. The low ten bits are the id: an animWord of
    // 0x413 gives 19, which has a dialog of its own. Without a piece the id is 0 and matches
    // neither 19 nor 23.
    const int32_t pieceId = piece != nullptr ? static_cast<int32_t>(piece->animWord & 0x3FFu) : 0;
    if (!sCounted) {
        CountPiece();
    }
    EndPiece();
    player_ripsy_upper_set(0);
    player_camera_release();
    const MoveStateId next = movestate_next();
    // On the way to the level-complete state the music stays ducked until level_complete_exit, and
    // the warp below waits for that exit too, so the map does not change before the celebration.
    if (next != kLevelComplete) {
        music_duck_all(-1, 4000);
    }
    player_collidable_set();
    if (AllCollected() && next != kLevelComplete) {
        player_lock_push(kLockWarp);
        WarpToFinalMap();
    } else {
        DanceDialog(pieceId);
    }
    player_lock_reapply();
}

// A Plinket collected during the dance (9) goes to the shared handler too, which counts
// it: left unanswered it would be lost.
void plinket_dance_interrupt(void) {
    const PlayerInterruptId id = movestate_interrupt_id();
    // Other interrupts get no answer here and leave the dance running.
    if (id == kInterruptRespawn || id == kInterruptPlinket) {
        motioncurve_player_interrupt();
    }
}

void level_complete_enter(void) {
    sFromDance = movestate_previous() == kDance;
    CompleteStart();
    player_anim_play_once(642, 3.6f);
    FaceCamera();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    if (!sFromDance) {
        music_duck_all(0, 4000);
    }
    music_track_play_default(kCompleteTrack);
    player_camera_fixed_set(kCameraMode);
    player_ripsy_upper_set(1);
    sfx_play_id(51);
    player_collidable_clear();
}

void level_complete_update(void) {
    if (player_anim_crossed(0.59f) || player_anim_crossed(0.84f)) {
        player_sound_slot_a_play(1002, 1.0f, 30000);
    }
    movestate_set(player_anim_stopped() ? 1 : 0);
}

void level_complete_exit(void) {
    player_collidable_set();
    music_duck_all(-1, 4000);
    player_ripsy_upper_set(0);
    player_camera_release();
    // Entered from anywhere but the dance, this state requests no warp itself.
    if (sFromDance && AllCollected()) {
        player_lock_push(kLockWarp);
        WarpToFinalMap();
    }
    player_lock_reapply();
}

void level_complete_bee_enter(void) {
    CompleteStart();
    player_anim_play_loop(478, 3.0f);
    FaceCamera();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    music_duck_all(0, 4000);
    music_track_play_default(kCompleteTrack);
    player_camera_fixed_set(kCameraMode);
    player_collidable_clear();
    // The animation loops and does not stop by itself, so a timer as long as one loop ends the
    // state instead.
    player_timer_set(0, 3.0f);
}

void level_complete_bee_update(void) {
    movestate_set(player_timer_step(0) ? 133 : 0);
}

void level_complete_bee_exit(void) {
    player_collidable_set();
    music_duck_all(-1, 4000);
    player_camera_release();
    player_lock_reapply();
}

void plinket_award_undanced(void) {
    // The flag is cleared below, so the award happens once even though fall_update can call this
    // on every update in the water.
    if (!player_flag_test(kFlagPlinketPending)) {
        return;
    }
    // The award ends the forced fall unless flag 6 or 20 is set, for which fall_update goes on to
    // 13. With the flag cleared, the next fall_update follows its ordinary water rule and dives.
    if (player_flag_test(kFlagForcedFall) && !player_flag_test(6) && !player_flag_test(20)) {
        player_flag_clear(kFlagForcedFall);
    }
    player_flag_clear(kFlagPlinketPending);
    EndPiece();
    CountPiece();
    if (AllCollected()) {
        // The warp itself waits for CompletionCallback, but the lock is taken now so that it
        // covers the delay.
        player_lock_push(kLockWarp);
    }
    if (PortEnhancements_VanillaBehavior(kBehaviourDanceAllowed, 1)) {
        // Fades the main music for the award track; CompletionCallback brings it back through
        // MainMusicBack.
        music_main_fade_request(0, 4000, kMusicSlot);
    } else {
        player_camera_release();
    }
    music_track_play_default(kDanceTrack);
    delay_call(4.0f, CompletionCallback);
}
