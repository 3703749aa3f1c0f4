// The cutscene world's actor kinds, filed at every map start of its level: the scene
// actors that follow their paths and fire their animations' cues, then four effect
// actors.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/cutscenes/scene_actors.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/timed_sparkle_actor.h"
#include "core2/level/world_actors.h"

namespace {

// Registers the cutscene world's actor kinds from one constant table. Most rows come from Scene,
// which gives them a common update and draw function, so they differ only in numbers; the rows
// written out at the end bring their own functions and, in two cases, animation tables.
// overlay12_register_actors walks the table in order and passes on each descriptor's address with
// its spawn flags. The table has static storage, so those addresses stay valid after the call.
struct Row {
    ActorDescriptor descriptor;
    // Kept beside the descriptor because spawnable_register takes the flags as a separate
    // argument.
    uint32_t spawnFlags;
};

// Fills the descriptor by position, so the values must follow the member order of ActorDescriptor.
// Scene(24, 143, 945, 0x140, 5.0f) gives marker kind 24, actor id 143, model 945 and effect size
// 5, with 0x140 stored outside the descriptor. Rows that omit the last argument get an effect size
// of 0.
constexpr Row Scene(int16_t markerKind, int16_t actorId, int16_t model, uint32_t flags, float effectSize = 0.0f) {
    return { { markerKind, actorId, model, 1, nullptr, nullptr, cutscene_prop_update, cutscene_prop_draw, 0, 0,
               effectSize, 0 },
             flags };
}

// The descriptor stores a pointer to this array, not a copy, so it has to live as long as the
// table. Entries 1 and 2 name the same animation, 360, and differ only in the second value, 10000
// against 3.
constexpr ActorStateAnim kSparkleAnims[] = { { 0, 0.0f }, { 360, 10000.0f }, { 360, 3.0f } };
// Same layout as the sparkle's table, with animation 502 and a last value of 5.
constexpr ActorStateAnim kTimedEffectAnims[] = { { 0, 0.0f }, { 502, 10000.0f }, { 502, 5.0f } };

// In filing order.
const Row kRows[] = {
    Scene(23, 142, 853, 0x40, 5.0f),
    Scene(24, 143, 945, 0x140, 5.0f),
    Scene(25, 144, 955, 0x2000),
    Scene(26, 145, 955, 0x2000),
    Scene(27, 146, 858, 0x100, 3.0f),
    Scene(28, 147, 934, 0x8),
    Scene(29, 148, 935, 0x48),
    Scene(30, 149, 955, 0x0),
    Scene(31, 150, 955, 0x0),
    Scene(32, 151, 955, 0x0),
    Scene(33, 152, 955, 0x0),
    Scene(34, 153, 938, 0x0),
    Scene(35, 154, 939, 0x0),
    Scene(36, 155, 852, 0x0, 3.0f),
    Scene(37, 156, 873, 0x0, 0.4f),
    Scene(38, 157, 851, 0x0, 4.0f),
    Scene(39, 158, 1341, 0x8648),
    Scene(111, 159, 955, 0x0),
    Scene(112, 160, 845, 0x0),
    Scene(113, 161, 940, 0x0),
    Scene(115, 163, 955, 0x2008),
    Scene(116, 164, 1075, 0x0),
    Scene(117, 165, 1005, 0x148),
    Scene(118, 166, 920, 0x0, 0.5f),
    Scene(119, 167, 1139, 0x8748),
    Scene(120, 168, 1140, 0x140),
    Scene(121, 169, 1108, 0x8),
    Scene(122, 170, 1107, 0x8),
    Scene(123, 171, 1106, 0x8),
    Scene(124, 172, 1105, 0x8608),
    Scene(125, 173, 970, 0x0),
    Scene(126, 174, 1104, 0x8748),
    Scene(127, 175, 1103, 0x3008),
    Scene(128, 176, 903, 0x140),
    Scene(129, 177, 904, 0x40),
    Scene(130, 178, 839, 0x1000),
    Scene(132, 180, 859, 0x140),
    Scene(133, 181, 1110, 0x8),
    Scene(134, 182, 1111, 0x8608),
    Scene(135, 183, 955, 0x8608),
    Scene(136, 184, 1112, 0x40),
    Scene(137, 185, 1113, 0x8),
    Scene(138, 186, 955, 0x0),
    Scene(139, 187, 1115, 0x100),
    Scene(142, 190, 955, 0x0),
    Scene(143, 191, 955, 0x0),
    Scene(144, 192, 1120, 0x8608),
    Scene(145, 193, 1127, 0x0),
    Scene(146, 194, 1128, 0x8608),
    Scene(147, 195, 1129, 0x100),
    Scene(310, 749, 832, 0x1048),
    Scene(311, 750, 1130, 0x100),
    Scene(312, 751, 859, 0x140),
    Scene(313, 752, 833, 0x40),
    Scene(314, 753, 1131, 0x1000),
    Scene(315, 754, 832, 0x40),
    Scene(316, 755, 1133, 0x9608),
    Scene(323, 762, 1130, 0x100),
    Scene(324, 763, 1330, 0x40),
    Scene(325, 764, 966, 0x40),
    Scene(326, 765, 944, 0x0),
    Scene(327, 766, 955, 0x100),
    Scene(328, 767, 1121, 0x9600),
    Scene(329, 768, 1145, 0x0),
    Scene(330, 769, 880, 0x8748),
    Scene(331, 770, 1147, 0x8608),
    Scene(332, 771, 955, 0x0),
    Scene(333, 772, 955, 0x0),
    Scene(334, 773, 955, 0x0),
    Scene(335, 774, 955, 0x0),
    Scene(336, 775, 955, 0x0),
    Scene(337, 776, 955, 0x0),
    Scene(338, 777, 955, 0x0),
    Scene(339, 778, 955, 0x0),
    { { 61, 387, 0, 0, nullptr, fight_sound_cue_update, actor_path_follow_update, marker_model_draw_if_loaded, 0, 0,
        0.0f, 0 },
      0x0 },
    { { 504, 488, 1081, 1, kSparkleAnims, timed_sparkle_update, actor_path_follow_update, timed_sparkle_draw, 0, 0,
        0.0f, 0 },
      0x2 },
    { { 529, 833, 1117, 1, nullptr, nullptr, fight_sparkle_actor_update, actor_draw, 0, 40960, 0.0f, 0 }, 0x8648 },
    { { 530, 834, 1119, 1, kTimedEffectAnims, fight_timed_effect_update, actor_path_follow_update,
        fight_timed_effect_draw, 3000, 0, 0.0f, 0 },
      0x2 },
};

} // namespace

// Takes no arguments and changes nothing in the table, so a repeated call files the same addresses
// in the same order.
void overlay12_register_actors(void) {
    // Bound by reference on purpose: with a copy, the address passed below would be that of a loop
    // variable that is gone after each pass.
    for (const Row& row : kRows) {
        // Every kind is created through actor_new, so what sets the kinds apart lies in the
        // descriptor and the flags alone.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}
