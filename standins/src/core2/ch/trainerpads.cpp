/*
 * Reports both kinds of ability pad as unusable and the pad parameter as 0; the resets leave the
 * actor alone.
 */
#include "core2/ch/trainerpads.h"

bool pad_usable_ability14(ActorRecord*) {
    return false;
}
bool pad_usable_ability17(ActorRecord*) {
    return false;
}
float pad_get_param(ActorRecord*) {
    return 0.0f;
}
void pad_reset_a(ActorRecord*) {}
void pad_reset_b(ActorRecord*) {}
