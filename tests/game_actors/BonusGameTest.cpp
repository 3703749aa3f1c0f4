// The mole's picture-puzzle bonus game: the countdown each puzzle starts, the pieces
// the cursor may pick, turn and place, the screen point it targets, and the reset of a
// new game.
#include "ActorFixture.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"
#include "GameModeOverride.h"
#include "SentViews.h"

#include "core1/joy.h"
#include "core1/viewport.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/dorrelsbonus_internal.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/SaveEnhancements.h"

#include <gtest/gtest.h>

#include <vector>

namespace bonus_game_test {

using namespace qztest;

namespace {

// What the game reads as the controller. A test changes it and then runs an update.
PadRawState sPad = {};

// The puzzles named by completion events, in order. It is shared by the whole file, so a test that
// reads it clears it first.
std::vector<int32_t> sCompleted;

void RecordCompletion(void* record) {
    sCompleted.push_back(static_cast<DorrelsBonusCompleteArgs*>(record)->puzzle);
}

} // namespace

// This program's controller: the raw state a test holds.
extern "C" const PadRawState* __wrap_pad_raw_state_get(void) {
    // The linker's wrap option sends calls of pad_raw_state_get here by the __wrap_ name. That
    // needs C linkage and a symbol other object files can see, which is why the unnamed namespace
    // is closed before it and opened again after it.
    return &sPad;
}

namespace {

using namespace dbonus;

class BonusGameTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        // Delayed calls carry the countdown start and the completion, so the queue has to exist
        // before any test runs an update.
        delaycall_init();
        bonus_state_reset();
        // The held piece and the pieces are set here in addition to bonus_state_reset, so each
        // test starts with an empty hand and all pieces in the tray.
        gGame.held = -1;
        for (int32_t i = 0; i < kPieceCount; i++) {
            PieceReset(i);
        }
    }
    void TearDown() override {
        // A test may or may not have left a board, so it is looked up by id (0x1E0 is 480). gGame
        // outlives the actor, hence the pointer to it is cleared as well.
        if (ActorRecord* board = actor_find_by_id(0x1E0)) {
            actor_remove(board->marker);
        }
        gGame.board = nullptr;
        GameModeOverrideSet(std::nullopt);
        framebuffer_grab_free();
        delaycall_free();
        ActorTest::TearDown();
    }

    // A board whose intro animation has ended, as it is when its update next runs.
    ActorRecord* BoardAfterIntro() {
        // Makes the board and spends its first update on set-up. Only then is the intro state
        // forced and the animation stopped, so the caller's next update finds the intro over.
        const Vec3i at = { 0, 0, 0 };
        ActorRecord* board = actor480_create(&at, 0, &gSharedKind480, 0);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(board, nullptr);
        dbonus_board_update(board);
        actor_state_set(board, kBoardIntro);
        if (board->animator != nullptr) {
            anim_controller_mode_set(board->animator, ANIM_MODE_STOPPED);
        }
        return board;
    }

    static void PlaceRight(int32_t piece) {
        // Piece n belongs in slot n, and an unturned piece fits, so this puts one right. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(PickFromTray(piece));
        ASSERT_TRUE(PlaceHeld(piece));
    }
};

TEST_F(BonusGameTest, TheCountdownStartsAQuarterSecondAfterTheIntroOnceItWasSeen) {
    struct Case {
        int32_t puzzle;
        int32_t frames;
    };
    // Puzzles 0 and 5 share one countdown; puzzle 6 gets a shorter one, 4499 in place of 5939.
    for (const Case& c : { Case { 0, 5939 }, Case { 5, 5939 }, Case { 6, 4499 } }) {
        SCOPED_TRACE(c.puzzle);
        gGame.puzzle = c.puzzle;
        gGame.introSeen = true;
        // Both items are cleared in every round, since the round before left the countdown set and
        // running.
        gamestate_item_set(ITEM_TIMER_0, 0);
        gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
        ActorRecord* board = BoardAfterIntro();
        dbonus_board_update(board);
        EXPECT_EQ(actor_state_get(board), kBoardPlaying);
        EXPECT_EQ(gamestate_item_get(ITEM_TIMER_0), 0) << "not before the quarter second";
        // Runs the waiting calls at once, so the test need not let the quarter second pass.
        delaycall_flush_all();
        EXPECT_EQ(gamestate_item_get(ITEM_TIMER_0), c.frames);
        EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0), 1);
        actor_remove(board->marker);
        // The next round makes a new board, so the pointer to the removed one is dropped here.
        gGame.board = nullptr;
    }
}

TEST_F(BonusGameTest, AWronglyTurnedPieceInItsSlotCanBePickedAgainButARightOneCannot) {
    ASSERT_TRUE(PickFromTray(3));
    TurnHeld(90.0f);
    // The result says whether the piece is right, not whether it was put down: it is false here,
    // yet the piece is on the board and the hand is empty.
    EXPECT_FALSE(PlaceHeld(3));
    EXPECT_EQ(gGame.pieces[3].state, kOnBoard);
    EXPECT_EQ(gGame.held, -1);
    EXPECT_TRUE(PickFromBoard(3));
    EXPECT_EQ(gGame.pieces[3].state, kFromBoard);
    EXPECT_EQ(gGame.held, 3);

    // Three more quarter turns bring it round to the right way.
    for (int turn = 0; turn < 3; turn++) {
        TurnHeld(90.0f);
    }
    EXPECT_TRUE(PlaceHeld(3));
    // A right piece is locked in place, and the failed pick leaves its state untouched.
    EXPECT_FALSE(PickFromBoard(3));
    EXPECT_EQ(gGame.pieces[3].state, kOnBoard);
}

TEST_F(BonusGameTest, APieceInAnotherSlotCountsAsPlacedButNotRight) {
    ASSERT_TRUE(PickFromTray(5));
    EXPECT_FALSE(PlaceHeld(7));
    EXPECT_EQ(gGame.pieces[5].slot, 7);
    EXPECT_FALSE(PieceRight(5));
    EXPECT_FALSE(PickFromTray(5)) << "it is no longer in the tray";
    // The pick goes by piece and not by slot: 5 is asked for although it lies in slot 7.
    EXPECT_TRUE(PickFromBoard(5));
}

TEST_F(BonusGameTest, TurningLeftWrapsTheAngleAndReturningForgetsTheTurn) {
    ASSERT_TRUE(PickFromTray(0));
    TurnHeld(-90.0f);
    // 0 - 90 would be -90; the angle is kept from 0 up to 360, so it reads 270.
    EXPECT_FLOAT_EQ(gGame.pieces[0].angle, 270.0f);
    ReturnToTray();
    EXPECT_EQ(gGame.pieces[0].state, kInTray);
    EXPECT_FLOAT_EQ(gGame.pieces[0].angle, 0.0f);
    EXPECT_EQ(gGame.held, -1);
    ASSERT_TRUE(PickFromTray(0));
    // Right at once, which shows that the 270 was dropped on the way back to the tray.
    EXPECT_TRUE(PlaceHeld(0));
}

TEST_F(BonusGameTest, ThePuzzleIsDoneOnlyWithEveryPieceRight) {
    for (int32_t i = 0; i < kPieceCount - 1; i++) {
        PlaceRight(i);
    }
    EXPECT_FALSE(AllPiecesRight());
    ASSERT_TRUE(PickFromTray(kPieceCount - 1));
    // In its own slot but upside down, the last piece does not complete the puzzle. Turned by 180
    // again it comes to 360, that is 0, and does.
    TurnHeld(180.0f);
    PlaceHeld(kPieceCount - 1);
    EXPECT_FALSE(AllPiecesRight());
    ASSERT_TRUE(PickFromBoard(kPieceCount - 1));
    TurnHeld(180.0f);
    PlaceHeld(kPieceCount - 1);
    EXPECT_TRUE(AllPiecesRight());
}

TEST_F(BonusGameTest, TheCursorTargetsTheNearestPointWithinReach) {
    // The other points are moved to the origin, more than 140 pixels from the places asked about
    // and so out of reach.
    for (auto& point : gGame.screen) {
        point[0] = point[1] = 0.0f;
    }
    gGame.screen[4][0] = 100.0f;
    gGame.screen[4][1] = 100.0f;
    gGame.screen[25][0] = 110.0f;
    gGame.screen[25][1] = 100.0f;
    EXPECT_EQ(NearestPoint(102.0f, 100.0f), 4);
    EXPECT_EQ(NearestPoint(109.0f, 100.0f), 25);
    // Later points win a near tie: each index adds to the distance it must beat.
    EXPECT_EQ(NearestPoint(105.0f, 100.0f), 25);
    // Farther than about 31.6 pixels from every point: nothing.
    EXPECT_EQ(NearestPoint(200.0f, 200.0f), -1);
}

TEST_F(BonusGameTest, TheBoardAndCursorAreSpawnedOnceHoweverOftenAskedFor) {
    spawnable_register(&gSharedKind480, actor480_create, 0x509604);
    spawnable_register(&gSharedKind692, actor_new, 0x508644);
    // Asked for twice before the queue runs: the second call must notice the spawns that are
    // waiting, since no actor exists yet. The third call, after the run, must notice the actors
    // themselves.
    bonus_actor_spawn();
    bonus_actor_spawn();
    spawnqueue_run();
    EXPECT_EQ(actor_count_by_id(0x1E0), 1);
    EXPECT_EQ(actor_count_by_id(0x2B4), 1);
    bonus_actor_spawn();
    spawnqueue_run();
    EXPECT_EQ(actor_count_by_id(0x1E0), 1);
    // TearDown removes only the board, so the cursor is removed here.
    if (ActorRecord* cursor = actor_find_by_id(0x2B4)) {
        actor_remove(cursor->marker);
    }
}

// A board in play and its cursor after its first update, the stick at rest.
class BonusCursorTest : public BonusGameTest {
  protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // Set before the first update, so buttons left over from another test are not read.
        sPad = {};
        mBoard = BoardAfterIntro();
        actor_state_set(mBoard, kBoardPlaying);
        const Vec3i at = { 570, 329, -186 };
        mCursor = actor_new(&at, 0, &gSharedKind692, 0);
        ASSERT_NE(mCursor, nullptr);
        // The first update makes the cursor known in gGame.cursor, through which the board reaches
        // it.
        dbonus_cursor_update(mCursor);
        ASSERT_EQ(gGame.cursor, mCursor->marker);
    }
    void TearDown() override {
        // The cursor goes first; the base class then removes the board.
        actor_remove(mCursor->marker);
        BonusGameTest::TearDown();
    }

    // One frame with the given input held. A button counts as pressed only when the frame before
    // did not have it, so two presses need an empty Frame between them.
    void Frame(uint16_t buttons = 0, int8_t stickX = 0, int8_t stickY = 0) {
        sPad = { buttons, stickX, stickY };
        dbonus_cursor_update(mCursor);
    }
    // Aims the cursor's hotspot at screen point n.
    void Aim(int32_t n) {
        // The other points go to the origin, about 175 pixels from (150, 90) and out of reach,
        // which leaves point n as the only possible target.
        for (auto& point : gGame.screen) {
            point[0] = point[1] = 0.0f;
        }
        gGame.screen[n][0] = 150.0f;
        gGame.screen[n][1] = 90.0f;
        gGame.hotspot[0] = 150.0f;
        gGame.hotspot[1] = 90.0f;
    }

    ActorRecord* mBoard = nullptr;
    ActorRecord* mCursor = nullptr;
};

TEST_F(BonusCursorTest, ReversingTheStickRestartsItsAcceleration) {
    for (int frame = 0; frame < 3; frame++) {
        Frame(0, 59, 0);
    }
    // The factor grows from 1.0 while the stick is held one way, and each axis has its own.
    EXPECT_GT(gGame.accel[0], 1.2f);
    EXPECT_FLOAT_EQ(gGame.accel[1], 1.0f) << "the other axis rests";
    // The frame that reverses the stick drops the factor to exactly 1.0; growth starts again with
    // the next one.
    Frame(0, -59, 0);
    EXPECT_FLOAT_EQ(gGame.accel[0], 1.0f);
    Frame(0, -59, 0);
    EXPECT_GT(gGame.accel[0], 1.0f);
}

TEST_F(BonusCursorTest, APressPicksTheTargetedPieceAndAnotherPutsItInItsPlace) {
    Aim(kTrayPoints + 3);
    Frame(PAD_BIT_A);
    // The cursor's value is the piece's number plus one: piece 3 gives 4.
    EXPECT_EQ(bonus_cursor_value(), 4);
    EXPECT_EQ(gGame.held, 3);
    EXPECT_EQ(actor_state_get(mCursor), kCursorHolding);

    // Releases A, so that the next frame with it counts as a new press.
    Frame(0);
    Aim(kBoardPoints + 3);
    Frame(PAD_BIT_A);
    EXPECT_EQ(gGame.pieces[3].state, kOnBoard);
    EXPECT_EQ(actor_state_get(mCursor), kCursorCorrect);

    // Held A is no new press: nothing more happens.
    Aim(kPlacedPoints + 3);
    Frame(PAD_BIT_A);
    // The aim is on the placed piece and A is down, so a new press would be the only thing missing
    // for a pick.
    EXPECT_EQ(gGame.held, -1);
}

TEST_F(BonusCursorTest, OnlyATrayPieceUnderTheOpenHandIsHighlighted) {
    // Collects the numbers of all highlighted pieces, so a check also catches one highlighted by
    // mistake.
    const auto targeted = [] {
        std::vector<int32_t> pieces;
        for (int32_t i = 0; i < kPieceCount; i++) {
            if (gGame.targeted[i]) {
                pieces.push_back(i);
            }
        }
        return pieces;
    };
    Aim(kTrayPoints + 3);
    Frame(0);
    // The board works out the highlights from the cursor, so the cursor's frame has to come before
    // the board's update.
    dbonus_board_update(mBoard);
    EXPECT_EQ(targeted(), std::vector<int32_t> { 3 });

    // The board place of the same piece is no tray point.
    Aim(kBoardPoints + 3);
    Frame(0);
    dbonus_board_update(mBoard);
    EXPECT_TRUE(targeted().empty());

    // Held, the piece has left the tray and the hand is closed.
    Aim(kTrayPoints + 3);
    Frame(PAD_BIT_A);
    ASSERT_EQ(gGame.held, 3);
    dbonus_board_update(mBoard);
    EXPECT_TRUE(targeted().empty());

    // Another tray piece is not targeted while the hand holds one.
    Frame(0);
    Aim(kTrayPoints + 5);
    Frame(0);
    // The cursor does point at piece 5 (5 + 1 = 6), so the empty list below comes from the full
    // hand and not from a missed aim.
    EXPECT_EQ(bonus_cursor_value(), 6);
    dbonus_board_update(mBoard);
    EXPECT_TRUE(targeted().empty());
}

TEST_F(BonusCursorTest, TheLastRightPieceCompletesThePuzzleASecondLater) {
    sCompleted.clear();
    EventSystemRegisterListener(PortEventIds::OnDorrelsBonusComplete, RecordCompletion, EVENT_PRIORITY_NORMAL,
                                __FILE__, __LINE__);
    gGame.puzzle = 4;
    // Set to running, so that the 0 checked below can only come from the completion.
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 1);
    // Pieces 0 to 18 are placed directly; the last one, 19, goes through the cursor, because the
    // cursor's update is what notices the finished puzzle.
    for (int32_t piece = 0; piece < kPieceCount - 1; piece++) {
        PlaceRight(piece);
    }
    Aim(kTrayPoints + 19);
    Frame(PAD_BIT_A);
    Frame(0);
    Aim(kBoardPoints + 19);
    Frame(PAD_BIT_A);
    EXPECT_EQ(actor_state_get(mCursor), kCursorSuccess);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0), 0) << "the countdown stops at once";
    // At this point the completion is only a delayed call: neither the array nor the event may
    // show it yet.
    EXPECT_EQ(bonus_completed[4], 0);
    EXPECT_TRUE(sCompleted.empty());

    // The board does not take the stopped countdown for a failure.
    mBoard->kindFloat = 3.0f;
    dbonus_board_update(mBoard);
    EXPECT_EQ(actor_state_get(mBoard), kBoardPlaying);

    delaycall_flush_all();
    EXPECT_EQ(bonus_completed[4], 1);
    EXPECT_EQ(sCompleted, std::vector<int32_t> { 4 });
    EXPECT_EQ(bonus_puzzle_index(), 4) << "the index moves on only once the dialog is answered";
}

TEST_F(BonusCursorTest, ACountdownRunOutFailsThePuzzleOnceTwoSecondsHavePassed) {
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 0);
    // The board's time in play. A countdown is not running either just before it starts, which is
    // why the first two seconds are exempt.
    mBoard->kindFloat = 1.0f;
    dbonus_board_update(mBoard);
    EXPECT_EQ(actor_state_get(mBoard), kBoardPlaying) << "not within the first two seconds";

    mBoard->kindFloat = 2.5f;
    dbonus_board_update(mBoard);
    EXPECT_EQ(actor_state_get(mBoard), kBoardFailed);
    // The board's failure is passed on to the cursor, which got no update of its own here.
    EXPECT_EQ(actor_state_get(mCursor), kCursorFailure);
    // A failed puzzle leaves the index where it was.
    EXPECT_EQ(bonus_puzzle_index(), 0);
}

TEST_F(BonusCursorTest, StartQuitsThePuzzle) {
    // With the countdown running, the failure can only come from the button.
    gamestate_item_set(ITEM_TIMER_RUNNING_0, 1);
    Frame(PAD_BIT_START);
    EXPECT_EQ(actor_state_get(mBoard), kBoardFailed);
    EXPECT_EQ(actor_state_get(mCursor), kCursorFailure);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0), 0);
}

TEST_F(BonusGameTest, APlacedPieceEasesFromTheTrayIntoItsPlace) {
    constexpr int32_t kBone = 63; // piece 2's bone
    const float home[3] = { 10.0f, 20.0f, 30.0f };
    const float tray[3] = { 110.0f, -20.0f, 30.0f };
    frametime_set_retraces(2); // 1/30 s a frame
    ActorRecord* board = BoardAfterIntro();
    BonePose* pose = bone_pose_new();
    // Assembled first, then scattered on the tray once play starts.
    bone_pose_translation_set(pose, kBone, home);
    BoardPose(pose, nullptr);
    actor_state_set(board, kBoardPlaying);
    bone_pose_translation_set(pose, kBone, tray);
    BoardPose(pose, nullptr);

    ASSERT_TRUE(PickFromTray(2));
    ASSERT_TRUE(PlaceHeld(2));
    float at[3];
    // Each BoardPose call moves the piece on by one frame, and the first one still shows the
    // start.
    BoardPose(pose, nullptr);
    bone_pose_translation_get(pose, kBone, at);
    EXPECT_FLOAT_EQ(at[0], 110.0f) << "the move starts where the piece lay";
    for (int frame = 0; frame < 6; frame++) {
        BoardPose(pose, nullptr);
    }
    bone_pose_translation_get(pose, kBone, at);
    // Six frames, 0.2 s, into the move from 110 to 10 the piece must be clearly under way and not
    // yet there.
    EXPECT_LT(at[0], 100.0f);
    EXPECT_GT(at[0], 10.0f);
    for (int frame = 0; frame < 6; frame++) {
        BoardPose(pose, nullptr);
    }
    bone_pose_translation_get(pose, kBone, at);
    // Six more frames, 0.4 s in all, and it is exactly home, without going past.
    EXPECT_FLOAT_EQ(at[0], 10.0f);
    EXPECT_FLOAT_EQ(at[1], 20.0f);
    bone_pose_free(pose);
    // The frame time is global, so the fixed two retraces must not reach other tests.
    frametime_reset();
}

TEST_F(BonusGameTest, ANewGameForgetsCompletedPuzzlesAndStartsAtTheFirst) {
    gGame.puzzle = 4;
    gGame.introSeen = true;
    bonus_completed[2] = 1;
    EXPECT_EQ(bonus_puzzle_index(), 4);
    bonus_state_reset();
    EXPECT_EQ(bonus_puzzle_index(), 0);
    EXPECT_EQ(bonus_completed[2], 0);
    EXPECT_FALSE(gGame.introSeen);
}

TEST_F(BonusGameTest, AKeptCompletedPuzzleSetsTheNextPuzzleAfterALoad) {
    struct Case {
        const char* name;
        std::vector<int32_t> completed;
        int32_t before;
        int32_t after;
    };
    // The index becomes the highest completed puzzle plus one: 0 and 4 give 5, and 2 alone gives 3
    // although 0 and 1 are open. With nothing completed it stays as it was.
    const Case cases[] = {
        { "none kept leaves the index", {}, 3, 3 },
        { "the highest completed counts, not the count", { 0, 4 }, 1, 5 },
        { "a gap below does not matter", { 2 }, 0, 3 },
        { "the last puzzle means all are done", { 6 }, 2, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the puzzles of the case before. It also sets the index to 0, so the case's own
        // index is written after it.
        bonus_state_reset();
        gGame.puzzle = c.before;
        for (int32_t puzzle : c.completed) {
            bonus_completed[puzzle] = 1;
        }
        SaveEnhancements_ApplyDorrelsBonus();
        EXPECT_EQ(bonus_puzzle_index(), c.after);
    }
}

// The board is drawn from its own camera; the world's is sent back after it, so what
// the frame draws next (the dialog's portrait) is seen from the camera it is placed by.
TEST_F(BonusGameTest, TheBoardDrawSendsItsViewThenTheRestoredOne) {
    ActorRecord* board = BoardAfterIntro();
    ASSERT_NE(board, nullptr);
    GameModeOverrideSet(GAME_MODE_BONUS_DEMO);
    framebuffer_grab_alloc();
    ASSERT_NE(framebuffer_grab_get(), nullptr);
    viewport_init();
    // A world camera turned differently from the board's (0, 270, 0), so the two views cannot be
    // mistaken for each other.
    viewport_rotation_set_xyz(-15.0f, 40.0f, 0.0f);
    viewport_update_frustum();

    std::vector<Gfx> commands(1024);
    std::vector<Mtx> matrices(256);
    Gfx* gfx = commands.data();
    Mtx* mtx = matrices.data();
    Vtx* vtx = nullptr;
    dbonus_board_draw(board->marker, &gfx, &mtx, &vtx);

    const std::vector<SentView> views = SentViews(commands.data(), gfx);
    ASSERT_EQ(views.size(), 2u);
    // Positions count display list commands from 0: the board's view is the third command, and the
    // restored one comes five before the end, after the board has been drawn.
    EXPECT_EQ(views[0].at, 2);
    ExpectViewRotation(views[0], 0.0f, 270.0f, 0.0f);
    EXPECT_EQ(views[1].at, gfx - commands.data() - 5);
    ExpectViewRotation(views[1], -15.0f, 40.0f, 0.0f);
}

// Picture models the model check refuses are left out of the board, and each refusal
// is said once however often a board fetches them.
TEST_F(BonusGameTest, RefusedPictureModelsAreLeftOutAndReportedOnce) {
    for (const int32_t id : { 1136, 1137 }) {
        CacheAsset(static_cast<uint32_t>(id), RefusedModelBytes(), true);
    }
    LogCapture log;
    // Two boards fetch the same two models, which gives a repeated report the chance to show.
    for (int32_t round = 0; round < 2; round++) {
        ActorRecord* board = BoardAfterIntro();
        ASSERT_NE(board, nullptr);
        // A refused model leaves a null entry, and the board is still made and updated with it.
        EXPECT_EQ(gGame.pictures[0], nullptr);
        EXPECT_EQ(gGame.pictures[1], nullptr);
        actor_remove(board->marker);
        gGame.board = nullptr;
    }
    for (const char* id : { "1136", "1137" }) {
        // Counted for each model by its number, so two reports about one model cannot pass for one
        // about each.
        EXPECT_EQ(log.CountContaining(spdlog::level::warn,
                                      std::string("Model asset ") + id + " is refused by the model check"),
                  1u)
            << log.Text();
    }
    // Takes the refused bytes out again, so that later boards do not find them under these ids.
    ClearCachedAssets();
}

} // namespace

}  // namespace bonus_game_test
