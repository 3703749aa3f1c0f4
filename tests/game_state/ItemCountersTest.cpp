/*
 * Checks the item counters and the save data built from them: limits, cheat flags, change events,
 * life loss, level resets, backup, and the packing of scores, times and counters. Calls go through
 * the gamestate functions, and results are read from the counters and from sItemEvents, which
 * lists each raised event as item and resulting count. Life loss takes two steps,
 * gamestate_refill_arm and then gamestate_update, in that order. In the save tests the section
 * functions hand out a pointer to their buffer; the tests change the bytes there and call the
 * matching unpack function to load them.
 */
#include "support/GameStateFixture.h"

#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace item_counters_test {

namespace {

using qztest::ItemEventCopy;

class ItemCountersTest : public qztest::GameStateTest {};

TEST_F(ItemCountersTest, ANewGameStartsWithFiveHealthThreeLivesAndFullAir) {
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3600);
    EXPECT_TRUE(gamestate_item_is_zero(ITEM_EGGS));
    EXPECT_EQ(gamestate_level_scores_total(), 0);
    EXPECT_EQ(gamestate_total_time(), 0);
}

// The huge add relies on clamping. Once the progress flag is set the same add climbs from the
// normal cap to the higher one, for example eggs from 100 to 200.
TEST_F(ItemCountersTest, EggsAndFeathersStopAtTheirCapsWhichTheCheatFlagsRaise) {
    struct Case {
        int32_t item;
        int32_t cheatFlag;
        int32_t normalCap;
        int32_t cheatCap;
    };
    const Case cases[] = {
        { ITEM_EGGS, 190, 100, 200 },
        { ITEM_RED_FEATHERS, 191, 50, 100 },
        { ITEM_GOLD_FEATHERS, 192, 10, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(gamestate_item_add(c.item, 9999999), c.normalCap);
        flags_progress_set(c.cheatFlag, 1);
        EXPECT_EQ(gamestate_item_add(c.item, 9999999), c.cheatCap);
        gamestate_item_fill(c.item);
        EXPECT_EQ(gamestate_item_get(c.item), c.cheatCap);
    }
}

TEST_F(ItemCountersTest, LimitsHoldOnEveryChange) {
    // Maximum health stops at 8, or at 16 with progress flag 185. Health is then held to the
    // current maximum, so the flag and the maximum must be set before health can reach 16.
    gamestate_item_set(ITEM_HEALTH_MAX, 20);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 8);
    flags_progress_set(185, 1);
    gamestate_item_set(ITEM_HEALTH_MAX, 20);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 16);
    gamestate_item_set(ITEM_HEALTH, 100);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 16);

    EXPECT_EQ(gamestate_item_add(ITEM_AIR, 5000), 3600);
    EXPECT_EQ(gamestate_item_add(ITEM_LIVES, 1000), 255);
    gamestate_item_set(ITEM_TOKENS, 7);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS_MIRROR), 7);

    // Counts don't fall below zero. Item 30 shows no cap of its own, so its second add would reach
    // 4000000000 and stops at INT32_MAX instead of wrapping negative.
    EXPECT_EQ(gamestate_item_add(ITEM_EGGS, -50), 0);
    EXPECT_EQ(gamestate_item_add(30, 2000000000), 2000000000);
    EXPECT_EQ(gamestate_item_add(30, 2000000000), INT32_MAX);
}

// The count goes 3, 3 after the blocked loss, 3 after the blocked decrement, 4 after the gain, and
// 2 once the flag is down.
TEST_F(ItemCountersTest, CheatFlagsBlockLossesButNotGains) {
    struct Case {
        int32_t item;
        int32_t globalFlag;
    };
    const Case cases[] = { { ITEM_EGGS, 116 },  { ITEM_RED_FEATHERS, 117 }, { ITEM_GOLD_FEATHERS, 118 },
                           { ITEM_LIVES, 115 }, { ITEM_AIR, 150 },          { ITEM_HEALTH, 148 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Set before the flag goes up, because for some items, such as health at 5, reaching 3 is
        // itself a loss.
        gamestate_item_set(c.item, 3);
        flags_global_set(c.globalFlag, 1);
        EXPECT_EQ(gamestate_item_add(c.item, -2), 3);
        gamestate_item_decrement(c.item);
        EXPECT_EQ(gamestate_item_add(c.item, 1), 4);
        flags_global_set(c.globalFlag, 0);
        EXPECT_EQ(gamestate_item_add(c.item, -2), 2);
    }
}

// The event carries the new count, not the change. The counts run 5, 5, 6, 7, 8, 9, 8, 8: the
// repeated 5 and the add of 0 move nothing, while 6 and the first 8 are silent because the last
// argument is 0. gamestate_item_add_quiet does raise its 7.
TEST_F(ItemCountersTest, ChangesRaiseTheEventOnlyWhenTheCountMoves) {
    gamestate_item_set(ITEM_EGGS, 5);
    gamestate_item_set(ITEM_EGGS, 5);
    gamestate_item_set_ex(ITEM_EGGS, 6, 0);
    EXPECT_EQ(gamestate_item_add_quiet(ITEM_EGGS, 1), 7);
    gamestate_item_change(ITEM_EGGS, 1, 1, 0);
    gamestate_item_increment(ITEM_EGGS);
    gamestate_item_decrement(ITEM_EGGS);
    gamestate_item_add(ITEM_EGGS, 0);

    const std::vector<ItemEventCopy> expected = {
        { ITEM_EGGS, 5 },
        { ITEM_EGGS, 7 },
        { ITEM_EGGS, 9 },
        { ITEM_EGGS, 8 },
    };
    EXPECT_EQ(sItemEvents, expected);
}

// A timer and its running item share the same offset, here 2. Going from 3 to 2 leaves it running;
// taking 10 more clamps the count at 0 and clears the running item.
TEST_F(ItemCountersTest, ATimerThatRunsOutStopsRunning) {
    gamestate_item_set(ITEM_TIMER_0 + 2, 3);
    gamestate_item_set(ITEM_TIMER_RUNNING_0 + 2, 1);
    gamestate_item_add(ITEM_TIMER_0 + 2, -1);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0 + 2), 1);
    gamestate_item_add(ITEM_TIMER_0 + 2, -10);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_0 + 2), 0);
    EXPECT_EQ(gamestate_item_get(ITEM_TIMER_RUNNING_0 + 2), 0);
}

// The changes are summed with their sign, so 3 and -1 leave 2.
TEST_F(ItemCountersTest, PlinketTotalChangesAccumulateInItem43) {
    gamestate_item_add(ITEM_PLINKET_TOTAL, 3);
    gamestate_item_add(ITEM_PLINKET_TOTAL, -1);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL), 2);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL_CHANGES), 2);
}

// The life is given inside the add that reaches 100, before that add raises its own event, so a
// listener sees the new life first and the 100 notes after it.
TEST_F(ItemCountersTest, TheNotesMaximumGivesALife) {
    gamestate_item_add(ITEM_NOTES, 99);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);
    gamestate_item_add(ITEM_NOTES, 1);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 4);
    const std::vector<ItemEventCopy> expected = { { ITEM_NOTES, 99 }, { ITEM_LIVES, 4 }, { ITEM_NOTES, 100 } };
    EXPECT_EQ(sItemEvents, expected);
}

// Arming refills health and air at once but leaves the lives alone; the next gamestate_update
// takes the life. Later updates, and arming again with nothing empty, take no more, so lives go 3,
// 2, 2.
TEST_F(ItemCountersTest, ALostLifeIsRefilledAndTakenOnceNoTransitionRuns) {
    gamestate_item_set(ITEM_AIR, 100);
    gamestate_item_add(ITEM_HEALTH, -5);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);

    gamestate_refill_arm();
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3600);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);

    gamestate_update();
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 2);
    gamestate_update();
    gamestate_refill_arm();
    gamestate_update();
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 2);
}

TEST_F(ItemCountersTest, RunningOutOfAirLosesALife) {
    gamestate_item_set(ITEM_AIR, 0);
    gamestate_refill_arm();
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3600);
    gamestate_update();
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 2);
}

// The cancel comes before the arm and makes it do nothing: health stays at 0 and no life is taken.
TEST_F(ItemCountersTest, ACancelledRefillKeepsTheLife) {
    gamestate_item_set(ITEM_HEALTH, 0);
    gamestate_refill_cancel();
    gamestate_refill_arm();
    gamestate_update();
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);
}

// The second argument is stored in result when the item is missing and the third when it is there;
// -1 leaves result as it was. A last argument of 1 takes one item, and 0 just checks. With no eggs
// nothing is taken, so the count stays at 0.
TEST_F(ItemCountersTest, RequireConsumesOrReportsTheMissingItem) {
    int32_t result = 0;
    gamestate_item_set(ITEM_EGGS, 2);
    gamestate_item_require(&result, 10, 20, ITEM_EGGS, 1);
    EXPECT_EQ(result, 20);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 1);
    gamestate_item_require(&result, 10, -1, ITEM_EGGS, 0);
    EXPECT_EQ(result, 20);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 1);

    gamestate_item_set(ITEM_EGGS, 0);
    gamestate_item_require(&result, 30, 40, ITEM_EGGS, 1);
    EXPECT_EQ(result, 30);
    gamestate_item_require(&result, -1, 40, ITEM_EGGS, 1);
    EXPECT_EQ(result, 30);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 0);
}

TEST_F(ItemCountersTest, MaximumHealthFollowsTheFlags) {
    struct Case {
        bool doubleHealth;
        bool cheat;
        int32_t maximum;
    };
    const Case cases[] = { { false, false, 5 }, { true, false, 16 }, { false, true, 8 }, { true, true, 16 } };
    for (const Case& c : cases) {
        // Global flag 148 blocks health losses, so it is cleared before health drops from the
        // previous row's full count to 1.
        flags_global_set(148, 0);
        gamestate_item_set(ITEM_HEALTH, 1);
        flags_progress_set(185, c.doubleHealth);
        flags_global_set(148, c.cheat);
        // This call changes the maximum and leaves health at 1; the fill variant below also raises
        // health to the new maximum.
        gamestate_max_health_update();
        EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), c.maximum);
        EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 1);
        gamestate_max_health_update_fill();
        EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), c.maximum);
        EXPECT_EQ(gamestate_item_get(ITEM_BONUS_PIECES_MOD_6), 0);
    }
}

// Flags 31 and 193 were set at backup time and still come back clear, so restoring isn't a plain
// copy for them. Flag 10 returns as saved. Lives go from 7 back to 3 as an ordinary change, with
// one event.
TEST_F(ItemCountersTest, RestoreBringsBackTheFlagsAndTheLivesOfTheBackup) {
    flags_global_set(10, 1);
    flags_global_set(31, 1);
    flags_global_set(193, 1);
    gamestate_backup();
    flags_global_set(10, 0);
    gamestate_item_set(ITEM_LIVES, 7);
    sItemEvents.clear();

    gamestate_restore();
    EXPECT_TRUE(flags_global_get(10));
    EXPECT_FALSE(flags_global_get(31));
    EXPECT_FALSE(flags_global_get(193));
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 3);
    const std::vector<ItemEventCopy> expected = { { ITEM_LIVES, 3 } };
    EXPECT_EQ(sItemEvents, expected);
}

TEST_F(ItemCountersTest, ALevelVisitResetsOnlyThePerVisitCounters) {
    // Every counter is made nonzero first, so a reset one shows up as 0 and a kept one as 1.
    for (int32_t item = 0; item < ITEM_COUNT; item++) {
        gamestate_item_set(item, 1);
    }
    // Air is checked apart from the rest because the reset fills it to 3600 instead of clearing
    // it.
    gamestate_item_set(ITEM_AIR, 5);
    gamestate_reset_level(3);

    for (const int32_t item : { 0, 5, 6, 11, 12, 14, 18, 24, 27, 31, 35 }) {
        EXPECT_EQ(gamestate_item_get(item), 0) << item;
    }
    for (const int32_t item : { 13, 15, 16, 19, 20, 22, 28, 30, 36, 38 }) {
        EXPECT_EQ(gamestate_item_get(item), 1) << item;
    }
    EXPECT_EQ(gamestate_item_get(ITEM_AIR), 3600);
}

// Items run 0..43 and levels 0..13. A bad number gives 0, raises no event and, for
// gamestate_item_require, leaves result at its old 5.
TEST_F(ItemCountersTest, ItemsAndLevelsOutsideTheTablesAreLoggedAndIgnored) {
    qztest::LogCapture log;
    int32_t result = 5;
    EXPECT_EQ(gamestate_item_add(ITEM_COUNT, 1), 0);
    EXPECT_EQ(gamestate_item_change(-1, 1, 0, 1), 0);
    gamestate_item_set(100, 1);
    gamestate_item_require(&result, 1, 2, ITEM_COUNT, 1);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(gamestate_item_get(-5), 0);
    gamestate_level_score_record(LEVEL_COUNT, 50);
    EXPECT_EQ(gamestate_level_score_get(-1), 0);
    EXPECT_EQ(gamestate_level_time_get(14), 0);

    EXPECT_TRUE(sItemEvents.empty());
    EXPECT_TRUE(log.Has("error", "[gamestate] item 44 is outside 0..43; ignored"));
    EXPECT_TRUE(log.Has("error", "[gamestate] level 14 is outside 0..13; ignored"));
}

class SaveSectionsTest : public qztest::GameStateTest {};

// Packing also refreshes the buffer that gamestate_level_scores_unpack reads, so some tests call
// this for that effect and ignore the word. The memcpy avoids reading a byte buffer through a
// 64-bit pointer.
uint64_t ScoresWord() {
    int32_t size;
    uint8_t* data;
    gamestate_level_scores_pack(&size, &data);
    EXPECT_EQ(size, 8);
    uint64_t word;
    std::memcpy(&word, data, sizeof(word));
    return word;
}

// Each saved score takes seven bits, starting with level 1 at bit 56 and going down to level 10 at
// bit 0. Level 6 has no slot, so level 5 sits at bit 28 and level 7 at bit 21. Nine scores fill 63
// bits and leave the top one 0.
TEST_F(SaveSectionsTest, NineNoteScoresPackIntoOneWord) {
    for (int32_t level = 1; level <= 13; level++) {
        gamestate_level_score_record(level, level * 7);
    }
    // The total counts all thirteen recorded levels, 7 * (1 + ... + 13) = 637, including those the
    // word has no room for.
    EXPECT_EQ(gamestate_level_scores_total(), 7 * 91);
    const uint64_t word = ScoresWord();
    EXPECT_EQ((word >> 56) & 0x7F, 7u);
    EXPECT_EQ((word >> 28) & 0x7F, 35u);
    EXPECT_EQ((word >> 21) & 0x7F, 49u);
    EXPECT_EQ(word & 0x7F, 70u);
    EXPECT_EQ(word >> 63, 0u);

    // Clearing the scores leaves the packed word intact, so whatever comes back was read from it.
    // Levels 6 and 11 to 13 stay at 0.
    gamestate_level_scores_clear();
    gamestate_level_scores_unpack();
    for (int32_t level = 0; level <= 13; level++) {
        const bool saved = level >= 1 && level <= 10 && level != 6;
        EXPECT_EQ(gamestate_level_score_get(level), saved ? level * 7 : 0) << level;
    }
}

TEST_F(SaveSectionsTest, NoteScoresSurviveThePackForEveryValue) {
    for (const int32_t score : { 0, 1, 64, 99, 100 }) {
        gamestate_level_scores_clear();
        for (int32_t level = 1; level <= 10; level++) {
            gamestate_level_score_record(level, score);
        }
        ScoresWord();
        gamestate_level_scores_clear();
        gamestate_level_scores_unpack();
        for (int32_t level = 1; level <= 10; level++) {
            EXPECT_EQ(gamestate_level_score_get(level), level == 6 ? 0 : score) << level << " " << score;
        }
    }
}

// With every bit set, a saved level reads 127, the most seven bits hold. Level 6 keeps its
// recorded 40 because unpacking doesn't write levels without a slot.
TEST_F(SaveSectionsTest, UnpackingMasksEachScoreToSevenBits) {
    gamestate_level_score_record(6, 40);
    ScoresWord();
    int32_t size;
    uint8_t* data;
    gamestate_level_scores_pack(&size, &data);
    std::memset(data, 0xFF, size);
    gamestate_level_scores_unpack();
    EXPECT_EQ(gamestate_level_score_get(1), 127);
    EXPECT_EQ(gamestate_level_score_get(10), 127);
    EXPECT_EQ(gamestate_level_score_get(6), 40);
    EXPECT_EQ(gamestate_level_score_get(11), 0);
}

// Eleven 16-bit values make 22 bytes, and slot i belongs to level i + 1, so level 5 reads slot 4:
// 4001. The 65535 in the last slot checks that times are unsigned. The first ten slots add up to
// 45010.
TEST_F(SaveSectionsTest, PlayTimesTravelAsSixteenBitSecondsOfLevelsOneToEleven) {
    int32_t size;
    uint8_t* data;
    gamestate_level_times_section(&size, &data);
    ASSERT_EQ(size, 22);
    for (int32_t i = 0; i < 11; i++) {
        const uint16_t seconds = i == 10 ? 65535 : static_cast<uint16_t>(i * 1000 + 1);
        std::memcpy(data + i * 2, &seconds, sizeof(seconds));
    }
    std::vector<uint8_t> written(data, data + size);

    gamestate_level_times_unpack();
    EXPECT_EQ(gamestate_level_time_get(0), 0);
    EXPECT_EQ(gamestate_level_time_get(1), 1);
    EXPECT_EQ(gamestate_level_time_get(5), 4001);
    EXPECT_EQ(gamestate_level_time_get(11), 65535);
    EXPECT_EQ(gamestate_level_time_get(12), 0);
    EXPECT_EQ(gamestate_total_time(), 45010 + 65535);

    // The buffer is wiped first, so the matching bytes must have been written again from the
    // unpacked times.
    std::memset(data, 0, size);
    gamestate_level_times_section(&size, &data);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), written);
}

TEST_F(SaveSectionsTest, CountersTravelAsLowBytes) {
    // Without this flag eggs would stop at 100, and the 150 below could not be stored.
    flags_progress_set(190, 1);
    gamestate_item_set(ITEM_TOKENS, 5);
    gamestate_item_set(ITEM_EGGS, 150);
    gamestate_item_set(ITEM_RED_FEATHERS, 7);
    gamestate_item_set(ITEM_GOLD_FEATHERS, 3);
    gamestate_item_set(ITEM_PLINKET_TOTAL, 300);

    int32_t size;
    uint8_t* data;
    gamestate_counters_section(&size, &data);
    // The bytes are tokens, eggs, red feathers, gold feathers and plinket total. Each keeps just
    // the low eight bits, so 300 is written as 44.
    EXPECT_EQ(std::vector<uint8_t>(data, data + size), (std::vector<uint8_t> { 5, 150, 7, 3, 300 & 0xFF }));

    const uint8_t loaded[] = { 9, 8, 7, 6, 5 };
    std::memcpy(data, loaded, sizeof(loaded));
    // Loading also brings the linked items along: the token mirror follows to 9, and the
    // accumulated plinket changes end equal to the loaded total of 5.
    gamestate_counters_unpack();
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 9);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS_MIRROR), 9);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 8);
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 7);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 6);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKET_TOTAL_CHANGES), 5);
}

// The later, lower score of 4 doesn't replace the 9. The array is indexed by level from 0, so
// level 13 is its last byte.
TEST_F(SaveSectionsTest, TheRawScoreArrayHoldsAllFourteenLevels) {
    gamestate_level_score_record(13, 9);
    gamestate_level_score_record(13, 4);
    int32_t size;
    uint8_t* data;
    gamestate_level_scores_section(&size, &data);
    ASSERT_EQ(size, 14);
    EXPECT_EQ(data[13], 9);
}

} // namespace

}  // namespace item_counters_test
