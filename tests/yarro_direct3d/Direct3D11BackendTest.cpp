// The Direct3D 11 rendering back-end driven through the recording stand-in of
// Direct3D 11, DXGI and the HLSL compiler.
#include "support/StepClock.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

#include "corran/audio/HResultException.h"
#include "corran/config/ConsoleVariable.h"
#include "yarro/backends/d3d11_host/host_recorder.h"
#include "yarro/backends/gfx_direct3d11.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/backends/gfx_direct3d11_rules.h"
#include "yarro/backends/gfx_dxgi.h"

#include <cstring>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace direct3_d11_backend_test {

namespace {

using d3d11_host::Host;
using Yarro::GfxRenderingAPIDX11;
using Yarro::ShaderProgramD3D11;

// Shader id 0 of a combiner that outputs shade colour (input 1) in both channels.
constexpr uint64_t kShadeCombiner = Yarro::ShaderId0Equation(0, 0, 0, 0, 0, 1) | Yarro::ShaderId0Equation(0, 1, 0, 0, 0, 1);
// The same with texture 0 as the colour.
constexpr uint64_t kTextureCombiner =
    Yarro::ShaderId0Equation(0, 0, 0, 0, 0, Yarro::SHADER_TEXEL0) | Yarro::ShaderId0Equation(0, 1, 0, 0, 0, 1);

// Each test drives mRenderer and then reads what the host recorded. Host() is global state, so a
// test sets its switches (missing libraries, device levels, failing calls) after SetUp has reset
// it and before the renderer call they are to affect. Shader text reaches the renderer through
// Source, so changing mPixelMarker or mWithVertexEntry between two CreateAndLoadNewShader calls
// changes only the later program.
class Direct3D11BackendTest : public testing::Test {
  protected:
    // The reset comes before the window's Init, so whatever that Init records belongs to this
    // test. The 640x480 client size given here is the back buffer size that later tests expect for
    // framebuffer 0.
    void SetUp() override {
        d3d11_host::ResetHost();
        mWindow.Init("Quorvane", "DirectX 11", false, 640, 480, 100, 100);
    }

    // Generated sources: one vertex stage for all, then a pixel stage that names the
    // marker, so pixel stages differ and vertex stages are shared. The template declares
    // the floats the interpreter writes unless the test says otherwise.
    std::optional<std::string> Source(size_t& numFloats, const Yarro::CCFeatures& features) {
        // numFloats is an output that is set on both return paths, so a source without a vertex
        // entry still reports its float count.
        numFloats = mDeclaredFloats.value_or(Yarro::ExpectedVertexFloats(features));
        if (!mWithVertexEntry) {
            return fmt::format("float4 PSMain() : SV_Target {{ return {}; }}\n", features.NumInputs);
        }
        // Doubled braces are fmt escapes for single ones. The extra block around o.p = p puts a
        // closing brace inside VSMain before its real end, so whoever cuts out the vertex stage
        // has to match braces rather than stop at the first one. The marker appears only in
        // PSMain, which keeps the vertex text identical from one program to the next.
        return fmt::format("struct PSInput {{ float4 p : SV_Position; }};\n"
                           "PSInput VSMain(float4 p : POSITION) {{\n    PSInput o;\n    {{ o.p = p; }}\n"
                           "    return o;\n}}\n"
                           "float4 PSMain(PSInput i) : SV_Target {{ return {}; }}\n",
                           mPixelMarker);
    }

    // The floats per vertex the interpreter writes for a combiner without a custom shader.
    static size_t VertexFloats(uint64_t shaderId0) {
        // The features are decoded from the id the same way for any combiner, so vertex arrays
        // sized with this count match the count Source declares for that program.
        Yarro::CCFeatures features {};
        Yarro::gfx_cc_get_features(shaderId0, Yarro::kShaderNoCustomShader, &features);
        return static_cast<size_t>(Yarro::ExpectedVertexFloats(features));
    }

    // Only the call list is cleared. The other records keep what Init added: compiles already
    // holds two depth shaders, so a test's first shader is compiles[2], and buffers already holds
    // four entries.
    void Start() {
        mRenderer.Init();
        Host().calls.clear();
    }

    // A framebuffer of that size to draw into.
    int DrawTarget(uint32_t width, uint32_t height, bool depthReadable = false, uint32_t msaa = 1) {
        // The id from CreateFramebuffer has no size until UpdateFramebufferParameters gives it
        // one, so the three calls must stay in this order. The target is bound when this returns,
        // and a second call moves the binding to the newer framebuffer.
        const int fb = mRenderer.CreateFramebuffer();
        mRenderer.UpdateFramebufferParameters(fb, width, height, msaa, false, true, true, depthReadable);
        mRenderer.StartDrawToFramebuffer(fb, 1.0f);
        return fb;
    }

    // The maps of the vertex ring, in order.
    static std::vector<d3d11_host::MapRecord> RingMaps() {
        // The ring is recognised by its memory size, because constant buffers are mapped through
        // the same record and are far smaller. Resources for which the host reports no memory are
        // skipped.
        std::vector<d3d11_host::MapRecord> maps;
        for (const auto& map : Host().maps) {
            const auto* memory = d3d11_host::ResourceMemory(map.resource);
            if (memory != nullptr && memory->size() == Yarro::kD3D11VertexRingSize) {
                maps.push_back(map);
            }
        }
        return maps;
    }

    // The texture id is really a view pointer, followed here to its resource and on to the bytes
    // behind it. The result is a reference to the host's own storage, so writing to it changes
    // what the renderer later copies or reads back. Texels are 4 bytes each and rows have no
    // padding.
    std::vector<uint8_t>& ColourMemory(int fb) {
        auto* view = static_cast<ID3D11View*>(mRenderer.GetFramebufferTextureId(fb));
        return *d3d11_host::ResourceMemory(d3d11_host::ViewResource(view));
    }

    // Declaration order matters. The window is built from mClock and the renderer from &mWindow,
    // and destruction runs in reverse, so the renderer goes while its window still exists.
    qztest::ContextScope mContext;
    std::shared_ptr<qztest::StepClock> mClock = std::make_shared<qztest::StepClock>();
    Yarro::GfxWindowBackendDXGI mWindow { mClock };
    // Left empty, the declared count follows the features, which makes it agree with the vertex
    // data the tests build.
    std::optional<size_t> mDeclaredFloats;
    // False makes Source return text without a VSMain.
    bool mWithVertexEntry = true;
    std::string mPixelMarker = "1";
    // The lambda holds this and reads the fields above at each shader creation, not at
    // construction.
    GfxRenderingAPIDX11 mRenderer { &mWindow, [this](size_t& numFloats, const Yarro::CCFeatures& features, bool,
                                                     bool) { return Source(numFloats, features); } };
};

// The four buffers are identified by creation order: the vertex ring first, then three constant
// buffers. Reordering their creation in Init breaks the indices here.
TEST_F(Direct3D11BackendTest, InitCreatesTheRingTheConstantBuffersAndTheDepthShaders) {
    mRenderer.Init();
    EXPECT_EQ(Host().Count("LoadLibraryW d3d11.dll"), 1u);
    EXPECT_EQ(Host().Count("LoadLibraryW D3DCompiler_47.dll"), 1u);
    ASSERT_EQ(Host().buffers.size(), 4u);
    // 0x800000 bytes is 8 MiB, the size the ring tests below overflow with 5 MiB and 9 MiB of
    // vertices.
    EXPECT_EQ(Host().buffers[0].ByteWidth, 0x800000u);
    EXPECT_EQ(Host().buffers[0].Usage, D3D11_USAGE_DYNAMIC);
    EXPECT_EQ(Host().buffers[0].BindFlags, UINT { D3D11_BIND_VERTEX_BUFFER });
    EXPECT_EQ(Host().buffers[0].CPUAccessFlags, UINT { D3D11_CPU_ACCESS_WRITE });
    // Direct3D 11 requires constant buffer sizes to be multiples of 16 bytes: 16, 96 and 32 all
    // are. A field added to one of these structures has to keep to that.
    EXPECT_EQ(Host().buffers[1].ByteWidth, 16u);
    EXPECT_EQ(Host().buffers[2].ByteWidth, 96u);
    EXPECT_EQ(Host().buffers[3].ByteWidth, 32u);
    EXPECT_EQ(Host().buffers[3].BindFlags, UINT { D3D11_BIND_CONSTANT_BUFFER });

    ASSERT_EQ(Host().compiles.size(), 2u);
    EXPECT_EQ(Host().compiles[0].entry, "CSMain");
    EXPECT_EQ(Host().compiles[0].target, "cs_4_0");
    EXPECT_EQ(Host().compiles[0].flags, 0xC000u);
    // The length pins the embedded shader text, so even a whitespace edit to that shader needs a
    // new number here. The same holds for the multisampled one below.
    EXPECT_EQ(Host().compiles[0].source.size(), 295u);
    EXPECT_EQ(Host().compiles[1].target, "cs_4_1");
    EXPECT_EQ(Host().compiles[1].source.size(), 294u);
    EXPECT_NE(Host().compiles[1].source.find("Texture2DMS<float, 2> tex"), std::string::npos);
    // Only the plain compute shader is made now; the multisampled one waits for its first use.
    EXPECT_EQ(Host().Count("CreateComputeShader"), 1u);

    // Framebuffer 0 stands for the back buffer and takes its size from the window, without any
    // UpdateFramebufferParameters call.
    const auto backBuffer = mRenderer.GetFramebufferInfo(0);
    EXPECT_EQ(backBuffer.width, 640u);
    EXPECT_EQ(backBuffer.height, 480u);
    EXPECT_EQ(backBuffer.msaaLevel, 1u);
    EXPECT_STREQ(mRenderer.GetName(), "DirectX 11");
    EXPECT_EQ(mRenderer.GetMaxTextureSize(), 16384);
}

// library is the file name the host refuses to load, and message is the first line expected in the
// error box.
struct MissingLibraryCase {
    const char* library;
    const char* message;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class MissingLibraryTest : public Direct3D11BackendTest, public testing::WithParamInterface<MissingLibraryCase> {};

TEST_P(MissingLibraryTest, AMissingSystemLibraryIsShownAndRaised) {
    Host().missingLibraries = { GetParam().library };
    EXPECT_THROW(mRenderer.Init(), Corran::HResultException);
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    EXPECT_EQ(Host().messageBoxes[0].caption, "Error");
    // The result is a Win32 error wrapped in an HRESULT: the low part 0x7E is 126, module not
    // found.
    EXPECT_EQ(Host().messageBoxes[0].text, std::string(GetParam().message) + "\n\nHRESULT: 0x8007007E");
    // Passing the game window as owner makes the box modal to it.
    EXPECT_EQ(Host().messageBoxes[0].owner, mWindow.GetWindowHandle());
}

INSTANTIATE_TEST_SUITE_P(Libraries, MissingLibraryTest,
                         testing::Values(MissingLibraryCase { "d3d11.dll", "d3d11.dll not found" },
                                         MissingLibraryCase { "D3DCompiler_47.dll", "D3DCompiler_47.dll not found" }));

TEST_F(Direct3D11BackendTest, AFailedConstantBufferIsShownAndRaised) {
    // The switch fails buffer creation by call name. The ring is the first buffer Init creates, so
    // its message is the one shown, and the exception ends Init before any constant buffer is
    // tried.
    Host().failingCalls = { "CreateBuffer" };
    EXPECT_THROW(mRenderer.Init(), Corran::HResultException);
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    EXPECT_EQ(Host().messageBoxes[0].text, "Failed to create vertex buffer.\n\nHRESULT: 0x8007000E");
}

TEST_F(Direct3D11BackendTest, AHardwareDeviceAtLevel10_0IsAcceptedWithAWarning) {
    qztest::LogCapture log;
    // Entry 0 belongs to the hardware device, the first one Init tries. The software device has
    // its own entry, which is why the tests below can spoil the first and still get a working
    // second.
    Host().deviceLevels[0] = D3D_FEATURE_LEVEL_10_0;
    mRenderer.Init();
    EXPECT_EQ(mRenderer.GetFeatureLevel(), D3D_FEATURE_LEVEL_10_0);
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "D3D adapter doesn't support D3D feature level 10_1 or greater. MSAA setting will be ignored."));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Using D3D adapter: Stand-in Adapter"));
    EXPECT_TRUE(Host().messageBoxes.empty());
    // No list of levels is passed, so the runtime picks the level and the renderer judges it
    // afterwards. That is how a 9_3 device can be created and then refused in the next test.
    EXPECT_EQ(Host().Count("D3D11CreateDevice driver=1 adapter=false flags=0 levels=0 sdk=7"), 1u);
    // Multisampling is ignored below 10_1.
    const int fb = DrawTarget(64, 64, false, 4);
    // Four samples were requested, but the framebuffer reports one, so callers can see from
    // GetFramebufferInfo that the setting had no effect.
    EXPECT_EQ(mRenderer.GetFramebufferInfo(fb).msaaLevel, 1u);
}

// Level 10_0 is the lowest accepted one: the test above passes with a warning in the log only,
// while 9_3 also raises a message box and falls back to the software device.
TEST_F(Direct3D11BackendTest, AHardwareDeviceAtLevel9_3IsRefusedAndTheSoftwareDeviceUsed) {
    qztest::LogCapture log;
    Host().deviceLevels[0] = D3D_FEATURE_LEVEL_9_3;
    mRenderer.Init();
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    EXPECT_EQ(Host().messageBoxes[0].caption, "Warning");
    EXPECT_EQ(Host().messageBoxes[0].type, UINT { MB_OK | MB_ICONWARNING });
    EXPECT_TRUE(Host().messageBoxes[0].text.starts_with(
        "Stand-in Adapter doesn't support D3D feature level 10_0 or greater.\nUsing software renderer. Performance "
        "issues are to be expected."));
    // Only the start of the text and this key are checked. The key tells the user which
    // configuration entry selects the back-end.
    EXPECT_NE(Host().messageBoxes[0].text.find("\"Window.Backend.Id\""), std::string::npos);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "D3D adapter doesn't support D3D feature level 10_0 or greater."));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Using software renderer."));
    EXPECT_EQ(Host().Count("D3D11CreateDevice driver=5"), 1u);
    // This is the software device's level, which shows that the 9_3 of the refused device was not
    // kept.
    EXPECT_EQ(mRenderer.GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);
}

TEST_F(Direct3D11BackendTest, AFailedHardwareDeviceNamesTheResult) {
    qztest::LogCapture log;
    Host().deviceResults[0] = static_cast<HRESULT>(0x887A0004u);
    mRenderer.Init();
    // The log prints the result in lower-case hex and the message box in upper case, so the two
    // strings cannot share one expectation.
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Failed to create a D3D device. HRESULT: 0x887a0004"));
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    // With no device there is no adapter name to show, so "on " runs straight into the line break.
    EXPECT_TRUE(Host().messageBoxes[0].text.starts_with(
        "Failed to create a D3D device on \nHRESULT: 0x887A0004\nUsing software renderer. Performance"));
}

TEST_F(Direct3D11BackendTest, ADeviceWithoutComputeShadersIsRefused) {
    qztest::LogCapture log;
    // This switch applies to the hardware and the software device alike, so the fallback fails as
    // well and the renderer gives up.
    Host().computeShaders = false;
    // Leaving the process is turned into an exception by the host, which lets the test go on and
    // inspect the boxes.
    EXPECT_THROW(mRenderer.Init(), d3d11_host::ProcessExit);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "D3D adapter doesn't support compute shaders."));
    // One box for the refused hardware device, one for the failed software device and one before
    // the exit.
    ASSERT_EQ(Host().messageBoxes.size(), 3u);
    EXPECT_EQ(Host().messageBoxes[1].text,
              "Stand-in Adapter doesn't support compute shaders.\nUsing software renderer failed.");
    EXPECT_EQ(Host().messageBoxes[2].text, "Creating D3D renderer failed. Exiting");
}

TEST_F(Direct3D11BackendTest, ProgramsThatDifferOnlyInTheirPixelStageShareOneVertexShader) {
    Start();
    auto* first = mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // Changed between the two programs, so their pixel text differs while their vertex text stays
    // the same.
    mPixelMarker = "2";
    auto* second = mRenderer.CreateAndLoadNewShader(kTextureCombiner, Yarro::kShaderNoCustomShader);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two compiles from Init, then vertex and pixel stage of the first program, then only a pixel
    // stage for the second. A sixth entry would mean the vertex stage was compiled again before
    // the shared shader was found.
    ASSERT_EQ(Host().compiles.size(), 5u);
    EXPECT_EQ(Host().compiles[2].entry, "VSMain");
    EXPECT_EQ(Host().compiles[2].target, "vs_4_0");
    EXPECT_EQ(Host().compiles[2].flags, 0xC000u);
    // The vertex stage is compiled from a cut of the source that ends with VSMain's own closing
    // brace. Without the pixel text in it, equal vertex stages give equal text and can be shared.
    EXPECT_TRUE(Host().compiles[2].source.ends_with("return o;\n}"));
    EXPECT_EQ(Host().compiles[3].entry, "PSMain");
    EXPECT_EQ(Host().compiles[3].target, "ps_4_0");
    EXPECT_EQ(Host().compiles[3].flags, 4u);
    EXPECT_EQ(Host().compiles[4].entry, "PSMain");
    EXPECT_EQ(Host().Count("CreateVertexShader"), 1u);
    EXPECT_EQ(static_cast<ShaderProgramD3D11*>(first)->vertex_shader,
              static_cast<ShaderProgramD3D11*>(second)->vertex_shader);
    EXPECT_EQ(mRenderer.LookupShader(kTextureCombiner, Yarro::kShaderNoCustomShader), second);
    // Both halves of the id are part of the key: the combiner matches here, but the options do
    // not.
    EXPECT_EQ(mRenderer.LookupShader(kTextureCombiner, 0), nullptr);

    uint8_t inputs = 0;
    bool textures[2] = {};
    mRenderer.ShaderGetInfo(second, &inputs, textures);
    // The combiner takes texture 0 for colour and input 1 for alpha, which makes one input and one
    // texture slot.
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(textures[0]);
    EXPECT_FALSE(textures[1]);

    mRenderer.ClearShaderCache();
    EXPECT_EQ(mRenderer.LookupShader(kTextureCombiner, Yarro::kShaderNoCustomShader), nullptr);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // The count goes from 1 to 2 although the vertex text is unchanged, so clearing the cache
    // drops the shared vertex shaders along with the programs.
    EXPECT_EQ(Host().Count("CreateVertexShader"), 2u);
}

TEST_F(Direct3D11BackendTest, ShaderIdsThatDifferAboveBit31KeepTheirOwnPrograms) {
    Start();
    // Custom shader id 0x7FFF differs from "no custom shader" (0xFFFF) only in bit 33.
    const uint64_t customId = Yarro::kShaderNoCustomShader & ~(uint64_t { 1 } << 33);
    Yarro::ShaderProgram* plain = mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // The two option words agree in their low 32 bits. A key narrowed to 32 bits would find the
    // plain program here and draw with the wrong shader.
    EXPECT_EQ(mRenderer.LookupShader(kShadeCombiner, customId), nullptr);
    Yarro::ShaderProgram* custom = mRenderer.CreateAndLoadNewShader(kShadeCombiner, customId);
    EXPECT_NE(custom, plain);
    // Looking up the first program again shows that the second was added beside it and did not
    // replace it.
    EXPECT_EQ(mRenderer.LookupShader(kShadeCombiner, Yarro::kShaderNoCustomShader), plain);
    EXPECT_EQ(mRenderer.LookupShader(kShadeCombiner, customId), custom);
}

TEST_F(Direct3D11BackendTest, ASourceWithoutAVertexEntryIsCompiledWholeForTheVertexStage) {
    Start();
    mWithVertexEntry = false;
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // Two compiles from Init, then one for each stage. With no VSMain to cut out, both stages
    // receive the same complete text.
    ASSERT_EQ(Host().compiles.size(), 4u);
    EXPECT_EQ(Host().compiles[2].entry, "VSMain");
    EXPECT_EQ(Host().compiles[2].source, Host().compiles[3].source);
}

TEST_F(Direct3D11BackendTest, ACompilerFailureShowsTheCompilersMessages) {
    Start();
    // Only the pixel entry fails, so the vertex stage has already been through the compiler when
    // the exception is raised.
    Host().failingEntries = { "PSMain" };
    try {
        mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
        FAIL() << "no exception";
    } catch (const Corran::HResultException& e) {
        // The exception carries the context and the result, while the compiler's own text goes
        // only to the message box. Hence try and catch here instead of EXPECT_THROW, which would
        // not give access to the text.
        EXPECT_STREQ(e.what(), "Pixel shader compilation failed HRESULT failure: 0x80004005");
    }
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    EXPECT_EQ(Host().messageBoxes[0].text, "error X3000: syntax error in PSMain");
    EXPECT_EQ(Host().messageBoxes[0].caption, "Error");
    // Nothing half-made stays behind.
    EXPECT_EQ(mRenderer.LookupShader(kShadeCombiner, Yarro::kShaderNoCustomShader), nullptr);
}

TEST_F(Direct3D11BackendTest, BlendingBelongsToTheProgram) {
    Start();
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader | Yarro::SHADER_OPT_ALPHA);
    // One state is recorded per program and nothing has been drawn, so the state is built when the
    // program is created.
    ASSERT_EQ(Host().blendStates.size(), 2u);
    const auto& opaque = Host().blendStates[0].RenderTarget[0];
    EXPECT_FALSE(opaque.BlendEnable);
    EXPECT_EQ(opaque.RenderTargetWriteMask, D3D11_COLOR_WRITE_ENABLE_ALL);
    const auto& blended = Host().blendStates[1].RenderTarget[0];
    EXPECT_TRUE(blended.BlendEnable);
    // Colour is mixed by source alpha: at alpha 0.25 the result is 0.25 of the source plus 0.75 of
    // the target.
    EXPECT_EQ(blended.SrcBlend, D3D11_BLEND_SRC_ALPHA);
    EXPECT_EQ(blended.DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
    // For alpha the factors are zero and one, so the target keeps the alpha it had even though the
    // write mask includes that channel.
    EXPECT_EQ(blended.SrcBlendAlpha, D3D11_BLEND_ZERO);
    EXPECT_EQ(blended.DestBlendAlpha, D3D11_BLEND_ONE);
    EXPECT_EQ(blended.RenderTargetWriteMask, D3D11_COLOR_WRITE_ENABLE_ALL);
}

TEST_F(Direct3D11BackendTest, TheInputLayoutFollowsTheFeatures) {
    Start();
    // Texture 0 clamped in s, fog, two combiner inputs with alpha.
    const uint64_t combiner = Yarro::ShaderId0Equation(0, 0, Yarro::SHADER_TEXEL0, 0, 1, 2) |
                              Yarro::ShaderId0Equation(0, 1, 0, 0, 0, 1);
    mRenderer.CreateAndLoadNewShader(combiner, Yarro::kShaderNoCustomShader | Yarro::SHADER_OPT_ALPHA |
                                                   Yarro::SHADER_OPT_FOG | Yarro::SHADER_OPT_TEXEL0_CLAMP_S);
    ASSERT_EQ(Host().inputLayouts.size(), 1u);
    // The order and widths must match the floats in the vertex array: 4 + 2 + 1 + 4 + 4 + 4 = 19
    // per vertex here. Only s is clamped, so there is a single clamp float, and the alpha option
    // makes both inputs four floats wide.
    EXPECT_EQ(Host().inputLayouts[0].semantics,
              (std::vector<std::string> { "POSITION 0 float4", "TEXCOORD 0 float2", "TEXCLAMPS 0 float", "FOG 0 float4",
                                          "INPUT 0 float4", "INPUT 1 float4" }));
}

TEST_F(Direct3D11BackendTest, ScissorAndViewportFlipToTheTopLeftOrigin) {
    Start();
    // The flip needs the height of the current target, so a framebuffer has to be bound before
    // either setter is called.
    DrawTarget(320, 240);
    mRenderer.SetScissor(0, 0, 10, 10);
    EXPECT_EQ(Host().scissor.left, 0);
    // A box of height 10 at y 0 from the bottom has its top at 240 - 0 - 10 = 230 and its bottom
    // at 240.
    EXPECT_EQ(Host().scissor.top, 230);
    EXPECT_EQ(Host().scissor.right, 10);
    EXPECT_EQ(Host().scissor.bottom, 240);
    mRenderer.SetViewport(20, 30, 100, 50);
    EXPECT_EQ(Host().viewport.TopLeftX, 20.0f);
    // 240 - 30 - 50 = 160.
    EXPECT_EQ(Host().viewport.TopLeftY, 160.0f);
    EXPECT_EQ(Host().viewport.Width, 100.0f);
    EXPECT_EQ(Host().viewport.Height, 50.0f);
    EXPECT_EQ(Host().viewport.MaxDepth, 1.0f);
}

TEST_F(Direct3D11BackendTest, TheFrameCounterRunsFromZeroTo150) {
    Start();
    for (int frame = 0; frame < 150; frame++) {
        mRenderer.StartFrame();
    }
    EXPECT_EQ(mRenderer.GetFrameCounter(), 150u);
    mRenderer.StartFrame();
    // The counter includes 150 before it wraps, so a full cycle is 151 frames.
    EXPECT_EQ(mRenderer.GetFrameCounter(), 0u);
    // The pixel constant buffers are bound once per StartFrame, here 150 + 1 times. Start has
    // already removed anything Init recorded.
    EXPECT_EQ(Host().Count("PSSetConstantBuffers 0 3"), 151u);
}

TEST_F(Direct3D11BackendTest, VerticesStreamBehindTheLastDrawAlignedToTheirStride) {
    Start();
    DrawTarget(64, 64);
    const size_t narrow = VertexFloats(kShadeCombiner);
    const size_t wide = VertexFloats(kTextureCombiner);
    // The two strides have to differ, otherwise the third draw would need no rounding and no new
    // vertex binding.
    ASSERT_LT(narrow, wide);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    std::vector<float> vertices(narrow * 3, 0.5f);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    mPixelMarker = "2";
    mRenderer.CreateAndLoadNewShader(kTextureCombiner, Yarro::kShaderNoCustomShader);
    std::vector<float> wider(wide * 3, 0.25f);
    mRenderer.DrawTriangles(wider.data(), wider.size(), 1);

    const auto maps = RingMaps();
    ASSERT_EQ(maps.size(), 3u);
    // The first draw starts the ring over; the next ones append.
    EXPECT_EQ(maps[0].type, D3D11_MAP_WRITE_DISCARD);
    EXPECT_EQ(maps[1].type, D3D11_MAP_WRITE_NO_OVERWRITE);
    EXPECT_EQ(maps[2].type, D3D11_MAP_WRITE_NO_OVERWRITE);
    ASSERT_EQ(Host().draws.size(), 3u);
    EXPECT_EQ(Host().draws[0].startVertex, 0u);
    // The first draw wrote three vertices of the same stride, so the second starts at vertex 3.
    EXPECT_EQ(Host().draws[1].startVertex, 3u);
    // Six narrow vertices written; the wide ones start at the next multiple of their stride.
    const size_t written = 6 * narrow * sizeof(float);
    const size_t wideStride = wide * sizeof(float);
    // Rounds up to a whole wide vertex. With strides of 28 and 36 bytes, for example, 168 bytes
    // are written and (168 + 35) / 36 gives vertex 5, at byte 180. Rounding down would give vertex
    // 4 at byte 144, on top of the narrow ones.
    const size_t firstWide = (written + wideStride - 1) / wideStride;
    EXPECT_EQ(Host().draws[2].startVertex, firstWide);
    EXPECT_EQ(Host().draws[2].vertexCount, 3u);
    // Three draws but two bindings: the buffer is bound again only when the stride changes. The
    // offset stays 0 and the position goes into startVertex, which can express only multiples of
    // the stride.
    EXPECT_EQ(Host().vertexBindings.size(), 2u);
    EXPECT_EQ(Host().vertexBindings[1].stride, wideStride);
    EXPECT_EQ(Host().vertexBindings[1].offset, 0u);
    // The vertices reached the buffer where the draw reads them.
    auto& ring = *d3d11_host::ResourceMemory(maps[2].resource);
    float stored = 0.0f;
    std::memcpy(&stored, ring.data() + firstWide * wideStride, sizeof(float));
    EXPECT_EQ(stored, 0.25f);
    EXPECT_EQ(Host().Count("IASetPrimitiveTopology 4"), 1u);
}

TEST_F(Direct3D11BackendTest, AFullRingIsDiscardedAndRefilledFromTheStart) {
    Start();
    DrawTarget(64, 64);
    const size_t floats = VertexFloats(kShadeCombiner);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // Two draws of 5 MiB: the second does not fit behind the first.
    const size_t triangles = 5 * 1024 * 1024 / (3 * floats * sizeof(float));
    std::vector<float> vertices(triangles * 3 * floats, 1.0f);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), triangles);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), triangles);
    const auto maps = RingMaps();
    ASSERT_EQ(maps.size(), 2u);
    // The write position returns to 0 together with the discard. Starting over with no-overwrite
    // would write across vertices the first draw may still be reading.
    EXPECT_EQ(maps[1].type, D3D11_MAP_WRITE_DISCARD);
    EXPECT_EQ(Host().draws[1].startVertex, 0u);
}

TEST_F(Direct3D11BackendTest, ADrawLargerThanTheRingIsDrawnInPassesWithinTheBuffer) {
    Start();
    DrawTarget(64, 64);
    const size_t triangleFloats = 3 * VertexFloats(kShadeCombiner);
    const size_t triangleBytes = triangleFloats * sizeof(float);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    // 9 MiB of triangles, each numbered in all its floats.
    const size_t triangles = 9 * 1024 * 1024 / triangleBytes;
    std::vector<float> vertices(triangles * triangleFloats);
    for (size_t i = 0; i < vertices.size(); i++) {
        // Each float holds the index of its triangle, so any float read from the ring tells which
        // triangle it belongs to. The indices stay far below 2^24, up to which float is exact for
        // integers.
        vertices[i] = static_cast<float>(i / triangleFloats);
    }
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), triangles);

    // A pass takes whole triangles only. At 84 bytes each, for example, 8388608 / 84 gives 99864
    // for the first pass, and 112347 - 99864 = 12483 remain for the second.
    const size_t perPass = Yarro::kD3D11VertexRingSize / triangleBytes;
    ASSERT_EQ(Host().draws.size(), 2u);
    EXPECT_EQ(Host().draws[0].vertexCount, perPass * 3);
    EXPECT_EQ(Host().draws[1].vertexCount, (triangles - perPass) * 3);
    const auto maps = RingMaps();
    ASSERT_EQ(maps.size(), 2u);
    for (const auto& map : maps) {
        // The first pass leaves no room for another triangle, so the second cannot append and
        // discards the ring as well.
        EXPECT_EQ(map.type, D3D11_MAP_WRITE_DISCARD);
    }
    EXPECT_EQ(Host().draws[1].startVertex, 0u);
    // The second pass starts with the first triangle the first pass left out.
    auto& ring = *d3d11_host::ResourceMemory(maps[1].resource);
    float first = 0.0f;
    std::memcpy(&first, ring.data(), sizeof(float));
    EXPECT_EQ(first, static_cast<float>(perPass));
}

TEST_F(Direct3D11BackendTest, DepthAndRasterizerStatesAreRebuiltOnlyWhenTheyChange) {
    Start();
    DrawTarget(320, 240);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    std::vector<float> vertices(9 * 3);
    mRenderer.SetDepthTestAndMask(true, true);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    // Two draws with the same settings create one state object.
    ASSERT_EQ(Host().depthStates.size(), 1u);
    EXPECT_TRUE(Host().depthStates[0].DepthEnable);
    EXPECT_EQ(Host().depthStates[0].DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(Host().depthStates[0].DepthFunc, D3D11_COMPARISON_LESS);
    ASSERT_EQ(Host().rasterizerStates.size(), 1u);
    EXPECT_EQ(Host().rasterizerStates[0].SlopeScaledDepthBias, 0.0f);
    // Without this flag Direct3D ignores the rectangle given to SetScissor.
    EXPECT_TRUE(Host().rasterizerStates[0].ScissorEnable);
    EXPECT_FALSE(Host().rasterizerStates[0].DepthClipEnable);
    EXPECT_EQ(Host().rasterizerStates[0].CullMode, D3D11_CULL_NONE);

    // A decal switch alone gives decals their less-or-equal comparison and their bias.
    mContext.CVars()->SetInteger("gSettings.ZFightingMode", 1);
    mRenderer.SetZmodeDecal(true);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    ASSERT_EQ(Host().depthStates.size(), 2u);
    EXPECT_EQ(Host().depthStates[1].DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
    ASSERT_EQ(Host().rasterizerStates.size(), 2u);
    // Mode 1 scales with the target's height: 240 lines give -2, and the table further down has -4
    // for 480 lines.
    EXPECT_EQ(Host().rasterizerStates[1].SlopeScaledDepthBias, -2.0f);

    mRenderer.SetDepthTestAndMask(false, false);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    // Decal mode is still on at this point. With the depth test off the comparison is ALWAYS in
    // any case, so the test setting takes precedence over the decal one.
    EXPECT_FALSE(Host().depthStates[2].DepthEnable);
    EXPECT_EQ(Host().depthStates[2].DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
    EXPECT_EQ(Host().depthStates[2].DepthFunc, D3D11_COMPARISON_ALWAYS);
}

struct BiasCase {
    int32_t mode;
    uint32_t height;
    float bias;
};

// The bias is a free function of mode and height, so this suite needs neither a window nor a
// device.
class DecalBiasTest : public testing::TestWithParam<BiasCase> {};

TEST_P(DecalBiasTest, TheZFightingModeScalesTheBiasWithTheHeight) {
    EXPECT_FLOAT_EQ(Yarro::D3D11DecalSlopeBias(GetParam().mode, GetParam().height), GetParam().bias);
}

// Mode 0 has a fixed bias, and an unknown mode such as 7 gets the same value. For 480 lines, mode
// 1 gives -480 / 120 = -4 and mode 2 gives -4.8.
INSTANTIATE_TEST_SUITE_P(Modes, DecalBiasTest,
                         testing::Values(BiasCase { 0, 480, -2.0f }, BiasCase { 1, 480, -4.0f },
                                         BiasCase { 2, 480, -4.8f }, BiasCase { 7, 480, -2.0f }));

TEST_F(Direct3D11BackendTest, TexturesAndSamplersAreBoundOnlyForTheSlotsTheProgramUses) {
    Start();
    DrawTarget(64, 64);
    mRenderer.SetTextureFilter(Yarro::FILTER_THREE_POINT);
    const uint32_t texture = mRenderer.NewTexture();
    // UploadTexture takes no texture id; it fills the texture selected last, so this call has to
    // come first.
    mRenderer.SelectTexture(0, texture);
    const std::vector<uint8_t> pixels(8 * 4 * 4, 0x80);
    mRenderer.UploadTexture(pixels.data(), 8, 4);
    mRenderer.SetSamplerParameters(0, true, 2, 1);
    mRenderer.CreateAndLoadNewShader(kTextureCombiner, Yarro::kShaderNoCustomShader);
    std::vector<float> vertices(9 * 3);
    // Dropped here so that the counts below cover the two draws only.
    Host().calls.clear();
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    EXPECT_EQ(Host().Count("PSSetShaderResources 0 1"), 1u);
    // Count accepts the beginning of a call, so this covers all slots. Being equal to the slot 0
    // count above, it shows that the unused slot 1 was never bound. The samplers are checked in
    // the same way.
    EXPECT_EQ(Host().Count("PSSetShaderResources"), 1u);
    EXPECT_EQ(Host().Count("PSSetSamplers 0 1"), 2u);
    EXPECT_EQ(Host().Count("PSSetSamplers"), 2u);
    // Written whole with discard: the per-draw data once (three-point filtering hands
    // the texture's size to the shader), the per-prim-depth data once, the ring once.
    EXPECT_EQ(Host().Count("Map 4"), 3u);

    ASSERT_FALSE(Host().samplers.empty());
    const auto& sampler = Host().samplers.back();
    // The wrap values act as bits: 2 clamps, 1 mirrors and 0 repeats.
    EXPECT_EQ(sampler.AddressU, D3D11_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(sampler.AddressV, D3D11_TEXTURE_ADDRESS_MIRROR);
    EXPECT_EQ(sampler.AddressW, D3D11_TEXTURE_ADDRESS_WRAP);
    // Linear filtering was requested, but in three-point mode the sampler has to return single
    // texels because the shader does the filtering itself.
    EXPECT_EQ(sampler.Filter, D3D11_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_EQ(sampler.MaxLOD, D3D11_FLOAT32_MAX);
}

TEST_F(Direct3D11BackendTest, LinearSamplingNeedsTheLinearFilterMode) {
    EXPECT_EQ(Yarro::D3D11SamplerDescFor(true, Yarro::FILTER_LINEAR, 0, 0).Filter,
              D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT);
    EXPECT_EQ(Yarro::D3D11SamplerDescFor(true, Yarro::FILTER_NONE, 0, 0).Filter, D3D11_FILTER_MIN_MAG_MIP_POINT);
    // 3 sets both the mirror and the clamp bit, and clamp wins.
    EXPECT_EQ(Yarro::D3D11SamplerDescFor(false, Yarro::FILTER_LINEAR, 3, 0).AddressU, D3D11_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(Yarro::D3D11SamplerDescFor(false, Yarro::FILTER_LINEAR, 0, 0).AddressV, D3D11_TEXTURE_ADDRESS_WRAP);
}

TEST_F(Direct3D11BackendTest, EmptyUploadsAndLevelsPastTheCountChangeNothing) {
    Start();
    const uint32_t texture = mRenderer.NewTexture();
    mRenderer.SelectTexture(1, texture);
    const std::vector<uint8_t> pixels(16 * 16 * 4, 1);
    // A width of 0 returns before any texture is created. Direct3D 11 does not accept a texture
    // with a zero dimension.
    mRenderer.UploadTexture(pixels.data(), 0, 16);
    EXPECT_EQ(Host().Count("CreateTexture2D"), 0u);
    mRenderer.UploadTextureMipLevel(pixels.data(), 16, 16, 0, 2);
    mRenderer.UploadTextureMipLevel(pixels.data(), 8, 8, 1, 2);
    mRenderer.UploadTextureMipLevel(pixels.data(), 4, 4, 2, 2);
    // Level 0 creates the texture with its whole chain of two levels, and level 1 only fills its
    // part. Level 2 is past that count and leaves no UpdateSubresource call.
    EXPECT_EQ(Host().Count("CreateTexture2D 16x16 levels=2"), 1u);
    EXPECT_EQ(Host().Matching("UpdateSubresource"),
              (std::vector<std::string> { "UpdateSubresource 0 pitch=64", "UpdateSubresource 1 pitch=32" }));
}

TEST_F(Direct3D11BackendTest, TheSampleCountDropsToTheHighestSupportedCount) {
    // A quality level of 0 means the device does not support that sample count. The search goes
    // down from 8 over 7 to 6, the first count with a nonzero entry.
    Host().qualityLevels[8] = 0;
    Host().qualityLevels[7] = 0;
    Host().qualityLevels[6] = 3;
    Start();
    const int fb = DrawTarget(64, 64, false, 8);
    EXPECT_EQ(mRenderer.GetFramebufferInfo(fb).msaaLevel, 6u);
    EXPECT_EQ(Host().Count("CreateTexture2D 64x64 levels=1 samples=6 format=28 bind=0x20"), 1u);
    // A count past the quality table counts as unsupported.
    mRenderer.UpdateFramebufferParameters(fb, 64, 64, 64, false, true, true, false);
    EXPECT_EQ(mRenderer.GetFramebufferInfo(fb).msaaLevel, 6u);
}

TEST_F(Direct3D11BackendTest, AnUnchangedFramebufferIsNotRebuilt) {
    Start();
    const int fb = DrawTarget(64, 32, true);
    // The list grows with each texture created, so an equal size after the second call means
    // nothing was rebuilt.
    const size_t textures = Host().textures.size();
    mRenderer.UpdateFramebufferParameters(fb, 64, 32, 1, false, true, true, true);
    EXPECT_EQ(Host().textures.size(), textures);
    // Sizes below 2 become 1.
    mRenderer.UpdateFramebufferParameters(fb, 0, 1, 1, false, true, false, false);
    EXPECT_EQ(mRenderer.GetFramebufferInfo(fb).width, 1u);
    EXPECT_EQ(mRenderer.GetFramebufferInfo(fb).height, 1u);
    EXPECT_FALSE(mRenderer.GetFramebufferInfo(fb).withDepthBuffer);
}

TEST_F(Direct3D11BackendTest, ResizingTheBackBufferReleasesItFirstAndForgetsTheDeviceState) {
    Start();
    mRenderer.UpdateFramebufferParameters(0, 640, 480, 1, false, true, true, false);
    // The size equals the window's, so the swap chain is left alone, but the back buffer's view is
    // created here for the first time.
    EXPECT_EQ(Host().Count("ResizeBuffers"), 0u);
    EXPECT_EQ(Host().Count("CreateRenderTargetView"), 1u);
    mRenderer.UpdateFramebufferParameters(0, 800, 600, 1, false, true, true, false);
    // Zero for the buffer count and for the format tells DXGI to keep the present ones.
    // ResizeBuffers fails while anything still refers to the old back buffer, so the view has to
    // be released and the pipeline cleared first.
    EXPECT_EQ(Host().Matching("ResizeBuffers"), (std::vector<std::string> { "ResizeBuffers 0 800 600 0 0x840" }));
    EXPECT_EQ(Host().Count("ClearState"), 1u);
    EXPECT_EQ(mRenderer.GetFramebufferInfo(0).width, 800u);
    // The old view pointed at the old buffer, so a second one is made for the resized buffer.
    EXPECT_EQ(Host().Count("CreateRenderTargetView"), 2u);
}

TEST_F(Direct3D11BackendTest, ClearsUseOpaqueBlackAndDepthOne) {
    Start();
    DrawTarget(64, 64);
    mRenderer.ClearFramebuffer(true, true);
    mRenderer.ClearDepthRegion(1, 2, 3, 4);
    // ClearDepthRegion ends in the same view clear to depth 1 as the full clear does.
    EXPECT_EQ(Host().Matching("Clear"),
              (std::vector<std::string> { "ClearRenderTargetView 0 0 0 1", "ClearDepthStencilView 1 1",
                                          "ClearDepthStencilView 1 1" }));
}

TEST_F(Direct3D11BackendTest, CopyingBetweenEqualSizesCopiesTheWholeTexture) {
    Start();
    const int a = DrawTarget(64, 64);
    const int b = DrawTarget(64, 64);
    ColourMemory(a).assign(ColourMemory(a).size(), 0x5A);
    // The destination id comes first. With equal sizes the rectangles play no part and the texture
    // is copied as a whole.
    mRenderer.CopyFramebuffer(b, a, 10, 10, 20, 20, 0, 0, 5, 5);
    EXPECT_EQ(Host().Count("CopyResource"), 1u);
    EXPECT_EQ(Host().Count("CopySubresourceRegion"), 0u);
    // This is the last byte of the texture, outside both rectangles, so it could only arrive with
    // a whole copy.
    EXPECT_EQ(ColourMemory(b)[64 * 64 * 4 - 1], 0x5A);
    // Framebuffer 7 was never created. The request is dropped and the copy count stays at 1.
    mRenderer.CopyFramebuffer(b, 7, 0, 0, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(Host().Count("CopyResource"), 1u);
}

// Rectangle ends are exclusive, so an end equal to the width still fits. The name becomes the
// test's suffix and may therefore contain only letters, digits and underscores.
struct CopyCase {
    const char* name;
    int srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1;
    bool copied;
};

class CopyRegionTest : public Direct3D11BackendTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyRegionTest, ABoxIsCopiedUnscaledOnlyWhenItFitsBothFramebuffers) {
    Start();
    const int source = DrawTarget(64, 64);
    // The sizes must differ, since equal ones take the whole-texture path and never reach the box
    // rules.
    const int target = DrawTarget(32, 32);
    const auto& c = GetParam();
    mRenderer.CopyFramebuffer(target, source, c.srcX0, c.srcY0, c.srcX1, c.srcY1, c.dstX0, c.dstY0, c.dstX1, c.dstY1);
    EXPECT_EQ(Host().Count("CopySubresourceRegion"), c.copied ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CopyRegionTest,
    testing::Values(CopyCase { "Inside", 0, 0, 16, 16, 4, 4, 20, 20, true },
                    CopyCase { "SourcePastTheRight", 60, 0, 65, 5, 0, 0, 5, 5, false },
                    CopyCase { "NegativeDestination", 0, 0, 4, 4, -1, 0, 3, 4, false },
                    CopyCase { "DestinationPastTheBottom", 0, 0, 4, 4, 0, 30, 4, 34, false },
                    // The destination rectangle fits, but the unscaled source box would run past it.
                    CopyCase { "BoxWiderThanTheDestination", 0, 0, 64, 16, 0, 0, 32, 16, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Direct3D11BackendTest, ReadBackScalesByIntegerStepsAndPacksFiveFiveFiveOne) {
    Start();
    const int fb = DrawTarget(640, 480);
    auto& colour = ColourMemory(fb);
    for (uint32_t y = 0; y < 480; y++) {
        for (uint32_t x = 0; x < 640; x++) {
            uint8_t* texel = colour.data() + (y * 640 + x) * 4;
            texel[0] = static_cast<uint8_t>(x);
            texel[1] = static_cast<uint8_t>(y);
            // Channel values wrap at 256, so x = 256 stores 0 again; the expectation below applies
            // the same casts.
            texel[2] = static_cast<uint8_t>(x + y);
            // Alpha alternates like a chessboard. The read steps by two in both directions and so
            // meets only even sums, all with alpha 255; landing one texel beside the right one
            // would clear the alpha bit.
            texel[3] = (x + y) % 2 == 0 ? 255 : 0;
        }
    }
    std::vector<uint16_t> out(320 * 240);
    mRenderer.ReadFramebufferToCPU(fb, 320, 240, out.data());
    // The samples include the first and the last row and column, where an error in the step would
    // run furthest off. The output keeps the row order of the texture.
    for (uint32_t i : { 0u, 1u, 100u, 239u }) {
        for (uint32_t j : { 0u, 3u, 200u, 319u }) {
            const uint32_t x = 2 * j;
            const uint32_t y = 2 * i;
            EXPECT_EQ(out[320 * i + j],
                      Yarro::D3D11PackRgba5551(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                               static_cast<uint8_t>(x + y), (x + y) % 2 == 0 ? 255 : 0))
                << i << "," << j;
        }
    }
    // The staging texture is kept for the next read of the same size.
    mRenderer.ReadFramebufferToCPU(fb, 320, 240, out.data());
    EXPECT_EQ(Host().Count("CreateTexture2D 640x480 levels=1 samples=1 format=28 bind=0x0"), 1u);
}

TEST_F(Direct3D11BackendTest, FiveBitChannelsRoundToTheNearestStep) {
    // An alpha of 1 is enough to set the single alpha bit.
    EXPECT_EQ(Yarro::D3D11PackRgba5551(255, 255, 255, 1), 0xFFFF);
    EXPECT_EQ(Yarro::D3D11PackRgba5551(0, 0, 0, 0), 0x0000);
    // (4 * 31 + 124) / 255 = 0 and (5 * 31 + 124) / 255 = 1.
    EXPECT_EQ(Yarro::D3D11PackRgba5551(4, 0, 0, 0), 0x0000);
    // Red occupies the top five bits from bit 11, green starts at bit 6, and alpha is bit 0.
    EXPECT_EQ(Yarro::D3D11PackRgba5551(5, 0, 0, 0), 1 << 11);
    EXPECT_EQ(Yarro::D3D11PackRgba5551(0, 255, 0, 0), 31 << 6);
}

TEST_F(Direct3D11BackendTest, DepthAtTheBottomRowIsReadFromTheLastTextureRow) {
    Start();
    const int fb = DrawTarget(4, 4, true);
    ID3D11Texture2D* depthTexture = nullptr;
    for (auto* texture : Host().textureObjects) {
        D3D11_TEXTURE2D_DESC desc {};
        texture->GetDesc(&desc);
        // Depth that must be readable is created typeless, so that one view can write it as depth
        // and another can read it as float. The format therefore singles it out from the colour
        // textures.
        if (desc.Format == DXGI_FORMAT_R32_TYPELESS) {
            depthTexture = texture;
        }
    }
    ASSERT_NE(depthTexture, nullptr);
    auto& depth = *d3d11_host::ResourceMemory(depthTexture);
    const float rows[4] = { 0.1f, 0.2f, 0.3f, 0.5f };
    for (int y = 0; y < 4; y++) {
        for (int x = 0; x < 4; x++) {
            std::memcpy(depth.data() + (y * 4 + x) * 4, &rows[y], sizeof(float));
        }
    }
    const auto depths = mRenderer.GetPixelDepth(fb, { { 1.0f, 0.0f }, { 2.5f, 3.0f } });
    // y counts from the bottom, so y 0 is texture row 4 - 1 - 0 = 3, which holds 0.5 and gives
    // 32766. In the next line y 3 is row 0.
    EXPECT_EQ(depths.at({ 1.0f, 0.0f }), static_cast<uint16_t>(0.5f * 65532.0f));
    EXPECT_EQ(depths.at({ 2.5f, 3.0f }), static_cast<uint16_t>(0.1f * 65532.0f));
    // One thread group runs per requested coordinate.
    EXPECT_EQ(Host().Count("Dispatch 2 1 1"), 1u);
    // The render targets stay unbound, and the compute views are unbound again.
    EXPECT_EQ(Host().Count("OMSetRenderTargets 0 rtv=false dsv=false"), 1u);
    // A texture cannot be a shader input and a depth target at once, so the last compute call must
    // leave the slots empty for the next draw.
    EXPECT_EQ(Host().Matching("CSSetShaderResources").back(), "CSSetShaderResources 0 2");

    // A smaller request reuses the buffers.
    const size_t buffers = Host().buffers.size();
    mRenderer.GetPixelDepth(fb, { { 0.0f, 0.0f } });
    EXPECT_EQ(Host().buffers.size(), buffers);
}

TEST_F(Direct3D11BackendTest, DepthOfAMultisampledFramebufferUsesTheMultisampleShaderMadeOnce) {
    Start();
    const int fb = DrawTarget(8, 8, true, 2);
    mRenderer.GetPixelDepth(fb, { { 1.0f, 1.0f } });
    mRenderer.GetPixelDepth(fb, { { 2.0f, 1.0f } });
    // Start cleared the record of the plain shader made by Init, so the one call counted is the
    // multisampled shader, created by the first read and reused by the second.
    EXPECT_EQ(Host().Count("CreateComputeShader"), 1u);
}

TEST_F(Direct3D11BackendTest, DepthValuesOutsideTheRangeAreClamped) {
    EXPECT_EQ(Yarro::D3D11DepthToU16(1.0f), 65532);
    EXPECT_EQ(Yarro::D3D11DepthToU16(7.0f), 65532);
    EXPECT_EQ(Yarro::D3D11DepthToU16(-1.0f), 0);
    // NaN fails every comparison, so a plain clamp may let it through, and converting it to an
    // integer is undefined. It has to end up as 0 explicitly.
    EXPECT_EQ(Yarro::D3D11DepthToU16(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(Direct3D11BackendTest, TheRendererReleasesEveryDeviceObject) {
    // Taken while the fixture's own window is already alive, so its objects are on both sides of
    // the comparison.
    const int before = Host().liveObjects;
    {
        Yarro::GfxWindowBackendDXGI window(mClock);
        window.Init("Quorvane", "DirectX 11", false, 640, 480, 100, 100);
        {
            // The inner scope destroys this renderer before its window. It has created a program,
            // a framebuffer with readable depth and the depth read buffers by then, so a reference
            // left over from any of these shows up in the final count.
            GfxRenderingAPIDX11 renderer(&window, [this](size_t& numFloats, const Yarro::CCFeatures& features, bool,
                                                         bool) { return Source(numFloats, features); });
            renderer.Init();
            renderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
            const int fb = renderer.CreateFramebuffer();
            renderer.UpdateFramebufferParameters(fb, 16, 16, 1, false, true, true, true);
            renderer.GetPixelDepth(fb, { { 1.0f, 1.0f } });
        }
    }
    EXPECT_EQ(Host().liveObjects, before);
}

} // namespace

}  // namespace direct3_d11_backend_test
