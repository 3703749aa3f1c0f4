/*
 * Drives the progress, global, level and map flag arrays through single-bit, multi-bit and
 * whole-block calls, and compares the events they raise with an expected list. A test writes
 * flags, then reads back the stored bits and sFlagEvents, where an entry holds kind, first flag,
 * value and bit count. Clearing sFlagEvents marks the point from which events are measured, so
 * setup writes must come before it. Section copies out the save bytes where the layout itself is
 * under test. The last test does without the fixture because it needs the events to be
 * unregistered.
 */
#include "support/GameStateFixture.h"

#include "core2/state/flags_bitfield.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace flags_test {

namespace {

using qztest::FlagEventCopy;

class FlagsTest : public qztest::GameStateTest {};

// One flag array as its callers reach it.
struct FlagApi {
    const char* name;
    int32_t kind;
    int32_t flagCount;
    bool (*get)(int32_t);
    void (*set)(int32_t, int32_t);
    void (*write)(int32_t, int32_t, int32_t);
};

// flags_level_get answers an integer, and a function pointer must match its type exactly, so the
// table needs this bool wrapper.
bool LevelGet(int32_t n) {
    return flags_level_get(n) != 0;
}

// The loops below take their flag numbers from flagCount: the last valid flag is 295 for progress,
// 63 for level and 31 for map.
const FlagApi kArrays[] = {
    { "progress", FLAG_KIND_PROGRESS, PROGRESS_FLAG_COUNT, flags_progress_get, flags_progress_set,
      flags_progress_write },
    { "global", FLAG_KIND_GLOBAL, GLOBAL_FLAG_COUNT, flags_global_get, flags_global_set, flags_global_write },
    { "level", FLAG_KIND_LEVEL, LEVEL_FLAG_COUNT, LevelGet, flags_level_set, flags_level_write },
    { "map", FLAG_KIND_MAP, 32, flags_map_get, flags_map_set, flags_map_write },
};

// Returns a copy, so a section taken before a write can be compared with one taken after it even
// if both calls hand out the same buffer.
std::vector<uint8_t> Section(void (*describe)(int32_t*, uint8_t**)) {
    int32_t size;
    uint8_t* data;
    describe(&size, &data);
    return std::vector<uint8_t>(data, data + size);
}

TEST_F(FlagsTest, OnlyWritesThatChangeABitRaiseTheEvent) {
    for (const FlagApi& array : kArrays) {
        SCOPED_TRACE(array.name);
        // The highest flag is used so that an array one bit too short would show up here.
        const int32_t flag = array.flagCount - 1;
        sFlagEvents.clear();

        array.set(flag, 1);
        array.set(flag, 1);
        EXPECT_TRUE(array.get(flag));
        array.set(flag, 0);
        array.set(flag, 0);
        EXPECT_FALSE(array.get(flag));
        // With 0 as the third argument the bit is stored but no event is raised, which is why the
        // list below ends with the clearing.
        array.write(flag, 1, 0);
        EXPECT_TRUE(array.get(flag));

        const std::vector<FlagEventCopy> expected = { { array.kind, flag, 1, 1 }, { array.kind, flag, 0, 1 } };
        EXPECT_EQ(sFlagEvents, expected);
    }
}

// Any nonzero value sets the bit, as the 5 shows. Five calls give four events because the second
// write to level flag 63 finds it already set.
TEST_F(FlagsTest, SetOldAnswersTheBitBeforeTheWrite) {
    EXPECT_FALSE(flags_progress_set_old(7, 5));
    EXPECT_TRUE(flags_progress_set_old(7, 0));
    EXPECT_FALSE(flags_global_set_old(199, 1));
    EXPECT_TRUE(flags_global_get(199));
    EXPECT_EQ(flags_level_set_old(63, 1), 0);
    EXPECT_EQ(flags_level_set_old(63, 1), 1);
    EXPECT_EQ(sFlagEvents.size(), 4u);
}

// Flag 9 is byte 1, bit 1 (0x02), and flag 295 is byte 36, bit 7 (0x80). Saved data depends on
// this numbering and on the section sizes, so changing either breaks existing saves.
TEST_F(FlagsTest, FlagNIsBitNMod8OfByteNDiv8) {
    flags_progress_set(9, 1);
    flags_progress_set(295, 1);
    const auto bytes = Section(flags_progress_save_section);
    ASSERT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[36], 0x80);

    flags_global_set(8, 1);
    EXPECT_EQ(Section(flags_global_save_section).size(), 25u);
    EXPECT_EQ(Section(flags_global_save_section)[1], 0x01);
    EXPECT_EQ(Section(flags_level_save_section).size(), 8u);
}

// Unlike single-bit writes, these don't compare old and new bits: the repeated write raises again,
// and so does the write of zero bits at global flag 25. The event carries the whole value and the
// width.
TEST_F(FlagsTest, MultiBitWritesRaiseOneEventEvenWhenNothingChanged) {
    flags_progress_write_bits(10, 0b101, 3);
    flags_progress_write_bits(10, 0b101, 3);
    flags_global_write_bits(25, 0, 0);
    flags_level_write_bits(60, 0xF, 4);

    EXPECT_EQ(flags_progress_read_bits(10, 3), 0b101u);
    EXPECT_TRUE(flags_progress_get(10));
    EXPECT_FALSE(flags_progress_get(11));
    EXPECT_EQ(flags_level_read_bits(60, 4), 0xFu);
    const std::vector<FlagEventCopy> expected = {
        { FLAG_KIND_PROGRESS, 10, 0b101, 3 },
        { FLAG_KIND_PROGRESS, 10, 0b101, 3 },
        { FLAG_KIND_GLOBAL, 25, 0, 0 },
        { FLAG_KIND_LEVEL, 60, 0xF, 4 },
    };
    EXPECT_EQ(sFlagEvents, expected);
}

// The flag at offset i lands in result bit i mod 32. Flags 3, 35 and 36 are set: 33 flags from 3
// put flag 35 on bit 0, which is already 1, and a 34th puts flag 36 on bit 1, giving 3.
TEST_F(FlagsTest, BitReadsOfMoreThan32FlagsWrapIntoTheLowBits) {
    uint8_t array[8] = {};
    flags_bit_write(array, 3, 1);
    flags_bit_write(array, 3 + 32, 1);
    flags_bit_write(array, 4 + 32, 1);

    EXPECT_EQ(flags_bits_read(array, 3, 32), 1u);
    EXPECT_EQ(flags_bits_read(array, 3, 33), 1u);
    EXPECT_EQ(flags_bits_read(array, 3, 34), 3u);
    EXPECT_EQ(flags_bits_read(array, 3, 0), 0u);

    // The write wraps in the same way: offset 32 takes bit 0 of the value again, so flag 32 is
    // set.
    flags_bits_write(array, 0, 0x80000001u, 33);
    EXPECT_TRUE(flags_bit_test(array, 0));
    EXPECT_TRUE(flags_bit_test(array, 31));
    EXPECT_TRUE(flags_bit_test(array, 32));
}

// 0x100 has a zero low byte and therefore clears flag 9, which is bit 1 of array[1], turning 0xFF
// into 0xFD. 0x101 sets it again.
TEST_F(FlagsTest, BitWritesLookAtTheLowByteOfTheValue) {
    uint8_t array[2] = { 0xFF, 0xFF };
    flags_bit_write(array, 9, 0x100);
    EXPECT_EQ(array[1], 0xFD);
    flags_bit_write(array, 9, 0x101);
    EXPECT_EQ(array[1], 0xFF);
}

// Kept outside the test because the listener is a plain function and can't capture a local.
int32_t sLevelAnswer;

// Each query must arrive unhandled with result 0. Leaving handled false for other indexes lets the
// stored bit answer.
void AnswerLevelFlag(void* record) {
    auto* query = static_cast<LevelFlagQueryEvent*>(record);
    EXPECT_FALSE(query->handled);
    EXPECT_EQ(query->result, 0);
    if (query->index == 12) {
        query->handled = true;
        query->result = sLevelAnswer;
    }
}

TEST_F(FlagsTest, LevelFlagReadsTakeTheListenersAnswer) {
    EventSystemRegisterListener(PortEventIds::OnGetLevelSpecificFlag, AnswerLevelFlag, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    sLevelAnswer = 1;
    EXPECT_EQ(flags_level_get(12), 1);
    // Multi-bit reads skip the listener and show the stored bit, still 0 although flags_level_get
    // just answered 1.
    EXPECT_EQ(flags_level_read_bits(12, 1), 0u);

    // The old value is the listener's; the write goes to the stored bit and raises.
    EXPECT_EQ(flags_level_set_old(12, 1), 1);
    EXPECT_EQ(flags_level_read_bits(12, 1), 1u);
    const std::vector<FlagEventCopy> expected = { { FLAG_KIND_LEVEL, 12, 1, 1 } };
    EXPECT_EQ(sFlagEvents, expected);

    // A handled answer of 0 also wins, here over a stored bit that is 1. Flag 13 isn't handled, so
    // its own clear bit answers.
    sLevelAnswer = 0;
    EXPECT_EQ(flags_level_get(12), 0);
    EXPECT_EQ(flags_level_get(13), 0);
}

TEST_F(FlagsTest, MapFlagsNumberModulo32AndRaisePerChangedBit) {
    flags_map_set(1, 1);
    sFlagEvents.clear();

    // Flag 1 is already set and flag 2 already clear, so flag 0 alone changes.
    flags_map_write_bits(0, 0b011, 3);
    const std::vector<FlagEventCopy> expected = { { FLAG_KIND_MAP, 0, 1, 1 } };
    EXPECT_EQ(sFlagEvents, expected);

    // Of these three bits two change: two events of one bit each.
    flags_map_write_bits(1, 0b010, 3);
    // The list was not cleared in between, so its first entry comes from the previous write.
    const std::vector<FlagEventCopy> both = { { FLAG_KIND_MAP, 0, 1, 1 },
                                              { FLAG_KIND_MAP, 1, 0, 1 },
                                              { FLAG_KIND_MAP, 2, 1, 1 } };
    EXPECT_EQ(sFlagEvents, both);
    EXPECT_EQ(flags_map_word_get(), 0b101u);

    EXPECT_TRUE(flags_map_get(32 + 2));
    // Flags 30, 31, 0, 1, 2 and 3 are read in that order; flags 0 and 2 are set and land on result
    // bits 2 and 4.
    EXPECT_EQ(flags_map_read_bits(30, 6), 0b010100u);
    EXPECT_EQ(flags_map_read_bits(0, 0), 0u);
    EXPECT_EQ(flags_map_read_bits(0, -1), 0u);

    // Clearing a bit through flags_map_clear_bit, replacing the word and clearing it all change
    // flags without an event, so listeners can't rely on events alone to follow the map word.
    sFlagEvents.clear();
    EXPECT_TRUE(flags_map_clear_bit(2));
    EXPECT_FALSE(flags_map_get(2));
    flags_map_word_set(0xF0);
    flags_map_clear();
    EXPECT_TRUE(sFlagEvents.empty());
    EXPECT_EQ(flags_map_word_get(), 0u);
}

// Restore must undo both directions: flag 5 was cleared and flag 6 set after the backup. Listeners
// hear of neither, nor of the bulk clears.
TEST_F(FlagsTest, BlockOperationsRaiseNothing) {
    flags_global_set(5, 1);
    flags_global_backup();
    flags_global_set(5, 0);
    flags_global_set(6, 1);
    sFlagEvents.clear();

    flags_global_restore();
    EXPECT_TRUE(flags_global_get(5));
    EXPECT_FALSE(flags_global_get(6));

    flags_progress_set(1, 1);
    flags_level_set(1, 1);
    sFlagEvents.clear();
    flags_progress_clear_all();
    flags_global_clear_all();
    flags_level_clear();
    EXPECT_FALSE(flags_progress_get(1));
    EXPECT_FALSE(flags_global_get(5));
    EXPECT_EQ(flags_level_get(1), 0);
    EXPECT_TRUE(sFlagEvents.empty());
}

TEST_F(FlagsTest, FlagNumbersOutsideTheArrayAreLoggedAndIgnored) {
    const auto progressBefore = Section(flags_progress_save_section);
    const auto globalBefore = Section(flags_global_save_section);
    const auto levelBefore = Section(flags_level_save_section);
    qztest::LogCapture log;

    for (const FlagApi& array : kArrays) {
        // Map flags wrap modulo 32, so no number is out of range for them.
        if (array.kind == FLAG_KIND_MAP) {
            continue;
        }
        SCOPED_TRACE(array.name);
        for (const int32_t flag : { -1, array.flagCount, array.flagCount + 7 }) {
            array.set(flag, 1);
            array.write(flag, 1, 1);
            EXPECT_FALSE(array.get(flag));
        }
    }
    // A range that is partly outside is dropped whole: 290..297 begins inside the array, yet flags
    // 290 to 295 stay unchanged too. Reads of such a range give 0.
    flags_progress_write_bits(290, 0xFF, 8);
    flags_global_write_bits(-2, 0xFF, 4);
    flags_level_write_bits(60, 0xFF, 5);
    EXPECT_FALSE(flags_progress_set_old(400, 1));
    EXPECT_EQ(flags_level_set_old(64, 1), 0);
    EXPECT_EQ(flags_progress_read_bits(290, 8), 0u);
    EXPECT_EQ(flags_global_read_bits(196, 5), 0u);
    EXPECT_EQ(flags_level_read_bits(-1, 2), 0u);

    EXPECT_EQ(Section(flags_progress_save_section), progressBefore);
    EXPECT_EQ(Section(flags_global_save_section), globalBefore);
    EXPECT_EQ(Section(flags_level_save_section), levelBefore);
    EXPECT_TRUE(sFlagEvents.empty());
    EXPECT_TRUE(log.Has("error", "[flags] progress flag 296 is outside 0..295; ignored"));
    EXPECT_TRUE(log.Has("error", "[flags] progress flags 290..297 are outside 0..295; ignored"));
    EXPECT_TRUE(log.Has("error", "[flags] level flag 64 is outside 0..63; ignored"));
}

TEST_F(FlagsTest, MirrorTableListsTheGlobalFlagsTheGameFileCarries) {
    int32_t pairs = 0;
    // The table has no stored length; a globalFlag of -1 ends it, so that entry must stay last.
    for (const FlagMirrorPair* pair = gFlagMirrorTable; pair->globalFlag != -1; pair++) {
        pairs++;
    }
    EXPECT_EQ(pairs, 37);
    EXPECT_EQ(gFlagMirrorTable[0].globalFlag, 102);
    EXPECT_EQ(gFlagMirrorTable[0].progressFlag, 255);
    EXPECT_EQ(gFlagMirrorTable[13].globalFlag, 125);
    EXPECT_EQ(gFlagMirrorTable[13].progressFlag, 268);
    EXPECT_EQ(gFlagMirrorTable[36].globalFlag, 101);
    EXPECT_EQ(gFlagMirrorTable[36].progressFlag, 291);
}

// A plain TEST keeps the fixture from running. The assertion stops the test if the event id has
// already been assigned, since the writes would then prove nothing about the unregistered state.
TEST(FlagsWithoutEvents, WritesWorkBeforeTheEventsAreRegistered) {
    ASSERT_EQ(PortEventIds::OnGameFlagSet, EVENT_ID_NONE);
    flags_progress_set(3, 1);
    EXPECT_TRUE(flags_progress_get(3));
    // The array outlives the test, so the flag is cleared for whatever runs next.
    flags_progress_clear_all();
}

} // namespace

}  // namespace flags_test
