// Countdown slots, text operations and the frame-record accessors.
#include "core2/sprite/frame_index.h"
#include "core2/state/frametime.h"
#include "core2/util/textops.h"
#include "core2/state/timerslot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace small_utilities_test {

namespace {

// A tenth of the slot's time and of the frame step (at most 0.05 s) of 1 s stepped
// by 0.4 s.
TEST(TimerSlotTest, CountsDownToZeroAndReportsTheWindowItPassed) {
    frametime_set_step(0.04f);
    timer_slot_clear_all();
    timer_slot_start(2, 0.1f);
    std::vector<float> remaining;
    std::vector<int32_t> inWindow;
    for (int i = 0; i < 3; i++) {
        timer_slot_update_all();
        remaining.push_back(timer_slot_remaining(2));
        inWindow.push_back(timer_slot_in_window(2, 0.05f));
    }
    EXPECT_NEAR(remaining[0], 0.06f, 1e-6f);
    EXPECT_NEAR(remaining[1], 0.02f, 1e-6f);
    EXPECT_EQ(remaining[2], 0.0f);
    EXPECT_EQ(inWindow, (std::vector<int32_t> { 0, 1, 0 }));
    EXPECT_EQ(timer_slot_running(2), 0);
    EXPECT_EQ(timer_slot_stopped(2), 1);
    EXPECT_NEAR(timer_slot_initial(2), 0.02f, 1e-6f);
    frametime_reset();
}

TEST(TimerSlotTest, ClearAllKeepsTheLastSlotsPreviousTime) {
    timer_slot_start(0, 2.0f);
    timer_slot_start(6, 3.0f);
    timer_slot_clear_all();
    EXPECT_EQ(timer_slot_running(0), 0);
    EXPECT_EQ(timer_slot_remaining(6), 0.0f);
    EXPECT_EQ(timer_slot_initial(6), 3.0f);
    timer_slot_start(4, 1.0f);
    EXPECT_EQ(timer_slot_running(4), 1);
    timer_slot_clear(4);
    EXPECT_EQ(timer_slot_running(4), 0);
}

TEST(TextOpsTest, AppendsNumbersInDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        { -305, "x-305" }, { 0, "x0" }, { 1000000000, "x1000000000" }, { INT32_MIN, "x-2147483648" }, { 7, "x7" },
    };
    for (const auto& [n, expected] : cases) {
        char text[32] = "x";
        text_append_int(text, n);
        EXPECT_STREQ(text, expected);
    }
}

TEST(TextOpsTest, CopyAppendAndLength) {
    char text[16];
    text_copy(text, "ab");
    text_append(text, "cde");
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(text_length(text), 5);
    EXPECT_EQ(text_length(""), 0);
}

TEST(FrameIndexTest, RecordsFollowTheOffsetTable) {
    // {2 bytes, count 2, offsets {0, -1}}, then the records.
    std::vector<uint8_t> set(4 + 8 + 8, 0);
    const int16_t count = 2;
    const int32_t offsets[2] = { 0, -1 };
    std::memcpy(set.data() + 2, &count, sizeof(count));
    std::memcpy(set.data() + 4, offsets, sizeof(offsets));
    set[12 + 4] = 9;
    const auto* first = static_cast<const uint8_t*>(frame_index_table_get(set.data(), 0));
    EXPECT_EQ(first, set.data() + 12);
    EXPECT_EQ(first[4], 9);
    const auto* fallback = static_cast<const uint8_t*>(frame_index_table_get(set.data(), 1));
    EXPECT_NE(fallback, nullptr);
    EXPECT_EQ(fallback[4] | fallback[6], 0);
    EXPECT_EQ(frame_index_table_get(set.data(), 2), fallback);
    EXPECT_EQ(frame_index_table_get(set.data(), -1), fallback);
}

TEST(FrameIndexTest, TextureEntriesAndPaletteSizes) {
    const std::pair<int32_t, int32_t> cases[] = { { 1, 32 }, { 3, 32 }, { 2, 512 }, { 0, 0 }, { 4, 0 } };
    for (const auto& [format, size] : cases) {
        EXPECT_EQ(sprite_format_bits(&format), size) << format;
    }
    uint8_t block[64] = {};
    EXPECT_EQ(sprite_frame_data_get(block, 2), block + 8 + 32);
    EXPECT_EQ(sprite_frame_data_end(block, 3), block + 8 + 48);
}

TEST(FrameIndexTest, FrameTimeIsTheRetracesInSeconds) {
    frametime_set_retraces(3);
    EXPECT_FLOAT_EQ(frame_time_seconds(), 3.0f / 60.0f);
    frametime_reset();
}

} // namespace

}  // namespace small_utilities_test
