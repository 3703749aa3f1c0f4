#pragma once
// The quiz board's play between its files: the live board and squares, question
// picking, and the states a question passes through.
#include "core2/quiz/board_internal.h"

namespace quizboard {

constexpr int32_t kJokerItem = 39;
constexpr int32_t kCompleteFlag = 166;
constexpr int32_t kHealthCounter = 20;
constexpr int32_t kLivesCounter = 22;

// The live board (null outside the quiz) and the squares' live states.
extern Board* gBoard;
extern Square gSquares[kSquares];

// The square of id 401 to 495; null for any other id.
Square* square_of(int32_t id);
// Sinks every square's barrier, and the board's cover with cover.
void sink_all_barriers(bool cover);
// The question category a square kind asks (random for skull and joker squares).
int32_t category_of(int32_t kind);
// Draws a question of the board's category not asked yet.
void pick_question();

} // namespace quizboard
