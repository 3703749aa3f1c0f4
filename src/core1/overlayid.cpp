/*
 * Keeps the current overlay id and the count of appended list values, two process-wide numbers
 * that do not affect each other.
 */
#include "core1/overlayid.h"

namespace {

int32_t sOverlayId = 0;
int32_t sAppendCount = 0;

} // namespace

int32_t overlay_current_id(void) {
    return sOverlayId;
}

bool overlay_set_current(int32_t id) {
    if (id == 0 || id == sOverlayId) {
        return false;
    }
    sOverlayId = id;
    return true;
}

void overlay_reset(void) {
    sOverlayId = 0;
}

bool list_append_int(int32_t* list, int32_t capacity, int32_t value) {
    const int32_t slot = sAppendCount + 1;
    if (list == nullptr || slot >= capacity) {
        return false;
    }
    list[slot] = value;
    // Advanced only after the store, so a dropped value uses up no slot.
    sAppendCount = slot;
    return true;
}
