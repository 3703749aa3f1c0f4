// The graphics debugger, its break point in the interpreter's run loop and its exports.
#include "InterpreterFixture.h"
#include "libquillon/bridge/gfxdebuggerbridge.h"
#include "support/ContextFixture.h"
#include "support/HeadlessGameWindow.h"
#include "support/WindowFixtures.h"
#include "yarro/debug/GfxDebugger.h"

#include <gmock/gmock.h>

namespace qztest {
namespace debugger_test {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A game window whose only working part is its debugger.
class DebuggerWindow : public HeadlessGameWindow {
  public:
    // A null second argument is enough here, because these tests use the window only as the place
    // where the exports look for a debugger.
    DebuggerWindow() : HeadlessGameWindow(std::make_shared<TestGui>(), nullptr) {}

    // Returns null until a test assigns the field, which is how one window can stand first for a
    // game without a debugger and then for one with it.
    std::shared_ptr<Yarro::GfxDebugger> GetGfxDebugger() override { return debugger; }


    std::shared_ptr<Yarro::GfxDebugger> debugger;
};

TEST(GfxDebuggerTest, DebuggingStartsOnlyWithAList) {
    Yarro::GfxDebugger debugger;
    EXPECT_FALSE(debugger.IsDebugging());
    EXPECT_FALSE(debugger.IsDebuggingRequested());
    // A request only raises a flag. Debugging proper waits for a list, and handing one over on the
    // next step also clears the request, so the two states do not overlap here.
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
    // The argument is the path of commands that leads to the current one. It matches only when the
    // inspected list is its single entry: a longer path, another list and an empty path all fail.
    EXPECT_TRUE(debugger.HasBreakPoint({ list }));
    EXPECT_FALSE(debugger.HasBreakPoint({ list, other }));
    EXPECT_FALSE(debugger.HasBreakPoint({ other }));
    EXPECT_FALSE(debugger.HasBreakPoint({}));
}

class DebuggerRunTest : public InterpreterTest {
  protected:
    DebuggerRunTest() {
        Open();
        // The field's initialiser runs before the constructor body, so the debugger already exists
        // when it is handed over here. The tests keep the same shared object and can arm it after
        // the interpreter has it.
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
    // The root records 10 and then calls the inspected list. Its first command is now reached one
    // level deep, so it is no break and 11 is recorded too.
    root.Probe(10).Call(4, inspected).End(4);
    debugger->DebugDisplayList(inspected.Data());
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11));
}

TEST_F(DebuggerRunTest, WithoutDebuggingEveryCommandRuns) {
    DisplayList list;
    list.Probe(10).End(4);
    // A pending request must not stop the run: no list has been handed over, so there is nothing
    // to break on.
    debugger->RequestDebugging();
    RunFrame(list);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST(GfxDebuggerExportsTest, WithoutAGameWindowTheExportsDoNothing) {
    EXPECT_FALSE(GfxDebuggerIsDebugging());
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested());
    // With no context set up yet, the request and the null list have to return quietly.
    GfxDebuggerRequestDebugging();
    GfxDebuggerDebugDisplayList(nullptr);

    ContextScope context;
    context.Get()->InitWindow(std::make_shared<FakeWindow>(std::make_shared<TestGui>(), nullptr));
    // This window is not a game window, so the request has no debugger to reach and is dropped, as
    // the next query shows.
    GfxDebuggerRequestDebugging();
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested());
    EXPECT_FALSE(GfxDebuggerIsDebugging());
}

TEST(GfxDebuggerExportsTest, TheExportsReachTheGameWindowsDebugger) {
    ContextScope context;
    auto window = std::make_shared<DebuggerWindow>();
    context.Get()->InitWindow(window);
    EXPECT_FALSE(GfxDebuggerIsDebuggingRequested()) << "a window without a debugger";

    // Assigned after the window was installed: the exports must ask the window again on each call
    // instead of keeping the null they got above.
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

}  // namespace debugger_test
} // namespace qztest
