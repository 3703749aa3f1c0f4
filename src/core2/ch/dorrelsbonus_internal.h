#pragma once
// The bonus game's state shared by its board, its pose hook and its cursor.
#include "core2/anim/bonepose.h"
#include "core2/ch/dorrelsbonus.h"

#include <cstdint>

namespace dbonus {

constexpr int32_t kPieceCount = 20;
constexpr int32_t kScreenPoints = 60;
constexpr int32_t kTrayPoints = 0;
constexpr int32_t kBoardPoints = 20;
constexpr int32_t kPlacedPoints = 40;
constexpr int32_t kPuzzleCount = 7;

enum PieceState {
    kInTray = 0,
    kFromTray = 1,
    kFromBoard = 2,
    kOnBoard = 3,
};

enum BoardState {
    kBoardWait = 1,
    kBoardIntro = 2,
    kBoardReady = 3,
    kBoardPlaying = 4,
    kBoardFailed = 5,
};

enum CursorState {
    kCursorOpen = 1,
    kCursorHolding = 2,
    kCursorTurnLeft = 3,
    kCursorTurnRight = 4,
    kCursorDrop = 5,
    kCursorCorrect = 6,
    kCursorRegrip = 7,
    kCursorSuccess = 8,
    kCursorFailure = 9,
};

struct BonusPiece {
    int32_t state;
    int32_t slot;
    float angle;
    float rotation[4];
    float previous[4];
};

struct PieceTransform {
    float position[3];
    float rotation[4];
    float scale[3];
};

enum TransformSet {
    kHome = 0,
    kTray = 1,
    kLast = 2,
    kCurrent = 3,
    kTransformSets = 4,
};

struct Game {
    ActorMarker* board;
    ActorMarker* cursor;
    int32_t puzzle;
    bool introSeen;
    bool failureSeen;
    int32_t held;
    int32_t cursorValue;
    float offset[2];
    float accel[2];
    uint16_t previousButtons;
    bool completed;
    void* pictures[2];
    BonusPiece pieces[kPieceCount];
    float positionTimer[kPieceCount];
    float rotationTimer[kPieceCount];
    PieceTransform* transforms[kTransformSets];
    float screen[kScreenPoints][2];
    bool homeStored;
    bool trayStored;
    float hotspot[2];
    // The tray pieces shown in the targeted colour.
    bool targeted[kPieceCount];
};

extern Game gGame;

struct Puzzle {
    int16_t boardAnim;
    int16_t seconds;
    int16_t doneText;
};
const Puzzle& PuzzleRow(int32_t puzzle);
// The countdown the timer starts from: the puzzle's seconds in frames, less one.
int32_t CountdownFrames(int32_t puzzle);
// Starts the countdown (items 6 and 0).
void CountdownStart();

// The board's state; 0 without a board.
int32_t BoardState();
// The failure (countdown out or quit); quitting shows the quit text.
void Fail(bool quit);
// The puzzle is done: marked completed, announced, and its dialog warps out.
void Complete();

// The cursor's piece moves; each answers whether it took place.
void PieceReset(int32_t piece);
bool PickFromTray(int32_t piece);
bool PickFromBoard(int32_t piece);
void ReturnToTray();
// Puts the held piece into slot: true when it lies right (its own slot, turned right).
bool PlaceHeld(int32_t slot);
void TurnHeld(float degrees);
bool PieceRight(int32_t piece);
bool AllPiecesRight();
// The screen point nearest to the hotspot (-1 when none lies near enough).
int32_t NearestPoint(float x, float y);

void BoardPose(BonePose* pose, void* argument);

} // namespace dbonus
