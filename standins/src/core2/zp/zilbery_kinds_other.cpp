/*
 * The tree star's update leaves its actor as it is.
 */
#include "core2/zp/zilbery.h"

void tree_star_update(ActorRecord*) {}
