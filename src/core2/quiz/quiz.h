#pragma once
/* The hub quiz: the question manager (one multiple-choice question at a time in four
 * zoom boxes), the asked-bits array, and the quiz board of the board room map with its
 * level hooks. The board owns the manager and the bits from its first entry until the
 * player leaves the quiz. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* Question banks: game questions, pictures, music, villain questions. */
#define QUIZ_BANK_GAME 0
#define QUIZ_BANK_PICTURE 1
#define QUIZ_BANK_MUSIC 2
#define QUIZ_BANK_VILLAIN 3
/* The board's fifth question category, asked by a small game instead of the manager. */
#define QUIZ_BANK_SMALL_GAME 4
/* Results a callback receives: right, wrong, and the question shown (no answer yet). */
#define QUIZ_RESULT_WRONG 0
#define QUIZ_RESULT_RIGHT 1
#define QUIZ_RESULT_SHOWN 254

typedef void (*QuizResultFn)(int32_t userValue, int32_t result);

/* The question manager. Creating replaces nothing: a second create while one exists
 * is ignored. */
void quiz_manager_create(void);
/* Frees the four boxes and the manager; nothing without one. */
void quiz_free(void);
/* Starts question number of bank with the right-answer variant (negative: the
 * manager chooses) and a time limit; false while a question runs or without a
 * manager. A question asset that fails its checks starts nothing (false). */
bool quiz_manager_start(int32_t bank, int32_t number, int32_t variant, int32_t seconds, int32_t userValue,
                        QuizResultFn callback);
/* Brings in the answer boxes once the question has been shown. */
void quiz_manager_ask(void);
/* Per frame (the board's update, or the pending warp during a picture trip). */
void quiz_show_question(void);
/* Whether a manager exists and a question runs. */
bool quiz_is_active(void);
/* Draws the four boxes. */
void quiz_for_each_portrait(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* After a heap compaction: the port's allocator moves nothing, so the pointers stay. */
void quiz_relocate(void);
/* Questions in a bank. */
int32_t quiz_bank_size(int32_t bank);

/* The asked-bits array (408 bits, zeroed): asked questions, mastered squares, used
 * joker slots. Bits outside it read 0 and are not written. */
void quiz_bits_create(void);
void quiz_bits_free(void);
bool quiz_bit_get(int32_t n);
void quiz_bit_set(int32_t n, bool value);

/* The quiz board of the board room (map 142). */
void hub_quiz_start(void);
void hub_quiz_board_init(void);
void hub_quiz_board_update(void);
void hub_quiz_board_end(void);
void hub_quiz_board_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Enters a board state (0 finished, 1 waiting off the board, 2 playing, 3 question
 * shown, 4 asking, 5 away at a small game, 6 answered, 8 complete, 9 completing). */
void hub_quiz_set_state(int32_t state);
/* The board's state; -1 without a board. */
int32_t hub_quiz_state(void);
/* The question manager's callback of the board: the question shown (254), or the
 * answer. */
void hub_quiz_on_answer(int32_t userValue, int32_t result);
/* Masters a square (401 to 495): sinks its neighbours' barriers and marks it done. */
void hub_quiz_square_master(int32_t square);

#ifdef __cplusplus
}
#endif
