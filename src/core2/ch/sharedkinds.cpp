// The map-start registration of the actor kinds: the kinds shared by every world,
// those of the loaded level code (or, with a romhack, of every level code), then the
// spawn of the map's actors from the cubes' spawn points.
#include "core2/ch/sharedkinds.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_snapshot.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubezone.h"
#include "core2/fx/effects.h"
#include "core2/level/overlay.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/switchactor.h"
#include "core2/level/world_actors.h"
#include "port/Romhack/GameConfig.h"

// Kind 954 carries its id alone: no model, no update and no draw of its own.
const ActorDescriptor gSharedKind954 = { 0, 954, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };

namespace {

// One row of the unconditional table. Its three fields are the three arguments of
// spawnable_register, handed over unchanged, so a kind is added to every map by adding a row and
// needs no other code here.
struct SharedKind {
    const ActorDescriptor* descriptor;
    // Builds an actor of this kind. Rows with nothing special use actor_new; the effect kinds and
    // kind 480 name their own function. Two kinds may share one, as 76 and 77 do with
    // effect_actor_create_7.
    SpawnableCreateFn create;
    // A bit set that this code only carries: nothing here tests a bit, the registry receives the
    // word as written.
    uint32_t flags;
};

// One row of the conditional table. It has no create function because level_register_actors passes
// actor_new for all of these rows; a kind that needs its own function can't be listed here without
// adding a field.
struct ConditionalKind {
    const ActorDescriptor* descriptor;
    uint32_t flags;
    // The map that gates the row, checked inside spawnable_register_if. Rows are gated separately
    // even when they name the same map, as the five rows for map 27 do.
    int32_t map;
};

// The array length comes from the header's constant, not from the rows. One row too many doesn't
// compile, but one too few does: the tail is then filled with null descriptors and null create
// functions, which the registration loop would still hand on. Change the constant together with
// the rows; the same holds for kConditionalKinds.
const SharedKind kCommonKinds[SHARED_KIND_COMMON_COUNT] = {
    { &gSharedKind102, actor_new, 0 },
    { &gSharedKind106, actor_new, 0x40 },
    { &gSharedKind4, actor_new, 0x2010103 },
    { &gSharedKind14, actor_new, 0x103 },
    { &gSharedKind7, actor_new, 0x182 },
    { &gSharedKind18, actor_new, 0x2000108 },
    { &gSharedKind845, actor_new, 0x20001 },
    { &gSharedKind651, actor_new, 0x80084 },
    { &gSharedKind94, actor_new, 0x140 },
    { &gSharedKind95, actor_new, 0x140 },
    { &gSharedKind96, actor_new, 0x140 },
    { &gSharedKind97, actor_new, 0x140 },
    { &gSharedKind98, actor_new, 0x140 },
    { &gSharedKind70, actor_new, 0x2000C0 },
    { &gSharedKind90, actor_new, 0x4 },
    { &gSharedKind392, actor_new, 0x4 },
    { &gSharedKind101, actor_new, 0 },
    { &gSharedKind71, actor_new, 0x200040 },
    { &gSharedKind80, actor_new, 0x200040 },
    { &gSharedKind81, actor_new, 0x200000 },
    { &gSharedKind82, actor_new, 0x200000 },
    { &gSharedKind74, effect_actor_create_1, 0x4 },
    { &gSharedKind75, effect_actor_create_2, 0x4 },
    { &gSharedKind13, effect_actor_create_3, 0x4 },
    { &gSharedKind287, effect_actor_create_4, 0x4 },
    { &gSharedKind335, effect_actor_create_5, 0x4 },
    { &gSharedKind941, effect_actor_create_6, 0x4 },
    { &gSharedKind76, effect_actor_create_7, 0x4 },
    { &gSharedKind77, effect_actor_create_7, 0x4 },
    { &gSharedKind88, effect_actor_create_8, 0x4 },
    { &gSharedKind44, actor_new, 0 },
    { &gSharedKind78, actor_new, 0x4 },
    { &gSharedKind79, actor_new, 0x4 },
    { &gSharedKind108, actor_new, 0 },
    { &gSharedKind73, actor_new, 0x200000 },
    { &gSharedKind243, actor_new, 0x4 },
    { &gSharedKind264, actor_new, 0x4 },
    { &gSharedKind45, actor_new, 0x40 },
    { &gSharedKind485, actor_new, 0x400 },
    { &gSharedKind231, actor_new, 0x4 },
    { &gSharedKind230, actor_new, 0x8A },
    { &gSharedKind11, actor_new, 0 },
    { &gSharedKind228, actor_new, 0 },
    { &gSharedKind297, actor_new, 0x200000 },
    { &gSharedKind880, actor_new, 0x200000 },
    { &gSharedKind511, actor_new, 0x4 },
    { &gSharedKind512, actor_new, 0x4 },
    { &gSharedKind890, actor_new, 0x180 },
    { &gSharedKind300, actor_new, 0x44 },
    { &gSharedKind954, actor_new, 0x80000 },
    { &gSharedKind849, actor_new, 0 },
    { &gSharedKind104, actor_new, 0x10004 },
    { &gSharedKind23, actor_new, 0x20004 },
    { &gSharedKind38, actor_new, 0x80 },
    { &gSharedKind42, actor_new, 0x40 },
    { &gSharedKind41, actor_new, 0x2 },
    { &gSharedKind686, actor_new, 0x80 },
    { &gSharedKind687, actor_new, 0x80 },
    { &gSharedKind688, actor_new, 0x80 },
    { &gSharedKind689, actor_new, 0x80 },
    { &gSharedKind690, actor_new, 0x80 },
    { &gSharedKind691, actor_new, 0x80 },
    { &gSharedKind790, actor_new, 0x81 },
    { &gSharedKind791, actor_new, 0x81 },
    { &gSwitchActorDescriptor, actor_new, 0x80 },
    { &gSharedKind605, actor_new, 0x8600 },
    { &gSharedKind606, actor_new, 0x8600 },
    { &gSharedKind899, actor_new, 0 },
    { &gSharedKind740, actor_new, 0x8600 },
    { &gSharedKind729, actor_new, 0x1000 },
    { &gSharedKind730, actor_new, 0x1000 },
    { &gSharedKind405, actor_new, 0x20480 },
    { &gSharedKind406, actor_new, 0x20480 },
    { &gSharedKind407, actor_new, 0x20480 },
    { &gSharedKind573, actor_new, 0x8680 },
    { &gSharedKind578, actor_new, 0x8680 },
    { &gSharedKind883, actor_new, 0 },
    { &gSharedKind293, actor_new, 0x100044 },
    { &gSharedKind294, actor_new, 0x4 },
    { &gSharedKind852, actor_new, 0x400 },
    { &gSharedKind928, actor_new, 0x2020141 },
    { &gSharedKind475, actor_new, 0x508604 },
    { &gSharedKind412, actor_new, 0x508604 },
    { &gSharedKind476, actor_new, 0x508604 },
    { &gSharedKind477, actor_new, 0x508604 },
    { &gSharedKind478, actor_new, 0x508604 },
    { &gSharedKind480, actor480_create, 0x509604 },
    { &gSharedKind411, actor_new, 0x508604 },
    { &gSharedKind693, actor_new, 0x509604 },
    { &gSharedKind692, actor_new, 0x508644 },
    { &gSharedKind479, actor_new, 0x508604 },
    { &gSharedKind872, actor_new, 0 },
    { &gSharedKind875, actor_new, 0 },
    { &gSharedKind874, actor_new, 0 },
    { &gSharedKind873, actor_new, 0 },
    { &gSharedKind876, actor_new, 0 },
    { &gSharedKind516, actor_new, 0 },
    { &gSharedKind518, actor_new, 0 },
    { &gSharedKind520, actor_new, 0 },
    { &gSharedKind523, actor_new, 0 },
    { &gSharedKind567, actor_new, 0 },
    { &gSharedKind569, actor_new, 0 },
    { &gSharedKind603, actor_new, 0 },
    { &gSharedKind599, actor_new, 0 },
    { &gSharedKind598, actor_new, 0x400 },
    { &gSharedKind162, actor_new, 0x20000 },
    { &gSharedKind756, actor_new, 0x180 },
    { &gSharedKind757, actor_new, 0 },
    { &gSharedKind758, actor_new, 0 },
    { &gSharedKind759, actor_new, 0 },
    { &gSharedKind760, actor_new, 0 },
    { &gSharedKind761, actor_new, 0 },
    { &gSharedKind188, actor_new, 0xC8 },
    { &gSharedKind189, actor_new, 0 },
    { &gSharedKind487, actor_new, 0 },
    { &gSharedKind650, actor_new, 0x8008A8 },
    { &gSharedKind783, actor_new, 0x28008A8 },
    { &gSharedKind649, actor_new, 0x880 },
    { &gSharedKind655, actor_new, 0x880 },
    { &gSharedKind10, actor_new, 0x2000141 }
};

// Registered on the hub only once the map given has been visited.
const ConditionalKind kConditionalKinds[SHARED_KIND_CONDITIONAL_COUNT] = {
    { &gSharedKind5, 0x2010101, 2 },
    { &gSharedKind315, 0x2010981, 49 },
    { &gSharedKind202, 0x211A9, 27 },
    { &gSharedKind199, 0x2010001, 27 },
    { &gSharedKind962, 0x2010401, 27 },
    { &gSharedKind355, 0x2200021, 27 },
    { &gSharedKind308, 0x20009A9, 13 },
    { &gSharedKind893, 0x2020141, 39 },
    { &gSharedKind86, 0x2000101, 7 },
    { &gSharedKind846, 0x3010121, 27 },
    { &gSharedKind848, 0x2010121, 49 },
    { &gSharedKind847, 0x3010129, 18 },
    { &gSharedKind460, 0x2800960, 11 },
    { &gSharedKind103, 0x3000121, 7 },
    { &gSharedKind242, 0x30000A0, 7 },
    { &gSharedKind245, 0x3001021, 7 },
    { &gSharedKind671, 0x2800820, 64 },
    { &gSharedKind896, 0x2000981, 18 },
    { &gSharedKind292, 0x2000460, 39 }
};

// The flags of the three level 9 kinds that RegisterLevelCode adds itself, next to those the
// overlay registers.
constexpr uint32_t kExtraKindFlags = 0x8;
// The order in which the remaining level codes are registered for a romhack. It holds each code
// from 2 to 14 once, though not in numeric order: 3 comes before 2, and 11 to 14 come first. A new
// level code needs an entry here as well as a case in RegisterLevelCode.
constexpr int32_t kRomhackOrder[] = { 13, 14, 12, 11, 3, 2, 4, 5, 6, 7, 8, 9, 10 };

// Registers the kinds of one level code. It runs for the loaded code on every map start, and with
// a romhack once more for each other code, so a case can't assume that its own level is the one
// loaded.
void RegisterLevelCode(int32_t code) {
    switch (code) {
        case 2:
            overlay2_register_actors();
            break;
        case 3:
            overlay3_register_actors();
            break;
        case 4:
            overlay4_register_actors();
            break;
        case 5:
            overlay5_register_actors();
            break;
        case 6:
            overlay6_register_actors();
            break;
        case 7:
            overlay7_register_actors();
            break;
        case 8:
            overlay8_register_actors();
            break;
        case 9:
            overlay9_register_actors();
            // These three kinds follow the overlay's own registration and belong to the same case,
            // so a romhack gets them on every map, not just where code 9 is loaded.
            spawnable_register(&gLevel9Kind493, actor_new, kExtraKindFlags);
            spawnable_register(&gLevel9Kind495, actor_new, kExtraKindFlags);
            spawnable_register(&gLevel9Kind497, actor_new, kExtraKindFlags);
            break;
        case 10:
            overlay10_register_actors();
            break;
        case 11:
            overlay11_register_actors();
            break;
        case 12:
            overlay12_register_actors();
            break;
        case 13:
            overlay13_register_actors();
            break;
        case 14:
            overlay14_register_actors();
            break;
        // A code outside 2 to 14 adds nothing and is no error: the map then has just the shared
        // kinds.
        default:
            break;
    }
}

// Resets the state that level code keeps between maps, for the codes that have such a reset: 2, 4
// and 7. Any other code passes through untouched. Unlike RegisterLevelCode, it is called for the
// loaded code alone, also with a romhack.
void ResetLevelCode(int32_t code) {
    switch (code) {
        case 2:
            overlay2_reset_state();
            break;
        case 4:
            overlay4_reset_state();
            break;
        case 7:
            overlay7_reset_state();
            break;
        default:
            break;
    }
}

} // namespace

// Prepares the map's actor system and fills the registry, but spawns nothing from the map;
// level_spawn_actors does that afterwards. The order matters: resets first, then the empty actor
// array and registry, then the registrations.
void level_register_actors(void) {
    const int32_t code = overlay_current_id();
    spawnqueue_clear();
    shaman_hut_detect_kind();
    mawko_reset();
    ResetLevelCode(code);
    // The zone lists start empty for each map: without them no actor finds its volume
    // and no camera zone answers.
    cubezone_lists_init();
    // Has to follow the init, which would otherwise empty the lists just built.
    cubezone_lists_build();
    actor_array_init();
    // Comes before the first registration, since everything below adds to the registry it sets up.
    spawnable_init();
    for (const SharedKind& kind : kCommonKinds) {
        spawnable_register(kind.descriptor, kind.create, kind.flags);
    }
    // Each row is offered on every map start; the loop doesn't look at the map itself but leaves
    // the decision to spawnable_register_if.
    for (const ConditionalKind& kind : kConditionalKinds) {
        spawnable_register_if(kind.descriptor, actor_new, kind.flags, kind.map);
    }
    // The loaded code registers after the shared kinds and ahead of any other level code. With
    // code 9 the sequence is common rows, conditional rows, overlay 9, then kinds 493, 495 and
    // 497.
    RegisterLevelCode(code);
    if (GameConfig_IsRomhackActive()) {
        for (int32_t other : kRomhackOrder) {
            // Skips the code registered just above, which would otherwise go in twice. With code 3
            // loaded the order becomes 3, 13, 14, 12, 11, 2, 4 and on to 10, 13 codes in all; with
            // a loaded code that isn't in the list, nothing is skipped.
            if (other != code) {
                RegisterLevelCode(other);
            }
        }
    }
}

// Needs level_register_actors to have run for this map, because a spawn point can only become an
// actor of a kind already in the registry.
void level_spawn_actors(void) {
    cubegrid_all_props_init();
    cubegrid_row_counters_init(1);
    // Comes last because links join actors to one another, so both ends must have been spawned by
    // then.
    actor_links_resolve();
}
