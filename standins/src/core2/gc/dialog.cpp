#include "core2/gc/dialog.h"

bool dialog_start(int32_t textId, int32_t flags, const float* position, struct ActorMarker* speaker,
                  DialogCloseCallback onClose, DialogEventCallback onEvent) {
    return false;
}
void dialog_free_text(void) {}
void dialog_reload_text(int32_t) {}
void dialog_set_state(int32_t) {}
void dialog_start_path_event(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool dialog_is_open(void) {
    return false;
}
