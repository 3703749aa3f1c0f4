// Zilbery Peak's actor kinds, filed with the spawnable list at every map start of the
// world, and the two small handlers only this world files.
#include "core2/zp/zilbery.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/fx/fx_actors.h"
#include "core2/lair/lair.h"
#include "core2/level/world_actors.h"

namespace {

// Describes the world's actor kinds in one constant table and hands each row to the spawnable list
// together with its spawn flags. A row names the kind's update and draw functions and, where it
// has one, its animation table. Those tables are indexed by state number: kinds that start in
// state 1 have a { 0, 0.0f } filler at index 0, while the sleds start in state 0 and so have a
// real entry there. This constant is the path-following update that most rows file as their second
// update, beside their own.
const ActorUpdateFn kPath = actor_path_follow_update;

// Racing Tundry (actor 200).
const ActorStateAnim kRacerAnims[] = {
    { 0, 0.0f },    { 336, 0.6f }, { 336, 0.6f }, { 336, 0.6f }, { 336, 0.6f }, { 377, 2.3f }, { 378, 1.3f },
    { 379, 2.0f }, { 336, 1.0f }, { 426, 4.3f }, { 427, 4.3f }, { 336, 1.0f }, { 336, 0.6f },
};
// Tundry on the ice (actor 352).
const ActorStateAnim kIceAnims[] = {
    { 0, 0.0f }, { 334, 2.0f }, { 333, 7.0f }, { 332, 2.0f }, { 335, 0.5f }, { 335, 1.0f },
};
// Both posts of a gate.
const ActorStateAnim kPostAnims[] = { { 0, 0.0f }, { 338, 4.0f }, { 337, 1.2f } };
// The switch of map 39 (actor 278); 800000 s holds the animation still.
const ActorStateAnim kSwitchAnims[] = { { 0, 0.0f }, { 323, 800000.0f }, { 323, 0.5f }, { 323, 800000.0f } };
// The children: waiting, then happy.
const ActorStateAnim kChildAnims[] = { { 0, 0.0f }, { 382, 5.5f }, { 381, 2.5f } };
// The bear at home.
const ActorStateAnim kHomeAnims[] = { { 0, 0.0f }, { 546, 2.0f } };
// The display presents.
const ActorStateAnim kDisplayAnims[] = { { 0, 0.0f }, { 394, 1.5f } };
// The box: closed and still, wobbling, opening, running.
const ActorStateAnim kBoxAnims[] = { { 0, 0.0f }, { 365, 10000000.0f }, { 567, 2.0f }, { 365, 0.8f }, { 365, 0.8f } };
// The hoppers: their jumps drive the phase of the first three.
const ActorStateAnim kHopperAnims[] = {
    { 0, 0.0f }, { 376, 100000000.0f }, { 380, 100000000.0f }, { 376, 100000000.0f },
    { 380, 2.0f }, { 380, 1.0f },         { 380, 2.0f },
};
// The munchers.
const ActorStateAnim kMuncherAnims[] = {
    { 0, 0.0f }, { 431, 10000000.0f }, { 432, 1.0f }, { 433, 1.0f }, { 434, 1.0f }, { 431, 0.667f }, { 433, 1.0f },
    { 431, 0.667f },
};
// The walrus and, with its own jig, his partner.
#define QZ_WALRUS_ANIMS(jig)                                                                                         \
    { { 0, 0.0f },   { 428, 3.8f }, { 428, 3.8f },  { 430, 0.55f }, { 430, 0.55f }, { 435, 0.6f },  { 436, 0.8f },  \
      { 430, 0.55f }, { 429, 4.4f }, { jig, 1.2f }, { 545, 5.0f },  { 430, 0.55f }, { 430, 0.55f } }
// The macro gives 13 entries, for states 0 to 12, and its argument fills just entry 9. The walrus
// therefore plays animation 437 for 1.2 in state 9.
const ActorStateAnim kWalrusAnims[] = QZ_WALRUS_ANIMS(437);
// Differs from the walrus's table in entry 9 alone, with 438 at the same duration. A changed
// duration or a new state in the macro reaches both actors, which keeps their state numbers in
// step.
const ActorStateAnim kPartnerAnims[] = QZ_WALRUS_ANIMS(438);
#undef QZ_WALRUS_ANIMS
// The later walrus.
const ActorStateAnim kLaterWalrusAnims[] = { { 0, 0.0f }, { 545, 5.0f } };
// The tree's switch: down and not shown, up, pressed.
const ActorStateAnim kTreeSwitchAnims[] = { { 0, 0.0f }, { 323, 100000000.0f }, { 495, 0.6f }, { 323, 1.0f } };
// Both sleds.
const ActorStateAnim kSledAnims[] = { { 417, 1.0f }, { 417, 1.0f }, { 417, 1.0f }, { 417, 1.0f } };

// The spawn flags sit beside the descriptor because spawnable_register takes them as an argument
// of their own.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// Puts the arguments into the descriptor's field order, which is positional: anims comes last here
// so that kinds without animations can leave it out, yet it is the fifth field there. The marker
// kind comes before the actor id and both are int16_t, so swapping them still compiles. In the
// first row 185 is the marker kind, 278 the actor, 1057 the model and 1 the initial state. The
// descriptor's last field is 0 for every kind.
constexpr Row K(int16_t markerKind, int16_t actorId, int16_t modelId, int16_t initialState, ActorUpdateFn update,
                ActorUpdateFn secondUpdate, MarkerDrawFn draw, uint16_t radius, uint16_t drawScale, float effectSize,
                uint32_t spawnFlags, const ActorStateAnim* anims = nullptr) {
    return { { markerKind, actorId, modelId, initialState, anims, update, secondUpdate, draw, radius, drawScale,
               effectSize, 0 },
             spawnFlags };
}

// In filing order.
const Row kRows[] = {
    K(185, 278, 1057, 1, collect_switch_update, kPath, collect_switch_draw, 0, 2048, 0.0f, 0x600, kSwitchAnims),
    K(292, 352, 906, 1, stub_empty, tundry_ice_update, tundry_ice_draw, 2500, 0, 1.4f, 0x2A, kIceAnims),
    K(293, 353, 907, 1, race_gate_left_update, kPath, race_gate_draw, 0, 0, 0.35f, 0x180084, kPostAnims),
    K(294, 354, 907, 1, race_gate_right_update, kPath, race_gate_draw, 0, 0, 0.35f, 0x180084, kPostAnims),
    K(151, 200, 906, 1, stub_empty, tundry_race_update, tundry_race_draw, 0, 0, 1.4f, 0x2002E, kRacerAnims),
    K(506, 490, 1100, 1, tundry_kid_update, kPath, actor_draw, 2500, 0, 1.2f, 0x100, kChildAnims),
    K(507, 491, 1101, 1, tundry_kid_update, kPath, actor_draw, 2500, 0, 1.2f, 0x100, kChildAnims),
    K(508, 492, 1102, 1, tundry_kid_update, kPath, actor_draw, 2500, 0, 1.2f, 0x100, kChildAnims),
    K(512, 818, 1096, 1, flinsy_update, kPath, flinsy_draw, 0, 0, 1.0f, 0x2100C, kHopperAnims),
    K(513, 819, 1097, 1, flinsy_update, kPath, flinsy_draw, 0, 0, 1.0f, 0x2100C, kHopperAnims),
    K(514, 820, 1098, 1, flinsy_update, kPath, flinsy_draw, 0, 0, 1.0f, 0x2100C, kHopperAnims),
    K(515, 821, 1099, 1, flinsy_update, kPath, flinsy_draw, 0, 0, 1.0f, 0x2100C, kHopperAnims),
    K(516, 822, 1090, 1, flinsy_box_update, kPath, flinsy_box_draw, 0, 0, 0.0f, 0x408, kBoxAnims),
    K(517, 823, 1174, 1, flinsy_muncher_update, kPath, actor_draw_unless_state1, 2500, 0, 1.0f, 0x100006C, kMuncherAnims),
    K(186, 351, 1160, 1, xmas_tree_update, kPath, xmas_tree_draw, 0, 0, 0.0f, 0x20400),
    K(518, 824, 1158, 1, tree_switch_update, kPath, tree_switch_draw, 4500, 0, 0.0f, 0x4, kTreeSwitchAnims),
    K(519, 825, 1062, 1, star_ring_update, kPath, star_ring_draw, 0, 0, 0.0f, 0x444),
    K(520, 826, 1151, 1, present_display_update, kPath, actor_draw_if_counter_zero, 2500, 0, 1.2f, 0x8, kDisplayAnims),
    K(521, 827, 1152, 1, present_display_update, kPath, actor_draw_if_counter_zero, 2500, 0, 1.2f, 0x8, kDisplayAnims),
    K(522, 828, 1153, 1, present_display_update, kPath, actor_draw_if_counter_zero, 2500, 0, 1.2f, 0x8, kDisplayAnims),
    K(59, 385, 850, 0, nullptr, ride_sled_update, actor_draw, 1000, 0, 0.0f, 0x0, kSledAnims),
    K(60, 386, 850, 0, race_sled_update, nullptr, race_sled_draw, 1000, 0, 0.0f, 0x20, kSledAnims),
    K(523, 499, 1172, 1, kaddo_update, kPath, kaddo_draw, 0, 0, 1.6f, 0x80108, kWalrusAnims),
    K(524, 500, 1173, 1, kaddo_jig_update, kPath, kaddo_jig_draw, 0, 0, 0.0f, 0x44, kPartnerAnims),
    K(525, 829, 906, 1, tundry_home_update, kPath, tundry_home_draw, 2500, 0, 1.0f, 0xA8, kHomeAnims),
    K(526, 830, 1180, 1, overlay9_prop830_update, kPath, marker_model_draw_if_loaded, 0, 0, 0.0f, 0x8000400),
    K(527, 831, 1172, 1, kaddo_after_update, kPath, actor_draw, 2500, 0, 1.6f, 0x108, kLaterWalrusAnims),
    K(581, 851, 1026, 0, smoke_source_update, kPath, marker_model_draw_if_loaded, 2000, 0, 0.0f, 0x0),
    K(528, 832, 1234, 0, tree_star_update, kPath, actor_draw_if_counter_zero, 0, 0, 1.0f, 0x20000),
    K(502, 486, 0, 0, rising_cloud_update, kPath, marker_model_draw_if_loaded, 3000, 0, 0.0f, 0x0),
    K(583, 853, 1253, 0, glint_source_update, kPath, actor_draw, 3000, 0, 0.0f, 0x40),
    K(584, 854, 1254, 0, glint_source_update, kPath, actor_draw, 3000, 0, 0.0f, 0x40),
    K(585, 855, 1255, 0, glint_source_update, kPath, actor_draw, 3000, 0, 0.0f, 0x40),
    K(586, 856, 1256, 0, glint_source_update, kPath, actor_draw, 3000, 0, 0.0f, 0x40),
    K(541, 553, 1219, 1, overlay9_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(649, 944, 1386, 1, overlay9_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(543, 555, 1220, 1, overlay9_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(544, 556, 1221, 1, overlay9_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(545, 557, 1222, 1, race_flag_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x404),
    K(546, 558, 1222, 1, race_flag_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x404),
    K(547, 559, 1222, 1, race_flag_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x404),
    K(587, 861, 1257, 1, race_decoration_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x20004),
    K(588, 862, 1260, 1, race_decoration_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x4),
    K(589, 863, 1258, 1, race_decoration_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x20004),
    K(590, 864, 1259, 1, race_decoration_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x20004),
    K(573, 595, 1298, 1, overlay9_prop595_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(574, 596, 1299, 1, overlay9_prop596_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
    K(646, 942, 1371, 1, overlay9_scenery_update, kPath, actor_draw_mode1, 0, 0, 0.0f, 0x400),
};
// The array takes its size from its rows, so a row dropped or doubled by accident would compile
// without this check. Adding or removing a kind on purpose means changing the 48 as well.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 48, "the world files 48 kinds");

} // namespace

// Fills the first update of actors 352 and 200, whose real update stands in the second place,
// where other rows have kPath. The sleds differ again: 385 has a null first update and 386 a null
// second one. These four rows are the ones that don't file kPath, so path following isn't added to
// them by the table.
void stub_empty(ActorRecord*) {}

// Filed by the muncher row (actor 823), whose initial state is 1, so a muncher stays unseen until
// its update moves it to another state. Just the drawing is held back here; the state is read
// afresh on each draw, so the model shows as soon as the state changes.
void actor_draw_unless_state1(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (actor_state_get(marker_get_actor(marker)) != 1) {
        actor_draw(marker, gfx, mtx, vtx);
    }
}

// Registers the kinds in table order, each with actor_new as its creating function. The tree, for
// example, goes in as actor 351 with flags 0x20400.
void overlay9_register_actors(void) {
    // The reference matters: the address passed on points into kRows, which lives as long as the
    // program. A loop over copies would pass the address of a local that ends with each pass,
    // which fails if the list keeps the pointer.
    for (const Row& row : kRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}
