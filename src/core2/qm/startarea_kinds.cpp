// The starting area's sixteen actor kinds, filed at every start of one of its maps.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/mole.h"
#include "core2/level/world_actors.h"
#include "core2/qm/startarea.h"

namespace {

// Ties each marker kind and actor id of the area to its animations, update and draw function, and
// hands the lot to the spawner. The animation tables come first because the descriptor rows point
// at them; overlay11_register_actors then walks the rows and files each one with its own spawn
// flags. The two sets of vegetables share their tables and functions under different ids, so a
// change made for one reaches the other.
const ActorStateAnim kWalkerAnims[] = {
    { 0, 0.0f }, { 547, 1000000.0f }, { 547, 1.0f }, { 548, 0.75f }, { 547, 1.0f }
};
const ActorStateAnim kRunnerAnims[] = {
    { 0, 0.0f }, { 550, 1000000.0f }, { 550, 1.0f }, { 551, 0.75f }, { 550, 1.0f }
};
const ActorStateAnim kFloaterAnims[] = {
    { 0, 0.0f }, { 549, 10000000.0f }, { 549, 1.0f }, { 549, 10000000.0f }, { 549, 1.0f },
};
// The entries line up with the teacher's state numbers: entry 2 (314, 4.5) is rising, entry 3
// (315, 7.0) is up and entry 4 (313, 1.7) is sinking. Entry 0 is a filler, since states start at
// 1.
const ActorStateAnim kTeacherAnims[] = {
    { 0, 0.0f }, { 314, 2000000000.0f }, { 314, 4.5f }, { 315, 7.0f }, { 313, 1.7f }, { 314, 2000000000.0f },
};
const ActorStateAnim kSlotAnims1[] = { { 0, 0.0f }, { 584, 1.816f }, { 584, 9000000000.0f } };
const ActorStateAnim kSlotAnims2[] = { { 0, 0.0f }, { 583, 3.0f }, { 583, 9000000000.0f } };
const ActorStateAnim kSlotAnims3[] = { { 0, 0.0f }, { 585, 1.0f }, { 585, 9000000000.0f } };
const ActorStateAnim kPostGameAnims[] = { { 0, 0.0f }, { 697, 5.0f } };

constexpr auto kPath = actor_path_follow_update;
// Used by the rows whose third number is 0.
constexpr auto kHidden = marker_model_draw_if_loaded;

struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// A descriptor starts with the marker kind and the actor id. vegetables_update tells its three
// kinds apart by that marker kind, so a new vegetable row also needs a case there.
const Row kRows[] = {
    { { 309, 367, 1069, 1, nullptr, dolmo_update, kPath, actor_draw_mode1, 2000, 0, 5.0f, 0 }, 0x2000180 },
    { { 308, 366, 0, 1, nullptr, dolmo_counter_update, kPath, kHidden, 2000, 0, 0.0f, 0 }, 0x80 },
    { { 299, 359, 0, 1, nullptr, overlay11_attack_lesson_update, kPath, kHidden, 0, 0, 0.0f, 0 }, 0x0 },
    { { 298, 358, 1261, 1, kWalkerAnims, vegetables_update, kPath, vegetables_draw, 2000, 0, 1.0f, 0 }, 0x2000121 },
    { { 297, 357, 1263, 1, kRunnerAnims, vegetables_update, kPath, vegetables_draw, 0, 0, 1.0f, 0 }, 0x2000121 },
    { { 296, 356, 1262, 1, kFloaterAnims, vegetables_update, kPath, vegetables_draw, 0, 0, 2.0f, 0 }, 0x2200121 },
    { { 486, 879, 1261, 1, kWalkerAnims, vegetables_update, kPath, vegetables_draw, 2000, 0, 1.0f, 0 }, 0x2000121 },
    { { 487, 878, 1263, 1, kRunnerAnims, vegetables_update, kPath, vegetables_draw, 0, 0, 1.0f, 0 }, 0x2000121 },
    { { 488, 877, 1262, 1, kFloaterAnims, vegetables_update, kPath, vegetables_draw, 0, 0, 2.0f, 0 }, 0x2200121 },
    { { 183, 299, 903, 1, kTeacherAnims, overlay11_teacher_update, kPath, mole_draw, 0, 0, 0.0f, 0 }, 0x100 },
    { { 493, 953, 0, 1, nullptr, overlay11_jump_lesson_update, kPath, kHidden, 0, 0, 0.0f, 0 }, 0x0 },
    { { 496, 957, 0, 0, nullptr, overlay11_return_trigger_update, kPath, kHidden, 0, 0, 0.0f, 0 }, 0x0 },
    { { 225, 408, 1328, 2, kSlotAnims1, overlay11_slot_prop_update, kPath, actor_draw, 0, 0, 0.0f, 0 }, 0x6c8 },
    { { 226, 409, 1327, 2, kSlotAnims2, overlay11_slot_prop_update, kPath, actor_draw, 0, 0, 0.0f, 0 }, 0x6c8 },
    { { 227, 410, 823, 2, kSlotAnims3, overlay11_slot_prop_update, kPath, actor_draw, 0, 0, 0.0f, 0 }, 0x6c8 },
    { { 669, 970, 1147, 1, kPostGameAnims, overlay11_actor970_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0 }, 0x400 },
};

} // namespace

void overlay11_register_actors(void) {
    // The reference matters: spawnable_register is given the address of the table's own entry, not
    // of a loop copy that ends with the pass.
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}
