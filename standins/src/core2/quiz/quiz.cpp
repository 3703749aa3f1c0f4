// Stand-in: no quiz
#include "core2/quiz/quiz.h"
void hub_quiz_start(void) {}
void quiz_free(void) {}
void quiz_relocate(void) {}
bool hub_picture_is_complete(int32_t n) {
    return false;
}
int32_t hub_picture_get_piece_cost(int32_t) {
    return -1;
}
void hub_quiz_board_init(void) {}
void hub_quiz_board_update(void) {}
void hub_quiz_board_end(void) {}
void hub_quiz_board_draw(struct Gfx**, struct Mtx**, struct Vtx**) {}
void quiz_for_each_portrait(struct Gfx**, struct Mtx**, struct Vtx**) {}
void quiz_show_question(void) {}
