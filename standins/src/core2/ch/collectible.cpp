/*
 * Every collect attempt is answered with false, and the prop is left untouched.
 */
#include "core2/ch/collectible.h"

bool collectible_collect_a(Prop*) {
    return false;
}
bool collectible_collect_b(Prop*) {
    return false;
}
bool collectible_collect_c(Prop*) {
    return false;
}
