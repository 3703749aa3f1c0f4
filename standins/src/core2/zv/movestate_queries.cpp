/*
 * Answers false to every swimming, underwater and croc query, even after movestate_croc_flag_set,
 * and awards nothing.
 */
#include "core2/zv/movestate_queries.h"

bool movestate_is_swimming(int32_t) {
    return false;
}
bool movestate_is_underwater(int32_t) {
    return false;
}
bool croc_bite_active(void) {
    return false;
}
bool croc_reaction_flag_get(void) {
    return false;
}
void movestate_croc_flag_set(void) {}
void plinket_award_undanced(void) {}
