// The memory wrappers, the id tables and the compaction thread.
#include "OS/ThreadRegistry.h"
#include "core1/defrag.h"
#include "core1/heap.h"
#include "core1/idtables.h"
#include "core1/init.h"
#include "core1/math_trig.h"
#include "support/ProcessClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace memory_test {

namespace {

// Checks the memory copies, the heap wrappers, the index-to-id tables and the life of the
// compaction thread. The copy and id checks are table driven: a case struct holds the input and
// the expected answer, and one parameterized test runs them all. The thread tests share a fixture
// that enters the game state, which creates the thread, and then look it up in the host's thread
// registry. The heap's low mark and the game state are global, so tests put them back before they
// end.
struct CopyCase {
    int32_t length;
    int32_t bytesCopied;
};

class WordCopy : public testing::TestWithParam<CopyCase> {};

// The source holds 1 to 16 and the target 0xEE, a value the source never has, so every byte shows
// whether it was copied. Checking all 16 bytes also catches a write past the expected end.
TEST_P(WordCopy, CopiesWholeWordsCoveringTheLength) {
    std::array<uint8_t, 16> from;
    std::array<uint8_t, 16> to;
    for (size_t i = 0; i < from.size(); i++) {
        from[i] = static_cast<uint8_t>(i + 1);
    }
    to.fill(0xEE);
    mem_copy_words(to.data(), from.data(), GetParam().length);
    for (int32_t i = 0; i < 16; i++) {
        EXPECT_EQ(to[i], i < GetParam().bytesCopied ? from[i] : 0xEE) << "byte " << i;
    }
}

// Lengths round up to whole 4-byte words: 5 copies 8 bytes and 1 copies 4, so both buffers need
// room for the rounded length. Zero and negative lengths copy nothing.
INSTANTIATE_TEST_SUITE_P(Lengths, WordCopy,
                         testing::Values(CopyCase { 5, 8 }, CopyCase { 4, 4 }, CopyCase { 1, 4 }, CopyCase { 0, 0 },
                                         CopyCase { -3, 0 }, CopyCase { 12, 12 }),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(ByteCopy, CopiesForwardOneByteAtATime) {
    uint8_t bytes[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Overlapping forward: each copied byte is read again further on.
    mem_copy(bytes + 1, bytes, 5);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t> { 1, 1, 1, 1, 1, 1, 7, 8 }));
    // Had either call copied a byte, bytes[0] would now be 7.
    mem_copy(bytes, bytes + 6, 0);
    mem_copy(bytes, bytes + 6, -1);
    EXPECT_EQ(bytes[0], 1);
}

TEST(HeapWrappers, BlocksComeFromTheProcessHeap) {
    auto* block = static_cast<uint8_t*>(heap_calloc(64));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + 64, [](uint8_t b) { return b == 0; }));
    // Marks the last byte of the old block, to show that growing it keeps the contents to the end.
    block[63] = 9;
    block = static_cast<uint8_t*>(heap_realloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[63], 9);
    heap_free(block);
    // Freeing null must be accepted.
    heap_free(nullptr);
    int marker;
    EXPECT_EQ(stub_identity(&marker), &marker);
}

TEST(HeapWrappers, ConsoleHeapQueriesGiveFixedAnswers) {
    int32_t largest = 0;
    // The return value is 0 while the size comes back through the pointer, so the two are checked
    // apart.
    EXPECT_EQ(heap_largest_free_get(&largest), 0);
    EXPECT_EQ(largest, 0x7FFFFFFF);
    EXPECT_EQ(heap_used_get(), 0);
    EXPECT_EQ(heap_total_size(), 2164000);
    EXPECT_EQ(heap_size_class(2), 3);
    EXPECT_EQ(heap_size_class(0), 18);
    EXPECT_EQ(heap_size_class(3), 18);
    EXPECT_FALSE(heap_defrag_requested());
    heap_defrag_request_clear();
    EXPECT_FALSE(heap_defrag_requested());
}

TEST(HeapWrappers, NoRoomBetweenAMapLoadAndTheNextUnload) {
    EXPECT_TRUE(heap_has_room());
    heap_low_mark_set();
    EXPECT_FALSE(heap_has_room());
    // The mark is a flag and not a count: after two sets, a single clear makes room again.
    heap_low_mark_set();
    EXPECT_FALSE(heap_has_room());
    heap_low_mark_clear();
    EXPECT_TRUE(heap_has_room());
}

// Holding the lookup as a function pointer lets one test cover the animation, sound and music
// tables.
struct IdCase {
    int16_t (*lookup)(int32_t);
    int32_t index;
    int16_t id;
};

class IdTables : public testing::TestWithParam<IdCase> {};

TEST_P(IdTables, AnswerTheGamesIds) {
    EXPECT_EQ(GetParam().lookup(GetParam().index), GetParam().id);
}

// Ids do not simply follow the index: animation 9 gives 10, but 10 gives 670 and 11 has none.
// ID_TABLE_NONE marks a gap, while ID_TABLE_END is the stored end entry, at 501 for animations and
// 244 for sounds.
INSTANTIATE_TEST_SUITE_P(
    Entries, IdTables,
    testing::Values(IdCase { anim_id_from_index, 0, 1 }, IdCase { anim_id_from_index, 9, 10 },
                    IdCase { anim_id_from_index, 10, 670 }, IdCase { anim_id_from_index, 14, 671 },
                    IdCase { anim_id_from_index, 35, 657 }, IdCase { anim_id_from_index, 36, 658 },
                    IdCase { anim_id_from_index, 37, 667 }, IdCase { anim_id_from_index, 39, 669 },
                    IdCase { anim_id_from_index, 481, 284 }, IdCase { anim_id_from_index, 500, 303 },
                    IdCase { anim_id_from_index, 11, ID_TABLE_NONE }, IdCase { anim_id_from_index, 501, ID_TABLE_END },
                    IdCase { sfx_id_from_index, 0, 0 }, IdCase { sfx_id_from_index, 4, 399 },
                    IdCase { sfx_id_from_index, 6, 140 }, IdCase { sfx_id_from_index, 9, ID_TABLE_NONE },
                    IdCase { sfx_id_from_index, 17, 99 }, IdCase { sfx_id_from_index, 18, 100 },
                    IdCase { sfx_id_from_index, 19, 1008 }, IdCase { sfx_id_from_index, 244, ID_TABLE_END },
                    IdCase { sfx_id_from_index, 248, 47 }, IdCase { music_id_from_index, 0, 47 },
                    IdCase { music_id_from_index, 1, 48 }, IdCase { music_id_from_index, 2, 153 },
                    IdCase { music_id_from_index, 3, 95 }, IdCase { music_id_from_index, 6, ID_TABLE_NONE },
                    IdCase { music_id_from_index, 62, 171 }, IdCase { music_id_from_index, 40, ID_TABLE_NONE }),
    [](const testing::TestParamInfo<IdCase>& info) { return "Case" + std::to_string(info.index); });

TEST(IdTablesRange, IndexesOutsideATableHaveNoId) {
    EXPECT_EQ(anim_id_from_index(-1), ID_TABLE_NONE);
    // 501 is still the end entry, so 502 is the first index past the animation table; for music,
    // 62 is the last valid index and 63 the first outside.
    EXPECT_EQ(anim_id_from_index(502), ID_TABLE_NONE);
    EXPECT_EQ(music_id_from_index(63), ID_TABLE_NONE);
    EXPECT_EQ(sfx_id_from_index(100000), ID_TABLE_NONE);
}

// Sound indexes 248 to 310 read on into the music entries 0 to 62, so a range check that ended at
// the sound table's own end would break these lookups.
TEST(IdTablesRange, MusicTableLiesRightAfterTheSoundTable) {
    for (int32_t i = 0; i < 63; i++) {
        EXPECT_EQ(sfx_id_from_index(248 + i), music_id_from_index(i)) << i;
    }
}

// The compaction thread while a game runs: the game's start creates it.
class CompactionThreadTest : public testing::Test {
  protected:
    void SetUp() override {
        qztest::ManualProcessClock();
        // The boot's tables that the first map's camera placement reads.
        math_asin_table_init();
        // Entering the game state is what creates the thread, so it comes after the clock and the
        // table are ready.
        game_state_switch(CORE_STATE_GAME);
    }
    // Stops the thread in every case, including one that a test started by hand outside a game.
    void TearDown() override {
        defrag_thread_stop();
        game_state_switch(CORE_STATE_STOPPED);
    }

    // Returns a copy of the registry's record, or nothing when no thread has the id. The copy does
    // not follow later changes, so tests call this again after each step.
    std::optional<HostOs::ThreadRegistry::Snapshot> Thread2() {
        for (const auto& snapshot : HostOs::Threads().List()) {
            if (snapshot.id == DEFRAG_THREAD_ID) {
                return snapshot;
            }
        }
        return std::nullopt;
    }
};

TEST_F(CompactionThreadTest, IsCreatedButNeverRunsOnTheHost) {
    const auto thread = Thread2();
    ASSERT_TRUE(thread.has_value());
    EXPECT_EQ(thread->priority, DEFRAG_THREAD_PRIORITY);
    EXPECT_EQ(thread->entry, &defrag_thread_main);
    // The thread is registered with its entry and priority but not started, so no code runs in it.
    EXPECT_FALSE(thread->started);
}

TEST_F(CompactionThreadTest, SignallingManyTimesNeverBlocks) {
    // Nothing runs on the thread to take the signals, so a send that waited for room would hang
    // the test; reaching the end is the result.
    for (int i = 0; i < 100; i++) {
        defrag_signal_start();
        defrag_signal_stop();
    }
    SUCCEED();
}

TEST_F(CompactionThreadTest, PriorityChangesOnlyWhileAGameRuns) {
    defrag_thread_priority_set(30);
    EXPECT_EQ(Thread2()->priority, 30);
    // The game's end stops the thread; one started outside a game keeps its priority.
    game_state_switch(CORE_STATE_STOPPED);
    EXPECT_FALSE(Thread2().has_value());
    defrag_thread_start();
    defrag_thread_priority_set(12);
    ASSERT_TRUE(Thread2().has_value());
    EXPECT_EQ(Thread2()->priority, DEFRAG_THREAD_PRIORITY);
}

TEST_F(CompactionThreadTest, StopForgetsTheThread) {
    // The teardown stops the thread once more, so a stop with no thread present must do no harm.
    defrag_thread_stop();
    EXPECT_FALSE(Thread2().has_value());
}

} // namespace

}  // namespace memory_test
