// The event debugger over the context's event system with the port's events: every
// event with its listener count,
// the callers (never recorded) and the listeners in call order with their priority
// names, and the whole window disabled while changes are.
#include "support/HeadlessGui.h"
#include "support/NullPortHooks.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/DevTools/EventDebugger.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <string>

namespace event_debugger_test {

namespace {

// Tests the event debugger in two ways. The fixture draws the window's element straight into a
// headless ImGui and compares positions in the logged text, after events and listeners were
// registered through the event bridge. The shell test shows the real window, clicks its buttons at
// computed positions and reads the nodes' open state from ImGui's storage. Expected headers are
// built with EventHeader, whose exact format the first test pins with literal strings.
void Ignore(void*) {}

// The window's contents, drawn where a test puts them.
class OpenEventDebugger : public EventDebugger::EventDebuggerWindow {
  public:
    using EventDebugger::EventDebuggerWindow::DrawElement;
    using EventDebugger::EventDebuggerWindow::EventDebuggerWindow;
    using EventDebugger::EventDebuggerWindow::InitElement;
};

class EventDebuggerTest : public qztest::NullPortHooksTest {
  protected:
    // The window's text, every tree node open; whether its last item was disabled.
    std::string Shown() {
        // The disabled flag is read inside the lambda, straight after DrawElement: ImGui keeps
        // data for the last submitted item only, so anything drawn later would replace it.
        return mGui.LoggedText([&] {
            mWindow.DrawElement();
            mLastItemDisabled = (GImGui->LastItemData.InFlags & ImGuiItemFlags_Disabled) != 0;
        });
    }

    qztest::HeadlessImGui mGui;
    OpenEventDebugger mWindow { "gOpenWindows.EventDebugger", "Event Debugger" };
    bool mLastItemDisabled = false;
};

TEST(EventDebuggerText, HeadersAndPriorityNames) {
    EXPECT_EQ(EventDebugger::EventHeader("OnMapLoad", 4, 2), "OnMapLoad (ID: 4) [2]");
    // A null name must give a printable header, not a crash.
    EXPECT_EQ(EventDebugger::EventHeader(nullptr, 0, 0), "Unknown (ID: 0) [0]");
    EXPECT_STREQ(EventDebugger::PriorityLabel(0), "Low");
    EXPECT_STREQ(EventDebugger::PriorityLabel(1), "Normal");
    EXPECT_STREQ(EventDebugger::PriorityLabel(2), "High");
    // Numbers on either side of 0..2 give an empty string, not null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(EventDebugger::PriorityLabel(3), "");
    EXPECT_STREQ(EventDebugger::PriorityLabel(-1), "");
}

TEST_F(EventDebuggerTest, ListsEveryEventWithItsListenersNewestFirstAmongEqualPriorities) {
    const EventID quiet = EventSystemRegisterEvent("QuietEvent");
    const EventID busy = EventSystemRegisterEvent("BusyEvent");
    // The priorities are registered as 1, 1, 2, 0 so that the expected order (low, newer, older,
    // high) is neither the registration order nor its reverse.
    EventSystemRegisterListener(busy, Ignore, 1, "older.cpp", 10);
    EventSystemRegisterListener(busy, Ignore, 1, "newer.cpp", 20);
    EventSystemRegisterListener(busy, Ignore, 2, "high.cpp", 30);
    EventSystemRegisterListener(busy, Ignore, 0, "low.cpp", 40);
    int dummy = 0;
    // The event is really raised once, so the caller count of 0 checked below holds even for an
    // event that has been called.
    EventSystemCallEvent(busy, &dummy, "raiser.cpp", 5, "raiser.cpp:5");

    const std::string quietHeader = EventDebugger::EventHeader("QuietEvent", quiet, 0);
    const std::string busyHeader = EventDebugger::EventHeader("BusyEvent", busy, 4);
    const std::string open = Shown();
    EXPECT_NE(open.find(quietHeader), std::string::npos) << open;
    const size_t busyAt = open.find(busyHeader);
    ASSERT_NE(busyAt, std::string::npos) << open;
    EXPECT_NE(open.find("Total Callers Registered: 0", busyAt), std::string::npos) << open;
    EXPECT_NE(open.find("Total Listeners Registered: 4", busyAt), std::string::npos) << open;
    const size_t low = open.find("low.cpp:40");
    const size_t newer = open.find("newer.cpp:20");
    const size_t older = open.find("older.cpp:10");
    const size_t high = open.find("high.cpp:30");
    ASSERT_NE(low, std::string::npos) << open;
    EXPECT_LT(low, newer);
    EXPECT_LT(newer, older);
    EXPECT_LT(older, high);
    // The search is case-sensitive, so "Low" and "High" can't be satisfied by the file names
    // low.cpp and high.cpp.
    for (const char* name : { "Low", "Normal", "High" }) {
        EXPECT_NE(open.find(name, low), std::string::npos) << name;
    }
    const size_t quietAt = open.find(quietHeader);
    EXPECT_NE(open.find("Total Listeners Registered: 0", quietAt), std::string::npos) << open;
}

TEST_F(EventDebuggerTest, DisabledChangesDrawEverythingDisabled) {
    EventSystemRegisterEvent("SomeEvent");
    Shown();
    EXPECT_FALSE(mLastItemDisabled);
    CVarSetInteger("gSettings.DisableChanges", 1);
    Shown();
    EXPECT_TRUE(mLastItemDisabled);
    // The fixture has no TearDown of its own, so the test removes the variable itself.
    CVarClear("gSettings.DisableChanges");
}

// Whether the event's node in the shell's window is open now.
bool NodeOpen(const char* name, EventID id) {
    // Null until the window has been drawn once, which then counts as closed. The header is built
    // with 0 listeners and the node's ID is hashed from that text, so this helper works only for
    // events without listeners.
    ImGuiWindow* window = ImGui::FindWindowByName("Event Debugger");
    const std::string header = EventDebugger::EventHeader(name, id, 0);
    return window != nullptr && window->DC.StateStorage->GetInt(window->GetID(header.c_str()), 0) != 0;
}

TEST(EventDebuggerShell, ExpandAllOpensEveryNodeOnTheNextFrameAndCollapseAllClosesThem) {
    qztest::HeadlessShell shell;
    ASSERT_TRUE(shell.Context().Get()->InitEventSystem());
    const EventID first = EventSystemRegisterEvent("FirstEvent");
    const EventID second = EventSystemRegisterEvent("SecondEvent");
    auto window = std::make_shared<EventDebugger::EventDebuggerWindow>("gOpenWindows.EventDebugger", "Event Debugger");
    shell.Bind({ window });
    window->Show();
    // The window must have been drawn before it is resized by name, because ImGui ignores a size
    // set for a name it doesn't know yet.
    shell.Steps(2);
    // Wide enough for "Collapse All" beside "Expand All": a narrower window has it below.
    ImGui::SetWindowSize("Event Debugger", ImVec2(800.0f, 400.0f));
    shell.Step();
    EXPECT_FALSE(NodeOpen("FirstEvent", first));
    ImGuiWindow* drawn = ImGui::FindWindowByName("Event Debugger");
    ASSERT_NE(drawn, nullptr);
    // The position where the window's contents begin, so the first button's top left corner; 5
    // pixels further in both directions lands inside it.
    const ImVec2 start = drawn->DC.CursorStartPos;
    shell.Click(ImVec2(start.x + 5.0f, start.y + 5.0f));
    // The click only requests the change; the nodes take it over when they are drawn in the
    // following frame, hence one more step before looking.
    shell.Step();
    EXPECT_TRUE(NodeOpen("FirstEvent", first));
    EXPECT_TRUE(NodeOpen("SecondEvent", second));
    // "Collapse All" stands beside it on the same line.
    const float collapseX = start.x + ImGui::CalcTextSize("Expand All").x + 20.0f + ImGui::GetStyle().ItemSpacing.x;
    shell.Click(ImVec2(collapseX + 10.0f, start.y + 5.0f));
    shell.Step();
    EXPECT_FALSE(NodeOpen("FirstEvent", first));
    EXPECT_FALSE(NodeOpen("SecondEvent", second));
}

} // namespace

}  // namespace event_debugger_test
