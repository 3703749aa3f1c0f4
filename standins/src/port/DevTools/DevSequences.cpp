// Stand-in for the debug sequence runner: requests are dropped.
#include "port/DevTools/DevSequences.h"

void DevSequences_SetState(int32_t) {}

void DevSequences_Queue(int32_t) {}
