// The sprite flashes: a fixed sequence of twelve frames, then the actor goes.
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cube.h"
#include "core2/fx/fx_actors.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kSmallFlashKind = 88;
// The low five bits of the prop flags hold the frame number. The mirror bit lies outside the mask,
// so it survives every frame change.
constexpr uint16_t kFrameMask = 0x1F;
constexpr uint16_t kMirrorBit = 0x400;
constexpr uint8_t kFrames[] = { 1, 0, 1, 0, 2, 0, 2, 0, 3, 0, 4, 0 };
constexpr uint32_t kFrameCount = sizeof(kFrames);
// Local word: the next step of the sequence.
constexpr int32_t kStep = 0;

} // namespace

// The sequence advances one step per update, not by elapsed time. The first update does the setup
// and shows step 0; the twelfth shows step 11 and removes the actor. Without a prop the steps
// still count, so the actor leaves on schedule.
void sprite_flash_update(ActorRecord* actor) {
    Prop* prop = actor->marker->prop;
    if (!actor_once_flag_take(actor)) {
        actor->scale = marker_kind_get(actor->marker) == kSmallFlashKind ? 0.35f : 0.4f;
        if (rand_unit() < 0.5f && prop != nullptr) {
            prop->flags |= kMirrorBit;
        }
        // The lift follows the scale chosen above: 35 units at 0.35, 40 units at 0.4.
        actor->position.y += 100.0f * actor->scale;
        marker_collidable_clear(actor);
        actor->local[kStep] = 0;
    }
    const uint32_t step = actor->local[kStep];
    if (step < kFrameCount && prop != nullptr) {
        // Replaces the frame bits only: flags 0x403 with frame 2 become 0x402.
        prop->flags = static_cast<uint16_t>((prop->flags & ~kFrameMask) | kFrames[step]);
    }
    actor->local[kStep] = step + 1;
    if (step + 1 >= kFrameCount) {
        actor_remove(actor->marker);
    }
}

const ActorDescriptor gSharedKind78 = { 88, 78, 0,    1, nullptr, sprite_flash_update, nullptr, actor_sprite_draw,
                                        0,  0,  0.0f, 0 };
const ActorDescriptor gSharedKind79 = { 89, 79, 0,    1, nullptr, sprite_flash_update, nullptr, actor_sprite_draw,
                                        0,  0,  0.0f, 0 };
