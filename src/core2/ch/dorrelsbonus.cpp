// The bonus game's board: the puzzle table, the spawn of the board, cursor and stage
// actor, the board's states from the intro to playing, the countdown and its music,
// the failure and the completion, and the board's draw over the grabbed frame.
#include "core2/ch/dorrelsbonus_internal.h"

#include "core1/heap.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/kinddescriptor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"
#include "core2/sprite/frame_index.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/stage.h"
#include "core2/hud/hudcounters.h"
#include "core2/map/demo.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/ResourceHelpers.h"

#include <cstring>

// Runs the board as a state machine around gGame, the record shared with the cursor and the tray.
// bonus_actor_spawn queues the three actors, and the board's first update claims gGame.board and
// its resources, which FreeBoard gives up again. Later updates lead from waiting through the intro
// to playing, where the countdown is polled and running out calls Fail. Complete and Fail do not
// leave the map themselves: closing a dialog or a delayed call does. The puzzle index and the seen
// flags outlast a board, so the next one continues from them.
uint8_t bonus_completed[BONUS_PUZZLE_COUNT];

namespace dbonus {

Game gGame = {};

namespace {

constexpr const char* kSource = "dorrelsbonus";
constexpr int32_t kCompleteLine = 429;

constexpr Puzzle kPuzzles[kPuzzleCount] = {
    { 529, 99, 3623 }, { 705, 99, 3625 }, { 706, 99, 3627 }, { 713, 99, 3629 },
    { 707, 99, 3631 }, { 708, 99, 3633 }, { 709, 75, 3636 },
};

constexpr int32_t kBoardActor = 0x1E0;
constexpr int32_t kCursorActor = 0x2B4;
constexpr Vec3f kCursorHome = { 570.0f, 328.9f, -186.4f };

constexpr int32_t kPictureModels[2] = { 1136, 1137 };
constexpr int32_t kIntroText = 3620;
constexpr int32_t kQuitText = 3621;
constexpr int32_t kFailText = 3622;
constexpr int32_t kDialogAtBoard = 134;
constexpr int32_t kIntroFlags = 135;

constexpr int32_t kTrackWaiting = 149;
constexpr int32_t kTrackIntro = 152;
constexpr int32_t kTrackPlaying = 148;
constexpr int32_t kTrackFailure = 60;
constexpr int32_t kIntroJingle = 152;
constexpr int32_t kTempoBase = 330000;
// Scaled by the share of time left and added to kTempoBase, so the value goes from 461538 at the
// start down to 330000 at zero.
constexpr int32_t kTempoRange = 131538;

constexpr float kWaitSeconds = 2.0f;
constexpr float kCountdownDelay = 0.25f;
constexpr int32_t kFramesPerSecond = 60;

constexpr float kBoardScale = 0.9993890f;
constexpr Vec3f kBoardCamera = { 248.4125f, 328.9f, -186.4f };
constexpr Vec3f kBoardLook = { 0.0f, 270.0f, 0.0f };
constexpr Vec3f kPictureCamera = { 0.0f, 0.0f, 400.0f };

// Each tray piece's highlight is the colour of the board's model node 400 + piece.
constexpr int32_t kHighlightFirstNode = 400;
constexpr int32_t kHighlightNormal[4] = { 216, 216, 216, 255 };
constexpr int32_t kHighlightTargeted[4] = { 255, 96, 80, 255 };
constexpr float kHighlightOn = 0.1f;
constexpr float kHighlightOff = 0.3f;

// Not const, because actor480_create writes the current puzzle's animation into the rows before
// each board is made.
ActorStateAnim sBoardAnims[] = {
    { 0, 0.0f }, { 529, 9.0e9f }, { 529, 2.0f }, { 529, 9.0e9f }, { 529, 9.0e9f }, { 529, 9.0e9f },
};

const ActorStateAnim kCursorAnims[] = {
    { 0, 0.0f },   { 674, 1.0f }, { 677, 1.0f }, { 676, 0.4f }, { 675, 0.4f },
    { 673, 0.3f }, { 679, 0.4f }, { 673, 0.3f }, { 678, 2.6f }, { 680, 2.6f },
};

ActorRecord* Board() {
    // Looked up through the marker on each call. Delayed calls and dialog callbacks can run after
    // the board is freed, so callers must expect null.
    return gGame.board != nullptr ? marker_get_actor(gGame.board) : nullptr;
}

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_anim_mode_once(actor);
    actor_state_play_from_start(actor, state);
}

bool AnimStopped(const ActorRecord* actor) {
    // A board without an animator counts as stopped; otherwise the intro state would never end.
    return actor->animator == nullptr || anim_controller_stopped(actor->animator);
}

void HighlightFade(ActorRecord* board, int32_t piece, const int32_t from[4], const int32_t to[4], float seconds) {
    VarArray* effects = board->marker != nullptr ? board->marker->vertexEffects : nullptr;
    if (EnvMover* colour = actorfx_find_kind3(effects, kHighlightFirstNode + piece)) {
        envobj_color_tween_start2(colour, from, to, seconds);
    }
}

// Puts flags and colours into the same known state, since Highlight starts a fade only when a flag
// changes.
void HighlightReset(ActorRecord* board) {
    for (int32_t i = 0; i < kPieceCount; i++) {
        gGame.targeted[i] = false;
        HighlightFade(board, i, kHighlightNormal, kHighlightNormal, 0.0f);
    }
}

// The tray piece the open hand points at shows the targeted colour.
void Highlight(ActorRecord* board) {
    ActorRecord* cursor = gGame.cursor != nullptr ? marker_get_actor(gGame.cursor) : nullptr;
    const bool open = cursor != nullptr && actor_state_get(cursor) == kCursorOpen;
    for (int32_t i = 0; i < kPieceCount; i++) {
        // cursorValue counts from 1, so 3 means piece 2, and 0 matches no piece.
        const bool targeted = open && gGame.cursorValue - 1 == i && gGame.pieces[i].state == kInTray;
        // Fades start only on a change. Starting one every frame would keep it at its beginning.
        if (targeted && !gGame.targeted[i]) {
            HighlightFade(board, i, kHighlightNormal, kHighlightTargeted, kHighlightOn);
        } else if (!targeted && gGame.targeted[i]) {
            HighlightFade(board, i, kHighlightTargeted, kHighlightNormal, kHighlightOff);
        }
        gGame.targeted[i] = targeted;
    }
}

// The three spawns are queued and have not run yet.
bool sSpawnQueued = false;

void SpawnBoard() {
    sSpawnQueued = false;
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    actor_spawn_at(kBoardActor, &origin, 0);
}

void SpawnCursor() {
    actor_spawn_at(kCursorActor, &kCursorHome, 0);
}

void SpawnStage() {
    bonus_tray_spawn();
}

void FreeBoard(ActorRecord*) {
    // The picture models belong to the resource cache: they are only forgotten.
    for (void*& picture : gGame.pictures) {
        picture = nullptr;
    }
    for (PieceTransform*& set : gGame.transforms) {
        heap_free(set);
        set = nullptr;
    }
    // A null board tells the next board's first update to do the setup again, including new
    // transform sets.
    gGame.board = nullptr;
}

void WarpOut(uint64_t value) {
    map_warp_fixed_exit(static_cast<int32_t>(value));
}

void WarpOutAfterDialog(ActorMarker*, int32_t, int8_t) {
    WarpOut(0);
}

void RestoreMusic() {
    player_music_restore();
}

void AdvanceAndWarp() {
    // The index moves on only after the completion dialog has closed. After the last puzzle it
    // equals kPuzzleCount, which PuzzleRow has to tolerate.
    gGame.puzzle++;
    WarpOut(1);
}

void CompletionClosed(ActorMarker*, int32_t, int8_t) {
    delay_call(0.5f, AdvanceAndWarp);
}

void IntroClosed(ActorMarker*, int32_t, int8_t) {
    ActorRecord* board = Board();
    // The board may be gone or in another state by the time the dialog closes; only a board still
    // waiting in kBoardReady starts the countdown.
    if (board != nullptr && actor_state_get(board) == kBoardReady) {
        actor_state_set(board, kBoardPlaying);
        board->kindFloat = 0.0f;
        delay_call(kCountdownDelay, CountdownStart);
    }
}

// The intro text is shown once. With introSeen set the countdown is scheduled directly; otherwise
// the board stays in kBoardReady until IntroClosed takes the same steps.
void StartPlaying(ActorRecord* board) {
    actor_state_set(board, kBoardReady);
    music_track_stop(kTrackIntro);
    if (gGame.introSeen) {
        actor_state_set(board, kBoardPlaying);
        board->kindFloat = 0.0f;
        delay_call(kCountdownDelay, CountdownStart);
        return;
    }
    gGame.introSeen = true;
    dialog_start(kIntroText, kIntroFlags, reinterpret_cast<const float*>(&board->position), gGame.board, IntroClosed,
                 nullptr);
}

void Playing(ActorRecord* board) {
    // The countdown starts only 0.25 seconds after kBoardPlaying is entered. Without this wait the
    // timer that is not yet running would look expired and fail the game at once.
    if (board->kindFloat <= kWaitSeconds) {
        return;
    }
    const int64_t full = CountdownFrames(gGame.puzzle);
    const int64_t remaining = gamestate_item_get(ITEM_TIMER_0);
    // With 99 seconds and 2969 of 5939 frames left, the tempo value is 330000 + 65757 = 395757.
    music_track_set_tempo(kTrackPlaying, static_cast<int32_t>(kTempoBase + (kTempoRange * remaining) / full));
    if (gamestate_item_get(ITEM_TIMER_RUNNING_0) != 0 || gGame.completed) {
        return;
    }
    Fail(false);
}

} // namespace

// An index outside the table gives row 0, so callers need no check of their own, even after the
// last puzzle has raised the index to 7.
const Puzzle& PuzzleRow(int32_t puzzle) {
    return kPuzzles[puzzle >= 0 && puzzle < kPuzzleCount ? puzzle : 0];
}

int32_t CountdownFrames(int32_t puzzle) {
    // 99 seconds give 5939 frames and 75 seconds give 4499. The result is never zero for these
    // rows, so Playing can divide by it.
    return PuzzleRow(puzzle).seconds * kFramesPerSecond - 1;
}

void CountdownStart() {
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 1);
    gamestate_item_set(ITEM_TIMER_0, CountdownFrames(gGame.puzzle));
}

int32_t BoardState() {
    ActorRecord* board = Board();
    return board != nullptr ? actor_state_get(board) : 0;
}

void Complete() {
    const int32_t puzzle = gGame.puzzle;
    // Set before the event goes out, so a listener that reads the table already finds this puzzle
    // completed.
    bonus_completed[puzzle] = 1;
    DorrelsBonusCompleteArgs event = {};
    event.puzzle = puzzle;
    EventSystemCallEvent(PortEventIds::OnDorrelsBonusComplete, &event, kSource, kCompleteLine, "dorrelsbonus:429");
    ActorRecord* board = Board();
    dialog_start(PuzzleRow(puzzle).doneText, kDialogAtBoard,
                 board != nullptr ? reinterpret_cast<const float*>(&board->position) : nullptr, gGame.board,
                 CompletionClosed, nullptr);
}

// Ends the game for a quit and for a countdown that ran out; quit only selects the dialog text.
void Fail(bool quit) {
    ActorRecord* board = Board();
    ActorRecord* cursor = gGame.cursor != nullptr ? marker_get_actor(gGame.cursor) : nullptr;
    if (cursor != nullptr) {
        actor_state_set(cursor, kCursorFailure);
    }
    music_track_play(kTrackFailure, 28000);
    if (board != nullptr) {
        // Leaving kBoardPlaying stops the updates from calling Playing, which would otherwise see
        // the stopped timer and fail again every frame.
        actor_state_set(board, kBoardFailed);
    }
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
    hud_counter_hide(ITEM_TIMER_0);
    // Only the first failure is explained. Later ones skip the dialog, so the warp that its
    // closing would trigger is scheduled here.
    if (gGame.failureSeen) {
        delay_call_1(1.25f, WarpOut, 0);
        return;
    }
    gGame.failureSeen = true;
    delay_call(2.0f, RestoreMusic);
    dialog_start(quit ? kQuitText : kFailText, kDialogAtBoard,
                 board != nullptr ? reinterpret_cast<const float*>(&board->position) : nullptr, gGame.board,
                 WarpOutAfterDialog, nullptr);
}

} // namespace dbonus

using namespace dbonus;

ActorRecord* actor480_create(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    const int16_t anim = PuzzleRow(gGame.puzzle).boardAnim;
    // The rows are filled before actor_new so that the new board starts with the right animation.
    // The table is shared, so a second board would change it for the first.
    for (int32_t state = kBoardWait; state <= kBoardFailed; state++) {
        sBoardAnims[state].animId = anim;
    }
    return actor_new(position, yaw, descriptor, flags);
}

const ActorDescriptor gSharedKind480 =
    shared_kind_descriptor(377, kBoardActor, 1132, kBoardWait, sBoardAnims, dbonus_board_update, dbonus_board_draw);
// No draw function is given here: dbonus_board_draw draws the cursor itself, while the board's
// camera is in force.
const ActorDescriptor gSharedKind692 =
    shared_kind_descriptor(378, kCursorActor, 1381, kCursorOpen, kCursorAnims, dbonus_cursor_update, nullptr);

void bonus_actor_spawn(void) {
    // The three tests cover the whole life of a board: queued but not spawned, claimed by its
    // first update, and spawned but not yet updated. Together they prevent a second board.
    if (sSpawnQueued || gGame.board != nullptr || actor_find_by_id(kBoardActor) != nullptr) {
        return;
    }
    sSpawnQueued = true;
    spawnqueue_add0(SpawnBoard);
    spawnqueue_add0(SpawnCursor);
    spawnqueue_add0(SpawnStage);
}

void bonus_actor_remove(void) {
    if (ActorRecord* board = Board()) {
        // Only starts the fade. gGame.board stays set until the marker is freed and FreeBoard
        // runs.
        actor_fade_out_start(board);
    }
}

void bonus_state_reset(void) {
    std::memset(bonus_completed, 0, sizeof(bonus_completed));
    gGame.introSeen = false;
    gGame.failureSeen = false;
    gGame.puzzle = 0;
}

void bonus_dialogs_mark_seen(void) {
    gGame.introSeen = true;
    gGame.failureSeen = true;
}

void bonus_puzzle_index_set(int32_t index) {
    // kPuzzleCount itself is accepted, as it is the index reached after the last puzzle. Other
    // values outside the range leave the index unchanged.
    if (index >= 0 && index <= kPuzzleCount) {
        gGame.puzzle = index;
    }
}

int32_t bonus_puzzle_index(void) {
    return gGame.puzzle;
}

int32_t bonus_cursor_value(void) {
    return gGame.cursorValue;
}

void dbonus_board_update(ActorRecord* actor) {
    // Setup runs in the first update because gGame.board is still null then. The free callback is
    // set before the transforms are allocated, so they have an owner from the start.
    if (gGame.board == nullptr) {
        gGame.board = actor_marker_get(actor);
        marker_collidable_clear(actor);
        actor->kindFloat = 0.0f;
        marker_free_callback_set(gGame.board, FreeBoard);
        for (int32_t i = 0; i < 2; i++) {
            gGame.pictures[i] = asset_fetch_model(kPictureModels[i]);
        }
        gGame.homeStored = false;
        gGame.trayStored = false;
        gGame.completed = false;
        HighlightReset(actor);
        for (PieceTransform*& set : gGame.transforms) {
            set = static_cast<PieceTransform*>(heap_calloc(sizeof(PieceTransform) * kPieceCount));
        }
    }
    // The animator may be made anew with a state's animation: the pose hook goes with it.
    if (actor->animator != nullptr) {
        anim_controller_pose_callback_set(actor->animator, BoardPose);
    }
    Highlight(actor);
    // Seconds since the last reset. Each state that measures time sets this to zero on entry, or
    // the earlier wait would count too.
    actor->kindFloat += frame_time_seconds();
    switch (actor_state_get(actor)) {
        case kBoardWait:
            // The time goes on counting during a transition, so the intro begins as soon as a long
            // transition ends.
            if (actor->kindFloat > kWaitSeconds && !transition_is_busy()) {
                actor->kindFloat = 0.0f;
                music_track_play_default(kIntroJingle);
                music_track_fade_to(kTrackWaiting, 0, 2000);
                music_track_release(kTrackWaiting);
                PlayOnce(actor, kBoardIntro);
            }
            break;
        case kBoardIntro:
            if (AnimStopped(actor)) {
                StartPlaying(actor);
            }
            break;
        case kBoardPlaying:
            Playing(actor);
            break;
        default:
            break;
    }
}

// Pairs with dbonus_view_end: every call must be followed by one, or the bonus camera stays in
// force for later draws.
void dbonus_view_begin(void) {
    viewport_backup();
    viewport_near_far_set(50.0f, 2000.0f);
    if (gameloop_mode_get() == GAME_MODE_INTRO) {
        viewport_position_set(&kPictureCamera);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    } else {
        viewport_position_set(&kBoardCamera);
        viewport_rotation_set(&kBoardLook);
    }
    viewport_update_frustum();
}

void dbonus_view_end(void) {
    viewport_restore();
}

void dbonus_board_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    void* grab = framebuffer_grab_get();
    // Returns before dbonus_view_begin, so the saved view needs no restoring on this path.
    if (gameloop_mode_get() != GAME_MODE_BONUS_DEMO || grab == nullptr) {
        return;
    }
    ActorRecord* actor = marker_get_actor(marker);
    dbonus_view_begin();
    viewport_setup(gfx, mtx);
    for (void* picture : gGame.pictures) {
        if (picture != nullptr) {
            model_draw(gfx, mtx, nullptr, nullptr, 1.0f, nullptr, picture);
        }
    }
    // Points segment 4 at the grabbed frame before the board's model is drawn, so addresses in
    // that segment resolve to the picture.
    port_gfxSegment((*gfx)++, 4, grab);
    actor_model_predraw(actor);
    actor_visibility_hook(marker);
    void* model = actor_model_cached(actor);
    if (model != nullptr) {
        FramebufferPatches_SetCaptureRect(model, 260, 398, -273, -100, 1);
    }
    model_draw(gfx, mtx, &actor->position, nullptr, kBoardScale, nullptr, model);
    // Drawn after the board and before the view is restored, so the cursor uses the same camera.
    if (gGame.cursor != nullptr) {
        dbonus_cursor_draw(gGame.cursor, gfx, mtx, vtx);
    }
    // Later draws of the frame see the restored view in the projection too.
    dbonus_view_end();
    viewport_setup(gfx, mtx);
}
