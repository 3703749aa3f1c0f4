// The quiz board of the board room: 95 squares from 401 to 495. Standing on a square
// asks its question (or a picture, a tune, a small game, a villain question); a right
// answer, a joker or a plain square masters it, which sinks the barriers to its
// neighbours. Learned moves are taken away while the player stands on the board.
#include "core2/quiz/quiz.h"

#include "core1/heap.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/gc/dialog.h"
#include "core2/gc/dialoghint.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/hudcounters.h"
#include "core2/lair/lair.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_static.h"
#include "core2/quiz/board_internal.h"
#include "core2/quiz/board_play.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/envobj.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEvents.h"

#include "libquillon/bridge/eventbridge.h"

#include <algorithm>
#include <iterator>

namespace quizboard {

// Runs the quiz board on its map: sets up the squares, follows the player across them and takes
// each question from state to state. hub_quiz_start makes the record, hub_quiz_board_init ties it
// to the loaded model and picks the state to resume in, and hub_quiz_board_update then calls
// StateUpdate, which looks for the way out of the current state. The work done on entering a state
// sits in hub_quiz_set_state. The record, the quiz bits and global flags 0, 1, 2, 4 and 5 outlive
// a trip to another map, so a question can carry on afterwards.
Board* gBoard = nullptr;
// Copied afresh from kSquareTable by hub_quiz_board_init; a done square survives that copy through
// its quiz bit, not through this array.
Square gSquares[kSquares];

namespace {

constexpr const char* kSource = "src/lair/wq_manager";
constexpr int32_t kQuizMap = 142;
constexpr int32_t kBoardCoverMesh = 496;
constexpr int32_t kBoardMesh = 497;
// Added to a square's id to get its barrier's mesh: square 401 has barrier 601, square 495 has
// 695.
constexpr int32_t kBarrierOffset = 200;
// Taken from a square's id to get its quiz bit: 401 gives bit 305 and 495 gives bit 399, just
// below the joker slot bits that start at 400.
constexpr int32_t kSquareBitOffset = 96;
constexpr float kSunk = -3000.0f;
constexpr float kLit = 0.95f;
constexpr float kDim = 0.45f;
constexpr float kSquareStep = 0.05f;
constexpr float kBoardStep = 0.01f;
constexpr int32_t kInstructionText = 4126;
constexpr int32_t kInstructionFlag = 84;
constexpr int32_t kLastInstructionKind = 7;
// Indexed by square kind with the joker's 8 clamped to 7, so a joker square plays 126 and a skull
// square (6) plays 123. The zeros belong to plain, picture and small-game squares, which
// LandingSound handles without reading the table.
constexpr int32_t kLandingTracks[] = { 0, 125, 0, 127, 0, 124, 123, 126 };
constexpr int32_t kPictureLandingSound = 324;

void SinkBarrier(int32_t meshId) {
    // An id without a mover is skipped, so callers can run through whole ranges of ids.
    if (EnvMover* mover = envobj_find_mover(meshId)) {
        envobj_tween_set(mover, kSunk);
    }
}

struct Tint {
    float brightness;
};

// The brightness passed in never exceeds 1, so the scaled channel always fits a byte. The cast
// drops the fraction: 255 at 0.5 is 127.5 and is stored as 127.
void TintVertex(int32_t, const QZVertex* source, QZVertex* output, void* state) {
    const float b = static_cast<const Tint*>(state)->brightness;
    output->r = static_cast<uint8_t>(source->r * b);
    output->g = static_cast<uint8_t>(source->g * b);
    output->b = static_cast<uint8_t>(source->b * b);
}

void Recolour(int32_t meshId, float brightness) {
    Tint tint { brightness };
    model_mesh_vertex_foreach(gBoard->model, meshId, TintVertex, &tint);
}

// Clamps at the target so a value cannot swing around it: 0.93 moving to 0.95 by 0.05 lands on
// 0.95, not 0.98.
float Approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

void ChimeStart() {
    // Runs as a delayed call, so the board may be gone by now. A soundSlot of 0 means no slot is
    // held.
    if (gBoard == nullptr || gBoard->soundSlot != 0) {
        return;
    }
    gBoard->soundSlot = sfx_slot_alloc_sound(28, 3);
    if (gBoard->soundSlot != 0) {
        sfx_slot_set_water_mode(gBoard->soundSlot, 0);
        sfx_slot_set_volume(gBoard->soundSlot, 32760);
        sfx_slot_set_pitch(gBoard->soundSlot, 0.7f);
        sfx_slot_play(gBoard->soundSlot);
    }
}

void ChimeStop() {
    if (gBoard != nullptr && gBoard->soundSlot != 0) {
        sfx_slot_stop(gBoard->soundSlot);
        sfx_slot_release(gBoard->soundSlot);
        gBoard->soundSlot = 0;
    }
}

void LandingSound(int32_t kind) {
    if (kind == kPicture) {
        sfx_play_id(kPictureLandingSound);
    } else if (kind == kSmallGame) {
        // While the chime holds its slot, another landing schedules nothing, which keeps a second
        // start and stop from overlapping the first.
        if (gBoard->soundSlot != 0) {
            return;
        }
        // Plays 42, 81, 42, 81 at 0, 0.25, 0.5 and 0.75 seconds; the chime then sounds from 1.0 to
        // 2.2 seconds.
        for (int32_t n = 0; n < 4; n++) {
            delay_sfx_play(0.25f * static_cast<float>(n), n % 2 == 0 ? 42 : 81, 0.5f, 32760);
        }
        delay_call(1.0f, ChimeStart);
        delay_call(2.2f, ChimeStop);
    } else if (kind != kPlain) {
        music_track_play_default(kLandingTracks[std::min<int32_t>(kind, kLastInstructionKind)]);
    }
}

// Brightens squares that are not untouched, darkens the others, and the board with them.
void UpdateBrightness() {
    for (int32_t i = 0; i < kSquares; i++) {
        Square& s = gSquares[i];
        // A full change from 0.45 to 0.95 takes about ten updates, while the board's own fade
        // between 1.0 and 0.5 takes about fifty.
        s.brightness = Approach(s.brightness, s.state != kUntouched ? kLit : kDim, kSquareStep);
        Recolour(kFirstSquare + i, s.brightness);
    }
    const bool dimmed = gBoard->state == 3 || gBoard->state == 4;
    gBoard->brightness = Approach(gBoard->brightness, dimmed ? 0.5f : 1.0f, kBoardStep);
    Recolour(kBoardMesh, gBoard->brightness);
}

// Finds the square under the player; leaving a square stood on untouches it.
void TrackPlayer() {
    // The stored position is more than a probe point: tracking stops after state 2, so it keeps
    // the spot where the question began for PutPlayerBack and NearestSpout.
    player_pos_get(&gBoard->playerPosition);
    const int32_t found =
        model_mesh_find_at_point_range(gBoard->model, &gBoard->playerPosition, kFirstSquare, kLastSquare + 1);
    if (found != gBoard->current && gBoard->current != 0) {
        Square& previous = *square_of(gBoard->current);
        // Only a stood-on square goes back; a done square must stay done when the player walks off
        // it.
        if (previous.state == kStoodOn) {
            previous.state = kUntouched;
        }
    }
    gBoard->current = static_cast<int16_t>(found);
    Square* square = square_of(found);
    if (square == nullptr) {
        gBoard->landingArmed = true;
        return;
    }
    if (square->state != kUntouched) {
        // Armed again once the square is taken, so the next untouched square sounds, while hopping
        // on this one stays silent because its state no longer changes.
        gBoard->landingArmed = true;
    } else if (player_landed_fwd()) {
        // Reached only after a landing, so jumping across a square neither claims it nor plays its
        // sound.
        square->state = kStoodOn;
        if (gBoard->landingArmed) {
            LandingSound(square->kind);
            gBoard->landingArmed = false;
        }
    }
}

bool Pressed(int32_t button) {
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    return face[button] == 1;
}

// The instruction of the square's kind once, and the warnings of a last life or health.
void Instruct(const Square& square) {
    const int32_t kind = std::min<int32_t>(square.kind, kLastInstructionKind);
    // The flag is set only when the dialog really started; otherwise the next update tries again.
    // A joker square uses kind 7, hence text 4133 and flag 91.
    if (!flags_progress_get(kInstructionFlag + kind) &&
        dialog_start(kInstructionText + kind, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_progress_set(kInstructionFlag + kind, 1);
    }
    // Handed to the event by pointer, so a listener can change the number of lives at which the
    // skull warning appears; it stays 1 if none does.
    int32_t required = 1;
    WexerQuimbleDialogArgs args = {};
    args.requiredCount = &required;
    EventSystemCallEvent(PortEventIds::OnWexerQuimbleDialog, &args, kSource, 1301, "src/lair/wq_manager:1301");
    if (square.kind == kSkull && gamestate_item_get(ITEM_LIVES) == required) {
        dialog_hint_global(171);
    } else if (gamestate_item_get(ITEM_HEALTH) == 1) {
        dialog_hint_global(170);
    }
}

void UseJoker(const Square& square) {
    // With no joker in hand, or on a joker square, the press only plays a tune and costs nothing.
    if (gamestate_item_get(kJokerItem) == 0 || square.kind == kJoker) {
        music_track_play_default(44);
        return;
    }
    // Masters the square without drawing a question, so no question counts as asked.
    hub_quiz_square_master(gBoard->current);
    gamestate_item_set(kJokerItem, gamestate_item_get(kJokerItem) - 1);
    sfx_play_id(1002);
    dialog_hint_global(169);
    if (gBoard->current == kLastSquare) {
        hub_quiz_set_state(8);
    }
}

void PlayingUpdate() {
    Square* square = square_of(gBoard->current);
    if (square == nullptr) {
        hub_quiz_set_state(1);
        return;
    }
    hud_counter_show(kHealthCounter);
    hud_counter_show(kLivesCounter);
    if (square->kind == kPlain) {
        // A plain square is mastered as soon as it is landed on; the other kinds wait for a
        // button.
        if (square->state == kStoodOn) {
            hub_quiz_square_master(gBoard->current);
        }
        return;
    }
    Instruct(*square);
    // A done square, or one the player has not landed on yet, takes no button press.
    if (square->state != kStoodOn || player_movement_class() != 0) {
        return;
    }
    if (player_request8_test() && Pressed(0)) {
        dialog_close();
        player_rotation_get(&gBoard->playerRotation);
        // Must come before pick_question, which draws from this category, and state 3 must come
        // last because entering it uses the drawn question.
        gBoard->category = static_cast<uint8_t>(category_of(square->kind));
        pick_question();
        hub_quiz_set_state(3);
    } else if (player_request9_test() && Pressed(1)) {
        UseJoker(*square);
    }
}

void PutPlayerBack() {
    player_pos_set(&gBoard->playerPosition);
    player_move_yaw_set(gBoard->playerRotation.y);
}

void StateUpdate() {
    switch (gBoard->state) {
    case 1:
        if (gBoard->current != 0) {
            gamestate_lock_adjust(0);
            hub_quiz_set_state(2);
        }
        break;
    case 2: PlayingUpdate(); break;
    case 3:
        zoombox_update(gBoard->musicBox);
        // challengeRunning is false only while a music challenge plays, so this skip does not cut
        // short a picture or small-game trip.
        if (!gBoard->challengeRunning && player_request9_test() && Pressed(1)) {
            // Clears first: a delayed MaskedTrackStart would otherwise still start its track after
            // the skip, and entering state 4 may schedule the music's return, which a later clear
            // would drop.
            delaycall_clear();
            hub_quiz_set_state(4);
        }
        break;
    case 4:
        // Flag 1 marks the return from a picture trip. It is cleared at once so this runs a single
        // time, and the lock taken here is the one Answered pops.
        if (flags_global_get(1)) {
            flags_global_set(1, 0);
            PutPlayerBack();
            player_lock_push(2);
            music_main_fade_request(6000, 500, 10);
        }
        break;
    case 5:
        if (flags_global_get(2)) {
            // Flag 4 tells whether the small game was finished and flag 5 whether it was won. Both
            // 2 and 4 are cleared so the next visit does not count as another return.
            const bool finished = flags_global_get(4);
            flags_global_set(2, 0);
            flags_global_set(4, 0);
            if (finished) {
                PutPlayerBack();
                gBoard->result = flags_global_get(5) ? QUIZ_RESULT_RIGHT : QUIZ_RESULT_WRONG;
                hub_quiz_set_state(6);
            } else {
                hub_quiz_set_state(1);
            }
        }
        break;
    case 6:
        // Entering state 6 has already applied the answer; this only picks what follows. A wrong
        // answer on square 495 goes back to play.
        if (gBoard->current == kLastSquare && gBoard->result == QUIZ_RESULT_RIGHT) {
            hub_quiz_set_state(8);
        } else {
            hub_quiz_set_state(2);
        }
        break;
    case 9:
        // Waits for the completion tune to end before setting map flag 6; state 0 then has no case
        // here, so nothing more happens.
        if (!music_track_is_playing(120)) {
            flags_map_set(6, 1);
            gBoard->state = 0;
        }
        break;
    default: break;
    }
}

} // namespace

Square* square_of(int32_t id) {
    // Square 401 is index 0 and 495 is index 94. The null result lets callers pass 0 for no
    // square.
    return id >= kFirstSquare && id <= kLastSquare ? &gSquares[id - kFirstSquare] : nullptr;
}

void sink_all_barriers(bool cover) {
    for (int32_t id = kFirstSquare; id <= kLastSquare; id++) {
        SinkBarrier(id + kBarrierOffset);
    }
    if (cover) {
        SinkBarrier(kBoardCoverMesh);
    }
}

} // namespace quizboard

using namespace quizboard;

void hub_quiz_square_master(int32_t id) {
    Square* square = square_of(id);
    if (square == nullptr) {
        return;
    }
    // Opens the way to the neighbours, not to the square itself; 0 marks an unused entry.
    // Repeating the call does no harm, and hub_quiz_board_init relies on that to rebuild the board
    // from the quiz bits.
    for (int16_t neighbour : square->neighbours) {
        if (neighbour != 0) {
            SinkBarrier(neighbour + kBarrierOffset);
        }
    }
    square->state = kDoneSquare;
    quiz_bit_set(id - kSquareBitOffset, true);
}

int32_t hub_quiz_state(void) {
    return gBoard != nullptr ? gBoard->state : -1;
}

void hub_quiz_start(void) {
    // Flag 0 means a quiz is under way, including during a trip, so coming back keeps the record
    // and its progress.
    if (flags_global_get(0)) {
        return;
    }
    quiz_manager_create();
    if (gBoard == nullptr) {
        gBoard = static_cast<Board*>(heap_calloc(sizeof(Board)));
    }
    quiz_bits_create();
    if (gBoard == nullptr) {
        return;
    }
    *gBoard = Board {};
    // Must be read before state 2 or 5 sets the learned moves to 0, or there would be nothing to
    // give back.
    gBoard->savedAbilities = ability_learned_mask_get();
    gamestate_item_set(kJokerItem, 0);
    gBoard->brightness = 1.0f;
    gBoard->result = QUIZ_RESULT_SHOWN;
    gBoard->state = 1;
    hub_villain_answers_prepare();
    // Set last, so a failed allocation above leaves the flag clear and a later call can try again.
    flags_global_set(0, 1);
}

void hub_quiz_board_init(void) {
    if (map_current_id() != kQuizMap || gBoard == nullptr) {
        return;
    }
    gBoard->model = static_cast<ModelMeshInstance*>(mapmodel_effects_get(0));
    gBoard->landingArmed = false;
    // Coming back from a small game that was not finished loses all progress: quiz bits, answer
    // counts and jokers. It has to run before the squares are rebuilt from those bits.
    if (flags_global_get(2) && !flags_global_get(4)) {
        quiz_bits_create();
        std::fill(std::begin(gBoard->answered), std::end(gBoard->answered), 0);
        gamestate_item_set(kJokerItem, 0);
    }
    std::copy(std::begin(kSquareTable), std::end(kSquareTable), gSquares);
    for (int32_t id = kFirstSquare; id <= kLastSquare; id++) {
        Square& square = *square_of(id);
        if (quiz_bit_get(id - kSquareBitOffset)) {
            square.brightness = kLit;
            hub_quiz_square_master(id);
        } else {
            square.state = kUntouched;
            square.brightness = kDim;
        }
    }
    player_transform_set(1);
    gamestate_lock_adjust(0);
    // Flag 1 resumes a picture question by asking it, flag 2 judges a small game, and the progress
    // flag shows a finished board; otherwise play starts from state 1.
    if (flags_global_get(1)) {
        flags_map_clear();
        camera_set_mode(1);
        camera_static_use_setup(0);
        hub_quiz_set_state(4);
    } else if (flags_global_get(2)) {
        flags_map_clear();
        ability_learned_mask_set(0);
        hub_quiz_set_state(5);
    } else if (flags_progress_get(kCompleteFlag)) {
        hub_quiz_set_state(8);
    } else {
        hub_quiz_set_state(1);
    }
}

void hub_quiz_board_update(void) {
    if (map_current_id() != kQuizMap || gBoard == nullptr || gBoard->model == nullptr) {
        return;
    }
    quiz_show_question();
    if (gBoard == nullptr) {
        return;
    }
    UpdateBrightness();
    // From state 3 on, the current square and stored position stay frozen until the answer has
    // been dealt with.
    if (gBoard->state <= 2) {
        TrackPlayer();
    }
    if (gBoard->state >= 2 && gBoard->state <= 7 && gamestate_item_get(kJokerItem) > 0) {
        hud_counter_show(kJokerItem);
    }
    player_exit_override_set(kQuizMap, 2);
    StateUpdate();
}

void hub_quiz_board_end(void) {
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnLairRelease, &args, kSource, 613, "src/lair/wq_manager:613");
    if (gBoard == nullptr) {
        return;
    }
    // Gives the learned moves back however the player leaves, since play runs with none.
    ability_learned_mask_set(gBoard->savedAbilities);
    gBoard->model = nullptr;
    zoombox_free(gBoard->musicBox);
    gBoard->musicBox = nullptr;
    ChimeStop();
    // With flag 1 or 2 set the player is only on a trip, so flag 0 stays and the record is kept.
    // Otherwise the quiz is over and everything is freed below.
    if (!flags_global_get(1) && !flags_global_get(2)) {
        flags_global_set(0, 0);
    }
    if (flags_global_get(0)) {
        return;
    }
    heap_free(gBoard);
    gBoard = nullptr;
    quiz_free();
    quiz_bits_free();
    fileselect_autosave();
}

void hub_quiz_board_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    if (map_current_id() != kQuizMap) {
        return;
    }
    quiz_for_each_portrait(gfx, mtx, vtx);
    if (gBoard != nullptr) {
        zoombox_draw(gBoard->musicBox, gfx, mtx);
    }
}
