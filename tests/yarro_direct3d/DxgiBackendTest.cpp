// The DXGI window back-end driven through the recording stand-in of Win32 and DXGI.
#include "support/StepClock.h"
#include "support/ContextFixture.h"
#include "support/DeckFixtures.h"
#include "support/LogCapture.h"

#include "corran/audio/HResultException.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/FileDropMgr.h"
#include "yarro/backends/d3d11_host/host_recorder.h"
#include "yarro/backends/gfx_dxgi.h"

#include <gtest/gtest.h>

namespace dxgi_backend_test {

namespace {

using d3d11_host::Host;
using Yarro::GfxWindowBackendDXGI;

// Drives the window back-end by sending it window messages and calling its methods, then compares
// the calls the recording host noted and the values the callbacks collected. A test usually
// adjusts the host, calls Open, sends messages and reads the result back; the swap chain tests
// also create a device and the factory first. The host is global state reset before each test,
// while the clock, the context and the callback records belong to the fixture. Window geometry,
// focus and capture carry over from one message to the next, so the order of the sends matters.
class DxgiBackendTest : public testing::Test {
  protected:
    // The host is cleared first because the tests count recorded calls exactly, and leftovers of
    // an earlier test would change the counts. The control deck and the drop manager are needed by
    // the tests that send focus and file drop messages.
    void SetUp() override {
        d3d11_host::ResetHost();
        mContext.Get()->InitControlDeck(std::make_shared<qztest::TestDeck>());
        mContext.Get()->InitFileDropMgr();
    }

    // The callbacks are registered after Init, so the records start with what happens once the
    // window is open.
    void Open(int32_t x = 100, int32_t y = 100, bool fullscreen = false) {
        mBackend.Init("Quorvane", "DirectX 11", fullscreen, 640, 480, x, y);
        mBackend.SetKeyboardCallbacks(Record(mKeysDown), Record(mKeysUp), [this] { mAllKeysUp++; });
        mBackend.SetMouseCallbacks(Record(mButtonsDown), Record(mButtonsUp));
        mBackend.SetFullscreenChangedCallback([this](bool on) { mFullscreenChanges.push_back(on); });
    }

    // Goes straight to the window procedure without passing through the message queue;
    // HandleEvents is tested with Host().messages instead. Open has to come first, as it provides
    // the window handle.
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return d3d11_host::SendToWindow(mBackend.GetWindowHandle(), msg, wParam, lParam);
    }

    // Builds a callback that appends its values to the given vector in order of arrival, so a test
    // can compare both the codes and their sequence.
    static std::function<bool(int32_t)> Record(std::vector<int32_t>& into) {
        return [&into](int32_t value) {
            into.push_back(value);
            return true;
        };
    }

    // The factory and a device that the test's device function accepts.
    void CreateSwapChainWith(IUnknown* device) {
        // The device function accepts at the first try, so no software fallback happens here. The
        // factory has to exist before the swap chain is created from it.
        mBackend.CreateFactoryAndDevice(false, 11, nullptr, [](auto*, bool) { return true; });
        mBackend.CreateSwapChain(device, nullptr);
    }

    qztest::ContextScope mContext;
    // Shared with the back-end, so a test can move time forward through now and read the waits
    // back from sleeps.
    std::shared_ptr<qztest::StepClock> mClock = std::make_shared<qztest::StepClock>();
    GfxWindowBackendDXGI mBackend { mClock };
    std::vector<int32_t> mKeysDown;
    std::vector<int32_t> mKeysUp;
    std::vector<int32_t> mButtonsDown;
    std::vector<int32_t> mButtonsUp;
    std::vector<bool> mFullscreenChanges;
    int mAllKeysUp = 0;
};

// A stand-in device for swap chain tests: made by the stand-in's own factory function.
class StandInDevice {
  public:
    // Looks the creation function up by name, as a program that loads d3d11.dll at run time does,
    // and keeps the device and its context in counted references.
    StandInDevice() {
        auto create = reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(
            reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"d3d11.dll"), "D3D11CreateDevice")));
        D3D_FEATURE_LEVEL level {};
        create(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
               device.ReleaseAndGetAddressOf(), &level, context.ReleaseAndGetAddressOf());
    }
    Yarro::ComRef<ID3D11Device> device;
    Yarro::ComRef<ID3D11DeviceContext> context;
};

TEST_F(DxgiBackendTest, InitOpensTheGameWindowClassWithTheTitleAndTheClientAreaAtThePosition) {
    Open(200, 150);
    EXPECT_EQ(Host().Count("RegisterClassExW Q64GAME style=3"), 1u);
    // The stand-in's overlapped frame is 8 pixels a side and 31 above.
    ASSERT_EQ(Host().Count("CreateWindowExW"), 1u);
    // The position given is that of the client area, so the frame is subtracted: 200 - 8 = 192 and
    // 150 - 31 = 119. The outer size is 640 + 2 * 8 = 656 by 480 + 31 + 8 = 519.
    EXPECT_EQ(Host().Matching("CreateWindowExW")[0],
              "CreateWindowExW Q64GAME \"Quorvane (DirectX 11)\" style=0xcf0000 192 119 656 519");
    EXPECT_EQ(Host().Count("RegisterRawInputDevices page=1 usage=2 flags=0x100"), 1u);
    EXPECT_EQ(Host().Count("DragAcceptFiles 1"), 1u);
    EXPECT_EQ(Host().Count("GetProcAddress CreateDXGIFactory1"), 1u);
    EXPECT_EQ(Host().Count("GetProcAddress CreateDXGIFactory2"), 1u);
    uint32_t refresh = 0;
    mBackend.GetActiveWindowRefreshRate(refresh);
    EXPECT_EQ(refresh, 60u);
}

TEST_F(DxgiBackendTest, AWindowSavedOutsideEveryMonitorOpensAtOneHundred) {
    // No monitor contains this position, so the client area falls back to 100, 100, which the
    // frame turns into 92, 69.
    Open(-5000, -5000);
    EXPECT_EQ(Host().Matching("CreateWindowExW")[0],
              "CreateWindowExW Q64GAME \"Quorvane (DirectX 11)\" style=0xcf0000 92 69 656 519");
}

TEST_F(DxgiBackendTest, ASavedSizeLargerThanTheMonitorOpensAtTheMonitorsSize) {
    Host().monitors = { { { 0, 0, 1920, 1080 }, true, 60 } };
    // The height is -20 converted to unsigned, as a damaged setting would arrive. The width is cut
    // to 1920, giving 1936 with the frame, and x moves to 0 so that it fits. The height ends at
    // 240, which is 279 with the frame.
    mBackend.Init("Quorvane", "DirectX 11", false, 100000, static_cast<uint32_t>(-20), 100, 100);
    // The client area: the whole width from the monitor's left edge, the least height.
    EXPECT_EQ(Host().Matching("CreateWindowExW")[0],
              "CreateWindowExW Q64GAME \"Quorvane (DirectX 11)\" style=0xcf0000 -8 69 1936 279");
}

TEST_F(DxgiBackendTest, SizeAndMoveMessagesUpdateTheGeometryAndFollowTheMonitor) {
    Host().monitors = { { { 0, 0, 1920, 1080 }, true, 60 }, { { 1920, 0, 3840, 1080 }, false, 144 } };
    Open();
    // Both messages pack two 16-bit values into lParam: width or x in the low word, height or y in
    // the high word.
    Send(WM_SIZE, 0, (480 << 16) | 640);
    Send(WM_MOVE, 0, (100 << 16) | 2000);
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    mBackend.GetDimensions(width, height, x, y);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 100);
    uint32_t refresh = 0;
    mBackend.GetActiveWindowRefreshRate(refresh);
    // At x = 2000 the window lies on the second monitor, which begins at 1920, so its 144 replaces
    // the 60 of the first.
    EXPECT_EQ(refresh, 144u);
}

TEST_F(DxgiBackendTest, AFailedDisplaySettingsQueryKeepsTheRefreshRate) {
    // The second monitor reports a rate of 0. Moving the window onto it must leave the 75 of the
    // first in place.
    Host().monitors = { { { 0, 0, 1920, 1080 }, true, 75 }, { { 1920, 0, 3840, 1080 }, false, 0 } };
    Open();
    Send(WM_SIZE, 0, (480 << 16) | 640);
    Send(WM_MOVE, 0, (100 << 16) | 2000);
    uint32_t refresh = 0;
    mBackend.GetActiveWindowRefreshRate(refresh);
    EXPECT_EQ(refresh, 75u);
}

TEST_F(DxgiBackendTest, KeysReachTheCallbacksAsSetOneScancodes) {
    Open();
    // The scancode is in bits 16 to 23 of lParam and bit 24 marks an extended key: 0x1D with that
    // bit set becomes 0x11D. In the key-up message the two top bits are key state and must not
    // leak into the code, which is 0x57 = 87.
    Send(WM_KEYDOWN, 0, static_cast<LPARAM>(0x011D0001));
    Send(WM_KEYUP, 0, static_cast<LPARAM>(0xC0570001));
    // Keys with Alt are not handled here.
    Send(WM_SYSKEYDOWN, 0, static_cast<LPARAM>(0x20380001));
    EXPECT_EQ(mKeysDown, (std::vector<int32_t> { 0x11D }));
    EXPECT_EQ(mKeysUp, (std::vector<int32_t> { 87 }));
    // 0x104 is WM_SYSKEYDOWN: the message is passed on to the default procedure, so Windows keeps
    // its own handling of Alt combinations.
    EXPECT_EQ(Host().Count("DefWindowProcW 0x104"), 1u);
}

TEST_F(DxgiBackendTest, MouseButtonsSetTheirStateAndCallBack) {
    Open();
    Send(WM_LBUTTONDOWN);
    Send(WM_RBUTTONDOWN);
    // The high word of wParam tells which extra button it was. Button 2 is reported as index 4,
    // after left 0 and right 2; the value 3 in the next message names neither extra button, so it
    // changes no state and calls nothing.
    Send(WM_XBUTTONDOWN, WPARAM { 2 } << 16);
    Send(WM_XBUTTONUP, WPARAM { 3 } << 16);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(mButtonsDown, (std::vector<int32_t> { 0, 2, 4 }));
    EXPECT_EQ(mButtonsUp, (std::vector<int32_t> { 0 }));
    EXPECT_FALSE(mBackend.GetMouseState(0));
    EXPECT_TRUE(mBackend.GetMouseState(2));
    EXPECT_TRUE(mBackend.GetMouseState(4));
    EXPECT_FALSE(mBackend.GetMouseState(5));
}

TEST_F(DxgiBackendTest, WheelMessagesStoreWholeNotchesReadOnce) {
    Open();
    // A notch is 120 units. 60 is half a notch and is stored as 0, while -240 gives -2. The cast
    // to 16 bits keeps the sign bit inside the high word, from which the back-end has to read a
    // signed value.
    Send(WM_MOUSEWHEEL, WPARAM { static_cast<uint16_t>(60) } << 16);
    Send(WM_MOUSEHWHEEL, WPARAM { static_cast<uint16_t>(-240) } << 16);
    // Starting from 9 shows that GetMouseWheel writes both outputs, even when the value is 0.
    float x = 9.0f;
    float y = 9.0f;
    mBackend.GetMouseWheel(x, y);
    EXPECT_EQ(x, -2.0f);
    EXPECT_EQ(y, 0.0f);
    Send(WM_MOUSEWHEEL, WPARAM { 240 } << 16);
    mBackend.GetMouseWheel(x, y);
    EXPECT_EQ(y, 2.0f);
    // The read before this one cleared the stored wheel values, so a second read without a new
    // message gives 0.
    mBackend.GetMouseWheel(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(DxgiBackendTest, FocusLossBlocksGameInputOnlyWithoutBackgroundInputs) {
    Open();
    auto deck = mContext.Get()->GetControlDeck();
    // The variable is not set yet, and unset counts as background inputs being allowed, so losing
    // the focus blocks nothing.
    Send(WM_KILLFOCUS);
    EXPECT_FALSE(deck->IsBlockingGameInput());

    mContext.CVars()->SetInteger("gAllowBackgroundInputs", 0);
    Send(WM_KILLFOCUS);
    EXPECT_TRUE(deck->IsBlockingGameInput());
    Send(WM_SETFOCUS);
    EXPECT_FALSE(deck->IsBlockingGameInput());
}

TEST_F(DxgiBackendTest, CloseAndEndingSessionStopTheWindowWithoutDestroyingIt) {
    Open();
    // wParam 0 says that the session is not ending after all, for instance because another program
    // refused, so the window keeps running.
    Send(WM_ENDSESSION, 0);
    EXPECT_TRUE(mBackend.IsRunning());
    Send(WM_ENDSESSION, 1);
    EXPECT_FALSE(mBackend.IsRunning());
}

TEST_F(DxgiBackendTest, HandleEventsDispatchesUntilTheQuitMessage) {
    Open();
    const HWND window = mBackend.GetWindowHandle();
    // The quit message sits between two key presses. The first key is dispatched, the quit ends
    // the loop, and the second key stays in the queue as the one message left.
    Host().messages = { { window, WM_KEYDOWN, 0, 0x001E0001, 0, {} },
                        { window, WM_QUIT, 0, 0, 0, {} },
                        { window, WM_KEYDOWN, 0, 0x00300001, 0, {} } };
    mBackend.HandleEvents();
    EXPECT_EQ(mKeysDown, (std::vector<int32_t> { 0x1E }));
    EXPECT_FALSE(mBackend.IsRunning());
    EXPECT_EQ(Host().messages.size(), 1u);
}

TEST_F(DxgiBackendTest, ActivationChangesReleaseEveryKey) {
    Open();
    // Key-up messages go to whichever window has the focus, so a key held while switching away
    // would otherwise stay pressed.
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(mAllKeysUp, 1);
}

TEST_F(DxgiBackendTest, DroppedFilesReachTheDropManager) {
    Open();
    Host().droppedFile = "C:\\mods\\pack.v2k";
    Send(WM_DROPFILES, 0x1234);
    EXPECT_EQ(mContext.Get()->GetFileDropMgr()->GetDroppedFile(), "C:\\mods\\pack.v2k");
}

TEST_F(DxgiBackendTest, ReleasingTheCaptureStartsCursorTrackingFromWhereTheCursorIs) {
    Open();
    Send(WM_MOUSEMOVE);
    mBackend.SetMouseCapture(true);
    // The cursor moves while captured. Releasing has to take this place as the new starting point,
    // or the first delta would contain the jump.
    Host().cursor = { 300, 200 };
    mBackend.SetMouseCapture(false);
    EXPECT_EQ(Host().Count("ClipCursor none"), 1u);
    EXPECT_EQ(Host().Count("ReleaseCapture"), 1u);
    int32_t dx = 7;
    int32_t dy = 7;
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Measured from 300, 200, the cursor has moved by 310 - 300 = 10 and 195 - 200 = -5.
    Host().cursor = { 310, 195 };
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -5);
}

TEST_F(DxgiBackendTest, CaptureConfinesTheCursorToTheMiddleAndHidesIt) {
    Open();
    // The middle is computed from the client geometry, so size and position are set before the
    // capture: 100 + 640 / 2 = 420 and 50 + 480 / 2 = 290. The clip rectangle reaches one pixel to
    // either side.
    Send(WM_SIZE, 0, (480 << 16) | 640);
    Send(WM_MOVE, 0, (50 << 16) | 100);
    Host().cursorCounter = 1;
    mBackend.SetMouseCapture(true);
    EXPECT_EQ(Host().Count("ClipCursor 419 289 421 291"), 1u);
    // Windows hides the cursor once its display counter is below zero, so from 1 it takes two
    // steps down to reach -1.
    EXPECT_EQ(Host().cursorCounter, -1);
    EXPECT_EQ(Host().Count("SetCapture"), 1u);
    // Focus coming back confines the cursor again.
    Send(WM_SETFOCUS);
    EXPECT_EQ(Host().Count("ClipCursor 419 289 421 291"), 2u);
}

TEST_F(DxgiBackendTest, ShowingTheCursorGivesUpAfterFifteenCalls) {
    Open();
    // Fifteen calls cannot bring -100 up to 0. The limit keeps the loop finite when the counter is
    // far off; from -2 below, two calls are enough.
    Host().cursorCounter = -100;
    mBackend.SetCursorVisibility(true);
    EXPECT_EQ(Host().Count("ShowCursor 1"), 15u);
    Host().cursorCounter = -2;
    mBackend.SetCursorVisibility(true);
    EXPECT_EQ(Host().cursorCounter, 0);
}

TEST_F(DxgiBackendTest, CapturedMotionComesFromRawInputOnlyWhileFocused) {
    Open();
    // Raw motion counts only with both focus and capture, so the focus message is sent before the
    // capture.
    Send(WM_SETFOCUS);
    mBackend.SetMouseCapture(true);
    Host().currentInput.header.dwType = RIM_TYPEMOUSE;
    Host().currentInput.data.mouse.lLastX = 5;
    Host().currentInput.data.mouse.lLastY = -3;
    // Two messages of 5, -3 add up to 10, -6 until GetMouseDelta reads and clears the sum.
    Send(WM_INPUT);
    Send(WM_INPUT);
    int32_t dx = 0;
    int32_t dy = 0;
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -6);
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 0);

    Send(WM_KILLFOCUS);
    // The capture is still requested here, but without focus the motion is dropped and not saved
    // for later.
    Send(WM_INPUT);
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(DxgiBackendTest, BufferedRawInputIsDrainedGrowingTheBufferAsNeeded) {
    Open();
    Send(WM_SETFOCUS);
    mBackend.SetMouseCapture(true);
    // A batch of many records needs a larger buffer than the first growth step.
    d3d11_host::Recorder::RawBatch batch;
    for (int i = 0; i < 10; i++) {
        RAWINPUT record {};
        record.header.dwType = RIM_TYPEMOUSE;
        // Records in a raw input buffer follow one another by their own dwSize, so the size must
        // match the bytes appended below.
        record.header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWMOUSE);
        record.data.mouse.lLastX = 1;
        record.data.mouse.lLastY = 2;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        batch.bytes.insert(batch.bytes.end(), bytes, bytes + record.header.dwSize);
    }
    batch.count = 10;
    Host().rawBatches.push_back(batch);
    // Type 1 is a keyboard record, so the message's own input adds no motion. The expected 10 and
    // 20 come from the batch alone: ten records of 1 and 2.
    Host().currentInput.header.dwType = 1;
    Send(WM_INPUT);
    int32_t dx = 0;
    int32_t dy = 0;
    mBackend.GetMouseDelta(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 20);
    EXPECT_TRUE(Host().rawBatches.empty());
}

TEST_F(DxgiBackendTest, AFailingRawInputReadStopsDraining) {
    Open();
    Host().lastError = 5;
    // A count of -1 is how the buffered read reports failure. Two are queued so that a loop which
    // went on after the first would show up as a second read.
    Host().rawBatches.push_back({ {}, -1 });
    Host().rawBatches.push_back({ {}, -1 });
    const uint32_t before = Host().rawBufferReads;
    // The capture has to start before the message is sent, because the error is printed while the
    // message is handled.
    testing::internal::CaptureStderr();
    Send(WM_INPUT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: 5\n");
    EXPECT_EQ(Host().rawBufferReads - before, 1u);
}

TEST_F(DxgiBackendTest, FullscreenCoversTheMonitorAndLeavingRestoresTheSavedGeometry) {
    Open();
    // The saved geometry differs from the 640 by 480 the window opened with, which shows that
    // leaving fullscreen reads the configuration and does not just return to the earlier size.
    mContext.Config()->SetInt("Window.Width", 800);
    mContext.Config()->SetInt("Window.Height", 600);
    mContext.Config()->SetInt("Window.PositionX", 40);
    mContext.Config()->SetInt("Window.PositionY", 60);
    mBackend.SetFullscreen(true);
    EXPECT_EQ(d3d11_host::WindowStyle(mBackend.GetWindowHandle()), static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(Host().Count("SetWindowPos 0 0 1920 1080 flags=0x20"), 1u);
    mBackend.SetFullscreen(false);
    // 800 by 600 at 40, 60 with the frame added: 40 - 8 = 32, 60 - 31 = 29, 800 + 16 = 816 and 600
    // + 39 = 639.
    EXPECT_EQ(Host().Count("SetWindowPos 32 29 816 639 flags=0x20"), 1u);
    EXPECT_EQ(Host().Count("ShowWindow 9"), 1u);
    EXPECT_EQ(mFullscreenChanges, (std::vector<bool> { true, false }));
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    mBackend.GetDimensions(width, height, x, y);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(x, 40);
}

TEST_F(DxgiBackendTest, LeavingFullscreenMaximizesAWindowThatWasMaximized) {
    Open();
    Host().windowMaximized = true;
    mBackend.SetFullscreen(true);
    mBackend.SetFullscreen(false);
    EXPECT_EQ(Host().Count("ShowWindow 3"), 1u);
    // The flags tell SetWindowPos to ignore position and size, so the zeros move nothing and just
    // the frame change is applied. The window is maximized again, and the saved geometry is not
    // restored.
    EXPECT_EQ(Host().Count("SetWindowPos 0 0 0 0 flags=0x23"), 1u);
    EXPECT_EQ(Host().Count("ShowWindow 9"), 0u);
}

TEST_F(DxgiBackendTest, StartingFullscreenDoesNotNotify) {
    Open(100, 100, true);
    EXPECT_TRUE(mBackend.IsFullscreen());
    EXPECT_TRUE(mFullscreenChanges.empty());
}

TEST_F(DxgiBackendTest, PrimaryMonitorRectangleStartsAtTheOrigin) {
    Open();
    // The primary monitor comes second in the list and the other lies at a negative x, so it has
    // to be found by its flag and not by its place.
    Host().monitors = { { { -1280, 0, 0, 1024 }, false, 60 }, { { 0, 0, 2560, 1440 }, true, 60 } };
    const auto rect = mBackend.GetPrimaryMonitorRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, 2560);
    EXPECT_EQ(rect.height, 1440);
    Host().monitors = { { { 0, 0, 10, 10 }, false, 60 } };
    // With no monitor marked as primary the result has width 0.
    EXPECT_EQ(mBackend.GetPrimaryMonitorRect().width, 0);
}

TEST_F(DxgiBackendTest, FactoryCapabilitiesChooseTheSwapChain) {
    StandInDevice device;
    Open();
    CreateSwapChainWith(device.device.Get());
    ASSERT_EQ(Host().swapChains.size(), 1u);
    EXPECT_EQ(Host().swapChains[0].SwapEffect, DXGI_SWAP_EFFECT_FLIP_DISCARD);
    EXPECT_EQ(Host().swapChains[0].Flags,
              UINT { DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT | DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING });
    // The value 2 is DXGI_MWA_NO_ALT_ENTER, which stops DXGI from switching fullscreen on
    // Alt+Enter by itself; fullscreen stays with the back-end.
    EXPECT_EQ(Host().Count("MakeWindowAssociation 2"), 1u);
    // The requested latency of 2 is applied at once, waiting on the new object once.
    EXPECT_EQ(Host().swapChainLatencies, (std::vector<UINT> { 2 }));
    EXPECT_EQ(Host().latencyWaits, 1u);
    EXPECT_TRUE(mBackend.CanDisableVsync());
}

TEST_F(DxgiBackendTest, AnOldFactoryGivesASequentialSwapChainWithoutTearing) {
    StandInDevice device;
    Host().factoryVersion = 2;
    // Has to be set before Open, as Init already looks up both factory functions.
    Host().missingProcs = { "CreateDXGIFactory2" };
    Open();
    CreateSwapChainWith(device.device.Get());
    EXPECT_EQ(Host().Count("CreateDXGIFactory1"), 1u);
    EXPECT_EQ(Host().swapChains[0].SwapEffect, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
    EXPECT_EQ(Host().swapChains[0].Flags, 0u);
    // Disabling vsync depends on tearing support, which this factory does not offer.
    EXPECT_FALSE(mBackend.CanDisableVsync());
    // Without the waitable object the latency goes to the device.
    EXPECT_EQ(Host().deviceLatencies, (std::vector<UINT> { 2 }));
    EXPECT_EQ(Host().latencyWaits, 0u);
}

TEST_F(DxgiBackendTest, PresentationTearsWithoutVsyncAndPacesToTheTarget) {
    StandInDevice device;
    Open();
    CreateSwapChainWith(device.device.Get());
    mContext.CVars()->SetInteger("gSettings.VsyncEnabled", 0);
    // Without vsync the interval is 0, the one value DXGI permits together with the tearing flag.
    // The variable is read at each present, so the change takes effect without a new swap chain.
    mBackend.SwapBuffersBegin();
    mContext.CVars()->SetInteger("gSettings.VsyncEnabled", 1);
    mBackend.SwapBuffersBegin();
    ASSERT_EQ(Host().presents.size(), 2u);
    EXPECT_EQ(Host().presents[0].syncInterval, 0u);
    EXPECT_EQ(Host().presents[0].flags, DXGI_PRESENT_ALLOW_TEARING);
    EXPECT_EQ(Host().presents[1].syncInterval, 1u);
    EXPECT_EQ(mClock->sleeps.size(), 1u);
}

TEST_F(DxgiBackendTest, AFailedPresentRaisesTheResult) {
    StandInDevice device;
    Open();
    CreateSwapChainWith(device.device.Get());
    Host().failingCalls = { "Present" };
    testing::internal::CaptureStderr();
    // The failing result is printed to stderr and also thrown, so a failed present does not pass
    // unnoticed into the next frame.
    EXPECT_THROW(mBackend.SwapBuffersBegin(), Corran::HResultException);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: 0x80004005\n");
}

TEST_F(DxgiBackendTest, LoweringTheLatencyDrainsTheQueueBeforeTheNewValue) {
    StandInDevice device;
    Open();
    CreateSwapChainWith(device.device.Get());
    // Creating the swap chain already applied a latency of 2 and waited once, so these records are
    // emptied to count just what follows.
    Host().swapChainLatencies.clear();
    Host().latencyWaits = 0;
    mBackend.SetMaxFrameLatency(1);
    mBackend.SwapBuffersEnd();
    // Going from 2 to 1 takes two waits instead of one: the extra wait uses up the frame that the
    // larger queue still allowed.
    EXPECT_EQ(Host().swapChainLatencies, (std::vector<UINT> { 1, 1 }));
    EXPECT_EQ(Host().latencyWaits, 2u);
    // Afterwards one wait per frame.
    mBackend.SwapBuffersEnd();
    EXPECT_EQ(Host().latencyWaits, 3u);
    mBackend.SetMaxFrameLatency(3);
    mBackend.SwapBuffersEnd();
    // Raising the latency leaves nothing to drain, so 3 is recorded once and the frame has its
    // usual single wait.
    EXPECT_EQ(Host().swapChainLatencies, (std::vector<UINT> { 1, 1, 3 }));
    EXPECT_EQ(Host().latencyWaits, 4u);
}

TEST_F(DxgiBackendTest, DeviceCreationFallsBackToSoftwareAndEndsTheProgramWhenBothFail) {
    Open();
    std::vector<bool> tries;
    // The function succeeds only when asked for the software device, so it is called first with
    // false and then with true.
    mBackend.CreateFactoryAndDevice(false, 11, nullptr, [&](auto*, bool software) {
        tries.push_back(software);
        return software;
    });
    EXPECT_EQ(tries, (std::vector<bool> { false, true }));

    qztest::LogCapture log;
    tries.clear();
    // Ending the process appears as a ProcessExit exception on the recording host, which lets the
    // test go on and check the log and the message box.
    EXPECT_THROW(mBackend.CreateFactoryAndDevice(false, 11, nullptr,
                                                 [&](auto*, bool software) {
                                                     tries.push_back(software);
                                                     return false;
                                                 }),
                 d3d11_host::ProcessExit);
    EXPECT_EQ(tries, (std::vector<bool> { false, true }));
    EXPECT_TRUE(log.Has(spdlog::level::critical, "Creating D3D renderer failed. Exiting"));
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    EXPECT_EQ(Host().messageBoxes[0].text, "Creating D3D renderer failed. Exiting");
    EXPECT_EQ(Host().messageBoxes[0].caption, "Error");
    EXPECT_EQ(Host().messageBoxes[0].owner, mBackend.GetWindowHandle());
}

TEST_F(DxgiBackendTest, FailuresWithAMessageShowItBeforeRaising) {
    try {
        GfxWindowBackendDXGI::ThrowIfFailedWithMessage(E_OUTOFMEMORY, nullptr, "Failed to create vertex buffer.");
        // Reached only if nothing was thrown; without it a call that returned normally would skip
        // the checks in the handler.
        FAIL() << "no exception";
    } catch (const Corran::HResultException& e) {
        EXPECT_EQ(e.GetResult(), E_OUTOFMEMORY);
        EXPECT_STREQ(e.what(), "Failed to create vertex buffer. HRESULT failure: 0x8007000E");
    }
    ASSERT_EQ(Host().messageBoxes.size(), 1u);
    // The box puts the result on its own paragraph, while the exception text keeps it on one line.
    // Both carry the same code, 0x8007000E for E_OUTOFMEMORY.
    EXPECT_EQ(Host().messageBoxes[0].text, "Failed to create vertex buffer.\n\nHRESULT: 0x8007000E");
    EXPECT_NO_THROW(GfxWindowBackendDXGI::ThrowIfFailedWithMessage(S_OK, nullptr, "fine"));
}

TEST_F(DxgiBackendTest, TimeCountsFromInitOnThePacingClock) {
    Open();
    // The clock counts in steps of 100 nanoseconds, so 25,000,000 of them are 2.5 seconds after
    // Init.
    mClock->now += 25'000'000;
    EXPECT_DOUBLE_EQ(mBackend.GetTime(), 2.5);
}

} // namespace

}  // namespace dxgi_backend_test
