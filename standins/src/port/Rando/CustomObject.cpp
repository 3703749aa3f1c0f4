// Stand-in: the actor stays where it was spawned.
#include "port/Rando/CustomObject.h"

void CustomObject_LaunchActor(ActorRecord*, int32_t, const BundleRow*, float) {}
