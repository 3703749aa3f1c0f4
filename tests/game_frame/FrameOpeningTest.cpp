/*
 * Has the display list functions append commands at a cursor and compares the words they wrote
 * with literal values. The fixture takes a command buffer from gfxbuf; a test typically copies
 * mStart into a local cursor, passes its address and reads back what lies between mStart and the
 * advanced cursor. The drawing rectangle and the depth buffer switch outlive a test, so the
 * fixture puts both back to their defaults before and after it.
 */
#include "core1/dlist.h"
#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/screen.h"
#include "core1/vimgr.h"
#include "core1/zbuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace frame_opening_test {

namespace {

// One command as a plain value. The defaulted comparison is what lets whole vectors of commands be
// compared at once, and w1 has 64 bits because it can hold a host pointer.
struct Words {
    uint64_t w0;
    uint64_t w1;
    bool operator==(const Words&) const = default;
};

// GoogleTest finds this by argument lookup when it prints a mismatch. Hex is sticky on a stream,
// so dec is restored before returning.
std::ostream& operator<<(std::ostream& os, const Words& w) {
    return os << std::hex << "{0x" << w.w0 << ", 0x" << w.w1 << "}" << std::dec;
}

uint64_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Copies the half-open range from start to end. The end must be reachable from start by stepping
// forward, or the loop would not stop; equal pointers give an empty vector.
std::vector<Words> Between(const Gfx* start, const Gfx* end) {
    std::vector<Words> words;
    for (const Gfx* g = start; g != end; g++) {
        words.push_back({ g->w0, g->w1 });
    }
    return words;
}

class FrameOpeningTest : public testing::Test {
  protected:
    // The swap comes after gfxbuf_init and yields the buffer that mStart points into. The matrix
    // and vertex pointers are required outputs that these tests do not use.
    void SetUp() override {
        screen_reset_rect();
        zbuffer_enable(true);
        gfxbuf_init();
        Mtx* mtx;
        Vtx* vtx;
        gfxbuf_swap(&mStart, &mtx, &vtx);
    }
    void TearDown() override {
        screen_reset_rect();
        zbuffer_enable(true);
    }

    Gfx* mStart = nullptr;
};

TEST_F(FrameOpeningTest, OpensAFrameWithTheFixedSequence) {
    const void* colour = framebuffer_pixels(1);
    uint64_t c = Address(colour);
    uint64_t z = Address(zbuffer_get());

    Gfx* g = mStart;
    dlist_begin_frame(&g, colour);

    // Rectangle words hold coordinates times 4 in 12-bit fields: 292 * 4 = 0x490 and 216 * 4 =
    // 0x360 for the scissor, while the fill uses the last pixel, 291 * 4 = 0x48C and 215 * 4 =
    // 0x35C. The colour address appears twice because the depth clear ends by restoring it and the
    // colour set-up then sets it again.
    const std::vector<Words> expected = {
        // Segment 0 at address 0.
        { 0xBC000006, 0 },
        { 0xB900031D, 0 },
        { 0xB6000000, 0x1F3205 },
        { 0xE7000000, 0 },
        { 0xBA001701, 0 },
        { 0xB9000002, 0 },
        { 0xBA000602, 0 },
        { 0xED000000, 0x490360 },
        // Depth clear of the whole 292 by 216 screen.
        { 0xE7000000, 0 },
        { 0xFF100123, z },
        { 0xBA001402, 0x300000 },
        { 0xB900031D, 0 },
        { 0xF7000000, 0xFFFCFFFC },
        { 0xF648C35C, 0 },
        { 0xE7000000, 0 },
        { 0xFF100123, c },
        // Colour image and texture modes.
        { 0xFF100123, c },
        { 0xBA001402, 0 },
        { 0xBA000903, 0xC00 },
        { 0xBA001102, 0 },
        { 0xBA000C02, 0x2000 },
        { 0xBA001001, 0 },
        { 0xBA000E02, 0 },
        { 0xBA001301, 0x80000 },
        // Depth image.
        { 0xE7000000, 0 },
        { 0xFE000000, z },
    };
    EXPECT_EQ(Between(mStart, g), expected);
}

TEST_F(FrameOpeningTest, DepthBufferIsSixtyFourByteAligned) {
    EXPECT_EQ(Address(zbuffer_get()) % 64, 0u);
    zbuffer_enable(false);
    EXPECT_EQ(zbuffer_get(), nullptr);
}

TEST_F(FrameOpeningTest, WithoutDepthBufferNoDepthCommands) {
    zbuffer_enable(false);
    const void* colour = framebuffer_pixels(0);
    Gfx* g = mStart;
    dlist_begin_frame(&g, colour);
    std::vector<Words> words = Between(mStart, g);
    // The full opening has 26 commands; the 8 of the depth clear and the 2 of the depth image drop
    // out.
    ASSERT_EQ(words.size(), 16u);
    EXPECT_EQ(words[7], (Words { 0xED000000, 0x490360 }));
    EXPECT_EQ(words[8], (Words { 0xFF100123, Address(colour) }));
    EXPECT_EQ(words[15], (Words { 0xBA001301, 0x80000 }));
    for (const Words& w : words) {
        // The top byte of w0 is the opcode. 0xFE sets the depth image, and in the opening 0xF7
        // occurs just in the depth clear.
        EXPECT_NE(w.w0 >> 24, 0xFEu);
        EXPECT_NE(w.w0 >> 24, 0xF7u);
    }

    Gfx* after = g;
    // Called directly, both depth functions must also leave the cursor where it was.
    dlist_clear_zbuffer(&g);
    dlist_set_zimage(&g);
    EXPECT_EQ(g, after);
}

TEST_F(FrameOpeningTest, FollowsTheDrawingRectangle) {
    // The arguments are left, right, top, bottom, with right and bottom exclusive.
    screen_set_rect(0, 160, 0, 128);
    EXPECT_EQ(screen_width(), 160);
    EXPECT_EQ(screen_height(), 128);
    Gfx* g = mStart;
    dlist_begin_frame(&g, framebuffer_pixels(0));
    std::vector<Words> words = Between(mStart, g);
    ASSERT_EQ(words.size(), 26u);
    EXPECT_EQ(words[7], (Words { 0xED000000, 0x280200 }));
    EXPECT_EQ(words[9].w0, 0xFF10009Fu);
    // Right 159, bottom 127.
    EXPECT_EQ(words[13], (Words { 0xF627C1FC, 0 }));

    // A frame on a frame buffer resets the rectangle to the whole screen.
    g = mStart;
    // The narrow rectangle is still set here, so the full-size scissor below shows that this call
    // did the reset.
    dlist_begin_frame_for_buffer(&g, 1);
    words = Between(mStart, g);
    EXPECT_EQ(screen_width(), 292);
    EXPECT_EQ(words[7], (Words { 0xED000000, 0x490360 }));
    EXPECT_EQ(words[16], (Words { 0xFF100123, Address(framebuffer_pixels(1)) }));
}

TEST_F(FrameOpeningTest, ScissorOfAnOffsetRectangle) {
    screen_set_rect(10, 100, 20, 60);
    Gfx* g = mStart;
    dlist_begin_frame(&g, framebuffer_pixels(0));
    EXPECT_EQ(mStart[7].w0, 0xED000000u | (40u << 12) | 80u);
    EXPECT_EQ(mStart[7].w1, (400u << 12) | 240u);
    // The depth clear covers width by height from the corner.
    EXPECT_EQ(mStart[13].w0, 0xF6000000u | (89u << 14) | (39u << 2));
}

TEST_F(FrameOpeningTest, ClearsTheDepthBufferBackToTheDrawnFrameBuffer) {
    Gfx* g = mStart;
    dlist_clear_zbuffer(&g);
    std::vector<Words> words = Between(mStart, g);
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words[1], (Words { 0xFF100123, Address(zbuffer_get()) }));
    EXPECT_EQ(words[5], (Words { 0xF648C35C, 0 }));
    // This call is given no colour buffer, so the colour image must return to the one that vimgr
    // reports.
    EXPECT_EQ(words[7], (Words { 0xFF100123, Address(framebuffer_pixels(vimgr_fb_index())) }));
}

TEST_F(FrameOpeningTest, FillsRectanglesWithPackedColours) {
    struct Case {
        int32_t x, y, w, h, r, g, b;
        uint32_t colour;
        Words rect;
    };
    // Colours are cut to 5 bits per channel with the lowest bit set, then doubled into 32 bits:
    // blue 8 becomes 8 >> 3 = 1, so green 255 with it gives 0x07C3. The second rectangle ends at
    // 10 + 5 - 1 = 14 and 20 + 6 - 1 = 25.
    const Case cases[] = {
        { 0, 0, 292, 216, 255, 255, 255, 0xFFFFFFFF, { 0xF648C35C, 0 } },
        { 10, 20, 5, 6, 0, 0, 0, 0x00010001, { 0xF6038064, 0x28050 } },
        { 1, 1, 1, 1, 255, 0, 0, 0xF801F801, { 0xF6004004, 0x4004 } },
        { 0, 0, 1, 1, 0, 255, 8, 0x07C307C3, { 0xF6000000, 0 } },
        // Edges below 1 are written as 0.
        { -5, -5, 3, 3, 0, 0, 255, 0x003F003F, { 0xF6000000, 0 } },
    };
    for (const auto& c : cases) {
        Gfx* g = mStart;
        dlist_fill_rect_color(&g, c.x, c.y, c.w, c.h, c.r, c.g, c.b);
        const std::vector<Words> expected = {
            { 0xE7000000, 0 },        { 0xBA001701, 0 }, { 0xBA001402, 0x300000 },
            { 0xF7000000, c.colour }, { 0xB900031D, 0 }, c.rect,
        };
        EXPECT_EQ(Between(mStart, g), expected) << c.x << ", " << c.y;
    }
}

TEST_F(FrameOpeningTest, EndsTheList) {
    Gfx* g = mStart;
    dlist_end(&g);
    const std::vector<Words> expected = { { 0xE9000000, 0 }, { 0xB8000000, 0 } };
    EXPECT_EQ(Between(mStart, g), expected);
}

TEST_F(FrameOpeningTest, ListsOutsideTheFrameBuffersAreNotLimited) {
    // Exactly the 6 commands of a rectangle plus the 2 that close a list. The array is not a
    // gfxbuf buffer, so no capacity is applied and the caller has to size it.
    Gfx own[8] = {};
    Gfx* g = own;
    dlist_fill_rect_color(&g, 0, 0, 2, 2, 255, 255, 255);
    dlist_end(&g);
    EXPECT_EQ(g, own + 8);
    EXPECT_EQ(own[7].w0, 0xB8000000u);
}

} // namespace

}  // namespace frame_opening_test
