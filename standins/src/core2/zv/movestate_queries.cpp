#include "core2/zv/movestate_queries.h"

bool movestate_is_flying(int32_t) {
    return false;
}
bool peck_active(void) {
    return false;
}
bool rush_hit_active(void) {
    return false;
}
int32_t player_fly_value_get(void) {
    return 0;
}
void longleg_duration_set(float) {}
void buster_soft_bounce_set(int32_t) {}
