// The player's hit queue and the interrupt handler most states share, on the flat map:
// the hurt and knock-back states they choose, what the busy states queue, and the
// ability words with their event.
#include "PlayerMap.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/state/gamestate.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hit_queue_test {

namespace {

using playertest::EntryPoint;
using qztest::WorldKitMap;

constexpr int32_t kHealth = ITEM_HEALTH;
constexpr MoveStateId kBusy = 65;

class HitQueueTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat(float height = 0.0f) {
        WorldKitMap map = WorldKitMap::Flat();
        map.Node(EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        player_pos_y_set(height);
        Tick();
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
    }
    // The states the interrupts lead to stay put: their modules are elsewhere.
    static void Inert(std::initializer_list<MoveStateId> states) {
        for (MoveStateId s : states) {
            movestate_enter_fn_set(s, nullptr);
            movestate_update_fn_set(s, nullptr);
            movestate_exit_fn_set(s, nullptr);
        }
    }
    // A busy state: its interrupts go through the queue.
    static void EnterBusy() {
        Inert({ kBusy });
        movestate_interrupt_fn_set(kBusy, player_interrupt_deferred);
        movestate_set(kBusy);
    }
};

// A hit from the current origin at health 1 takes the last health: the death state.
TEST_F(HitQueueTest, Interrupt46AtHealth1LeadsToTheDeathState) {
    EnterFlat();
    Inert({ 14, 65 });
    gamestate_item_set(kHealth, 1);
    const Vec3f origin = { 50.0f, 0.0f, 20.0f };
    motioncurve_hit_origin_set(&origin);
    EXPECT_EQ(player_interrupt(46), MOVESTATE_HANDLED);
    EXPECT_EQ(gamestate_item_get(kHealth), 0);
    EXPECT_EQ(movestate_current(), 65);
    Vec3f hurtOrigin;
    player_hurt_origin_get(&hurtOrigin);
    EXPECT_FLOAT_EQ(hurtOrigin.x, 50.0f);
    EXPECT_FLOAT_EQ(hurtOrigin.z, 20.0f);
}

// With health left the same hit hurts (14) and costs one.
TEST_F(HitQueueTest, Interrupt46WithHealthLeftHurts) {
    EnterFlat();
    Inert({ 14 });
    gamestate_item_set(kHealth, 3);
    EXPECT_EQ(player_interrupt(46), MOVESTATE_HANDLED);
    EXPECT_EQ(gamestate_item_get(kHealth), 2);
    EXPECT_EQ(movestate_current(), 14);
}

// A knock-back in the pumpkin form takes its own state and no health.
TEST_F(HitQueueTest, Interrupt45KnocksThePumpkinBackWithoutHealthLoss) {
    EnterFlat();
    Inert({ 160 });
    gamestate_item_set(kHealth, 4);
    player_transform_set(3);
    const Vec3f origin = { -30.0f, 0.0f, 0.0f };
    motioncurve_hit_origin_set(&origin);
    EXPECT_EQ(player_interrupt(45), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_current(), 160);
    EXPECT_EQ(gamestate_item_get(kHealth), 4);
    player_transform_set(1);
}

// A busy state queues interrupt 42 once; it runs on the first frame the player is back
// in a state that handles it: the fall, with flag 20 up.
TEST_F(HitQueueTest, ABusyStateQueuesInterrupt42OnceAndItRunsLater) {
    EnterFlat(400.0f);
    EnterBusy();
    EXPECT_EQ(player_interrupt(42), MOVESTATE_REFUSED);
    EXPECT_EQ(player_interrupt(42), MOVESTATE_REFUSED);
    EXPECT_EQ(motioncurve_queue_count(), 1);
    EXPECT_EQ(movestate_current(), kBusy);
    motioncurve_queue_run();
    EXPECT_EQ(motioncurve_queue_count(), 1) << "refused again, it waits";
    movestate_set(1);
    motioncurve_queue_run();
    EXPECT_EQ(motioncurve_queue_count(), 0);
    EXPECT_EQ(movestate_current(), 47);
    EXPECT_TRUE(player_flag_test(20));
}

// Five waiting hits fill the queue; a sixth kind is dropped.
TEST_F(HitQueueTest, AFullQueueDropsAFurtherHit) {
    EnterFlat();
    EnterBusy();
    for (int32_t id : { 15, 19, 38, 42, 44 }) {
        player_interrupt(id);
    }
    EXPECT_EQ(motioncurve_queue_count(), 5);
    player_interrupt(48);
    EXPECT_EQ(motioncurve_queue_count(), 5);
    // The others are refused outright and never queued.
    motioncurve_queue_reset();
    EXPECT_EQ(player_interrupt(46), MOVESTATE_REFUSED);
    EXPECT_EQ(motioncurve_queue_count(), 0);
}

// Interrupt 12 grabs in the special form when nothing holds the player in the air.
TEST_F(HitQueueTest, Interrupt12InTheSpecialFormInTheAirGoesTo79) {
    EnterFlat(300.0f);
    Inert({ 79, 47 });
    movestate_set(47);
    player_velocity_y_set(-10.0f);
    player_transform_set(7);
    EXPECT_EQ(player_interrupt(12), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_current(), 79);
    player_transform_set(1);
}

// On the ground interrupt 12 is refused and the state stays.
TEST_F(HitQueueTest, Interrupt12OnTheGroundIsRefused) {
    EnterFlat();
    player_velocity_y_set(-10.0f);
    EXPECT_EQ(player_interrupt(12), MOVESTATE_REFUSED);
    EXPECT_EQ(movestate_current(), 1);
}

std::vector<std::pair<int32_t, int32_t>> sLearned;

class AbilityTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        sLearned.clear();
        EventSystemRegisterListener(
            PortEventIds::OnAbilityLearned,
            [](void* event) {
                auto* args = static_cast<AbilityLearnedArgs*>(event);
                sLearned.emplace_back(args->ability, args->learned);
            },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
};

// The event fires only when the bit changes; the optional form may stay silent.
TEST_F(AbilityTest, LearningRaisesTheEventOnlyWhenTheBitChanges) {
    ability_reset();
    ability_set(3, 1);
    ability_set(3, 1);
    ability_set(3, 0);
    ability_set_optional_event(5, 1, 0);
    EXPECT_EQ(sLearned, (std::vector<std::pair<int32_t, int32_t>> { { 3, 1 }, { 3, 0 } }));
    EXPECT_EQ(ability_test_bit(5), 1);
    EXPECT_EQ(ability_learned_mask_get(), 1u << 5);
    int32_t size = 0;
    uint8_t* data = nullptr;
    ability_save_section_get(&size, &data);
    ASSERT_EQ(size, 8);
    EXPECT_EQ(data[0], 1u << 5);
}

// The hint of ability 6 shows only on map 2 and tries again elsewhere; others mark once.
TEST_F(AbilityTest, TheHintOfAbility6WaitsForMap2) {
    ability_reset();
    ability_first_use_hint(6);
    EXPECT_EQ(ability_hint_shown_test(6), 0);
    ability_set(16, 1);
    ability_first_use_hint(6);
    EXPECT_EQ(ability_hint_shown_test(6), 1);
    ability_first_use_hint(7);
    EXPECT_EQ(ability_hint_shown_test(7), 1);
}

} // namespace

}  // namespace hit_queue_test
