// The graphics debugger, its break point in the interpreter's run loop and its exports.
#include "InterpreterFixture.h"
#include "libquillon/bridge/gfxdebuggerbridge.h"
#include "support/ContextFixture.h"
#include "support/WindowFixtures.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/debug/GfxDebugger.h"

#include <gmock/gmock.h>

namespace qztest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A game window whose only working part is its debugger.
class DebuggerWindow : public Yarro::Yarro3dWindow {
  public:
    DebuggerWindow() : Yarro::Yarro3dWindow(std::make_shared<TestGui>(), nullptr) {}

    std::shared_ptr<Yarro::GfxDebugger> GetGfxDebugger() override { return debugger; }

    void Init() override {}
    void Close() override {}
    void RenderClearedFrame() override {}
    void SetupFrame() override {}
    void EndFrame() override {}
    bool StartFrame() override { return true; }
    void HandleEvents() override {}
    void SetCursorVisibility(bool) override {}
    uint32_t GetWidth() override { return 640; }
    uint32_t GetHeight() override { return 480; }
    float GetCurrentAspectRatio() override { return 4.0f / 3.0f; }
    int32_t GetPosX() override { return 0; }
    int32_t GetPosY() override { return 0; }
    void SetMousePos(Corran::Coords) override {}
    Corran::Coords GetMousePos() override { return { 0, 0 }; }
    Corran::Coords GetMouseDelta() override { return { 0, 0 }; }
    Corran::CoordsF GetMouseWheel() override { return { 0, 0 }; }
    bool GetMouseState(uint32_t) override { return false; }
    void SetMouseCapture(bool) override {}
    bool IsMouseCaptured() override { return false; }
    uint32_t GetCurrentRefreshRate() override { return 60; }
    bool IsBackendSdlOpenGl() override { return true; }
    bool CanDisableVerticalSync() override { return true; }
    void SetResolutionMultiplier(float) override {}
    void SetMsaaLevel(uint32_t) override {}
    void SetFullscreen(bool) override {}
    bool IsFullscreen() override { return false; }
    bool IsRunning() override { return true; }
    const char* GetKeyName(int32_t) override { return ""; }
    uintptr_t GetGameFramebufferTexture() override { return 0; }
    void SetWindowGeometry(bool, uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetFullscreenKeepPosition(bool, uint32_t, uint32_t) override {}
    void SetDimensions(uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetSizeKeepPosition(uint32_t, uint32_t) override {}
    Corran::WindowRect GetPrimaryMonitorRect() override { return { 0, 0, 1920, 1080 }; }

    std::shared_ptr<Yarro::GfxDebugger> debugger;
};

TEST(GfxDebuggerTest, DebuggingStartsOnlyWithAList) {
    Yarro::GfxDebugger debugger;
    EXPECT_FALSE(debugger.IsDebugging());
    EXPECT_FALSE(debugger.IsDebuggingRequested());
    debugger.RequestDebugging();
    EXPECT_TRUE(debugger.IsDebuggingRequested());
    EXPECT_FALSE(debugger.IsDebugging());

    Gfx list[2] = {};
    debugger.DebugDisplayList(list);
    EXPECT_TRUE(debugger.IsDebugging());
    EXPECT_FALSE(debugger.IsDebuggingRequested());
    EXPECT_EQ(debugger.GetDebugList(), list);
}

TEST(GfxDebuggerTest, TheBreakPointIsTheListsFirstCommand) {
    Yarro::GfxDebugger debugger;
    Gfx list[2] = {};
    Gfx other[1] = {};
    debugger.DebugDisplayList(list);
    EXPECT_TRUE(debugger.HasBreakPoint({ list }));
    EXPECT_FALSE(debugger.HasBreakPoint({ list, other }));
    EXPECT_FALSE(debugger.HasBreakPoint({ other }));
    EXPECT_FALSE(debugger.HasBreakPoint({}));
}

class DebuggerRunTest : public InterpreterTest {
  protected:
    DebuggerRunTest() {
        Open();
        interpreter->SetGfxDebugger(debugger);
    }

    std::shared_ptr<Yarro::GfxDebugger> debugger = std::make_shared<Yarro::GfxDebugger>();
};

TEST_F(DebuggerRunTest, ARunOfTheInspectedListStopsBeforeItsFirstCommand) {
    DisplayList list;
    list.Probe(10).End(4);
    debugger->DebugDisplayList(list.Data());
    RunFrame(list);
    EXPECT_THAT(Probes(), IsEmpty());
    // The frame still finishes.
    EXPECT_EQ(gfx.log.Count("StartFrame"), 1u);
}

TEST_F(DebuggerRunTest, TheInspectedListCalledFromAnotherListIsNotABreak) {
    DisplayList inspected;
    inspected.Probe(11).End(4);
    DisplayList root;
    root.Probe(10).Call(4, inspected).End(4);
    debugger->DebugDisplayList(inspected.Data());
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11));
}

TEST_F(DebuggerRunTest, WithoutDebuggingEveryCommandRuns) {
    DisplayList list;
    list.Probe(10).End(4);
    debugger->RequestDebugging();
    RunFrame(list);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST(GfxDebuggerExportsTest, WithoutAGameWindowTheExportsDoNothing) {
    EXPECT_FALSE(GfxDebuggerIsDebugging());
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested());
    GfxDebuggerRequestDebugging();
    GfxDebuggerDebugDisplayList(nullptr);

    ContextScope context;
    context.Get()->InitWindow(std::make_shared<FakeWindow>(std::make_shared<TestGui>(), nullptr));
    GfxDebuggerRequestDebugging();
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested());
    EXPECT_FALSE(GfxDebuggerIsDebugging());
}

TEST(GfxDebuggerExportsTest, TheExportsReachTheGameWindowsDebugger) {
    ContextScope context;
    auto window = std::make_shared<DebuggerWindow>();
    context.Get()->InitWindow(window);
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested()) << "a window without a debugger";

    window->debugger = std::make_shared<Yarro::GfxDebugger>();
    GfxDebuggerRequestDebugging();
    EXPECT_TRUE(GfxDebuggerIsDebuggingRequested());
    Gfx list[1] = {};
    GfxDebuggerDebugDisplayList(list);
    EXPECT_TRUE(GfxDebuggerIsDebugging());
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested());
    EXPECT_TRUE(window->debugger->HasBreakPoint({ list }));
}

} // namespace
} // namespace qztest
