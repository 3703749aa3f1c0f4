// Prepared sprites and their draws in view space: the lists a sprite is prepared into,
// the commands and matrix of each draw, the view-depth and distance culls and the
// one-shot cull override and pre-draw callback.
#include "core1/heap.h"
#include "core1/viewport.h"
#include "core2/sprite/spritedraw.h"
#include "port/ResourceHelpers.h"
#include "support/SpriteAssetImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sprite_view_test {

namespace {

// The arguments of one call to the distance cull, kept so that a test can check what the draw
// asked.
struct CullAsk {
    float depth;
    float size;
    float ratio;
    bool override;
};
// These stand at namespace scope because the replaced cull is a free function that cannot reach
// the fixture. SetUp clears them, or asks from one test would be counted in the next.
std::vector<CullAsk> sCullAsks;
bool sCullAnswer = false;

} // namespace

// The distance cull of the graphics patches, answered by the test (a link-time wrap of
// the C++ function's symbol).
extern "C" bool __wrap__Z36GraphicsPatches_ShouldCullAtDistancefffb(float depth, float size, float ratio,
                                                                   bool override) {
    // The linker's wrap option sends calls of a symbol to the same name prefixed with __wrap_. The
    // rest of this name is the mangled C++ one, where fffb stands for three floats and a bool, so
    // a changed parameter list needs a changed name here.
    sCullAsks.push_back({ depth, size, ratio, override });
    // An answer of true means culled, but the override wins over it, so a test can see the
    // override take effect in what is drawn.
    return sCullAnswer && !override;
}

namespace {

// Tests compare these with the whole of w0, so the flag and length bits must match as well as the
// opcode.
constexpr uint32_t kPushLoad = 0x01060040;
constexpr uint32_t kSegmentOne = 0xBC000406;
constexpr uint32_t kCall = 0x06000000;
constexpr uint32_t kPop = 0xBD000000;
constexpr uint32_t kEnd = 0xB8000000;

// Two frames of two RGBA16 chunks each, shown at 32 x 16.
qztest::SpriteAssetLayout TwoFrames() {
    qztest::SpriteAssetLayout layout;
    layout.frames = 2;
    layout.chunks = 2;
    return layout;
}

std::vector<ActorMarker*> sPreDrawn;
// The callback is a plain function pointer and cannot capture the fixture, so it records into a
// namespace-level list.
void RecordPreDraw(ActorMarker* marker) {
    sPreDrawn.push_back(marker);
}

// Prepares one sprite per test and draws it with a fixed camera. The command and matrix cursors
// run on from draw to draw; a test that wants to count or inspect a single draw rewinds them
// first.
class SpriteViewTest : public testing::Test {
  protected:
    void SetUp() override {
        sCullAsks.clear();
        sCullAnswer = false;
        sPreDrawn.clear();
        sprite_type_set(-1);
        sprite_param_set(32, 16);
        mState = sprite_frames_to_textures(mSprite.Data());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mState
        // without checking it.
        ASSERT_NE(mState, nullptr);
        // The camera at the origin looking down -z.
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        // Has to follow the position and rotation; the test that turns the camera calls it again
        // after each change.
        viewport_update_frustum();
        mGfx = mCommands;
        mMtx = mMatrices;
    }
    // The prepared state belongs to the caller and is released with heap_free.
    void TearDown() override { heap_free(mState); }

    size_t Written() const { return static_cast<size_t>(mGfx - mCommands); }
    // Draws frame 1 at the position. A null scale stands for 1, 1, 1.
    void DrawAt(const Vec3f& position, const Vec3f* scale = nullptr, bool mirror = false) {
        sprite_viewport_draw(&mGfx, &mMtx, nullptr, mState, 1, mirror, &position, scale);
    }

    qztest::SpriteAssetImage mSprite { TwoFrames() };
    SpriteDrawState* mState = nullptr;
    Gfx mCommands[32] = {};
    Mtx mMatrices[4] = {};
    Gfx* mGfx = nullptr;
    Mtx* mMtx = nullptr;
};

TEST_F(SpriteViewTest, EachFrameIsPreparedIntoAListWhoseVerticesComeFromSegmentOne) {
    EXPECT_EQ(sprite_format_flags(mState), 0x0400);
    for (int32_t frame = 0; frame < 2; frame++) {
        SCOPED_TRACE(frame);
        mGfx = mCommands;
        sprite_frame_emit(mState, frame, &mGfx);
        ASSERT_EQ(Written(), 2u);
        EXPECT_EQ(mCommands[0].w0, kSegmentOne);
        EXPECT_EQ(mCommands[1].w0, kCall);
        const auto* vertices = reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(mCommands[0].w1));
        const auto* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(mCommands[1].w1));
        // The data block ends where the list starts, padded to 16 bytes.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(list) % 16, 0u);
        // Two chunks of four corners make 8 vertices, and the list may not start before their end.
        EXPECT_GE(reinterpret_cast<const uint8_t*>(list), reinterpret_cast<const uint8_t*>(vertices + 8));
        int loads = 0;
        int triangles = 0;
        const Gfx* g = list;
        // The walk has no count to go by and relies on the end command closing the list.
        for (; g->w0 != kEnd; g++) {
            if ((g->w0 >> 24) == 0x04) {
                loads++;
                // Segment 1, offset 0, marked as a segmented address.
                EXPECT_EQ(g->w1, 0x01000001u);
            }
            triangles += (g->w0 >> 24) == 0xB1 ? 1 : 0;
        }
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(triangles, 2);
        // The second chunk's far corner, scaled by 32 / 16 and 16 / 8 around (0, 8).
        EXPECT_EQ(vertices[7].pos[0], 14.0f);
        EXPECT_EQ(vertices[7].pos[1], 14.0f);
    }
    mGfx = mCommands;
    // Frames are numbered 0 and 1, so 2 is the first one missing: nothing is emitted, not even the
    // segment binding.
    sprite_frame_emit(mState, 2, &mGfx);
    EXPECT_EQ(Written(), 0u);
}

TEST_F(SpriteViewTest, AnAssetWithoutFramesIsNotPrepared) {
    qztest::SpriteAssetLayout layout;
    layout.frames = 0;
    const qztest::SpriteAssetImage empty(layout);
    EXPECT_EQ(sprite_frames_to_textures(empty.Data()), nullptr);
    EXPECT_EQ(sprite_format_flags(nullptr), 0);
}

TEST_F(SpriteViewTest, AFrameWithoutChunksIsPreparedIntoAListThatDrawsNoVertices) {
    qztest::SpriteAssetLayout layout;
    layout.chunks = 0;
    const qztest::SpriteAssetImage bare(layout);
    SpriteDrawState* state = sprite_frames_to_textures(bare.Data());
    ASSERT_NE(state, nullptr);
    // A frame with nothing to show still gets its segment binding and its call, so its list must
    // exist and be properly ended.
    sprite_frame_emit(state, 0, &mGfx);
    ASSERT_EQ(Written(), 2u);
    const Gfx* g = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(mCommands[1].w1));
    for (; g->w0 != kEnd; g++) {
        EXPECT_NE(g->w0 >> 24, 0x04u);
    }
    heap_free(state);
}

// The order matters: the matrix and segment 1 must be in place when the list is called, because
// its vertices are read through that segment, and the pop afterwards takes the pushed matrix off
// again.
TEST_F(SpriteViewTest, ADrawLoadsItsMatrixBindsTheFrameCallsItsListAndPops) {
    const Vec3f scale = { 2.0f, 3.0f, 4.0f };
    DrawAt({ 10.0f, 20.0f, -100.0f }, &scale);
    ASSERT_EQ(Written(), 4u);
    EXPECT_EQ(mCommands[0].w0, kPushLoad);
    EXPECT_EQ(mCommands[0].w1, reinterpret_cast<uintptr_t>(&mMatrices[0]));
    EXPECT_EQ(mCommands[1].w0, kSegmentOne);
    EXPECT_EQ(mCommands[2].w0, kCall);
    EXPECT_EQ(mCommands[3].w0, kPop);
    EXPECT_EQ(mMtx, &mMatrices[1]);
    const float* m = mMatrices[0].m;
    // The camera is not turned, so the scale stands alone on the diagonal and the position in
    // elements 12 to 14.
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 3.0f);
    EXPECT_FLOAT_EQ(m[10], 4.0f);
    EXPECT_FLOAT_EQ(m[12], 10.0f);
    EXPECT_FLOAT_EQ(m[13], 20.0f);
    EXPECT_FLOAT_EQ(m[14], -100.0f);
    // The cull test sees the depth along the view and the larger scaled side.
    ASSERT_EQ(sCullAsks.size(), 1u);
    EXPECT_FLOAT_EQ(sCullAsks[0].depth, 100.0f);
    // The larger of 32 * 2 = 64 and 16 * 3 = 48.
    EXPECT_FLOAT_EQ(sCullAsks[0].size, 64.0f);
    EXPECT_FLOAT_EQ(sCullAsks[0].ratio, 0.1f);
    EXPECT_FALSE(sCullAsks[0].override);
}

TEST_F(SpriteViewTest, OnlySpritesFromTheCameraPlaneTo20000AlongTheViewAreDrawn) {
    // The distance cull answers false here, so the view depth alone decides. Both limits are
    // included: depth 0 and depth 20000 are drawn, -10 and 20001 are not. Sideways distance does
    // not count, so the sprite at x = 30000 has depth 10 and is drawn.
    const struct {
        Vec3f position;
        bool drawn;
    } cases[] = {
        { { 50.0f, 0.0f, 0.0f }, true },      { { 0.0f, 0.0f, -20000.0f }, true },  { { 0.0f, 0.0f, 10.0f }, false },
        { { 0.0f, 0.0f, -20001.0f }, false }, { { 30000.0f, 0.0f, -10.0f }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.z);
        mGfx = mCommands;
        mMtx = mMatrices;
        DrawAt(c.position);
        EXPECT_EQ(Written(), c.drawn ? 4u : 0u);
    }
}

TEST_F(SpriteViewTest, AMirroredSpriteWithoutAScaleIsDrawnAtMinusOneOneOne) {
    DrawAt({ 0.0f, 0.0f, -50.0f }, nullptr, true);
    const float* m = mMatrices[0].m;
    EXPECT_FLOAT_EQ(m[0], -1.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    // The rewind makes the second draw write its matrix over the first, so the same element shows
    // the plain scale.
    mGfx = mCommands;
    mMtx = mMatrices;
    DrawAt({ 0.0f, 0.0f, -50.0f });
    EXPECT_FLOAT_EQ(mMatrices[0].m[0], 1.0f);
}

TEST_F(SpriteViewTest, TheCameraTurnsTheSpriteToFaceItAndTheRollTurnsItAboutTheView) {
    viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
    viewport_update_frustum();
    Vec3f look;
    viewport_look_dir_get(&look);
    // Placing the sprite along the look direction keeps it in front of the camera whichever way a
    // yaw of 90 turns.
    const Vec3f ahead = { look.x * 100.0f, look.y * 100.0f, look.z * 100.0f };
    DrawAt(ahead);
    ASSERT_EQ(Written(), 4u);
    // The sprite's x axis is the camera's, its normal points back at the camera.
    const float* m = mMatrices[0].m;
    // Elements 8 to 10 are the sprite's normal; a dot product of -1 with the unit look direction
    // means it points straight back.
    EXPECT_NEAR(m[8] * look.x + m[9] * look.y + m[10] * look.z, -1.0f, 1e-5f);

    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    // With the cursors rewound, the next draw fills the matrix m already points to, so the checks
    // below read the new values.
    mGfx = mCommands;
    mMtx = mMatrices;
    const Vec3f at = { 0.0f, 0.0f, -100.0f };
    sprite_viewport_draw_rotated(&mGfx, &mMtx, nullptr, mState, 0, false, &at, nullptr, 90.0f);
    ASSERT_EQ(Written(), 4u);
    // A quarter turn about the view: x goes to y.
    EXPECT_NEAR(m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(m[1], 1.0f, 1e-5f);
}

TEST_F(SpriteViewTest, AQuadTurnedByAPitchOfNinetyLiesFlat) {
    const Vec3f at = { 0.0f, -10.0f, -100.0f };
    const Vec3f flat = { 90.0f, 0.0f, 0.0f };
    const Vec3f scale = { 1.0f, 1.0f, 1.0f };
    sprite_quad_draw_3d(&mGfx, &mMtx, nullptr, mState, 0, false, &at, &flat, &scale);
    ASSERT_EQ(Written(), 4u);
    // The sprite's y axis lies along the ground.
    const float* m = mMatrices[0].m;
    EXPECT_NEAR(m[5], 0.0f, 1e-5f);
    // The sign is left open: flat is flat whether the y axis points towards the camera or away.
    EXPECT_NEAR(std::fabs(m[6]), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m[13], -10.0f);
}

TEST_F(SpriteViewTest, TheCullOverrideAndThePreDrawCallbackServeOneDrawOnly) {
    // A made-up address, used here as a mark to recognise and not read through.
    auto* marker = reinterpret_cast<ActorMarker*>(0x1234);
    sCullAnswer = true;
    // Culled: the callback is not called, and forgotten.
    sprite_set_cull_callback(RecordPreDraw, marker);
    DrawAt({ 0.0f, 0.0f, -100.0f });
    EXPECT_EQ(Written(), 0u);
    EXPECT_TRUE(sPreDrawn.empty());
    // The override passes the cull once.
    sprite_viewport_set_cull_override(1);
    DrawAt({ 0.0f, 0.0f, -100.0f });
    // The callback set before the culled draw does not run now, which shows that the culled draw
    // dropped it.
    EXPECT_EQ(Written(), 4u);
    EXPECT_TRUE(sPreDrawn.empty());
    ASSERT_EQ(sCullAsks.size(), 2u);
    EXPECT_TRUE(sCullAsks[1].override);
    DrawAt({ 0.0f, 0.0f, -100.0f });
    // The cursor was not rewound, so a count still at 4 means this draw added nothing: the
    // override was used up by the draw before.
    EXPECT_EQ(Written(), 4u);
    EXPECT_FALSE(sCullAsks[2].override);
    // A callback before a drawn sprite is called with its marker.
    sCullAnswer = false;
    sprite_set_cull_callback(RecordPreDraw, marker);
    DrawAt({ 0.0f, 0.0f, -100.0f });
    EXPECT_EQ(sPreDrawn, std::vector<ActorMarker*> { marker });
    // Behind the camera the one-shot state is cleared too.
    sprite_viewport_set_cull_override(1);
    sprite_set_cull_callback(RecordPreDraw, marker);
    DrawAt({ 0.0f, 0.0f, 100.0f });
    sCullAnswer = true;
    DrawAt({ 0.0f, 0.0f, -100.0f });
    EXPECT_EQ(sPreDrawn.size(), 1u);
    // The last ask belongs to the final draw, and its false override shows that the draw behind
    // the camera used up the one set before it.
    EXPECT_FALSE(sCullAsks.back().override);
}

TEST_F(SpriteViewTest, AFrameTheSpriteLacksDrawsNothing) {
    const Vec3f at = { 0.0f, 0.0f, -100.0f };
    // One past the last frame, then a negative frame, then no state at all. The cursor is not
    // rewound between them, so a single check covers the three.
    sprite_viewport_draw(&mGfx, &mMtx, nullptr, mState, 2, false, &at, nullptr);
    sprite_viewport_draw(&mGfx, &mMtx, nullptr, mState, -1, false, &at, nullptr);
    sprite_viewport_draw(&mGfx, &mMtx, nullptr, nullptr, 0, false, &at, nullptr);
    EXPECT_EQ(Written(), 0u);
}

} // namespace

}  // namespace sprite_view_test
