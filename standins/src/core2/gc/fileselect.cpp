#include "core2/gc/fileselect.h"

bool fileselect_any_slot_used(void) {
    return false;
}
