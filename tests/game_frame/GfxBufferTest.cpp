/*
 * Checks how gfxbuf hands out its two sets of buffers and how overflow is refused and logged. A
 * swap starts a frame on the other set; writers such as dlist_fill_rect_color then reserve room
 * before they write, and dlist_end closes the list in room kept back for it. A refused writer
 * leaves its cursor alone, and the overflow is logged once per frame. Tests reach the limits by
 * placing a cursor near the end of a buffer.
 */
#include "core1/dlist.h"
#include "core1/gfxbuf.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core1/zbuffer.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace gfx_buffer_test {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Start pointers of one set. The buffers belong to gfxbuf and are handed out again two swaps
// later, so nothing here frees them.
struct BufferSet {
    Gfx* gfx;
    Mtx* mtx;
    Vtx* vtx;
};

BufferSet Swap() {
    BufferSet set;
    gfxbuf_swap(&set.gfx, &set.mtx, &set.vtx);
    return set;
}

class GfxBufferTest : public testing::Test {
  protected:
    // The depth buffer has to be on because dlist_set_zimage appends nothing without it, and the
    // refusal tests rely on it needing room. gfxbuf_init makes the first swap of a test return set
    // 1.
    void SetUp() override {
        screen_reset_rect();
        zbuffer_enable(true);
        gfxbuf_init();
    }
};

TEST_F(GfxBufferTest, SwapAlternatesStartingWithSetOne) {
    BufferSet first = Swap();
    BufferSet second = Swap();
    BufferSet third = Swap();
    EXPECT_NE(first.gfx, second.gfx);
    EXPECT_NE(first.mtx, second.mtx);
    EXPECT_NE(first.vtx, second.vtx);
    EXPECT_EQ(third.gfx, first.gfx);
    EXPECT_EQ(third.mtx, first.mtx);
    EXPECT_EQ(third.vtx, first.vtx);

    // Init selects set 0 again without allocating anew: the next frame uses set 1.
    gfxbuf_init();
    // Three swaps left set 1 selected, so without the init this swap would return the second set.
    BufferSet again = Swap();
    EXPECT_EQ(again.gfx, first.gfx);
    EXPECT_EQ(again.mtx, first.mtx);
    EXPECT_EQ(again.vtx, first.vtx);
}

TEST_F(GfxBufferTest, AfterFrameCheckLogsEachBufferOverItsCapacity) {
    struct Case {
        int gfx, mtx, vtx;
        std::vector<std::string> messages;
    };
    // Using exactly the capacity is allowed and logs nothing; one element more is reported.
    // Several overflows are reported in the order Gfx, Mtx, Vtx.
    const std::vector<Case> cases = {
        { GFXBUF_GFX_CAPACITY, GFXBUF_MTX_CAPACITY, GFXBUF_VTX_CAPACITY, {} },
        { 11101, 0, 0, { "Gfx stack overflow: 11101 used vs 11100 capacity" } },
        { 0, 2101, 0, { "Mtx stack overflow: 2101 used vs 2100 capacity" } },
        { 0, 0, 1291, { "Vtx stack overflow: 1291 used vs 1290 capacity" } },
        { 20000,
          3000,
          1300,
          { "Gfx stack overflow: 20000 used vs 11100 capacity", "Mtx stack overflow: 3000 used vs 2100 capacity",
            "Vtx stack overflow: 1300 used vs 1290 capacity" } },
    };
    // Only the pointers' distances are read: nothing is written.
    BufferSet set = Swap();
    for (const auto& c : cases) {
        // A new capture per case keeps the messages of one case out of the next.
        qztest::LogCapture log;
        gfxbuf_check_overflow(set.gfx, set.gfx + c.gfx, set.mtx, set.mtx + c.mtx, set.vtx, set.vtx + c.vtx);
        EXPECT_EQ(log.Texts(), c.messages) << c.gfx << " " << c.mtx << " " << c.vtx;
    }
}

TEST_F(GfxBufferTest, ACommandThatWouldOverflowIsRefusedBeforeWriting) {
    BufferSet set = Swap();
    Gfx* limit = set.gfx + GFXBUF_GFX_CAPACITY;
    Gfx* cursor = limit - 3;
    // A marker in the next free slot, which shows that a refused command wrote nothing.
    cursor->w0 = 0x12345678;
    qztest::LogCapture log;

    // Two commands at 11097 plus the closing pair would make 11101.
    dlist_set_zimage(&cursor);
    EXPECT_EQ(cursor, limit - 3);
    EXPECT_EQ(cursor->w0, 0x12345678u);
    EXPECT_THAT(log.Texts(), ElementsAre("Gfx stack overflow: 11101 used vs 11100 capacity"));

    // Further refusals in the same frame stay quiet; the list still closes.
    dlist_fill_rect_color(&cursor, 0, 0, 1, 1, 0, 0, 0);
    dlist_end(&cursor);
    // The closing pair goes into the room held back for it: 11097 + 2 = 11099, one below the
    // limit.
    EXPECT_EQ(cursor, limit - 1);
    EXPECT_EQ((cursor - 1)->w0, 0xB8000000u);
    EXPECT_EQ(log.Texts().size(), 1u);

    // The next frame reports again.
    Swap();
    // Two swaps return to the same set, so the old limit pointer is valid again, and the new frame
    // has cleared the memory of the earlier report.
    BufferSet next = Swap();
    ASSERT_EQ(next.gfx, set.gfx);
    cursor = limit - 3;
    dlist_set_zimage(&cursor);
    EXPECT_EQ(log.Texts().size(), 2u);
}

TEST_F(GfxBufferTest, AFrameThatRunsOutOfRoomStillEndsInsideItsBuffer) {
    BufferSet set = Swap();
    Gfx* cursor = set.gfx;
    qztest::LogCapture log;
    // 3000 rectangles of 6 commands ask for 18000 slots, well beyond 11100.
    for (int i = 0; i < 3000; i++) {
        dlist_fill_rect_color(&cursor, i % 292, 0, 1, 1, 255, 255, 255);
    }
    dlist_end(&cursor);
    int used = static_cast<int>(cursor - set.gfx);
    EXPECT_LE(used, GFXBUF_GFX_CAPACITY);
    // A rectangle is refused when fewer than 6 + 2 slots are left, so the gap at the end stays
    // below 8.
    EXPECT_GT(used, GFXBUF_GFX_CAPACITY - 8);
    EXPECT_EQ((cursor - 1)->w0, 0xB8000000u);
    EXPECT_EQ((cursor - 2)->w0, 0xE9000000u);
    // 1849 rectangles fit (11094 commands); the 1850th would need 11102 with the end.
    EXPECT_EQ(used, 1849 * 6 + 2);
    EXPECT_THAT(log.Texts(), ElementsAre("Gfx stack overflow: 11102 used vs 11100 capacity"));
    gfxbuf_check_overflow(set.gfx, cursor, set.mtx, set.mtx, set.vtx, set.vtx);
    EXPECT_EQ(log.Texts().size(), 1u);
}

TEST_F(GfxBufferTest, EndClosesInsideTheBufferAfterAnOverrunOfTheClosingRoom) {
    BufferSet set = Swap();
    Gfx* limit = set.gfx + GFXBUF_GFX_CAPACITY;
    // A writer that did not reserve left one slot.
    Gfx* cursor = limit - 1;
    qztest::LogCapture log;
    dlist_end(&cursor);
    // With one slot left for two commands, dlist_end steps back one slot and overwrites what was
    // there, so the list is still closed inside the buffer.
    EXPECT_EQ(cursor, limit);
    EXPECT_EQ((limit - 1)->w0, 0xB8000000u);
    EXPECT_EQ((limit - 2)->w0, 0xE9000000u);
    EXPECT_THAT(log.Texts(), ElementsAre("Gfx stack overflow: 11101 used vs 11100 capacity"));
}

TEST_F(GfxBufferTest, MatricesThatWouldOverflowAreRefused) {
    viewport_init();
    BufferSet set = Swap();
    Gfx* gfx = set.gfx;
    // Five matrices would just fit, but one more is held in reserve: 2095 + 5 + 1 = 2101.
    Mtx* mtx = set.mtx + GFXBUF_MTX_CAPACITY - 5;
    qztest::LogCapture log;
    viewport_setup(&gfx, &mtx);
    // The command buffer has room, yet it stays untouched too: the set-up is appended whole or not
    // at all.
    EXPECT_EQ(gfx, set.gfx);
    EXPECT_EQ(mtx, set.mtx + GFXBUF_MTX_CAPACITY - 5);
    EXPECT_THAT(log.Texts(), ElementsAre("Mtx stack overflow: 2101 used vs 2100 capacity"));

    mtx = set.mtx + GFXBUF_MTX_CAPACITY - 6;
    viewport_setup(&gfx, &mtx);
    // With 6 free the set-up takes 5 and leaves the reserved one.
    EXPECT_EQ(mtx, set.mtx + GFXBUF_MTX_CAPACITY - 1);
    EXPECT_EQ(gfx, set.gfx + 7);
}

TEST_F(GfxBufferTest, NullCursorsNeverFit) {
    EXPECT_FALSE(gfxbuf_gfx_reserve(nullptr, 1));
    EXPECT_FALSE(gfxbuf_mtx_reserve(nullptr, 1));
    Gfx own[4];
    // A pointer outside the gfxbuf buffers has no known limit, so even 100000 is granted for an
    // array of 4. The answer says nothing about the real size of such an array.
    EXPECT_TRUE(gfxbuf_gfx_reserve(own, 100000));
    EXPECT_EQ(gfxbuf_gfx_limit(own), nullptr);
}

} // namespace

}  // namespace gfx_buffer_test
