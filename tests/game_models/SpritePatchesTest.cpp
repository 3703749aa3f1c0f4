// The prepared sprite records: built at the sprite's own size without disturbing the
// draw state the caller set, shared until the cache is cleared and kept after that
// until the frames that may still call them have been shown.
#include "core1/heap.h"
#include "core2/sprite/spritedraw.h"
#include "port/GfxTaskFrames.h"
#include "port/Patches/SpritePatches.h"
#include "port/RetiredTextures.h"
#include "support/SpriteAssetImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

qztest::SpriteAssetLayout Layout(int16_t displayWidth) {
    qztest::SpriteAssetLayout layout;
    layout.displayWidth = displayWidth;
    return layout;
}

// The vertices of frame 0's list (segment 1 of its emitted commands).
const Vtx* Vertices(const SpriteDrawState* state) {
    Gfx commands[4] = {};
    Gfx* gfx = commands;
    sprite_frame_emit(state, 0, &gfx);
    return gfx > commands ? reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(commands[0].w1)) : nullptr;
}

class SpritePatchesTest : public testing::Test {
  protected:
    void TearDown() override {
        SpritePatches_ClearTextureCache();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        sprite_type_set(-1);
    }
};

TEST_F(SpritePatchesTest, BuildingARecordLeavesTheDrawStateAsTheCallerSetIt) {
    const qztest::SpriteAssetImage fetched(Layout(32));
    const qztest::SpriteAssetImage drawn(Layout(32));
    sprite_type_set(-1);
    sprite_param_set(64, 48);
    SpriteDrawState* before = sprite_frames_to_textures(drawn.Data());
    ASSERT_NE(SpritePatches_FindReplacement(const_cast<void*>(static_cast<const void*>(fetched.Data()))), nullptr);
    SpriteDrawState* after = sprite_frames_to_textures(drawn.Data());
    ASSERT_NE(Vertices(before), nullptr);
    ASSERT_NE(Vertices(after), nullptr);
    for (int32_t v = 0; v < 4; v++) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Vertices(after)[v].pos[0], Vertices(before)[v].pos[0]) << "still at the caller's 64 by 48";
        EXPECT_EQ(Vertices(after)[v].pos[1], Vertices(before)[v].pos[1]);
    }
    heap_free(before);
    heap_free(after);
}

TEST_F(SpritePatchesTest, AClearedRecordLivesUntilTheFramesInFlightAreShown) {
    const qztest::SpriteAssetImage sprite(Layout(32));
    void* asset = const_cast<void*>(static_cast<const void*>(sprite.Data()));
    SpriteDrawState* record = SpritePatches_FindReplacement(asset);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(SpritePatches_FindReplacement(asset), record) << "one record per sprite";
    const float corner = Vertices(record)[3].pos[0];
    const size_t kept = RetiredTextures_Count();
    const uint64_t inFlight = GfxTaskPresenter::Process().NextSequence();
    SpritePatches_ClearTextureCache();
    EXPECT_EQ(RetiredTextures_Count(), kept + 1);
    // A display list sent before the clear still reaches the record's list and vertices.
    ASSERT_NE(Vertices(record), nullptr);
    EXPECT_EQ(Vertices(record)[3].pos[0], corner);
    EXPECT_GE(RetiredTextures_TaskPresented(inFlight), 1u);
    EXPECT_EQ(RetiredTextures_Count(), kept);
}

} // namespace
