// The actor kinds every map may place and the breakable objects: the secret eggs by
// map and secret item, the trigger pad's arming, the counter gate's opening rules, the
// quiz portal's guard, flag-bound visibility and the breaks that stay or are refused.
#include "core1/stopnjubb.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/breakables.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/commonactors.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pendingwarp.h"
#include "core2/gc/stage.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/level/worldutil.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "yarro/Gfx.h"
#include "support/GameLoopHarness.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace qztest {
namespace common_actors_test {

namespace {

constexpr int32_t kHookKeepEgg = 45;
bool sKeepEgg = false;

void AnswerKeepEgg(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (args->behaviourId == kHookKeepEgg && sKeepEgg) {
        *args->result = true;
    }
}

class CommonActorsTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        sKeepEgg = false;
        *(&PortEventIds::OnActorSpawn) = EventSystemRegisterEvent("OnActorSpawn");
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, AnswerKeepEgg, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        marker_pool_init();
        prop_asset_flags_init();
        spawnqueue_alloc();
        actor_array_init();
        spawnable_init();
        Seams().currentMap = 50;
        Seams().playerPosition = Vec3f { 5000.0f, 0.0f, 5000.0f };
    }
    void TearDown() override {
        spawnqueue_free();
        prop_system_free();
        marker_pool_free();
        Seams().currentMap.reset();
        Seams().playerPosition.reset();
        WarpsTest::TearDown();
    }
    static ActorRecord* New(const ActorDescriptor& kind, int32_t placement = 0, Vec3i at = { 0, 0, 0 }) {
        ActorRecord* actor = actor_new(&at, 0, &kind, 0);
        actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                            (static_cast<uint32_t>(placement) << ACTOR_OPTION_RADIUS_SHIFT);
        return actor;
    }
    static ActorRecord* Breakable(int16_t markerKind, int32_t placement = 0, Vec3i at = { 0, 0, 0 }) {
        auto [it, added] = sBreakableKinds.try_emplace(markerKind);
        it->second = { markerKind, 729, 948, 1, nullptr, actor_setup_collectible_default, nullptr, nullptr,
                       0, 0, 0.0f, 0 };
        ActorRecord* actor = New(it->second, placement, at);
        actor_setup_collectible(actor);
        return actor;
    }
    static inline std::map<int16_t, ActorDescriptor> sBreakableKinds;
};

// Live actors of the id (a removal outside the actors' update is immediate).
int32_t Live(int32_t actorId) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        count += actor_id_of(actor) == actorId && !actor_removal_pending(actor) ? 1 : 0;
    }
    return count;
}

struct EggCase {
    int32_t map;
    int32_t item;
    bool revealed;
    bool held;
    bool stays;
};

TEST_F(CommonActorsTest, SecretEggsStayOnlyOnTheirMapWhileTheirItemIsOutstanding) {
    const EggCase cases[] = {
        { 29, 6, false, false, false }, { 29, 6, true, false, true },   { 29, 6, true, true, false },
        { 97, 1, true, false, true },   { 97, 1, false, false, false }, { 143, 5, false, false, true },
        { 143, 5, false, true, false }, { 146, 4, false, false, true }, { 50, 6, true, false, false },
    };
    for (const EggCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " revealed " << c.revealed << " held " << c.held);
        secretitem_set(c.item, 1, c.revealed);
        secretitem_set(c.item, 0, c.held);
        Seams().currentMap = c.map;
        const int32_t before = Live(606);
        secret_egg_update(New(gSharedKind606, 2));
        EXPECT_EQ(Live(606) - before, c.stays ? 1 : 0);
    }
}

TEST_F(CommonActorsTest, EggsTurnFromTheirSecondUpdateAndOddPlacementsTurnTheOtherWay) {
    Seams().currentMap = 143;
    ActorRecord* even = New(gSharedKind606, 2);
    ActorRecord* odd = New(gSharedKind606, 3);
    secret_egg_update(even);
    secret_egg_update(odd);
    EXPECT_FLOAT_EQ(even->yaw, 0.0f);
    secret_egg_update(even);
    secret_egg_update(odd);
    EXPECT_FLOAT_EQ(even->yaw, 1.4f);
    EXPECT_FLOAT_EQ(odd->yaw, 358.6f);
}

TEST_F(CommonActorsTest, ABehaviourListenerKeepsAnEggAnywhereAndItTurnsAtOnce) {
    sKeepEgg = true;
    ActorRecord* egg = New(gSharedKind606, 2);
    secret_egg_update(egg);
    EXPECT_FALSE(actor_removal_pending(egg));
    EXPECT_FLOAT_EQ(egg->yaw, 1.4f);
}

TEST_F(CommonActorsTest, TheSeventhItemGoesOnceHeldAndTurnsTwoDegreesAnUpdate) {
    ActorRecord* item = New(gSharedKind605);
    secret_item7_update(item);
    secret_item7_update(item);
    EXPECT_FLOAT_EQ(item->yaw, 2.0f);
    secretitem_set(7, 0, 1);
    secret_item7_update(New(gSharedKind605));
    EXPECT_EQ(Live(605), 1) << "only the first stays";
}

TEST_F(CommonActorsTest, ThePadArmsOnlyOnceThePlayerHasSteppedOff) {
    ActorRecord* pad = New(gSharedKind740, 1, { 100, 0, 100 });
    Seams().playerPosition = Vec3f { 120.0f, 10.0f, 100.0f };
    for (int i = 0; i < 3; i++) {
        trigger_pad_update(pad);
        EXPECT_EQ(pad->kindWordA & 0x3FF, 0u) << "the player started on the pad";
    }
    Seams().playerPosition = Vec3f { 100.0f, 31.0f, 100.0f };
    trigger_pad_update(pad);
    EXPECT_EQ(pad->kindWordA & 0x3FF, 1u) << "above the pad's reach counts as off it";
}

TEST_F(CommonActorsTest, TheCounterGateOpensByItsCountOrItsFlagAndAlwaysOnTheHubsGateMap) {
    gamestate_item_set(28, 9);
    ActorRecord* gate = New(gSharedKind573, 10);
    counter_gate_update(gate);
    EXPECT_EQ(gate->kindWordA & 0x80000000u, 0u);
    flags_progress_set(147, 1);
    counter_gate_update(gate);
    EXPECT_NE(gate->kindWordA & 0x80000000u, 0u);

    flags_progress_set(147, 0);
    ActorRecord* other = New(gSharedKind573, 10);
    gamestate_item_set(28, 10);
    counter_gate_update(other);
    EXPECT_NE(other->kindWordA & 0x80000000u, 0u) << "the count reached the placement";

    gamestate_item_set(28, 0);
    Seams().currentMap = 122;
    ActorRecord* hub = New(gSharedKind573, 25);
    counter_gate_update(hub);
    EXPECT_NE(hub->kindWordA & 0x80000000u, 0u);
}

TEST_F(CommonActorsTest, TheQuizPortalArmsOnlyAfterThePlayerMovesAway) {
    Seams().currentMap = 142;
    portal_warp(128);
    ActorRecord* portal = New(gSharedKind578, 0, { 0, 0, 0 });
    Seams().playerPosition = Vec3f { 100.0f, 0.0f, 0.0f };
    quiz_portal_update(portal);
    EXPECT_EQ(actor_state_get(portal), 0);
    EXPECT_TRUE(portal_warp_active());
    Seams().playerPosition = Vec3f { 151.0f, 0.0f, 0.0f };
    quiz_portal_update(portal);
    EXPECT_EQ(actor_state_get(portal), 1);
    EXPECT_FALSE(portal_warp_active()) << "stepping away clears the guard";
}

TEST_F(CommonActorsTest, ATriggerFlagSetsTheObjectsGlobalFlag) {
    ActorRecord* object = New(gSharedKind516);
    gSharedKind516.update(object);
    EXPECT_FALSE(flags_global_get(182));
    flags_progress_set(24, 1);
    gSharedKind516.update(object);
    EXPECT_TRUE(flags_global_get(182));
}

TEST_F(CommonActorsTest, AFlagWordOfBothKindsNeitherShowsNorHides) {
    ActorRecord* object = New(gSharedKind516);
    const int32_t state = actor_state_get(object);
    flags_progress_set(5, 1);
    flags_global_set(5, 1);
    actor_visibility_from_flag(object, FLAG_WORD_PROGRESS | FLAG_WORD_GLOBAL | 5);
    EXPECT_EQ(actor_state_get(object), state);
    actor_visibility_from_flag(object, FLAG_WORD_PROGRESS | 5);
    EXPECT_EQ(actor_state_get(object), 2);
}

TEST_F(CommonActorsTest, BreakingAStayingObjectTwiceSetsItsFlagAgainAndLeavesIt) {
    ActorRecord* switchObject = Breakable(265, 1);
    object_break(switchObject->marker, nullptr, 0);
    EXPECT_TRUE(flags_progress_get(200));
    flags_progress_set(200, 0);
    object_break(switchObject->marker, nullptr, 0);
    EXPECT_TRUE(flags_progress_get(200));
    EXPECT_FALSE(flags_progress_get(201));
    EXPECT_FALSE(actor_removal_pending(switchObject));

    ActorRecord* crate = Breakable(263);
    EXPECT_EQ(Live(729), 2);
    object_break(crate->marker, nullptr, 0);
    EXPECT_EQ(Live(729), 1);
}

TEST_F(CommonActorsTest, BreaksByFlagFindTheirObjectAndOthersDoNothing) {
    Breakable(280);
    object_break_for_flag(999);
    object_break_for_flag(201);
    EXPECT_EQ(Live(729), 1);
    object_break_for_flag(205);
    EXPECT_EQ(Live(729), 0);
    EXPECT_TRUE(flags_progress_get(205));
}

TEST_F(CommonActorsTest, PartnerBreaksReachOnlyBreakableObjectsAtTheirPosition) {
    Breakable(263, 0, { 10, 20, 30 });
    auto [it, added] = sBreakableKinds.try_emplace(int16_t { 1263 });
    it->second = { 263, 900, 948, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };
    New(it->second, 0, { 40, 50, 60 });
    object_break_at(263, 40, 50, 60);
    EXPECT_EQ(Live(900), 1) << "not set up as a breakable object";
    object_break_at(263, 10, 20, 31);
    EXPECT_EQ(Live(729), 1);
    object_break_at(263, 10, 20, 30);
    EXPECT_EQ(Live(729), 0);
}

TEST_F(CommonActorsTest, AFigureSpawnedTwiceBeforeItExistsIsMadeOnce) {
    spawnable_register(&gSharedKind475, actor_new, 0);
    cutscene_actor_a_remove();
    cutscene_actor_a_spawn();
    cutscene_actor_a_spawn();
    EXPECT_EQ(spawnqueue_count(), 2);
    spawnqueue_run();
    EXPECT_EQ(Live(475), 1);
    cutscene_actor_a_spawn();
    EXPECT_EQ(spawnqueue_count(), 0) << "a figure that exists is not queued again";
}

TEST_F(CommonActorsTest, TheArrivalHintLeavesDuringAParadeOrOnceItsFlagIsSet) {
    flags_global_set(31, 1);
    stage_hint_update(New(gSharedKind849));
    EXPECT_EQ(Live(849), 0);
    flags_global_set(31, 0);
    flags_progress_set(152, 1);
    stage_hint_update(New(gSharedKind849));
    EXPECT_EQ(Live(849), 0) << "shown once per save";
    flags_progress_set(152, 0);
    ActorRecord* hint = New(gSharedKind849);
    stage_hint_update(hint);
    EXPECT_EQ(Live(849), 1);
}

TEST_F(CommonActorsTest, TheSparkWaitsAQuarterSecondPerDegreeOfYawSparksOnceAndLeavesWithItsEmitter) {
    static constexpr ActorStateAnim kSparkAnims[] = { { 0, 0.0f }, { 900, 1.0f }, { 900, 1.0f } };
    static constexpr ActorDescriptor kSpark = { 700, 488, 1081, 1, kSparkAnims, spark_actor_update, nullptr,
                                                spark_actor_draw, 0, 0, 0.0f, 0 };
    particle_emitters_init();
    frametime_set_step(0.05f);
    ActorRecord* spark = New(kSpark);
    spark->yaw = 1.0f;
    spark_actor_update(spark);

    auto* emitter = static_cast<ParticleEmitter*>(spark->emitters[0]);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(particle_emitters_count(), 1);
    EXPECT_EQ(emitter->limit - emitter->begin, 160);
    EXPECT_EQ(emitter->flags & PARTICLE_EMITTER_AUTO_FREE, 0u) << "the actor keeps its emitter";
    EXPECT_EQ(emitter->colour[0], 255);
    EXPECT_EQ(emitter->colour[2], 255);
    EXPECT_EQ(emitter->alpha, 230);
    EXPECT_EQ(emitter->drawFlags, 4u);
    EXPECT_FLOAT_EQ(emitter->spin[0], -600.0f);
    EXPECT_FLOAT_EQ(emitter->spin[5], 600.0f);
    EXPECT_FLOAT_EQ(emitter->acceleration[1], -200.0f);
    EXPECT_FLOAT_EQ(emitter->startScale[0], 0.1f);
    EXPECT_FLOAT_EQ(emitter->startScale[1], 0.3f);
    EXPECT_FLOAT_EQ(emitter->lifetime[0], 1.4f);
    EXPECT_FLOAT_EQ(emitter->lifetime[1], 1.5f);
    ASSERT_NE(spark->animator, nullptr);
    EXPECT_EQ(spark->animator->blendOn, 0) << "the spark's animation does not blend";

    // Yaw 1 waits a quarter of a second: four updates of 0.05 s leave it waiting.
    for (int i = 0; i < 3; i++) {
        spark_actor_update(spark);
    }
    EXPECT_EQ(actor_state_get(spark), 1);
    spark_actor_update(spark);
    spark_actor_update(spark);
    EXPECT_EQ(actor_state_get(spark), 2);
    EXPECT_FLOAT_EQ(spark->kindFloat, 0.0f);

    anim_controller_phase_set(spark->animator, 0.99f);
    spark_actor_update(spark);
    EXPECT_EQ(Live(488), 1);
    anim_controller_phase_set(spark->animator, 0.9995f);
    spark_actor_update(spark);
    EXPECT_EQ(Live(488), 0);
    EXPECT_EQ(particle_emitters_count(), 0) << "the emitter leaves with the actor";
    frametime_reset();
}

TEST_F(CommonActorsTest, TheSparkShedsAtMostOneSparkPerNodeOnlyWhileSparkingAndSeen) {
    static constexpr ActorStateAnim kSparkAnims[] = { { 0, 0.0f }, { 900, 1.0f }, { 900, 1.0f } };
    static constexpr ActorDescriptor kSpark = { 700, 488, 0, 1, kSparkAnims, spark_actor_update, nullptr,
                                                spark_actor_draw, 0, 0, 0.0f, 0 };
    particle_emitters_init();
    ActorRecord* spark = New(kSpark);
    spark->yaw = 90.0f;
    spark_actor_update(spark);
    const auto* emitter = static_cast<const ParticleEmitter*>(spark->emitters[0]);
    ASSERT_NE(emitter, nullptr);
    const auto Draw = [&] {
        Gfx commands[64] = {};
        Gfx* gfx = commands;
        Mtx* mtx = nullptr;
        Vtx* vtx = nullptr;
        spark_actor_draw(spark->marker, &gfx, &mtx, &vtx);
        return emitter->end - emitter->begin;
    };
    spark->marker->kindWord |= MARKER_SEEN;
    EXPECT_EQ(Draw(), 0) << "no sparks while waiting";
    actor_state_play_at(spark, 2, 0.0f, 1);
    spark->marker->kindWord &= ~MARKER_SEEN;
    EXPECT_EQ(Draw(), 0) << "no sparks off screen";
    spark->marker->kindWord |= MARKER_SEEN;
    const auto shed = Draw();
    EXPECT_GT(shed, 0);
    EXPECT_LE(shed, 10) << "nodes 5 to 14, one chance each";
    actor_remove(spark->marker);
}

} // namespace

}  // namespace common_actors_test
} // namespace qztest
