// Stand-in: nothing is retained.
#include "port/Enhancements/Retention/CreatureRetention.h"

void CreatureRetention_OnSpawnCheck(int32_t) {}
