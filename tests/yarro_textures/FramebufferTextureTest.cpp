// Drawing from a framebuffer's texture after a cached texture was drawn: the
// framebuffer stays bound for the draw, and the sampler state of that draw is not
// taken for the cached texture's own.
#include "TextureFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qztest {
namespace framebuffer_texture_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

constexpr uint8_t kImageRect = 0x3C;
constexpr int kFramebuffer = 5;

class FramebufferTextureTest : public TextureTest {
  protected:
    FramebufferTextureTest() {
        Open();
        interpreter->SetNativeDimensions(320, 240);
        // TEXEL0 alone, in one cycle.
        interpreter->Qdp.CombineMode = uint64_t { 15 } | uint64_t { 15 } << 4 | uint64_t { 31 } << 8 |
                                       uint64_t { 1 } << 13 | uint64_t { 7 } << 16 | uint64_t { 7 } << 19 |
                                       uint64_t { 7 } << 22 | uint64_t { 1 } << 25;
        interpreter->Qdp.OtherMode &= ~(uint64_t { 3 } << kOtherModeCycleTypeShift);
    }

    void SetLinear(bool linear) {
        interpreter->Qdp.OtherMode &= ~(uint64_t { 3 } << kOtherModeTextureFilterShift);
        interpreter->Qdp.OtherMode |= uint64_t { linear ? 2u : 0u } << kOtherModeTextureFilterShift;
    }

    // The 8 x 8 I 8 texels loaded into TMEM 0 and described as tile 0, wrapping in
    // both directions.
    void LoadTexels(DisplayList& list) {
        SetTimg(list, 0, G_IM_SIZ_8b, 8, Pointer(texels.data()));
        SetTile(list, { .size = G_IM_SIZ_8b, .tile = 7 });
        LoadBlock(list, 7, 63);
        SetTile(list,
                { .format = G_IM_FMT_I, .size = G_IM_SIZ_8b, .line = 1, .tile = 0, .maskt = 3, .masks = 3 });
        SetTileSize(list, 0, 0, 0, 28, 28);
    }

    // A texture rectangle of 8 x 8 pixels from tile 0.
    static void DrawTexels(DisplayList& list) { TexRect(list, op::kTexRect, 0, 0, 32, 32, 0, 0, 0, 1024, 1024); }

    // An image rectangle of the whole 320 x 240 screen from tile 0.
    static void DrawWholeScreenImage(DisplayList& list) {
        list.Op(kImageRect, 0, 320u << 16 | 240).Raw(0, 0).Raw((320u * 4) << 16 | 240 * 4, 320u << 16 | 240);
    }

    std::vector<uint8_t> texels = std::vector<uint8_t>(64 + 16, 90);
    // Stands for the console address a framebuffer's texture image is known by.
    std::vector<uint8_t> framebufferImage = std::vector<uint8_t>(64);
};

TEST_F(FramebufferTextureTest, MipMappedTextureDrawnBeforeLeavesTheFramebufferBound) {
    // Level 1: 4 x 4 texels in rows of 8 bytes at TMEM word 8.
    DisplayList load;
    LoadTexels(load);
    SetTimg(load, 0, G_IM_SIZ_8b, 1, Pointer(texels.data() + 64));
    SetTile(load, { .size = G_IM_SIZ_8b, .tmem = 8, .tile = 6 });
    LoadBlock(load, 6, 15);
    SetTile(load, { .format = G_IM_FMT_I, .size = G_IM_SIZ_8b, .line = 1, .tmem = 8, .tile = 1 });
    SetTileSize(load, 1, 0, 0, 12, 12);
    Run(load);
    interpreter->ImportTexture(0, 0, false, 1);
    ASSERT_EQ(gfx.log.Count("UploadTextureMipLevel"), 2u);
    gfx.log.Clear();

    DisplayList list;
    list.Op(op::kSetTimgFb, 0, kFramebuffer);
    DrawWholeScreenImage(list);
    Run(list);
    EXPECT_THAT(gfx.log.Calls({ "SelectTextureFb", "SelectTexture", "NewTexture" }),
                ElementsAre("SelectTextureFb(" + std::to_string(kFramebuffer) + ")"));
    EXPECT_EQ(gfx.log.Count("DrawTriangles"), 1u);
}

// How a draw comes to sample the framebuffer: by the framebuffer command, or by a
// texture image at an address registered for the framebuffer.
struct FramebufferSelection {
    const char* name;
    bool byAddress;
};

class FramebufferSelectionTest : public FramebufferTextureTest,
                                 public testing::WithParamInterface<FramebufferSelection> {
  protected:
    void SelectFramebuffer(DisplayList& list) {
        if (!GetParam().byAddress) {
            list.Op(op::kSetTimgFb, 0, kFramebuffer);
            return;
        }
        gfx_locked_call(reinterpret_cast<uintptr_t>(framebufferImage.data()), kFramebuffer);
        SetTimg(list, 0, G_IM_SIZ_8b, 8, Pointer(framebufferImage.data()));
        SetTile(list, { .size = G_IM_SIZ_8b, .tile = 7 });
        LoadBlock(list, 7, 63);
    }
};

TEST_P(FramebufferSelectionTest, CachedTextureDrawnAgainGetsTheSamplerOfItsDraw) {
    DisplayList first;
    SetLinear(false);
    LoadTexels(first);
    DrawTexels(first);
    Run(first);

    DisplayList framebuffer;
    SelectFramebuffer(framebuffer);
    DrawWholeScreenImage(framebuffer);
    SetLinear(true);
    Run(framebuffer);
    ASSERT_EQ(gfx.log.Count("SelectTextureFb"), 1u);

    // The same texels again, now filtered: the cached texture was last set to point
    // sampling, so its sampler must be set again.
    gfx.log.Clear();
    DisplayList again;
    LoadTexels(again);
    DrawTexels(again);
    Run(again);
    EXPECT_THAT(gfx.log.Calls({ "NewTexture", "SelectTexture", "SetSamplerParameters" }),
                ElementsAre("SelectTexture(0, 1)", "SetSamplerParameters(0, true, 0, 0)"));
}

INSTANTIATE_TEST_SUITE_P(Selections, FramebufferSelectionTest,
                         testing::Values(FramebufferSelection { "Command", false },
                                         FramebufferSelection { "Address", true }),
                         [](const testing::TestParamInfo<FramebufferSelection>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

}  // namespace framebuffer_texture_test
} // namespace qztest
