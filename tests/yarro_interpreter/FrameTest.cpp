// The interpreter object and its frames: initialisation, the back-end calls of a
// frame on each drawing path, registered framebuffers, the framebuffer commands, the
// viewport and scissor mapping and depth read-back.
#include "InterpreterFixture.h"
#include "corran/config/ConsoleVariable.h"
#include "support/ContextFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>

namespace qztest {
namespace frame_test {

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The calls that make up a frame's framebuffer handling.
const std::initializer_list<std::string> kFrameCalls = {
    "UpdateFramebufferParameters",
    "StartFrame",
    "StartDrawToFramebuffer",
    "ClearFramebuffer",
    "ResolveMSAAColorBuffer",
    "GetFramebufferTextureId",
    "EndFrame",
    "FinishRender",
    "Window.SwapBuffersBegin",
    "Window.SwapBuffersEnd",
    "CopyFramebuffer",
    "ReadFramebufferToCPU",
};

class FrameTest : public InterpreterTest {
  protected:
    // RunFrame starts the frame and runs the list but does not present it. The explicit EndFrame
    // adds the end and buffer swap calls that the path tests compare.
    void EmptyFrame() {
        DisplayList list;
        list.End(4);
        RunFrame(list);
        interpreter->EndFrame();
    }
};

TEST_F(FrameTest, InitOpensTheWindowAndMakesTheFramebuffers) {
    Open();
    // The whole log is compared, so the order counts: the window is opened before the rendering
    // back end is initialised, and the framebuffers come after both. Id 0 is the window itself,
    // and the two framebuffers created here get 1 and 2, so framebuffers made by the tests start
    // at 3.
    EXPECT_THAT(gfx.log.Calls(),
                ElementsAre("GetName()", "Window.Init(Test, Recording, false, 640, 480, 0, 0)", "Window.IsRunning()",
                            "Init()", "UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, true)",
                            "CreateFramebuffer(1)", "CreateFramebuffer(2)", "GetMaxTextureSize()"));
    EXPECT_EQ(interpreter->GameFramebufferId, 1);
    EXPECT_EQ(interpreter->MsaaResolveFramebufferId, 2);
    EXPECT_EQ(interpreter->Native, (Yarro::NativeDimensions { 320, 240 }));
    EXPECT_EQ(interpreter->GetDimensions(), std::make_pair(640u, 480u));
    EXPECT_EQ(interpreter->CurDimensions.InternalMultiplier, 1.0f);
    EXPECT_EQ(interpreter->MsaaLevel, 1u);
    // Room for 256 x 256 texels of four bytes, 262144 bytes in all.
    EXPECT_EQ(interpreter->TextureUploadBufferSize, 256u * 256u * 4u);
    EXPECT_EQ(Yarro::gfx_command_state().Ucode, Yarro::UCODE_Y3DEX2);
    EXPECT_EQ(interpreter->GetCurrentRenderingAPI(), &gfx.api);
}

TEST_F(FrameTest, InitReadsTheResolutionAndMsaaSettings) {
    ContextScope context;
    // The settings have to be stored before Open, because they are read during initialisation.
    context.CVars()->SetFloat("gSettings.InternalResolution", 1.5f);
    context.CVars()->SetInteger("gSettings.MSAAValue", 4);
    gfx.api.maxTextureSize = 16384;
    // A 16-byte buffer is put in place beforehand. The size staying at 16, despite the large
    // texture limit, shows that initialisation allocates only when there is no buffer yet.
    interpreter->TextureUploadBuffer.reset(new uint8_t[16]);
    interpreter->TextureUploadBufferSize = 16;
    Open();
    EXPECT_EQ(interpreter->CurDimensions.InternalMultiplier, 1.5f);
    EXPECT_EQ(interpreter->MsaaLevel, 4u);
    // An upload buffer that exists is kept.
    EXPECT_EQ(interpreter->TextureUploadBufferSize, 16u);
}

// One drawing path: the render size and sample count that select it, the framebuffer calls
// expected in order, and the texture that holds the finished picture. The texture is 0 when the
// picture goes directly into the window.
struct PathCase {
    const char* name;
    uint32_t renderWidth;
    uint32_t renderHeight;
    uint32_t msaa;
    std::vector<std::string> calls;
    uintptr_t gameTexture;
};

class FramePathTest : public FrameTest, public testing::WithParamInterface<PathCase> {};

TEST_P(FramePathTest, AFrameDrawsThroughThePathItsSizesChoose) {
    const PathCase& c = GetParam();
    Open();
    gfx.log.Clear();
    // Set after Open, so that these values replace the ones initialisation chose. The frame start
    // picks the path from them.
    interpreter->MsaaLevel = c.msaa;
    interpreter->CurDimensions.Width = c.renderWidth;
    interpreter->CurDimensions.Height = c.renderHeight;
    EmptyFrame();
    EXPECT_THAT(gfx.log.Calls(kFrameCalls), ElementsAreArray(c.calls));
    EXPECT_EQ(interpreter->GameFramebufferTexture, c.gameTexture);
    // Comparing the width alone is enough, since each case whose size differs from 640 x 480 also
    // differs in width. More than one sample forces offscreen drawing even at the same size.
    EXPECT_EQ(interpreter->RenderingOffscreen, c.msaa > 1 || c.renderWidth != 640);
}

// The second number of StartDrawToFramebuffer is the render height over the native 240: 480 gives
// 2, 960 gives 4 and 240 gives 1. With several samples the picture needs a resolve. At window size
// it goes straight into framebuffer 0; at another size it goes into framebuffer 2, whose texture
// is then published. A single-sample offscreen picture needs no resolve, so framebuffer 1 is
// published directly.
INSTANTIATE_TEST_SUITE_P(
    Paths, FramePathTest,
    testing::Values(
        PathCase { "StraightIntoTheWindow",
                   640,
                   480,
                   1,
                   { "UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, true)", "StartFrame()",
                     "StartDrawToFramebuffer(0, 2)", "ClearFramebuffer(true, true)", "EndFrame()",
                     "Window.SwapBuffersBegin()", "FinishRender()", "Window.SwapBuffersEnd()" },
                   0 },
        PathCase { "MsaaResolvedIntoTheWindow",
                   640,
                   480,
                   4,
                   { "UpdateFramebufferParameters(1, 640, 480, 4, false, true, true, true)",
                     "UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, false)", "StartFrame()",
                     "StartDrawToFramebuffer(1, 2)", "ClearFramebuffer(true, true)", "StartDrawToFramebuffer(0, 1)",
                     "ClearFramebuffer(true, true)", "ResolveMSAAColorBuffer(0, 1)", "EndFrame()",
                     "Window.SwapBuffersBegin()", "FinishRender()", "Window.SwapBuffersEnd()" },
                   0 },
        PathCase { "MsaaResolvedIntoTheResolveFramebuffer",
                   1280,
                   960,
                   4,
                   { "UpdateFramebufferParameters(1, 1280, 960, 4, true, true, true, true)",
                     "UpdateFramebufferParameters(2, 1280, 960, 1, false, false, false, false)",
                     "UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, false)", "StartFrame()",
                     "StartDrawToFramebuffer(1, 4)", "ClearFramebuffer(true, true)", "StartDrawToFramebuffer(0, 1)",
                     "ClearFramebuffer(true, true)", "ResolveMSAAColorBuffer(2, 1)", "GetFramebufferTextureId(2)",
                     "EndFrame()", "Window.SwapBuffersBegin()", "FinishRender()", "Window.SwapBuffersEnd()" },
                   RecordingRenderingApi::FramebufferTexture(2) },
        PathCase { "OffscreenAtAnotherSize",
                   320,
                   240,
                   1,
                   { "UpdateFramebufferParameters(1, 320, 240, 1, true, true, true, true)",
                     "UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, false)", "StartFrame()",
                     "StartDrawToFramebuffer(1, 1)", "ClearFramebuffer(true, true)", "StartDrawToFramebuffer(0, 1)",
                     "ClearFramebuffer(true, true)", "GetFramebufferTextureId(1)", "EndFrame()",
                     "Window.SwapBuffersBegin()", "FinishRender()", "Window.SwapBuffersEnd()" },
                   RecordingRenderingApi::FramebufferTexture(1) }),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, TheWindowSizeIsReadAtTheStartOfEveryFrame) {
    Open();
    gfx.window.width = 800;
    gfx.window.height = 600;
    gfx.window.posX = 12;
    gfx.window.posY = 34;
    // A height of zero, as a collapsed window could give, is raised to one before the aspect ratio
    // is computed. The division is then 640 / 1 and not a division by zero.
    interpreter->CurDimensions.Height = 0;
    interpreter->StartFrame();
    EXPECT_EQ(interpreter->WindowWidth, 800u);
    EXPECT_EQ(interpreter->WindowHeight, 600u);
    EXPECT_EQ(interpreter->WindowX, 12);
    EXPECT_EQ(interpreter->WindowY, 34);
    EXPECT_EQ(interpreter->CurDimensions.Height, 1u);
    EXPECT_EQ(interpreter->CurDimensions.AspectRatio, 640.0f);
}

TEST_F(FrameTest, AFrameWithoutAListRunsNoCommands) {
    Open();
    // The fields are multiplier, width, height and aspect ratio. A 320 x 240 picture does not
    // match the 640 x 480 output, so the frame is drawn offscreen into framebuffer 1.
    interpreter->CurDimensions = { 1.0f, 320, 240, 0.0f };
    interpreter->StartFrame();
    // Cleared after StartFrame, so the set-up of framebuffer 1 is not in the log. What remains are
    // the calls of the cleared frame, which stop before EndFrame and the buffer swap.
    gfx.log.Clear();
    interpreter->RenderClearedFrame();
    EXPECT_THAT(gfx.log.Calls(kFrameCalls),
                ElementsAre("UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, false)", "StartFrame()",
                            "StartDrawToFramebuffer(1, 1)", "ClearFramebuffer(true, true)",
                            "StartDrawToFramebuffer(0, 1)", "ClearFramebuffer(true, true)",
                            "GetFramebufferTextureId(1)"));
}

TEST_F(FrameTest, ResizingFramebuffersFollowTheGameRenderSize) {
    Open();
    // A resizing framebuffer is scaled by the render size over its own native size: 292 * 640 /
    // 292 gives 640. A native width of 321 counts as 320, so that one becomes 321 * 640 / 320,
    // which is 642. The fixed one keeps its 64 x 32 whatever the game renders at.
    const int resizing = interpreter->CreateFrameBuffer(292, 216, 292, 216, true, false);
    const int fixed = interpreter->CreateFrameBuffer(64, 32, 320, 240, false, false);
    const int native321 = interpreter->CreateFrameBuffer(321, 240, 321, 240, true, false);
    EXPECT_THAT(gfx.log.Calls({ "UpdateFramebufferParameters" }),
                testing::IsSupersetOf({ "UpdateFramebufferParameters(3, 640, 480, 1, true, true, true, true)",
                                        "UpdateFramebufferParameters(4, 64, 32, 1, true, true, true, true)",
                                        "UpdateFramebufferParameters(5, 642, 480, 1, true, true, true, true)" }));
    EXPECT_EQ(interpreter->Framebuffers.at(resizing).AppliedWidth, 640u);
    EXPECT_EQ(interpreter->Framebuffers.at(fixed).AppliedWidth, 64u);
    EXPECT_EQ(interpreter->Framebuffers.at(native321).AppliedWidth, 642u);

    // This first frame settles the sizes, so the log after the clear shows only what the new
    // render size causes.
    interpreter->StartFrame();
    gfx.log.Clear();
    interpreter->CurDimensions.Width = 1280;
    interpreter->CurDimensions.Height = 960;
    interpreter->StartFrame();
    EXPECT_THAT(gfx.log.Calls({ "UpdateFramebufferParameters" }),
                testing::IsSupersetOf({ "UpdateFramebufferParameters(3, 1280, 960, 1, true, true, true, true)",
                                        "UpdateFramebufferParameters(5, 1284, 960, 1, true, true, true, true)" }));
    // The three updates are the game framebuffer and the two resizing ones. A fourth would mean
    // that the fixed framebuffer had been set up again for no reason.
    EXPECT_EQ(gfx.log.Count("UpdateFramebufferParameters"), 3u);

    gfx.log.Clear();
    interpreter->StartFrame();
    // Unchanged sizes re-apply nothing; only the game framebuffer is set up again.
    EXPECT_THAT(gfx.log.Calls({ "UpdateFramebufferParameters" }),
                ElementsAre("UpdateFramebufferParameters(1, 1280, 960, 1, true, true, true, true)"));
}

// A framebuffer made for a render size that is gone is released: its storage shrinks
// to one pixel, its texture addresses no longer sample it, and the next framebuffer
// takes its id, so remaking pictures for new sizes does not grow GPU memory.
TEST_F(FrameTest, AReleasedFramebufferShrinksAndItsIdIsTakenAgain) {
    Open();
    uint8_t picture = 0;
    const int first = interpreter->CreateFrameBuffer(160, 128, 640, 480, true, true);
    // Registers the address as a texture backed by this framebuffer. The release must remove this
    // entry too, or the address would go on sampling an id that later belongs to another picture.
    Yarro::gfx_locked_call(reinterpret_cast<uintptr_t>(&picture), first);
    gfx.log.Clear();
    Yarro::gfx_release_framebuffer(first);
    EXPECT_THAT(gfx.log.Calls({ "UpdateFramebufferParameters", "CreateFramebuffer" }),
                ElementsAre(fmt::format("UpdateFramebufferParameters({}, 1, 1, 1, true, true, true, true)", first)));
    EXPECT_EQ(interpreter->Framebuffers.count(first), 0u);
    EXPECT_EQ(interpreter->FramebufferTextureAddresses.count(reinterpret_cast<uintptr_t>(&picture)), 0u);

    // The new record must carry its own native size, 320 here, and nothing of the 640 that the
    // earlier owner of the id had.
    const int second = interpreter->CreateFrameBuffer(160, 128, 320, 240, true, true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(gfx.log.Count("CreateFramebuffer"), 0u) << "no new device framebuffer";
    EXPECT_EQ(interpreter->Framebuffers.at(second).NativeWidth, 320u);

    // The reused id has already left the released set, so the set is empty before these two calls.
    // If either were accepted, its id would stay in the set and could be handed out to a later
    // framebuffer.
    Yarro::gfx_release_framebuffer(interpreter->GameFramebufferId);
    Yarro::gfx_release_framebuffer(12345);
    EXPECT_TRUE(interpreter->ReleasedFramebuffers.empty())
        << "the game's own framebuffer and unknown ids are not released";
}

TEST_F(FrameTest, TheFramebufferCommandsBindDrawAndUnbind) {
    Open();
    const int fb = interpreter->CreateFrameBuffer(64, 64, 320, 240, false, false);
    DisplayList list;
    // Bind the framebuffer, bind 0, bind an unknown id, reset, and bind the framebuffer again
    // without a reset. Binding 0 returns to the game's own target and, like the reset, does not
    // clear it, so what was drawn there survives. The custom targets are cleared with false, true
    // where the frame start passes true, true.
    list.Op(op::kSetFb, 0, fb).Op(op::kSetFb, 0, 0).Op(op::kSetFb, 0, 77).Op(op::kResetFb).Op(op::kSetFb, 0, fb).End(4);
    gfx.log.Clear();
    RunFrame(list);
    EXPECT_THAT(gfx.log.Calls({ "StartDrawToFramebuffer", "ClearFramebuffer" }),
                ElementsAre("StartDrawToFramebuffer(0, 2)", "ClearFramebuffer(true, true)",
                            "StartDrawToFramebuffer(3, 1)", "ClearFramebuffer(false, true)",
                            "StartDrawToFramebuffer(0, 2)", "StartDrawToFramebuffer(77, 1)",
                            "ClearFramebuffer(false, true)", "StartDrawToFramebuffer(0, 2)",
                            "StartDrawToFramebuffer(3, 1)", "ClearFramebuffer(false, true)",
                            // Still bound at the end of the run: back to the window.
                            "StartDrawToFramebuffer(0, 1)"));
    EXPECT_FALSE(interpreter->CustomFramebufferActive);
}

TEST_F(FrameTest, AnUnregisteredFramebufferIsBoundWithoutARecord) {
    Open();
    interpreter->StartFrame();
    // Id 77 has no record, yet it is bound. The current record is therefore null while the custom
    // flag is on, and code that needs the sizes must test the pointer and not just the flag.
    interpreter->SetFramebuffer(77);
    EXPECT_TRUE(interpreter->CustomFramebufferActive);
    EXPECT_EQ(interpreter->CurrentFramebuffer, nullptr);
}

TEST_F(FrameTest, CopyOnceCopiesUntilItsFlagIsSet) {
    Open();
    interpreter->CurDimensions = { 1.0f, 320, 240, 0.0f };
    uint8_t copied = 0;
    DisplayList list;
    // Bit 22 asks for a single copy, the target id starts at bit 11 and the source id fills the
    // bits below. The first run copies to 5 and sets the flag to 1, so the second run skips that
    // copy. The copy to 6 has no flag and happens in both runs.
    list.Op(op::kCopyFb, (1 << 22) | (5 << 11) | 0, Pointer(&copied)).Op(op::kCopyFb, (6 << 11) | 3, 0).End(4);
    RunFrame(list);
    RunFrame(list);
    EXPECT_EQ(copied, 1);
    // The screen is the game framebuffer while drawing offscreen; the null flag copies every time.
    EXPECT_THAT(gfx.log.Calls({ "CopyFramebuffer" }),
                ElementsAre("CopyFramebuffer(5, 1, 0, 0, 320, 240, 0, 0, 320, 240)",
                            "CopyFramebuffer(6, 3, 0, 0, 320, 240, 0, 0, 320, 240)",
                            "CopyFramebuffer(6, 3, 0, 0, 320, 240, 0, 0, 320, 240)"));
}

TEST_F(FrameTest, CopyFromTheWindowUsesTheGameViewport) {
    Open(800, 600);
    // The render size equals the game viewport, not the 800 x 600 window, and the game then draws
    // straight into the window. The source stays framebuffer 0 and its rectangle is the viewport
    // given by its corners: 80 + 640 is 720 and 60 + 480 is 540.
    interpreter->CurDimensions = { 1.0f, 640, 480, 0.0f };
    interpreter->GameViewport = { 80, 60, 640, 480 };
    DisplayList list;
    list.Op(op::kCopyFb, 5 << 11, 0).End(4);
    RunFrame(list);
    EXPECT_THAT(gfx.log.Calls({ "CopyFramebuffer" }),
                ElementsAre("CopyFramebuffer(5, 0, 80, 60, 720, 540, 0, 0, 640, 480)"));
}

TEST_F(FrameTest, ReadBackSwapsBytesOnRequest) {
    Open();
    gfx.api.framebufferPixels = { 0x1234, 0xABCD, 0x00FF };
    uint16_t swapped[3] = {};
    uint16_t plain[3] = {};
    DisplayList list;
    // Bit 8 asks for swapped bytes and the low bits name the framebuffer. The following slot holds
    // the height in its upper half and the width in its lower half, so (1 << 16) | 3 reads one row
    // of three pixels. Swapping turns 0x1234 into 0x3412; without the bit the pixels arrive as
    // they are.
    list.Op(op::kReadFb, (1 << 8) | 4, Pointer(swapped))
        .Raw(0, (1u << 16) | 3)
        .Op(op::kReadFb, 4, Pointer(plain))
        .Raw(0, (1u << 16) | 3)
        .End(4);
    RunFrame(list);
    EXPECT_THAT(swapped, ElementsAre(0x3412, 0xCDAB, 0xFF00));
    EXPECT_THAT(plain, ElementsAre(0x1234, 0xABCD, 0x00FF));
    EXPECT_THAT(gfx.log.Calls({ "ReadFramebufferToCPU" }),
                ElementsAre("ReadFramebufferToCPU(4, 3, 1)", "ReadFramebufferToCPU(4, 3, 1)"));
}

TEST_F(FrameTest, ImageCommandsStoreResolvedAddresses) {
    Open();
    int depth = 0;
    int colour = 0;
    DisplayList list;
    // The base of segment 9 is set 0x40 bytes before the variable. The address 0x09000041 has the
    // low bit that marks a segment and an offset of 0x40, so it resolves exactly to the variable.
    // The depth image is given as a full pointer and passes through unchanged.
    list.Op(op::kY3dex2MoveWord, (6 << 16) | (9 * 4), Pointer(&colour) - 0x40)
        .Op(op::kSetZImg, 0, Pointer(&depth))
        .Op(op::kSetCImg, 0, 0x09000041)
        .End(4);
    RunFrame(list);
    EXPECT_EQ(interpreter->Qdp.ZImage, Pointer(&depth));
    EXPECT_EQ(interpreter->Qdp.ColorImage, Pointer(&colour));
}

struct ScissorCase {
    const char* name;
    uint32_t ulx, uly, lrx, lry; // whole pixels
    bool flipped;
    Yarro::GfxRect expected;
};

class ScissorTest : public FrameTest, public testing::WithParamInterface<ScissorCase> {};

TEST_P(ScissorTest, ScissorsMapToFramebufferPixels) {
    const ScissorCase& c = GetParam();
    Open();
    // Set before the list runs, since the orientation is applied when the scissor command is
    // mapped, not later when something is drawn.
    gfx.api.clip.flip_y = c.flipped;
    DisplayList list;
    // The command holds quarter pixels, hence the factor of 4, with x in the upper 12-bit field
    // and y in the lower.
    list.Op(op::kSetScissor, (c.ulx * 4) << 12 | (c.uly * 4), (c.lrx * 4) << 12 | (c.lry * 4)).End(4);
    RunFrame(list);
    EXPECT_EQ(interpreter->Qdp.Scissor, c.expected);
    EXPECT_TRUE(interpreter->Qdp.ViewportOrScissorChanged);
}

// Native pixels are doubled, and y counts from the bottom unless the back end is flipped. For
// Part, x is 10 * 2, the size is 100 * 2 by 50 * 2, and y is (240 - 70) * 2 = 340; flipped, it is
// just 20 * 2 = 40. Inverted corners give a size of zero, not a negative one that would wrap
// around.
INSTANTIATE_TEST_SUITE_P(Rectangles, ScissorTest,
                         testing::Values(ScissorCase { "WholeScreen", 0, 0, 320, 240, false, { 0, 0, 640, 480 } },
                                         ScissorCase { "Part", 10, 20, 110, 70, false, { 20, 340, 200, 100 } },
                                         ScissorCase { "PartUpsideDown", 10, 20, 110, 70, true, { 20, 40, 200, 100 } },
                                         ScissorCase { "Inverted", 110, 70, 10, 20, false, { 220, 440, 0, 0 } }),
                         [](const testing::TestParamInfo<ScissorCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, AScissorInTheWindowIsShiftedByTheGameViewport) {
    Open();
    interpreter->CurDimensions = { 1.0f, 600, 400, 0.0f };
    interpreter->GameViewport = { 10, 20, 600, 400 };
    DisplayList list;
    // 1280 and 960 are 320 and 240 in quarter pixels, the full native screen, which fills the 600
    // x 400 viewport. The viewport's top offset of 20 becomes a bottom offset in the 480-row
    // window: 480 - 20 - 400 is 60.
    list.Op(op::kSetScissor, 0, (1280 << 12) | 960).End(4);
    RunFrame(list);
    EXPECT_EQ(interpreter->Qdp.Scissor, (Yarro::GfxRect { 10, 60, 600, 400 }));
}

TEST_F(FrameTest, AScissorInARegisteredFramebufferUsesItsSizes) {
    Open();
    const int fb = interpreter->CreateFrameBuffer(160, 120, 320, 240, true, false);
    DisplayList list;
    // In whole pixels the rectangle runs from (10, 20) to (110, 70). The framebuffer resizes with
    // the game, so its 160 columns are really 160 * 640 / 320 = 320. The scissor has to use that
    // applied size, and must flip y within the framebuffer's own height and not within the
    // screen's.
    list.Op(op::kSetFb, 0, fb).Op(op::kSetScissor, (40 << 12) | 80, (440 << 12) | 280).End(4);
    RunFrame(list);
    // y = 120 - 70, then everything times 320 / 160.
    EXPECT_EQ(interpreter->Qdp.Scissor, (Yarro::GfxRect { 20, 100, 200, 100 }));
}

TEST_F(FrameTest, TheViewportRecordSetsTheViewportRectangle) {
    Open();
    // Each record is a scale followed by a centre, in quarter pixels. 640 / 4 is 160, half of the
    // native width, so the first record covers the whole screen. The second is half as large and
    // lies in the upper left, which with y counted from the bottom puts its lower edge at 240.
    const Vp full = { { 640, 480, 511, 0 }, { 640, 480, 511, 0 } };
    const Vp corner = { { 320, 240, 511, 0 }, { 320, 240, 511, 0 } };
    DisplayList list;
    list.Op(op::kY3dex2Movemem, 8, Pointer(&corner)).End(4);
    RunFrame(list);
    EXPECT_EQ(interpreter->Qdp.Viewport, (Yarro::GfxRect { 0, 240, 320, 240 }));

    DisplayList y3d;
    // Dialect 1 selects the viewport with 0x80 in bits 16 and up, where dialect 4 uses 8 in the
    // low bits. Both must end in the same mapping.
    y3d.Op(op::kY3dMovemem, 0x80 << 16, Pointer(&full)).End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(interpreter->Qdp.Viewport, (Yarro::GfxRect { 0, 0, 640, 480 }));
}

TEST_F(FrameTest, DepthReadsAreBatchedAndKeptUntilTheNextRun) {
    Open();
    interpreter->SetNativeDimensions(321.0f, 240.0f);
    gfx.api.depths[{ 199.0f, 100.0f }] = 1234;
    gfx.api.depthElsewhere = 7;
    DisplayList list;
    list.End(4);
    RunFrame(list);
    gfx.log.Clear();

    // The two announced points are only remembered. The first real query sends them to the back
    // end together with its own point, in one call, which saves a separate read-back for each.
    interpreter->GetPixelDepthPrepare(10.0f, 10.0f);
    interpreter->GetPixelDepthPrepare(20.0f, 20.0f);
    // 321 counts as 320: x = 100 x 2 - (2 x 321 - 640) / 2.
    EXPECT_EQ(interpreter->GetPixelDepth(100.0f, 50.0f), 1234);
    // This point was part of the batch, so it is answered from the stored values and the log still
    // holds one call.
    EXPECT_EQ(interpreter->GetPixelDepth(10.0f, 10.0f), 7);
    EXPECT_THAT(gfx.log.Calls({ "GetPixelDepth" }), ElementsAre("GetPixelDepth(0, (19, 20), (39, 40), (199, 100))"));

    // A new run may change the depth image, so the stored values are dropped. The same point now
    // costs a second read.
    RunFrame(list);
    EXPECT_EQ(interpreter->GetPixelDepth(10.0f, 10.0f), 7);
    EXPECT_EQ(gfx.log.Count("GetPixelDepth"), 2u);
}

TEST_F(FrameTest, DepthReadsInTheWindowAddTheViewportOffset) {
    Open(800, 600);
    // As the render size equals the viewport, the game draws into the window. The point (100, 50)
    // is doubled and then moved by the viewport offset: 200 + 80 is 280 and 100 + 60 is 160.
    interpreter->CurDimensions = { 1.0f, 640, 480, 0.0f };
    interpreter->GameViewport = { 80, 60, 640, 480 };
    gfx.api.depths[{ 280.0f, 160.0f }] = 99;
    DisplayList list;
    list.End(4);
    RunFrame(list);
    EXPECT_EQ(interpreter->GetPixelDepth(100.0f, 50.0f), 99);
}

TEST_F(FrameTest, SettingsForwardAndCountStateGenerations) {
    Open();
    gfx.log.Clear();
    interpreter->SetTargetFps(144);
    interpreter->SetMaxFrameLatency(2);
    EXPECT_EQ(interpreter->GetTargetFps(), 144);
    interpreter->ResetShaders();
    // Nothing is held back until the next frame: each setting reaches the window as it is made,
    // and the frame rate is read back from the window, not from a copy in the interpreter.
    EXPECT_THAT(gfx.log.Calls(), ElementsAre("Window.SetTargetFps(144)", "Window.SetMaxFrameLatency(2)",
                                             "Window.GetTargetFps()", "ClearShaderCache()"));

    // Setting the value that is already in force leaves the generation alone. The change to 0
    // raises it once, and repeating it does not, so state is not treated as changed without need.
    interpreter->SetMipmaps(1);
    EXPECT_EQ(interpreter->StateGeneration, 0u);
    interpreter->SetMipmaps(0);
    interpreter->SetMipmaps(0);
    EXPECT_EQ(interpreter->StateGeneration, 1u);
    EXPECT_EQ(interpreter->Mipmaps, 0);

    // Fractions are cut off and not rounded: 292.9 becomes 292.
    interpreter->SetNativeDimensions(292.9f, 216.2f);
    EXPECT_EQ(interpreter->Native, (Yarro::NativeDimensions { 292, 216 }));
    interpreter->SetResolutionMultiplier(2.0f);
    interpreter->SetMsaaLevel(8);
    EXPECT_EQ(interpreter->CurDimensions.InternalMultiplier, 2.0f);
    EXPECT_EQ(interpreter->MsaaLevel, 8u);
}

TEST_F(FrameTest, DestroyReleasesTheWindowAndTheUploadBuffer) {
    Open();
    gfx.log.Clear();
    interpreter->Destroy();
    EXPECT_THAT(gfx.log.Calls(), ElementsAre("Window.Destroy()"));
    // The buffer has to be null and not merely freed, because initialisation keeps any buffer it
    // finds.
    EXPECT_EQ(interpreter->TextureUploadBuffer, nullptr);
}

TEST_F(FrameTest, NothingHappensBeforeInit) {
    DisplayList list;
    list.End(4);
    // Open is deliberately not called. Each entry point has to return before it touches the window
    // or the back end, so the log stays completely empty.
    interpreter->StartFrame();
    interpreter->Run(list.Data(), nullptr);
    interpreter->RenderClearedFrame();
    interpreter->EndFrame();
    EXPECT_THAT(gfx.log.Calls(), IsEmpty());
}

TEST_F(FrameTest, FramebuffersAreRegisteredThroughTheProcessWideInterpreter) {
    Open();
    const int id = Yarro::gfx_create_framebuffer(100, 50, 320, 240, false, true);
    ASSERT_EQ(interpreter->Framebuffers.count(id), 1u);
    EXPECT_TRUE(interpreter->Framebuffers.at(id).NoAspectCorrection);
    // The address is only a key under which the framebuffer is recorded. It points to nothing in
    // this process, so the call must not read from it.
    Yarro::gfx_locked_call(0x80123450, id);
    EXPECT_EQ(interpreter->FramebufferTextureAddresses.at(0x80123450), id);

    // Without a process-wide interpreter there is nowhere to register, and creation answers 0.
    // That is also the id of the window, so a caller must not take 0 for a new framebuffer.
    Yarro::Interpreter::SetInstance({});
    EXPECT_EQ(Yarro::gfx_create_framebuffer(100, 50, 320, 240, false, true), 0);
}

} // namespace

}  // namespace frame_test
} // namespace qztest
