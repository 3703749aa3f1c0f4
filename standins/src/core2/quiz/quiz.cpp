// Stand-in: no quiz
#include "core2/quiz/quiz.h"
// Starts nothing, so quiz_is_active still answers false afterwards.
void hub_quiz_start(void) {}
void quiz_free(void) {}
void quiz_relocate(void) {}
void hub_quiz_board_init(void) {}
void hub_quiz_board_update(void) {}
void hub_quiz_board_end(void) {}
// The display list, matrix and vertex pointers stay where they are, so nothing is drawn.
void hub_quiz_board_draw(struct Gfx**, struct Mtx**, struct Vtx**) {}
void quiz_for_each_portrait(struct Gfx**, struct Mtx**, struct Vtx**) {}
void quiz_show_question(void) {}
bool quiz_is_active(void) { return false; }
