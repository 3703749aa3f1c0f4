// The beach world's nineteen actor kinds, filed at every start of one of its maps.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/breakables.h"
#include "core2/jqc/beach.h"
#include "core2/level/world_actors.h"

namespace {

// Fills a constant table with one row per actor kind and hands the rows in turn to the spawnable
// registry, with actor_new as the shared second argument. A row pairs a descriptor, which holds
// the kind's ids, animation table and callbacks, with its spawn flags. The callbacks belong to the
// beach's other modules and to the common actor code; registering a kind does not call them here.
const ActorStateAnim kSkuttelAnims[] = {
    { 0, 0.0f }, { 192, 2.0f }, { 189, 1.5f }, { 191, 1.2f }, { 190, 1.3f }, { 192, 2.0f }, { 307, 3.0f }, { 0, 0.0f },
};
// The five entries after the filler follow Dumbol's states 1 to 5, so standing and talking (2 and
// 3) share animation 182.
const ActorStateAnim kDumbolAnims[] = {
    { 0, 0.0f }, { 181, 2.0f }, { 182, 2.0f }, { 182, 2.0f }, { 183, 1.4f }, { 184, 0.8f },
};
const ActorStateAnim kReceiverAnims[] = { { 0, 0.0f }, { 569, 2.5f }, { 569, 2.5f } };
const ActorStateAnim kPopupAnims[] = {
    { 0, 0.0f }, { 188, 8000000.0f }, { 188, 4.0f }, { 188, 8000000.0f }, { 188, 1.4f }, { 188, 8000000.0f },
};
const ActorStateAnim kPrizeAnims[] = { { 0, 0.0f }, { 339, 2.0f }, { 358, 0.33f } };
// Entries follow the clam's state numbers, so the order must match its State enum: 1 rests, 2
// hops, 3 chews, and entry 0 fills the unused state 0. The floats 2.0, 1.0 and 0.6 agree with the
// durations clams.cpp sets for these states.
const ActorStateAnim kClamAnims[] = { { 0, 0.0f }, { 170, 2.0f }, { 36, 1.0f }, { 171, 0.6f } };

// Shared by the rows other than Dumbol's; he has his own callback because he is removed at the end
// of his path.
constexpr auto kPath = actor_path_follow_update;
constexpr auto kCollectible = actor_setup_collectible_default;

struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

const Row kRows[] = {
    { { 161, 270, 978, 1, nullptr, kCollectible, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x0 },
    { { 234, 318, 982, 1, nullptr, kCollectible, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x0 },
    { { 165, 279, 981, 1, kSkuttelAnims, skuttel_update, kPath, skuttel_draw, 0, 665, 10.0f, 0 }, 0x4100168 },
    { { 163, 277, 880, 1, kDumbolAnims, dumbol_update, dumbol_path_update, dumbol_draw, 0, 921, 1.8f, 0 }, 0x4000101 },
    { { 51, 30, 1306, 1, kReceiverAnims, overlay5_egg_receiver_update, kPath, actor_draw, 0, 0, 0.0f, 0 }, 0x188 },
    { { 164, 337, 980, 1, kPopupAnims, overlay5_popup_update, kPath, overlay5_popup_draw, 2500, 870, 0.0f, 0 }, 0x148 },
    { { 246, 338, 980, 1, kPopupAnims, overlay5_popup_update, kPath, overlay5_popup_draw, 2500, 870, 0.0f, 0 }, 0x148 },
    { { 247, 339, 980, 1, kPopupAnims, overlay5_popup_update, kPath, overlay5_popup_draw, 2500, 870, 0.0f, 0 }, 0x148 },
    { { 98, 83, 1001, 0, nullptr, overlay5_step_marker_update, kPath, overlay5_step_marker_draw, 0, 1024, 0.0f, 0 },
      0x400 },
    { { 99, 84, 1003, 0, nullptr, overlay5_step_marker_update, kPath, overlay5_step_marker_draw, 0, 1024, 0.0f, 0 },
      0x400 },
    { { 100, 85, 1002, 0, nullptr, overlay5_step_marker_update, kPath, overlay5_step_marker_draw, 0, 1024, 0.0f, 0 },
      0x400 },
    { { 219, 244, 1068, 1, kPrizeAnims, overlay5_step_prize_update, kPath, actor_draw, 0, 0, 1.7f, 0 }, 0x2000048 },
    { { 359, 604, 1290, 1, nullptr, overlay5_warp_spot_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x8680 },
    { { 615, 738, 957, 1, nullptr, overlay5_scenery_spawner_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x400 },
    { { 618, 735, 958, 1, nullptr, overlay5_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x20404 },
    { { 616, 736, 950, 1, nullptr, overlay5_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x400 },
    { { 617, 737, 951, 1, nullptr, overlay5_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x400 },
    { { 469, 798, 937, 1, nullptr, overlay5_scenery_scaled_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x400 },
    { { 21, 105, 849, 1, kClamAnims, clam_update, kPath, actor_draw, 4500, 870, 1.6f, 0 }, 0x2000041 },
};

} // namespace

void overlay5_register_actors(void) {
    for (const Row& row : kRows) {
        // The registry receives the descriptor's address; kRows is static, so that address stays
        // valid after this function returns.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}
