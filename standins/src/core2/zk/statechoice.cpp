#include "core2/zk/statechoice.h"

// The plain jump.
int32_t movestate_jump_choice(void) {
    return 5;
}
