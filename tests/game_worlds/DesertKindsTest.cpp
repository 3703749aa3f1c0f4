// The valley's kinds: the forty-one kinds the world files at its map starts, in order,
// and the kinds whose code sits in the second-update slot, which runs only on a path.
#include "DesertWorld.h"
#include "FiledKinds.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/spawnable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace desert_kinds_test {

namespace {

using deserttest::kValleyMap;

// {marker kind, actor id, initial state, spawn flags}, in filing order.
const std::vector<std::array<uint32_t, 4>> kRows = {
    { 500, 484, 1, 0x180 },   { 244, 327, 1, 0x58A },   { 188, 302, 0, 0x9A8 },   { 189, 303, 0, 0x880 },
    { 190, 304, 0, 0x80 },    { 191, 305, 0, 0xDA8 },   { 195, 309, 0, 0x9A8 },   { 192, 306, 0, 0xD80 },
    { 175, 290, 1, 0x4004 },  { 168, 282, 1, 0x448 },   { 571, 580, 1, 0x48 },    { 169, 283, 2, 0x180 },
    { 171, 285, 1, 0x80 },    { 176, 291, 1, 0x4048 },  { 167, 281, 1, 0x4048 },  { 173, 288, 1, 0x10069 },
    { 166, 280, 1, 0x48 },    { 172, 286, 0, 0x8 },     { 187, 645, 0, 0x80988 }, { 187, 646, 0, 0x80988 },
    { 187, 647, 0, 0x80988 }, { 421, 648, 0, 0x80 },    { 170, 284, 1, 0x78A },   { 174, 289, 1, 0x518 },
    { 249, 503, 1, 0x500 },   { 250, 504, 1, 0x500 },   { 251, 505, 1, 0x500 },   { 591, 892, 0, 0x0 },
    { 572, 581, 1, 0x408 },   { 461, 793, 0, 0x0 },     { 468, 797, 0, 0x400 },   { 235, 109, 1, 0x400 },
    { 237, 320, 1, 0x400 },   { 240, 323, 1, 0x400 },   { 239, 322, 1, 0x400 },   { 248, 501, 1, 0x400 },
    { 236, 319, 1, 0x8 },     { 241, 324, 1, 0x8 },     { 242, 325, 1, 0x8 },     { 243, 326, 1, 0x400 },
    { 570, 579, 1, 0x400 },
};

// No actor spawns are placed here, only an entrance, so the tests spawn the kinds they need
// themselves.
std::shared_ptr<qztest::WorldKitMap> Flat() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// The descriptor of the kind filed for the id, through a spawn on the game thread.
const ActorDescriptor* Spawned(worldtest::WorldRun& world, int32_t actorId) {
    // Stays null when the spawn fails, so callers must check the result before reading through it.
    const ActorDescriptor* descriptor = nullptr;
    world.game.OnGameThread([&] {
        const Vec3i at = { 900, 0, 900 };
        if (ActorRecord* actor = spawnable_spawn(actorId, &at, 0)) {
            // The descriptor belongs to the kind and not to the actor, so it is still read after
            // the actor is removed.
            descriptor = actor->descriptor;
            actor_remove(actor->marker);
        }
    });
    // The step comes first and the descriptor is read after it; a failed step also gives null.
    return world.Step() ? descriptor : nullptr;
}

TEST(DesertKindsTest, TheFortyOneKindsAreFiledInOrderAfterTheSharedOnes) {
    worldtest::WorldRun world(Flat(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    const auto filed = worldtest::FiledKinds();
    // Searched from the back, so the last row with id 484, the first of the expected rows, marks
    // where the world's kinds begin.
    const auto first = std::find_if(filed.rbegin(), filed.rend(), [](const auto& row) { return row[1] == 484; });
    ASSERT_NE(first, filed.rend());
    // Turns the distance from the back into an index from the front: with 50 rows filed and 484
    // found 40 from the end, start is 50 - 1 - 40 = 9, leaving rows 9 to 49, which are 41.
    const auto start = filed.size() - 1 - static_cast<size_t>(first - filed.rbegin());
    // This must stop the test on a mismatch, because the loop below indexes both lists by the same
    // count.
    ASSERT_EQ(filed.size() - start, kRows.size()) << "the world's kinds come last";
    for (size_t n = 0; n < kRows.size(); n++) {
        EXPECT_EQ(filed[start + n], kRows[n]) << "row " << n + 1;
    }
    // The search also takes in the row just before 484, so the critter may be neither among the
    // world's kinds nor directly ahead of them.
    const auto critter = std::find_if(filed.begin() + static_cast<std::ptrdiff_t>(start) - 1, filed.end(),
                                      [](const auto& row) { return row[1] == 847; });
    EXPECT_EQ(critter, filed.end()) << "the tile critter is a shared kind, filed before the world's";
    // Its absence above is not enough: the kind must still be filed somewhere for the spawn to
    // work.
    EXPECT_NE(Spawned(world, 847), nullptr);
}

TEST(DesertKindsTest, TheHandlersSitInTheirSlots) {
    worldtest::WorldRun world(Flat(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    // A handler can be read off a descriptor without being run on a placed actor, so each kind is
    // spawned once just to reach its descriptor.
    const ActorDescriptor* gate = Spawned(world, 645);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->update, overlay4_water_gate_update);
    EXPECT_EQ(gate->draw, overlay4_skip_state1_draw);
    const ActorDescriptor* slab = Spawned(world, 109);
    ASSERT_NE(slab, nullptr);
    // The slab's code is looked for in the path slot, not in the ordinary update slot the gate
    // uses.
    EXPECT_EQ(slab->pathUpdate, overlay4_slab_update);
    for (const int32_t id : { 302, 305, 309 }) {
        const ActorDescriptor* quasbi = Spawned(world, id);
        ASSERT_NE(quasbi, nullptr) << id;
        // Both slots are checked, since code filed in the ordinary one would also run for an actor
        // that has no path.
        EXPECT_EQ(quasbi->update, nullptr) << id << " runs only on a path";
        EXPECT_NE(quasbi->pathUpdate, nullptr) << id;
    }
    for (const int32_t id : { 504, 505 }) {
        const ActorDescriptor* prop = Spawned(world, id);
        ASSERT_NE(prop, nullptr) << id;
        EXPECT_EQ(prop->update, actor_defer_draw_uncollidable);
        // The table must exist even for a kind without animations; state 1, where both kinds
        // start, then has animation id 0.
        ASSERT_NE(prop->stateAnims, nullptr);
        EXPECT_EQ(prop->stateAnims[1].animId, 0) << "no animations";
    }
    const ActorDescriptor* statue = Spawned(world, 503);
    ASSERT_NE(statue, nullptr);
    ASSERT_NE(statue->stateAnims, nullptr);
    // The table is indexed by state, so this is the animation of state 3, while the statue starts
    // in state 1.
    EXPECT_EQ(statue->stateAnims[3].animId, 325);
    EXPECT_FLOAT_EQ(statue->stateAnims[3].duration, 1.92f);
}

} // namespace

}  // namespace desert_kinds_test
