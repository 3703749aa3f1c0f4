// The effects the cutscene cues call: the looping sound sources' pitch set-up, and the
// particle bursts at a node of the actor's model, which need the actor's own node
// table and, for some, a node that a draw has placed.
#include "CutsceneWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/anim/animctrl.h"
#include "core2/cutscenes/cutscene_script.h"
#include "core2/fx/particle.h"
#include "core2/model/modelrender.h"

#include <gtest/gtest.h>

namespace cutscene_effect_test {

namespace {

using cutscenetest::kCutsceneMap;
using cutscenetest::Seen;

TEST(CutsceneEffectTest, LoopingSourcesSetTheirPitchInOrder) {
    worldtest::WorldRun world(cutscenetest::Flat(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    struct Case {
        int32_t n;
        std::vector<std::string> calls;
    };
    // Calls are listed in the order they must arrive. Numbers 14 and 0 name no source and must
    // make no call at all.
    const Case cases[] = {
        // A range, then the ramp that stays in force.
        { 1, { "new 401", "range 1 1.1 0.04", "ramp 1 4 1.1 0.6" } },
        { 2, { "new 147" } },
        { 3, { "new 308", "range 1.2 1.2 0" } },
        { 6, { "new 321", "ramp 0 5 0.2 0.5" } },
        { 9, { "new 378", "ramp 0 5.5 0.5 1.4" } },
        { 13, { "new 401", "range 0.6 0.7 0.04" } },
        { 14, {} },
        { 0, {} },
    };
    for (const Case& c : cases) {
        world.game.OnGameThread([&] {
            // Cleared in the same game-thread call as the cue, so nothing from an earlier source
            // gets into the comparison.
            Seen().sources.clear();
            cutscene_loop_sound(c.n);
        });
        ASSERT_TRUE(world.Step());
        EXPECT_EQ(Seen().sources, c.calls) << "source " << c.n;
    }
}

// The position means something only when at least one emitter was added; otherwise it stays at
// zero.
struct Emitted {
    int32_t emitters;
    Vec3f at;
};

// Burst n for the marker of actorId on the game thread: the emitters it added and
// where the last stands.
Emitted Burst(worldtest::WorldRun& world, int32_t actorId, int32_t n) {
    Emitted emitted = { 0, {} };
    world.game.OnGameThread([&] {
        // Other emitters may already be alive, so the burst is measured as the growth of the
        // count, and its newest emitter is read from the last index.
        const int32_t before = particle_emitters_count();
        // The actor must exist, as its marker is read without a check.
        cutscene_burst(n, actor_find_by_id(actorId)->marker);
        emitted.emitters = particle_emitters_count() - before;
        if (emitted.emitters > 0) {
            emitted.at = particle_emitters_get(particle_emitters_count() - 1)->position;
        }
    });
    // EXPECT rather than ASSERT, because this function returns a value.
    EXPECT_TRUE(world.Step());
    return emitted;
}

std::shared_ptr<qztest::WorldKitMap> BurstMap() {
    auto kit = cutscenetest::Flat();
    // 142 keeps a node table of its own; 172 and 188 have none.
    kit->Spawn(142, { 300, 0, 300 }).Spawn(172, { -300, 0, 300 });
    return kit;
}

TEST(CutsceneEffectTest, BurstsThatWaitForTheirNodeEmitNothingAtTheOrigin) {
    worldtest::WorldRun world(BurstMap(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    const ActorRecord* actor = actor_find_by_id(142);
    ASSERT_NE(actor, nullptr);
    // Without a table no burst would emit, and the zero counts below would prove nothing about
    // waiting for the node.
    ASSERT_NE(actor->marker->nodeTable, nullptr);
    // Node 5 has not been placed yet, so these bursts hold back instead of showing at the world's
    // origin.
    for (int32_t n : { 16, 17, 18, 19, 21 }) {
        EXPECT_EQ(Burst(world, 142, n).emitters, 0) << "burst " << n;
    }
    // These do not wait: they emit at once, at 0, 0, 0.
    for (int32_t n : { 1, 2, 13, 15, 20 }) {
        const Emitted emitted = Burst(world, 142, n);
        EXPECT_EQ(emitted.emitters, 1) << "burst " << n;
        EXPECT_EQ(emitted.at.x, 0.0f);
        EXPECT_EQ(emitted.at.y, 0.0f);
        EXPECT_EQ(emitted.at.z, 0.0f);
    }
    // Once a draw has placed node 5, they emit there.
    world.game.OnGameThread([] {
        const Vec3f node = { 10.0f, 20.0f, 30.0f };
        // Stands in for a draw by writing the position of node 5 straight into the actor's table.
        model_node_position_set(static_cast<ModelNodeTable*>(actor_find_by_id(142)->marker->nodeTable), 5, &node);
    });
    ASSERT_TRUE(world.Step());
    // The same numbers that gave nothing above now give one emitter each, exactly at the node.
    for (int32_t n : { 16, 17, 18, 19, 21 }) {
        const Emitted emitted = Burst(world, 142, n);
        EXPECT_EQ(emitted.emitters, 1) << "burst " << n;
        EXPECT_EQ(emitted.at.x, 10.0f) << "burst " << n;
        EXPECT_EQ(emitted.at.y, 20.0f) << "burst " << n;
        EXPECT_EQ(emitted.at.z, 30.0f) << "burst " << n;
    }
}

TEST(CutsceneEffectTest, AMarkerWithoutANodeTableBurstsNothing) {
    worldtest::WorldRun world(BurstMap(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // The actor and its marker are there, so the missing table is what stops the bursts.
    ASSERT_NE(actor_find_by_id(172), nullptr);
    EXPECT_EQ(actor_find_by_id(172)->marker->nodeTable, nullptr);
    for (int32_t n = 1; n <= 21; n++) {
        EXPECT_EQ(Burst(world, 172, n).emitters, 0) << "burst " << n;
    }
    // Uses the actor that does have a table, so the zero comes from the number 22 and not from a
    // missing table.
    EXPECT_EQ(Burst(world, 142, 22).emitters, 0) << "no such burst";
}

TEST(CutsceneEffectTest, TwoBurstCuesAtOnePhaseMakeTwoEmitters) {
    worldtest::WorldRun world(BurstMap(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // Both cues share burst and phase, so a list that merged equal entries would make one emitter.
    // Static storage lets the lambda use the array without capturing it.
    static constexpr cutscene::Cue kTwice[] = { cutscene::P<20>(0.5f), cutscene::P<20>(0.5f) };
    int32_t made = 0;
    world.game.OnGameThread([&] {
        ActorMarker* marker = actor_find_by_id(142)->marker;
        AnimCueList* list = anim_cue_list_new();
        cutscene::cues_append(list, marker, kTwice, 2);
        AnimController* ctl = anim_controller_new();
        anim_controller_duration_set(ctl, 1.0f);
        anim_controller_start(ctl);
        anim_controller_phase_set(ctl, 0.4f);
        // Current and previous phase both start at 0.4; then the current one moves to 0.6, so the
        // run sees a forward step across the cues at 0.5.
        anim_controller_prev_phase_set(ctl, 0.4f);
        anim_controller_phase_set(ctl, 0.6f);
        // Taken after the set-up and right before the run, so the difference counts what the cues
        // made.
        const int32_t before = particle_emitters_count();
        anim_cue_list_run(list, ctl);
        made = particle_emitters_count() - before;
        // The controller and the list belong to this case and not to the actor, so they are freed
        // here once the run is over.
        anim_controller_free(ctl);
        anim_cue_table_free(list);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(made, 2);
}

} // namespace

}  // namespace cutscene_effect_test
