#include "core2/gc/fileselect.h"

int32_t fileselect_state_get(void) {
    return -1;
}
void fileselect_state_set(int32_t) {}
bool gameselect_any_slot_flag(void) {
    return false;
}
void fileselect_state_clear(void) {}
void fileselect_enter(int32_t) {}
struct ZoomBox* fileselect_prompt_box(void) {
    return nullptr;
}
const char* fileselect_prompt_line(int32_t, int32_t) {
    return nullptr;
}
