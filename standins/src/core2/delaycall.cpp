// Stand-in for the delayed-call queue: no queue, nothing is added.
#include "core2/delaycall.h"

DelayedCall* delay_call_3(float, DelayedCallFn3, uint64_t, uint64_t, uint64_t) {
    return nullptr;
}
