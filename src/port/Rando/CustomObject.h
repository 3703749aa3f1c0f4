#pragma once
/* The randomizer's collectible objects, as the port's other features use them. Game
 * thread. */
#include "core2/ch/bundle.h"

#include <stdint.h>

/* Launches actor like a member of bundle bundleType (row bundle) thrown at angle
 * degrees: sets its flags and state, takes its position as the start and picks a
 * random launch velocity from the row. A null actor or row launches nothing. */
void CustomObject_LaunchActor(ActorRecord* actor, int32_t bundleType, const BundleRow* bundle, float angle);
