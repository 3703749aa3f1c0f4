// The swamp's moving scenery (actor 246): set up once as a shown prop nothing collides
// with; from then on its path moves it (the kind's path handler).
#include "core2/vqs/swamp.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/world/cube.h"

namespace {

constexpr uint32_t kSetUp = 0x400u;
constexpr uint16_t kPropActive = 0x1000u;

} // namespace

void overlay7_prop246_update(ActorRecord* actor) {
    if (actor->optionWord & kSetUp) {
        return;
    }
    if (Prop* prop = actor->marker->prop) {
        prop->flags |= kPropActive;
    }
    marker_collidable_clear(actor);
    actor->optionWord |= kSetUp;
}
