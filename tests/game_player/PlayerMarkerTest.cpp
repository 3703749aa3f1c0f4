// The player's marker: the touch-interaction answer, the piece collection and the
// sweep radii.
#include "core2/actor/actor_record.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/gamestate.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"

#include <gtest/gtest.h>

#include <vector>

namespace player_marker_test {

namespace {

constexpr int32_t kHealth = 20;
constexpr int32_t kPiecesRefused = 14;
constexpr int32_t kState = 1;

std::vector<int32_t> sInterrupts;
// The handler's answer to the interrupt; a test changes it before the touch or piece that raises
// one.
int32_t sAnswer = MOVESTATE_HANDLED;

void RecordInterrupt() {
    sInterrupts.push_back(movestate_interrupt_id());
    movestate_interrupt_result_set(sAnswer);
}

// A touch-interaction cell: hazard level, damage, attacker part and strength.
uint16_t Cell(int32_t hazard, int32_t damage, int32_t strength, int32_t part = 0) {
    // Hazard starts at bit 2, damage at bit 5, part at bit 10 and strength at bit 12. Cell(1, 1,
    // 9) is 4 + 32 + 36864 = 36900. Strength must stay below 16 or the cast to 16 bits cuts it
    // off.
    return static_cast<uint16_t>((hazard << 2) | (damage << 5) | (part << 10) | (strength << 12));
}

// Each test starts in a state whose handler records the interrupts, with health 5 of 5 and no
// lock, immunity or radius override. The handler matters: without one the player ignores damage.
class PlayerMarkerTest : public testing::Test {
  protected:
    void SetUp() override {
        movestate_table_clear();
        movestate_reset();
        movestate_set(kState);
        movestate_interrupt_fn_set(kState, RecordInterrupt);
        player_flags_reset();
        player_lock_reset();
        player_hurt_immunity_reset();
        player_transform_set(1);
        player_touch_radii_override_set(0, 0);
        // The maximum is brought up to date before the health is filled to it.
        gamestate_max_health_update(); // a most of 5
        gamestate_item_set(kHealth, 5);
        gamestate_item_set(kPiecesRefused, 0);
        sInterrupts.clear();
        sAnswer = MOVESTATE_HANDLED;
    }

    static int32_t Health() { return gamestate_item_get(kHealth); }

    static void Touch(uint16_t cell) { player_touch_interaction(nullptr, nullptr, &cell, 0); }

    static void FinishPiece(int32_t n) {
        player_piece_collect_finish(spawnqueue_float_word(1.0f), spawnqueue_float_word(2.0f),
                                    spawnqueue_float_word(3.0f), static_cast<uintptr_t>(n));
    }
};

// The interrupt is raised first, and its result decides: a refusal adds one to the refused pieces.
TEST_F(PlayerMarkerTest, APieceRefusedByTheStateStillCounts) {
    sAnswer = MOVESTATE_REFUSED;
    FinishPiece(12);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 9 }));
    EXPECT_EQ(gamestate_item_get(kPiecesRefused), 1);
}

TEST_F(PlayerMarkerTest, APieceTheStateTakesIsNotCountedHere) {
    FinishPiece(12);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 9 }));
    EXPECT_EQ(gamestate_item_get(kPiecesRefused), 0);
}

TEST_F(PlayerMarkerTest, APieceWhileACollectionIsPendingCountsWithoutAnInterrupt) {
    // With this flag set the state is not asked at all, and the piece goes straight to the count.
    player_flag_set(7);
    FinishPiece(12);
    EXPECT_TRUE(sInterrupts.empty());
    EXPECT_EQ(gamestate_item_get(kPiecesRefused), 1);
}

TEST_F(PlayerMarkerTest, DamageBitsThreeEmptyTheHealthWhateverItWas) {
    for (const int32_t strength : { 0, 3, 8 }) {
        // Integer division gives a different starting health for each strength: 5, 4 and 1.
        gamestate_item_set(kHealth, 5 - strength / 2);
        sInterrupts.clear();
        // An immune player would ignore the cell, so each pass starts without immunity.
        player_hurt_immunity_reset();
        Touch(Cell(0, 3, strength));
        EXPECT_EQ(Health(), 0) << strength;
        ASSERT_EQ(sInterrupts.size(), 1u) << strength;
        EXPECT_EQ(sInterrupts[0], 33) << strength;
    }
}

// Strength 3 lowers damage 2 to 1, so health goes from 5 to 4, and the interrupt is 33.
TEST_F(PlayerMarkerTest, AWeakAttackerDoesOneDamageLessAndHurts) {
    Touch(Cell(0, 2, 3));
    EXPECT_EQ(Health(), 4);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 33 }));
}

// At strength 9 damage 1 counts in full, and the interrupt is 36 in place of 33.
TEST_F(PlayerMarkerTest, AStrongAttackerWithHealthLeftKnocksBack) {
    Touch(Cell(1, 1, 9));
    EXPECT_EQ(Health(), 4);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 36 }));
    EXPECT_TRUE(player_flag_test(8)); // a hazard touched this frame
}

// The part is left at 0 here. The health still drops by one, but at hazard 3 no interrupt follows.
TEST_F(PlayerMarkerTest, AStrongAttackerAtAHighHazardWithNoPartHealthDoesNothingMore) {
    Touch(Cell(3, 1, 9));
    EXPECT_EQ(Health(), 4);
    EXPECT_TRUE(sInterrupts.empty());
}

TEST_F(PlayerMarkerTest, ImmunityOrAStateWithoutHandlerIgnoresDamage) {
    player_hurt_immunity_start();
    Touch(Cell(0, 2, 0));
    EXPECT_EQ(Health(), 5);
    // Immunity is lifted before the handler is removed, so that the second touch can be ignored
    // for the missing handler alone.
    player_hurt_immunity_reset();
    movestate_interrupt_fn_set(kState, nullptr);
    Touch(Cell(0, 2, 0));
    EXPECT_EQ(Health(), 5);
    EXPECT_TRUE(sInterrupts.empty());
}

TEST_F(PlayerMarkerTest, ALockIgnoresEveryCell) {
    player_lock_push(1);
    Touch(Cell(0, 0, 9));
    EXPECT_TRUE(sInterrupts.empty());
}

// The radii follow the transformation in force at the time of the query. An override replaces
// both: form 7 would give 32 and 28, but 35 and 42 come back. The zeros passed in SetUp mean no
// override, or the table's values would not show.
TEST_F(PlayerMarkerTest, SweepRadiiByFormAndThePecksOverride) {
    struct Case {
        int32_t form;
        int32_t inner;
        int32_t outer;
    };
    for (const Case& c : { Case { 1, 32, 28 }, Case { 2, 28, 22 }, Case { 3, 32, 1 }, Case { 4, 32, 40 },
                           Case { 5, 28, 24 }, Case { 6, 32, 33 }, Case { 7, 32, 28 } }) {
        player_transform_set(c.form);
        int32_t radii[2];
        EXPECT_EQ(player_touch_radii_query(radii), 2);
        EXPECT_EQ(radii[0], c.inner) << c.form;
        EXPECT_EQ(radii[1], c.outer) << c.form;
    }
    player_touch_radii_override_set(35, 42);
    int32_t radii[2];
    player_touch_radii_get(radii);
    EXPECT_EQ(radii[0], 35);
    EXPECT_EQ(radii[1], 42);
}

// These are the answers before any touch has happened in the test.
TEST_F(PlayerMarkerTest, TheProbeMaskIsThePlainMaskWithoutATouchedModelActor) {
    EXPECT_EQ(player_collision_mask_get(), 0x400000u);
    EXPECT_EQ(player_sweep_phase_get(), 255);
    EXPECT_FALSE(player_touch_is_peck_reach());
}

} // namespace

}  // namespace player_marker_test
