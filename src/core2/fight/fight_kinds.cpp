// The final battle's actor kinds, filed at every map start of its level: the boss and
// her projectiles, the statues, the pillars and their caps, the shield, the shadow, the
// construct that ends the fight and the shared fading pad at the arena's centre.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/zorbletoken.h"
#include "core2/fight/final_battle.h"
#include "core2/level/world_actors.h"

namespace {

// Describes the final battle's actor kinds as table rows, each pairing a descriptor with its spawn
// flags, and hands them to the spawn registry. Kind builds the rows; the animation tables they
// point to are indexed by the actor's state number. The one function registers kRows, then the
// shared pad, then kLateRows, and that sequence fixes the filing order. The rows and tables have
// static storage, so the addresses handed over stay valid for the whole run.
struct Row {
    ActorDescriptor descriptor;
    uint32_t spawnFlags;
};

// Entry n belongs to state n, so inserting one shifts every later state away from its BossState
// number. States 8 and 9 (kSwoopA, kSwoopB), for example, both play animation 606 over 6.5 s. The
// last entry is state 43, the end of phase 5.
constexpr ActorStateAnim kBossAnims[] = {
    { 0, 0.0f },     { 453, 0.6f },  { 453, 0.6f },  { 453, 0.6f },   { 453, 0.8f },  { 453, 0.6f },  { 604, 1.0f },
    { 604, 1.0f },   { 606, 6.5f },  { 606, 6.5f },  { 602, 1.1f },   { 453, 1.0f },  { 599, 2.5f },  { 601, 1.4f },
    { 453, 0.6f },   { 453, 0.8f },  { 602, 1.1f },  { 599, 2.5f },   { 453, 0.8f },  { 600, 1.0f },  { 601, 1.4f },
    { 453, 0.6f },   { 453, 0.8f },  { 453, 0.8f },  { 602, 1.1f },   { 601, 1.4f },  { 615, 3.0f },  { 453, 0.8f },
    { 453, 0.6f },   { 453, 0.8f },  { 602, 1.1f },  { 453, 0.8f },   { 601, 1.4f },  { 611, 0.5f },  { 605, 7.0f },
    { 607, 1.0f },   { 607, 1.0f },  { 608, 1.1f },  { 609, 2.5f },   { 607, 1.0f },  { 633, 3.0f },  { 643, 0.25f },
    { 634, 1.0f },   { 614, 4.0f },
};
// State 1 stretches animation 612 over 1000000 s, about eleven days, so its pose all but stands
// still; state 2 plays it in 2.26 s. That time equals kStatueRise, which times the camera scene,
// so the two must change together.
constexpr ActorStateAnim kStatueAnims[] = {
    { 0, 0.0f }, { 612, 1000000.0f }, { 612, 2.26f }, { 304, 1.75f }, { 305, 2.1333333f }, { 610, 2.0f },
};
// The time given for state 2 is replaced with the cap's own 2 s or 6 s when it opens. State 3 is
// entered at phase 0.99999, where 100000000 s still leaves about 1000 s, so the open pose holds
// during the fade.
constexpr ActorStateAnim kCapAnims[] = {
    { 0, 0.0f },   { 613, 100000000.0f }, { 613, 100000000.0f }, { 613, 100000000.0f },
    { 0, 0.0f },   { 619, 4.0f },         { 620, 4.0f },         { 619, 4.0f },
};
constexpr ActorStateAnim kConstructAnims[] = {
    { 0, 0.0f },   { 629, 1000000.0f }, { 629, 3.3f }, { 630, 0.67f }, { 631, 1.167f }, { 638, 2.5f }, { 639, 4.0f },
    { 610, 2.0f }, { 632, 1.75f },      { 635, 2.25f }, { 636, 0.33f }, { 637, 0.8f },  { 640, 0.4f },
};

// Fills the descriptor by position. The first three parameters share one type, so swapping a
// marker kind and an actor id would still compile.
constexpr Row Kind(int16_t markerKind, int16_t actorId, int16_t model, const ActorStateAnim* anims,
                   ActorUpdateFn update, ActorUpdateFn pathUpdate, MarkerDrawFn draw, uint16_t drawScale,
                   float effectSize, uint32_t spawnFlags) {
    return { { markerKind, actorId, model, 1, anims, update, pathUpdate, draw, 0, drawScale, effectSize, 0 },
             spawnFlags };
}

// In filing order.
const Row kRows[] = {
    Kind(604, 905, 1345, nullptr, finalbattle_lob_update, actor_path_follow_update, actor_draw, 0, 1.0f, 0x108444),
    Kind(605, 906, 1735, nullptr, finalbattle_homing_shot_update, actor_path_follow_update,
         finalbattle_homing_shot_draw, 0, 1.0f, 0x108444),
    Kind(606, 907, 1341, kBossAnims, finalbattle_boss_update, actor_path_follow_update, finalbattle_boss_draw, 0,
         0.0f, 0x300468),
    Kind(635, 933, 956, kStatueAnims, finalbattle_statue_update, finalbattle_statue_path_update, actor_draw, 0, 1.0f,
         0x8464),
    Kind(636, 934, 962, kStatueAnims, finalbattle_statue_update, finalbattle_statue_path_update, actor_draw, 0, 1.0f,
         0x8464),
    Kind(637, 935, 961, kStatueAnims, finalbattle_statue_update, finalbattle_statue_path_update, actor_draw, 0, 1.0f,
         0x8464),
    Kind(638, 936, 955, kStatueAnims, finalbattle_statue_update, finalbattle_statue_path_update, actor_draw, 0, 1.0f,
         0x8464),
    Kind(630, 929, 1349, kCapAnims, finalbattle_cap_update, actor_path_follow_update, actor_draw, 2048, 1.0f,
         0x20004),
    Kind(634, 930, 1347, nullptr, finalbattle_pillar_update, actor_path_follow_update, actor_draw, 2048, 0.0f,
         0x800100C),
    Kind(639, 937, 1348, nullptr, finalbattle_central_pillar_update, actor_path_follow_update, actor_draw, 2048,
         0.0f, 0x8009404),
    Kind(640, 938, 1737, nullptr, finalbattle_lob_update, actor_path_follow_update, actor_sprite_draw, 0, 1.0f,
         0x108444),
    Kind(644, 939, 1350, nullptr, finalbattle_shield_update, actor_path_follow_update, actor_draw, 0, 0.0f,
         0x101404),
};
const Row kLateRows[] = {
    Kind(645, 940, 1361, kConstructAnims, finalbattle_wimbitnator_update, actor_path_follow_update, actor_draw, 0,
         1.0f, 0x9464),
    Kind(648, 943, 959, nullptr, finalbattle_shadow_update, actor_path_follow_update, finalbattle_shadow_draw, 0, 0.0f,
         0x100404),
};
// The shared fading pad (actor 927) is filed between the two groups.
constexpr uint32_t kPadFlags = 0x100404;

} // namespace

void overlay14_register_actors(void) {
    for (const Row& row : kRows) {
        // The row is bound by reference because its descriptor's address is passed on; a copy
        // would give the address of a loop variable that ends with each turn.
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
    spawnable_register(&gFlightPadSparkle, actor_new, kPadFlags);
    for (const Row& row : kLateRows) {
        spawnable_register(&row.descriptor, actor_new, row.spawnFlags);
    }
}
