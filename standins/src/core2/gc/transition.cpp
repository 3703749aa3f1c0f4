/*
 * The transition always counts as idle, so code waiting for it continues at once.
 */
#include "core2/gc/transition.h"

bool transition_is_idle(void) {
    return true;
}
