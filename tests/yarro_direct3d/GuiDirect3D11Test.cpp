// The GUI on Direct3D 11 and a Win32 window, driven through the recording stand-in:
// the GUI library's draw lists reach the device as indexed draws in their clip
// rectangles, the game's renderer binds its own state again afterwards, and window
// messages reach the GUI's input.
#include "support/ContextFixture.h"
#include "support/HeadlessGui.h"
#include "support/StepClock.h"

#include "corran/window/gui/GuiWindow.h"
#include "yarro/backends/d3d11_host/host_recorder.h"
#include "yarro/backends/gfx_direct3d11.h"
#include "yarro/backends/gfx_direct3d11_rules.h"
#include "yarro/backends/gfx_dxgi.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/gui/GuiDirect3D11.h"
#include "yarro/gui/GuiGamepadNavigation.h"
#include "yarro/gui/GuiWin32.h"
#include "yarro/gui/Yarro3dGui.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstring>

namespace gui_direct3_d11_test {

namespace {

using d3d11_host::Host;

// The same id must go to the shader's creation and to the feature query in the test that draws
// with it, because the features decide how many floats each vertex has.
constexpr uint64_t kShadeCombiner = Yarro::ShaderId0Equation(0, 0, 0, 0, 0, 1) | Yarro::ShaderId0Equation(0, 1, 0, 0, 0, 1);

class GuiDirect3D11Test : public testing::Test {
  protected:
    // The recorder is global, so it is reset before anything records into it. The window comes up
    // before the renderer that points to it, and the renderer before the GUI, which takes its
    // device and context.
    void SetUp() override {
        d3d11_host::ResetHost();
        mWindow.Init("Quorvane", "DirectX 11", false, 640, 480, 100, 100);
        mRenderer.Init();
        ASSERT_TRUE(Yarro::GuiDirect3D11Init(mRenderer.GetDevice(), mRenderer.GetContext()));
        Yarro::GuiWin32Init(mWindow.GetWindowHandle());
    }

    // Both GUI bindings are shut down here, while the members still exist: GoogleTest runs
    // TearDown before it destroys the fixture and with it the ImGui context, window and renderer.
    void TearDown() override {
        Yarro::GuiWin32Shutdown();
        Yarro::GuiDirect3D11Shutdown();
    }

    // Supplies a minimal shader in place of a generated one. `numFloats` must still match the
    // features, since the renderer gets its vertex layout size from here and the tests size their
    // vertex data with the same function.
    static std::optional<std::string> Source(size_t& numFloats, const Yarro::CCFeatures& features) {
        numFloats = Yarro::ExpectedVertexFloats(features);
        return std::string("struct PSInput { float4 p : SV_Position; };\n"
                           "PSInput VSMain(float4 p : POSITION) { PSInput o; o.p = p; return o; }\n"
                           "float4 PSMain(PSInput i) : SV_Target { return 1; }\n");
    }

    // One GUI frame with a window holding a line of text, drawn through the renderer.
    void Frame() {
        // The order matters: ImGui::NewFrame needs the display size and time step from the window
        // binding, and the font atlas that the renderer binding prepares. A failed assertion
        // leaves only this helper, not the test that called it.
        Yarro::GuiWin32NewFrame();
        ASSERT_TRUE(Yarro::GuiDirect3D11NewFrame());
        ImGui::NewFrame();
        // Position and size apply to the next Begin alone, so they must be set before it in each
        // frame.
        ImGui::SetNextWindowPos(ImVec2(10.0f, 20.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
        ImGui::Begin("Panel");
        ImGui::TextUnformatted("Hello");
        ImGui::End();
        ImGui::Render();
        // The game's renderer is passed along because drawing the GUI changes device state behind
        // its back; it has to learn that its record of what is bound no longer holds.
        Yarro::GuiDirect3D11RenderDrawData(ImGui::GetDrawData(), &mRenderer);
    }

    // Declaration order is construction order: the window takes the clock and the renderer keeps a
    // pointer to the window. Destruction runs in reverse, so the renderer goes before the window
    // it points to.
    qztest::ContextScope mContext;
    qztest::HeadlessImGui mGui;
    std::shared_ptr<qztest::StepClock> mClock = std::make_shared<qztest::StepClock>();
    Yarro::GfxWindowBackendDXGI mWindow { mClock };
    Yarro::GfxRenderingAPIDX11 mRenderer { &mWindow, [](size_t& numFloats, const Yarro::CCFeatures& features, bool,
                                                        bool) { return Source(numFloats, features); } };
};

TEST_F(GuiDirect3D11Test, TheFirstFrameMakesTheShadersStatesAndFontTexture) {
    // SetUp has already initialised the renderer, so both records are emptied to count just what
    // the GUI makes.
    Host().compiles.clear();
    Host().textures.clear();
    ASSERT_TRUE(Yarro::GuiDirect3D11NewFrame());
    ASSERT_EQ(Host().compiles.size(), 2u);
    EXPECT_EQ(Host().compiles[0].target, "vs_4_0");
    EXPECT_EQ(Host().compiles[1].target, "ps_4_0");
    EXPECT_EQ(Host().compiles[0].entry, "main");
    ASSERT_EQ(Host().textures.size(), 1u);
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    // Asks the font atlas for its own size, so the texture is checked against the atlas in use and
    // not against fixed numbers.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    EXPECT_EQ(Host().textures[0].Width, static_cast<UINT>(width));
    EXPECT_EQ(Host().textures[0].Height, static_cast<UINT>(height));
    EXPECT_NE(ImGui::GetIO().Fonts->TexID, nullptr);
    // Later frames make nothing more.
    ASSERT_TRUE(Yarro::GuiDirect3D11NewFrame());
    EXPECT_EQ(Host().compiles.size(), 2u);
}

TEST_F(GuiDirect3D11Test, ACompilerThatFailsLeavesTheGuiUndrawnAndSaysSo) {
    // "main" is the entry name of the GUI's shaders, so their compilation fails while the
    // renderer, already set up, is unaffected.
    Host().failingEntries.insert("main");
    EXPECT_FALSE(Yarro::GuiDirect3D11NewFrame());
    // The ImGui frame is still built in full after the failure, so draw data exists and the
    // absence of draws comes from the binding refusing them.
    Host().calls.clear();
    ImGui::NewFrame();
    ImGui::TextUnformatted("Hello");
    ImGui::Render();
    Yarro::GuiDirect3D11RenderDrawData(ImGui::GetDrawData(), &mRenderer);
    EXPECT_EQ(Host().Count("DrawIndexed"), 0u);
}

TEST_F(GuiDirect3D11Test, DrawListsBecomeIndexedDrawsInTheirClipRectanglesWithTheOrthographicProjection) {
    Host().calls.clear();
    Frame();
    const ImDrawData* data = ImGui::GetDrawData();
    size_t commands = 0;
    // ImGui splits each list into commands wherever clip rectangle or texture changes, and each
    // command must become one indexed draw.
    for (int n = 0; n < data->CmdListsCount; n++) {
        commands += static_cast<size_t>(data->CmdLists[n]->CmdBuffer.Size);
    }
    EXPECT_GT(commands, 0u);
    EXPECT_EQ(Host().Count("DrawIndexed"), commands);
    // Buffers and constants are bound once for the frame, however many commands follow. The stride
    // of 20 is ImGui's vertex: 8 bytes of position, 8 of texture coordinates and 4 of colour.
    EXPECT_EQ(Host().Count("IASetIndexBuffer 57 0"), 1u);
    EXPECT_EQ(Host().Count("VSSetConstantBuffers 0 1"), 1u);
    EXPECT_EQ(Host().Count("IASetVertexBuffers 0 stride=20 offset=0"), 1u);
    // The last draw's scissor is the clip rectangle of the window's last command.
    const ImDrawList* last = data->CmdLists[data->CmdListsCount - 1];
    // The recorder keeps the latest scissor, so it can be compared with the last command alone.
    // ClipRect holds left, top, right and bottom, which makes `w` the bottom edge.
    const ImVec4 clip = last->CmdBuffer.back().ClipRect;
    EXPECT_EQ(Host().scissor.left, static_cast<LONG>(clip.x));
    EXPECT_EQ(Host().scissor.bottom, static_cast<LONG>(clip.w));

    // The projection maps the corners of the window's client area to those of clip space.
    for (const auto& map : Host().maps) {
        // The constant buffer is recognised by its size, 16 floats of 4 bytes; other mapped
        // resources are passed over.
        const auto* memory = d3d11_host::ResourceMemory(map.resource);
        if (memory != nullptr && memory->size() == 64) {
            float matrix[16];
            std::memcpy(matrix, memory->data(), sizeof(matrix));
            // With these factors x 0 maps to -1 and x 640 to 640 * 2 / 640 - 1 = 1. The vertical
            // factor is negative because ImGui's y grows downwards: y 0 maps to 1 and y 480 to -1.
            EXPECT_FLOAT_EQ(matrix[0], 2.0f / 640.0f);
            EXPECT_FLOAT_EQ(matrix[5], -2.0f / 480.0f);
            EXPECT_FLOAT_EQ(matrix[12], -1.0f);
            EXPECT_FLOAT_EQ(matrix[13], 1.0f);
        }
    }
}

TEST_F(GuiDirect3D11Test, TheGamesNextDrawBindsItsProgramAndBuffersAgainAfterTheGui) {
    const int fb = mRenderer.CreateFramebuffer();
    mRenderer.UpdateFramebufferParameters(fb, 64, 64, 1, false, true, true, false);
    mRenderer.StartDrawToFramebuffer(fb, 1.0f);
    mRenderer.CreateAndLoadNewShader(kShadeCombiner, Yarro::kShaderNoCustomShader);
    Yarro::CCFeatures features {};
    Yarro::gfx_cc_get_features(kShadeCombiner, Yarro::kShaderNoCustomShader, &features);
    // Three vertices for one triangle. Their values do not matter here, only that the count agrees
    // with the layout.
    std::vector<float> vertices(static_cast<size_t>(Yarro::ExpectedVertexFloats(features)) * 3, 0.5f);
    // This first draw makes the renderer bind its state. The GUI frame then replaces that state on
    // the device, and the second draw has to notice.
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    Frame();
    // Cleared after the GUI frame so that the counts below belong to the second game draw. A
    // renderer still trusting its old record would skip these calls and leave the GUI's state in
    // use.
    Host().calls.clear();
    mRenderer.DrawTriangles(vertices.data(), vertices.size(), 1);
    EXPECT_EQ(Host().Count("IASetInputLayout"), 1u);
    EXPECT_EQ(Host().Count("VSSetShader"), 1u);
    EXPECT_EQ(Host().Count("PSSetShader"), 1u);
    EXPECT_EQ(Host().Count("IASetVertexBuffers"), 1u);
    EXPECT_EQ(Host().Count("OMSetBlendState"), 1u);
    EXPECT_EQ(Host().Count("OMSetDepthStencilState"), 1u);
    EXPECT_EQ(Host().Count("RSSetState"), 1u);
}

TEST_F(GuiDirect3D11Test, WindowMessagesReachTheGuiInput) {
    const HWND window = mWindow.GetWindowHandle();
    ImGuiIO& io = ImGui::GetIO();
    // Mouse messages pack the position into the last parameter, y in the high word and x in the
    // low one.
    Yarro::GuiWin32HandleMessage(window, WM_MOUSEMOVE, 0, (150 << 16) | 70);
    EXPECT_EQ(io.MousePos.x, 70.0f);
    EXPECT_EQ(io.MousePos.y, 150.0f);
    Yarro::GuiWin32HandleMessage(window, WM_RBUTTONDOWN, 0, 0);
    EXPECT_TRUE(io.MouseDown[1]);
    Yarro::GuiWin32HandleMessage(window, WM_RBUTTONUP, 0, 0);
    EXPECT_FALSE(io.MouseDown[1]);
    // A wheel step down: the high word of the first parameter is -120.
    Yarro::GuiWin32HandleMessage(window, WM_MOUSEWHEEL, static_cast<uint64_t>(0xFF880000u), 0);
    // 0xFF88 read as a signed word is -120, one notch. ImGui adds up the wheel until the next
    // frame, and no frame runs in this test.
    EXPECT_EQ(io.MouseWheel, -1.0f);
    Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, 0x11, 0);
    EXPECT_TRUE(io.KeyCtrl);
    // Both Enter keys share virtual key 0x0D. Bit 24, the extended-key bit, tells the keypad's key
    // from the main one, so only the keypad entry may be set.
    Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, 0x0D, 1 << 24);
    EXPECT_TRUE(io.KeysDown[io.KeyMap[ImGuiKey_KeyPadEnter]]);
    EXPECT_FALSE(io.KeysDown[io.KeyMap[ImGuiKey_Enter]]);
    Yarro::GuiWin32HandleMessage(window, WM_KEYUP, 0x11, 0);
    EXPECT_FALSE(io.KeyCtrl);
    // A key code beyond the key table is not taken.
    Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, 100000, 0);
    Yarro::GuiWin32HandleMessage(window, WM_CHAR, 'q', 0);
    // One character in the queue also shows that the key messages before it queued none: text
    // comes from WM_CHAR alone.
    EXPECT_EQ(io.InputQueueCharacters.Size, 1);
    // Messages of another window are not the GUI's.
    Yarro::GuiWin32HandleMessage(reinterpret_cast<HWND>(0x1234), WM_MOUSEMOVE, 0, (1 << 16) | 1);
    // The position from the first message stands; had the foreign message been taken, x would be
    // 1.
    EXPECT_EQ(io.MousePos.x, 70.0f);
}

// The shell's shortcuts and the console's bindings read the key table at SDL's
// scancodes, whichever binding fills it.
TEST_F(GuiDirect3D11Test, KeysLandAtTheScancodesTheShortcutsRead) {
    const HWND window = mWindow.GetWindowHandle();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui looks its named keys up through KeyMap, so the map must hold the same scancodes at
    // which the messages set KeysDown.
    EXPECT_EQ(io.KeyMap[ImGuiKey_Enter], SDL_SCANCODE_RETURN);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Escape], SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(io.KeyMap[ImGuiKey_Tab], SDL_SCANCODE_TAB);
    // A key message reduced to what decides the result: the virtual key, the parameter with the
    // extended bit, and the table index expected from both.
    struct Case {
        uint64_t virtualKey;
        int64_t lParam;
        SDL_Scancode scancode;
    };
    // Letters and digits use their ASCII codes as virtual keys. Control is the one entry that
    // needs the extended bit, which turns the shared code 0x11 into the right-hand key.
    const Case cases[] = {
        { 0x70, 0, SDL_SCANCODE_F1 },
        { 0x7B, 0, SDL_SCANCODE_F12 },
        { 'R', 0, SDL_SCANCODE_R },
        { '0', 0, SDL_SCANCODE_0 },
        { '7', 0, SDL_SCANCODE_7 },
        { 0x1B, 0, SDL_SCANCODE_ESCAPE },
        { 0x11, 1 << 24, SDL_SCANCODE_RCTRL },
        { 0x60, 0, SDL_SCANCODE_KP_0 },
        { 0xC0, 0, SDL_SCANCODE_GRAVE },
    };
    for (const Case& c : cases) {
        Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, c.virtualKey, c.lParam);
        EXPECT_TRUE(io.KeysDown[c.scancode]) << std::hex << c.virtualKey;
        // Releasing each key before the next keeps the table empty, so a later key cannot pass
        // because of an earlier one.
        Yarro::GuiWin32HandleMessage(window, WM_KEYUP, c.virtualKey, c.lParam);
        EXPECT_FALSE(io.KeysDown[c.scancode]) << std::hex << c.virtualKey;
    }
    // Ctrl+R as the shell's reset shortcut sees it.
    Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, 0x11, 1 << 24);
    Yarro::GuiWin32HandleMessage(window, WM_KEYDOWN, 'R', 0);
    // The right Ctrl key sets the general modifier too, so a shortcut need not ask which side was
    // pressed.
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeysDown[SDL_SCANCODE_R]);
}

TEST(GamepadNavigation, TheFirstPadsButtonsAndStickBecomeNavigationInputs) {
    qztest::HeadlessImGui gui;
    ImGuiIO& io = ImGui::GetIO();
    Yarro::NavigationPad pad;
    pad.buttons[SDL_CONTROLLER_BUTTON_A] = true;
    pad.buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = true;
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = 32767;
    pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = 3000;

    Yarro::FeedGamepadNavigation(io, pad);
    // The pad already holds buttons, yet nothing is passed on until the configuration flag is set
    // below.
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_Activate], 0.0f) << "navigation by gamepad is off";

    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    Yarro::FeedGamepadNavigation(io, pad);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_Activate], 1.0f);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_Cancel], 0.0f);
    // One shoulder button feeds two inputs, since ImGui uses it both to change focus and to slow
    // down value changes.
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_FocusPrev], 1.0f);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_TweakSlow], 1.0f);
    // A full deflection of 32767 scales to 1, and the opposite direction stays 0. The vertical
    // value of 3000 is about 9 percent of the range and is dropped.
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_LStickRight], 1.0f);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_LStickLeft], 0.0f);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_LStickDown], 0.0f) << "inside the dead zone";
    EXPECT_NE(io.BackendFlags & ImGuiBackendFlags_HasGamepad, 0);

    // No pad at all must clear the inputs as well as the flag; otherwise a button held while the
    // pad goes away would stay pressed.
    Yarro::FeedGamepadNavigation(io, std::nullopt);
    EXPECT_EQ(io.NavInputs[ImGuiNavInput_Activate], 0.0f);
    EXPECT_EQ(io.BackendFlags & ImGuiBackendFlags_HasGamepad, 0);
}

TEST_F(GuiDirect3D11Test, TheDisplayTakesTheClientAreaAndTimeMovesOn) {
    // The fixture opened the window at 640 by 480, so these values show that the size is read anew
    // for each frame.
    Host().clientWidth = 800;
    Host().clientHeight = 600;
    Yarro::GuiWin32NewFrame();
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 800.0f);
    EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 600.0f);
    EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
}

// A window with a line of text, so that a frame has something to draw.
class TextWindow : public Corran::GuiWindow {
  public:
    TextWindow() : GuiWindow("gOpenWindows.Text", "Text") {}

    // Submits its window without asking whether it is open and calls none of the element hooks
    // below, so those can stay empty.
    void Draw() override {
        ImGui::Begin("Text");
        ImGui::TextUnformatted("Hello");
        ImGui::End();
    }

  protected:
    void InitElement() override {}
    void UpdateElement() override {}
    void DrawElement() override {}
};

TEST(GuiDirect3D11Binding, BackEndOneBindsTheGuiToTheWin32WindowAndTheDirect3D11Device) {
    // No headless GUI is created here: Yarro3dGui has to bring its own ImGui context, which the
    // last line expects to be gone.
    qztest::ContextScope context;
    d3d11_host::ResetHost();
    auto clock = std::make_shared<qztest::StepClock>();
    Yarro::GfxWindowBackendDXGI window { clock };
    window.Init("Quorvane", "DirectX 11", false, 640, 480, 100, 100);
    Yarro::GfxRenderingAPIDX11 renderer { &window, [](size_t& numFloats, const Yarro::CCFeatures& features, bool,
                                                      bool) {
                                             numFloats = Yarro::ExpectedVertexFloats(features);
                                             return std::optional<std::string>("float4 PSMain() : SV_Target { return 1; }");
                                         } };
    renderer.Init();
    Yarro::Yarro3dGui gui({ std::make_shared<TextWindow>() });
    // The final 1 selects the back end that the binding names below confirm. The order here is
    // window, context, device, unlike GuiDirect3D11Init, which takes the device first.
    gui.Init({ window.GetWindowHandle(), renderer.GetContext(), renderer.GetDevice(), 1 });
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_STREQ(io.BackendPlatformName, "quorvane_win32");
    EXPECT_STREQ(io.BackendRendererName, "quorvane_direct3d11");

    Corran::WindowEvent event {};
    // Carries the message as x 30, y 40, packed like the real one, through the GUI's public event
    // entry.
    event.Win32 = { window.GetWindowHandle(), WM_MOUSEMOVE, 0, (40 << 16) | 30 };
    gui.HandleWindowEvent(event);
    EXPECT_EQ(io.MousePos.x, 30.0f);
    EXPECT_EQ(io.MousePos.y, 40.0f);

    // A new window is measured in its first frame and drawn from the second.
    gui.StartFrame();
    gui.EndFrame();
    // Drops what start-up and the first frame recorded, so that the draws counted come from the
    // second frame.
    Host().calls.clear();
    gui.StartFrame();
    gui.EndFrame();
    EXPECT_GT(Host().Count("DrawIndexed"), 0u);
    // Runs while renderer and window are still alive. The `io` reference above belongs to the
    // context that ends here and must not be used afterwards.
    gui.ShutdownBackends();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

} // namespace

}  // namespace gui_direct3_d11_test
