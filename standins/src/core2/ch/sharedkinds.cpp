// Stand-in descriptors of the shared actor kinds not built yet: the actor id alone,
// no model, no update and no draw.
#include "core2/ch/sharedkinds.h"

#define SHARED_KIND_DEFINE(id) const ActorDescriptor gSharedKind##id = { 0, id, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };
SHARED_KIND_STANDIN_IDS(SHARED_KIND_DEFINE)
