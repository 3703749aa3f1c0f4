// The plain sprite (shared kind 73): sets its size once and leaves the special game
// modes.
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/ch/shared_actors.h"

namespace {

constexpr uint32_t kFirstUpdateDone = 1u << 10;
constexpr float kPlainSpriteScale = 0.8f;

void plain_sprite_update(ActorRecord* actor) {
    if (actor->optionWord & kFirstUpdateDone) {
        return;
    }
    actor->optionWord |= kFirstUpdateDone;
    actor_scale_set(actor, kPlainSpriteScale);
    if (flags_global_get(1) || flags_global_get(2)) {
        actor_remove(actor->marker);
    }
}

} // namespace

const ActorDescriptor gSharedKind73 = {
    0x61, 0x49, 0x36E, 0, nullptr, plain_sprite_update, actor_path_step, actor_sprite_draw_alt, 0, 0, 0.7f, 0
};
