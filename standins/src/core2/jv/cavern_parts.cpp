/*
 * Lift, crank and tooth updates leave their actors exactly as they were.
 */
#include "core2/jv/cavern.h"

void overlay2_lift_update(ActorRecord*) {}
void overlay2_crank_update(ActorRecord*) {}
void overlay2_tooth_update(ActorRecord*) {}
