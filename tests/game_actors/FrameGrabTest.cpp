// Frames reused as pictures: the held capture behind overlays (the world stops drawing,
// actors' buffers are trimmed once the hold is over), the grabbed frame of the bonus
// modes, and the frame cut into a transition model's textures.
#include "ActorFixture.h"

#include "core1/framebuffer.h"
#include "core1/heap.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core2/actor/actors.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "port/RetiredTextures.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace frame_grab_test {

using namespace qztest;

namespace {

int32_t sStartFrames = 0;

} // namespace

// This program's START button: held for the frames a test says.
extern "C" int32_t __wrap_pad_start_frames(int32_t) {
    return sStartFrames;
}

namespace {

constexpr uint32_t kCopyFrame = 0x3B;
constexpr uint32_t kImageRect = 0x3C;

class FrameGrabTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        model_cache_init();
    }
    void TearDown() override {
        framebuffer_copy_end();
        framebuffer_grab_free();
        model_cache_free_all();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        ActorTest::TearDown();
    }

    // An actor of a kind with no cached model holding a vertex copy.
    ActorRecord* ActorWithBuffers() {
        Kind(7);
        ActorRecord* actor = Spawn(7);
        actor->vertexCopies[0] = heap_calloc(64);
        return actor;
    }

    // The opcodes one call appended.
    template <typename Fn> std::vector<uint32_t> Opcodes(Fn draw) {
        Gfx* gfx = mCommands;
        Mtx* mtx = mMatrices;
        draw(&gfx, &mtx);
        std::vector<uint32_t> opcodes;
        for (const Gfx* g = mCommands; g < gfx; g++) {
            opcodes.push_back(static_cast<uint32_t>(g->w0 >> 24));
        }
        mEnd = gfx;
        return opcodes;
    }

    static bool Has(const std::vector<uint32_t>& opcodes, uint32_t opcode) {
        return std::find(opcodes.begin(), opcodes.end(), opcode) != opcodes.end();
    }

    Gfx mCommands[64] = {};
    Mtx mMatrices[4] = {};
    Gfx* mEnd = nullptr;
};

TEST_F(FrameGrabTest, TheHeldCaptureTrimsBuffersOnlyFromItsThirdFrame) {
    ActorRecord* actor = ActorWithBuffers();
    const auto first = Opcodes([](Gfx** g, Mtx** m) { framebuffer_copy_draw_first(g, m); });
    EXPECT_TRUE(Has(first, kCopyFrame)) << "the first frame copies the picture from the depth image";
    EXPECT_FALSE(gsworld_draw_enabled());

    for (int frame = 1; frame <= 2; frame++) {
        SCOPED_TRACE(frame);
        const auto held = Opcodes([](Gfx** g, Mtx** m) { framebuffer_copy_draw_held(g, m); });
        EXPECT_FALSE(Has(held, kCopyFrame));
        EXPECT_TRUE(Has(held, kImageRect));
        EXPECT_NE(actor->vertexCopies[0], nullptr);
    }
    framebuffer_copy_draw_held(&mEnd, nullptr);
    EXPECT_EQ(actor->vertexCopies[0], nullptr);

    framebuffer_copy_end();
    EXPECT_TRUE(gsworld_draw_enabled());
}

TEST_F(FrameGrabTest, TheCaptureEndsOnTheCurrentFrameBuffer) {
    Gfx* gfx = mCommands;
    framebuffer_copy_draw(&gfx, nullptr, framebuffer_pixels(vimgr_fb_index()));
    ASSERT_GT(gfx, mCommands);
    const Gfx& last = gfx[-1];
    EXPECT_EQ(last.w0, 0xFF100000u | (292 - 1));
    EXPECT_EQ(last.w1, GfxPointerWord(framebuffer_pixels(vimgr_fb_index())));
    // The image rectangle spans the screen: 10.2 fixed point right edge and height.
    const Gfx* rect = std::find_if(mCommands, gfx, [](const Gfx& g) { return (g.w0 >> 24) == kImageRect; });
    ASSERT_LT(rect + 2, gfx);
    EXPECT_EQ(rect[2].w0 & 0xFFFF, 216u * 4);
}

TEST_F(FrameGrabTest, AllocatingTwiceKeepsTheFirstAlignedImage) {
    EXPECT_EQ(framebuffer_grab_get(), nullptr);
    framebuffer_grab_alloc();
    void* image = framebuffer_grab_get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image) % 64, 0u);
    std::memset(image, 0xAB, 160 * 128 * 2);
    framebuffer_grab_alloc();
    EXPECT_EQ(framebuffer_grab_get(), image);
    framebuffer_grab_free();
    EXPECT_EQ(framebuffer_grab_get(), nullptr);
}

TEST_F(FrameGrabTest, AFreedGrabStaysWholeUntilTheFramesThatDrewItAreShown) {
    framebuffer_grab_alloc();
    auto* image = static_cast<const uint8_t*>(framebuffer_grab_get());
    ASSERT_NE(image, nullptr);
    std::memset(framebuffer_grab_get(), 0xAB, 160 * 128 * 2);
    RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
    framebuffer_grab_free();
    EXPECT_EQ(RetiredTextures_Count(), 1u);
    EXPECT_EQ(image[160 * 128 * 2 - 1], 0xAB) << "a sent frame still draws it";
    EXPECT_EQ(RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()), 1u);
}

// A model whose texture block holds count 32 x 32 16-bit textures, the header's other
// blocks absent.
std::vector<uint8_t> TransitionModel(int16_t count) {
    constexpr size_t kHeader = 48;
    std::vector<uint8_t> model(kHeader + 8 + 16 * count + 2048 * count, 0xEE);
    std::fill(model.begin(), model.begin() + kHeader, 0);
    const int16_t at = kHeader;
    std::memcpy(&model[8], &at, sizeof(at));
    std::memcpy(&model[kHeader + 4], &count, sizeof(count));
    return model;
}

uint16_t TexelOf(const std::vector<uint8_t>& model, int16_t count, int texture, int x, int y) {
    const size_t at = 48 + 8 + 16 * count + 2048 * texture + (y * 32 + x) * 2;
    return static_cast<uint16_t>(model[at] << 8 | model[at + 1]);
}

TEST_F(FrameGrabTest, TheTransitionCutsTheFramesCentreIntoOpaqueTextures) {
    uint16_t* frame = framebuffer_pixels(vimgr_fb_index());
    std::fill(frame, frame + FRAMEBUFFER_PIXELS, 0x0000);
    // The picture's 320 x 256 centre starts 14 pixels left of and 20 above the frame:
    // frame pixel (x, y) is texel (x + 14, y + 20) of the 10 x 8 grid of textures.
    frame[17 * 292 + 26] = 0xF800; // texture 11 (row 1, column 1), texel (8, 5)
    frame[20 * 292 + 56] = 0x07C1; // texture 12, texel (6, 8)

    std::vector<uint8_t> model = TransitionModel(80);
    framebuffer_transition_build(model.data());

    struct Case {
        int texture, x, y;
        uint16_t texel;
    };
    const Case cases[] = {
        { 0, 0, 0, 0x0001 },    // outside the frame
        { 0, 20, 25, 0x0001 },  // black inside it
        { 11, 8, 5, 0xF801 },   // red without its alpha bit
        { 12, 6, 8, 0x07C1 },   // already opaque
        { 79, 31, 31, 0x0001 }, // the far corner, outside again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "texture " << c.texture << " at " << c.x << ", " << c.y);
        EXPECT_EQ(TexelOf(model, 80, c.texture, c.x, c.y), c.texel);
    }
}

TEST_F(FrameGrabTest, AModelWithTooFewTexturesIsLeftAlone) {
    std::vector<uint8_t> model = TransitionModel(79);
    const std::vector<uint8_t> before = model;
    framebuffer_transition_build(model.data());
    EXPECT_EQ(model, before);
    framebuffer_transition_build(nullptr);
}

// The screen between games, stepped without its draw until the state changes (or the
// frame limit); the seconds of game time the frames took.
float StepUntilChange(int32_t from, int32_t limit) {
    float seconds = 0.0f;
    for (int32_t frame = 0; frame < limit; frame++) {
        const int32_t state = framebuffer_intro_step();
        seconds += frametime_delta();
        if (state != from) {
            break;
        }
    }
    return seconds;
}

// Steps while the screen waits, up to the seconds given.
void WaitFor(float seconds) {
    for (float waited = 0.0f; waited < seconds;) {
        ASSERT_EQ(framebuffer_intro_step(), 3);
        waited += frametime_delta();
    }
}

class IntroScreenTest : public FrameGrabTest {
  protected:
    void SetUp() override {
        FrameGrabTest::SetUp();
        sStartFrames = 0;
    }
    void TearDown() override {
        framebuffer_effect_free();
        FrameGrabTest::TearDown();
    }
};

TEST_F(IntroScreenTest, WithoutInputTheWarpStartsAfterFifteenSeconds) {
    StepUntilChange(0, 100);
    ASSERT_EQ(framebuffer_intro_step(), 3);
    const float waited = StepUntilChange(3, 3000);
    EXPECT_GT(waited, 14.5f);
    EXPECT_LT(waited, 15.1f);
    EXPECT_EQ(framebuffer_intro_step(), 1);
    // A hundredth of the way each frame: done on the hundredth.
    int32_t frames = 1;
    while (framebuffer_intro_step() == 1 && frames < 200) {
        frames++;
    }
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_EQ(framebuffer_intro_step(), 2);
}

TEST_F(IntroScreenTest, StartPressedAtThreeSecondsStartsTheWarp) {
    StepUntilChange(0, 100);
    WaitFor(3.0f);
    sStartFrames = 2;
    EXPECT_EQ(framebuffer_intro_step(), 3) << "held from before: no press this frame";
    sStartFrames = 1;
    EXPECT_EQ(framebuffer_intro_step(), 1);
}

TEST_F(FrameGrabTest, TheWarpShrinksTheTileGridIntoTheTopLeftCorner) {
    WarpEffect* effect = framebuffer_effect_new();
    ASSERT_NE(effect, nullptr);
    struct Case {
        float x;
        int triangle, corner;
        int16_t expected[3];
    };
    const Case cases[] = {
        { 0.0f, 0, 0, { -576, 376, -10 } },   // the first tile's top left
        { 0.0f, 0, 1, { -448, 376, -10 } },   // its top right
        { 0.0f, 107, 1, { 576, -392, -10 } }, // the last tile's bottom right
        { 0.25f, 0, 0, { -351, -224, -10 } }, // a quarter turn, three quarters the size
        { 1.0f, 53, 2, { -560, 400, -10 } },  // every corner at the end point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.triangle << "." << c.corner);
        framebuffer_effect_progress(effect, c.x);
        int16_t out[3];
        framebuffer_effect_vertex_get(effect, c.triangle, c.corner, out);
        EXPECT_EQ(out[0], c.expected[0]);
        EXPECT_EQ(out[1], c.expected[1]);
        EXPECT_EQ(out[2], c.expected[2]);
    }
    framebuffer_effect_destroy(effect);
}

// Room for what the warp draws, and where each list has got to: each call draws on
// from there.
struct WarpDraw {
    WarpDraw() = default;
    WarpDraw(const WarpDraw&) = delete;
    WarpDraw& operator=(const WarpDraw&) = delete;

    void Call(WarpEffect* effect) { framebuffer_effect_call(effect, &gfx, &mtx, &vtx); }

    std::vector<Gfx> commands = std::vector<Gfx>(1200);
    std::vector<Vtx> vertices = std::vector<Vtx>(400);
    std::vector<Mtx> matrices = std::vector<Mtx>(8);
    Gfx* gfx = commands.data();
    Vtx* vtx = vertices.data();
    Mtx* mtx = matrices.data();
};

TEST_F(FrameGrabTest, TheWarpDrawsEachTileFromItsBlockOfTheFrameCopy) {
    WarpEffect* effect = framebuffer_effect_new();
    WarpDraw draw;
    draw.Call(effect);
    EXPECT_EQ(draw.gfx, draw.commands.data()) << "no draw before the first progress";

    framebuffer_effect_start(effect, vimgr_fb_index());
    framebuffer_effect_progress(effect, 0.5f);
    draw.Call(effect);
    EXPECT_EQ(draw.vtx - draw.vertices.data(), 324);
    std::vector<const Gfx*> images;
    std::vector<uint64_t> triangles;
    for (const Gfx* g = draw.commands.data(); g < draw.gfx; g++) {
        const uint32_t op = static_cast<uint32_t>(g->w0 >> 24);
        if (op == 0xFD) {
            images.push_back(g);
        } else if (op == 0xBF) {
            triangles.push_back(g->w1);
        }
    }
    ASSERT_EQ(images.size(), 54u);
    ASSERT_EQ(triangles.size(), 108u);
    // Tile (row 1, column 1) starts 32 rows and 32 pixels on from tile (0, 0).
    EXPECT_EQ(images[10]->w1 - images[0]->w1, (32u * 292u + 32u) * 2u);
    // Five triangles to a vertex load: the sixth starts over at the first slot.
    const auto word = [](uint64_t a) { return (a * 2) << 16 | (a * 2 + 2) << 8 | (a * 2 + 4); };
    EXPECT_EQ(triangles[0], word(0));
    EXPECT_EQ(triangles[4], word(12));
    EXPECT_EQ(triangles[5], word(0));
    framebuffer_effect_destroy(effect);
}

TEST_F(FrameGrabTest, TheWarpsDroppedFrameCopyStaysWholeUntilTheFramesThatDrewItAreShown) {
    struct Case {
        const char* name;
        std::function<void(WarpEffect*)> drop;
    };
    const Case cases[] = {
        { "the warp destroyed", [](WarpEffect* effect) { framebuffer_effect_destroy(effect); } },
        { "the warp started again",
          [](WarpEffect* effect) {
              framebuffer_effect_start(effect, vimgr_fb_index());
              framebuffer_effect_destroy(effect);
          } },
    };
    uint16_t* frame = framebuffer_pixels(vimgr_fb_index());
    std::fill(frame, frame + FRAMEBUFFER_PIXELS, 0x07C1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        WarpEffect* effect = framebuffer_effect_new();
        ASSERT_NE(effect, nullptr);
        framebuffer_effect_start(effect, vimgr_fb_index());
        framebuffer_effect_progress(effect, 0.5f);
        WarpDraw draw;
        draw.Call(effect);
        const Gfx* image =
            std::find_if(draw.commands.data(), draw.gfx, [](const Gfx& g) { return (g.w0 >> 24) == 0xFD; });
        ASSERT_LT(image, draw.gfx);
        const auto* copy = reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(image->w1));

        c.drop(effect);
        EXPECT_GE(RetiredTextures_Count(), 1u);
        EXPECT_EQ(copy[0], 0x07C1) << "a sent frame still draws the tile from it";
        EXPECT_GE(RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()), 1u);
        EXPECT_EQ(RetiredTextures_Count(), 0u);
    }
}

} // namespace

}  // namespace frame_grab_test
