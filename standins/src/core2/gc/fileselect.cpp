#include "core2/gc/fileselect.h"

bool fileselect_any_slot_used(void) {
    return false;
}
int32_t fileselect_state_get(void) {
    return -1;
}
void fileselect_state_set(int32_t) {}
void fileselect_slot_load(int32_t) {}
bool gameselect_any_slot_flag(void) {
    return false;
}
void fileselect_state_clear(void) {}
void fileselect_open_slot(int32_t) {}
struct SaveBuffer* fileselect_record_get(int32_t) {
    return nullptr;
}
int32_t fileselect_slot_record_index(int32_t) {
    return -1;
}
bool fileselect_slot_used(int32_t) {
    return false;
}
void fileselect_enter(int32_t) {}
struct ZoomBox* fileselect_prompt_box(void) {
    return nullptr;
}
const char* fileselect_prompt_line(int32_t, int32_t) {
    return nullptr;
}
