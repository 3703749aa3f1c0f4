// The menu window: its block in the middle of the work area, the remembered header
// and sidebar selections, the column layout, and the disabled state of entries.
#include "MenuFixture.h"

#include "corran/window/gui/GuiWindow.h"

#include <gtest/gtest.h>

namespace menu_window_test {

namespace {

// Builds a real port menu through MenuFixture, draws frames without a person at the controls and
// compares ImGui's own window objects, widget options and console variables with expected values.
// Tests first add sidebar entries and widgets and set console variables, then call mShell.Step(),
// which draws one frame, and only then look at the results. Console variables are the channel in
// both directions: they choose the header, the sidebar entry, the lockout and the popped-out
// state, and the menu writes some of them back. Counters and positions are captured by reference
// in widget functions, so a frame has to run before they mean anything.
struct BlockCase {
    ImVec2 display;
    ImVec2 block;
};

// The display size is the test parameter and goes to the fixture's constructor, because it has to
// be known before the first frame lays out the block.
class MenuBlockTest : public qztest::MenuFixture, public testing::WithParamInterface<BlockCase> {
  protected:
    MenuBlockTest() : MenuFixture(GetParam().display) {}
};

TEST_P(MenuBlockTest, TheBlockKeepsToNinetyPercentAndAWideAspect) {
    AddSidebar("General");
    mShell.Step();
    ImGuiWindow* block = ChildWindow("Menu Block");
    ASSERT_NE(block, nullptr);
    // For the 1920 by 1080 case this is 1728 by 972, nine tenths of both sides, which leaves a
    // margin of 96 pixels left and right and 54 above and below.
    EXPECT_FLOAT_EQ(block->Size.x, GetParam().block.x);
    EXPECT_FLOAT_EQ(block->Size.y, GetParam().block.y);
    // Centred in the menu window, which covers the whole work area.
    EXPECT_FLOAT_EQ(block->Pos.x, (GetParam().display.x - GetParam().block.x) / 2.0f);
    EXPECT_FLOAT_EQ(block->Pos.y, (GetParam().display.y - GetParam().block.y) / 2.0f);
}

// The last three displays leave the plain nine-tenths rule. At 1920 by 600 the block keeps the
// full height and its width is 600 * 1.77 = 1062; 1280 by 720 is filled completely; at 1200 by 900
// the width is kept whole and only the height shrinks, to 810.
INSTANTIATE_TEST_SUITE_P(Displays, MenuBlockTest,
                         testing::Values(BlockCase { { 1920, 1080 }, { 1728, 972 } },
                                         BlockCase { { 1920, 600 }, { 1062, 600 } },
                                         BlockCase { { 1280, 720 }, { 1280, 720 } },
                                         BlockCase { { 1200, 900 }, { 1200, 810 } }));

class MenuWindowTest : public qztest::MenuFixture {};

TEST_F(MenuWindowTest, WithoutAStoredHeaderTheFirstHeaderIsShownAndRemembered) {
    CVarClear("gSettings.Menu.ActiveHeader");
    mShell.Step();
    // The expected name is read from the menu's own order, so adding or reordering headers does
    // not break the test.
    const std::string expected = mMenu->headerOrder.front();
    EXPECT_STREQ(CVarGetString("gSettings.Menu.ActiveHeader", ""), expected.c_str());
}

TEST_F(MenuWindowTest, AnUnknownSidebarNameShowsTheFirstEntryWithoutRewritingTheVariable) {
    AddSidebar("General");
    AddSidebar("Audio");
    int generalDraws = 0;
    int audioDraws = 0;
    AddWidget("General", "general", WidgetType::Custom).SetCustomFunction([&](WidgetInfo&) { generalDraws++; });
    AddWidget("Audio", "audio", WidgetType::Custom).SetCustomFunction([&](WidgetInfo&) { audioDraws++; });
    // "Gone" matches neither entry. The fallback concerns only what is drawn: the stored name has
    // to survive the frame, so it is read again afterwards.
    CVarSetString("gSettings.Menu.TestSidebarSection", "Gone");
    mShell.Step();
    EXPECT_EQ(generalDraws, 1);
    EXPECT_EQ(audioDraws, 0);
    EXPECT_STREQ(CVarGetString("gSettings.Menu.TestSidebarSection", ""), "Gone");

    CVarSetString("gSettings.Menu.TestSidebarSection", "Audio");
    mShell.Step();
    // Still 1 from the first frame: once "Audio" is selected, the function of "General" no longer
    // runs.
    EXPECT_EQ(generalDraws, 1);
    EXPECT_EQ(audioDraws, 1);
}

TEST_F(MenuWindowTest, UpdateFunctionsRunOnlyForTheShownSidebarEntry) {
    AddSidebar("General");
    AddSidebar("Audio");
    int generalUpdates = 0;
    int audioUpdates = 0;
    RegisterMenuUpdateFunction([&] { generalUpdates++; }, "Test", "General");
    RegisterMenuUpdateFunction([&] { audioUpdates++; }, "Test", "Audio");
    mShell.Steps(2);
    // The registered functions hold references to the two local counters, so they are taken out of
    // the registry before those counters go out of scope.
    MenuUpdateFunctions().erase("Test");
    EXPECT_EQ(generalUpdates, 2);
    EXPECT_EQ(audioUpdates, 0);
}

// Where the first entries of a two-column sidebar entry's columns are drawn.
struct ColumnStarts {
    ImVec2 left;
    ImVec2 right;
};

class ColumnLayoutTest : public qztest::MenuFixture {
  protected:
    // Draws a single frame with one custom widget in column 0 and one in column 1, and returns
    // where each began. The widget functions refer to the local starts, so the frame has to be
    // drawn before the return.
    ColumnStarts DrawTwoColumns() {
        AddSidebar("Columns", 2);
        ColumnStarts starts;
        AddWidget("Columns", "left", WidgetType::Custom, 0).SetCustomFunction([&](WidgetInfo&) {
            // Taken before the text is drawn, since ImGui::Text moves the cursor on to the next
            // line.
            starts.left = ImGui::GetCursorScreenPos();
            ImGui::Text("left");
        });
        AddWidget("Columns", "right", WidgetType::Custom, 1).SetCustomFunction([&](WidgetInfo&) {
            starts.right = ImGui::GetCursorScreenPos();
            ImGui::Text("right");
        });
        mShell.Step();
        return starts;
    }
};

TEST_F(ColumnLayoutTest, TwoColumnEntriesStandSideBySide) {
    const ColumnStarts starts = DrawTwoColumns();
    EXPECT_FLOAT_EQ(starts.left.y, starts.right.y);
    EXPECT_GT(starts.right.x, starts.left.x + 200.0f);
    EXPECT_NE(ChildWindow("Columns Settings Column 1"), nullptr);
}

TEST_F(ColumnLayoutTest, ANarrowMenuDrawsEveryColumnIntoOne) {
    // The width has to change before DrawTwoColumns draws its frame. ImGui keeps a window object
    // once it was created, so a wide frame drawn earlier could leave the second column's child
    // window behind for the check below.
    mShell.Window().width = 700;
    const ColumnStarts starts = DrawTwoColumns();
    EXPECT_FLOAT_EQ(starts.left.x, starts.right.x);
    EXPECT_GT(starts.right.y, starts.left.y);
    EXPECT_EQ(ChildWindow("Columns Settings Column 1"), nullptr);
}

TEST_F(MenuWindowTest, ReasonsAndTheRaceLockoutMakeTheDisabledTooltip) {
    AddSidebar("Graphics");
    WidgetInfo& widget = AddWidget("Graphics", "Refresh", WidgetType::Custom);
    // The reasons are pushed on each drawn frame without looking at the menu's disabledMap. As the
    // second tooltip names each of them once, the list must not carry over from one frame to the
    // next.
    widget.SetPreDrawFunction([](WidgetInfo& self) {
        self.activeDisables.push_back(DisableOption::MatchRefreshRateEnabled);
        self.activeDisables.push_back(DisableOption::AdvancedResolutionDisabled);
    });
    CVarSetInteger("gSettings.DisableChanges", 1);
    mShell.Step();
    const UIWidgets::WidgetOptions& options = *widget.options;
    EXPECT_TRUE(options.disabled);
    EXPECT_STREQ(options.disabledTooltip, "This setting is disabled because: \n\n- Match Refresh Rate is Enabled\n- "
                                          "Advanced Resolution is Disabled\n- Race Lockout Active");

    // Without the lockout only the reasons remain.
    CVarSetInteger("gSettings.DisableChanges", 0);
    mShell.Step();
    EXPECT_STREQ(options.disabledTooltip, "This setting is disabled because: \n\n- Match Refresh Rate is Enabled\n- "
                                          "Advanced Resolution is Disabled");
}

TEST_F(MenuWindowTest, TheLockoutMarkOfAnEntryWithoutPreDrawGoesWithTheLockout) {
    AddSidebar("General");
    WidgetInfo& locked = AddWidget("General", "Locked", WidgetType::Custom, 0);
    // The two widgets go into different columns. A column is a vector of WidgetInfo, so a second
    // entry in the same column could move the first one and leave the reference locked dangling.
    WidgetInfo& free = AddWidget("General", "Free", WidgetType::Custom, 1);
    free.raceLockout = false;
    CVarSetInteger("gSettings.DisableChanges", 1);
    mShell.Step();
    EXPECT_TRUE(locked.options->disabled);
    EXPECT_STREQ(locked.options->disabledTooltip, "This setting is disabled because: \n\n- Race Lockout Active");
    EXPECT_FALSE(free.options->disabled);

    CVarSetInteger("gSettings.DisableChanges", 0);
    mShell.Step();
    EXPECT_FALSE(locked.options->disabled);
    EXPECT_STREQ(locked.options->disabledTooltip, "");
}

TEST_F(MenuWindowTest, ABuildersOwnDisabledMarkStays) {
    AddSidebar("General");
    WidgetInfo& widget = AddWidget("General", "Fixed", WidgetType::Custom);
    widget.raceLockout = false;
    widget.options->disabled = true;
    widget.options->disabledTooltip = "Needs a restart";
    // Two frames, because a mark that the menu wrongly took for its own would be cleared when the
    // state is worked out again. The builder's text and flag have to outlast that.
    mShell.Steps(2);
    EXPECT_TRUE(widget.options->disabled);
    EXPECT_STREQ(widget.options->disabledTooltip, "Needs a restart");
}

TEST_F(MenuWindowTest, ReasonsAreEvaluatedOnlyWhileTheMenuIsDrawn) {
    AddSidebar("General");
    // A reference into the map, so the checks below see the value the menu holds at that moment
    // and not a copy.
    const disabledInfo& matchRefresh = mMenu->disabledMap.at(DisableOption::MatchRefreshRateEnabled);
    EXPECT_FALSE(matchRefresh.active) << "false until the first drawn frame";
    CVarSetInteger("gSettings.MatchRefreshRate", 1);
    mShell.Step();
    EXPECT_TRUE(matchRefresh.active);

    mMenu->Hide();
    CVarSetInteger("gSettings.MatchRefreshRate", 0);
    mShell.Step();
    EXPECT_TRUE(matchRefresh.active) << "the closed menu keeps the last drawn frame's values";
    mMenu->Show();
    mShell.Step();
    EXPECT_FALSE(matchRefresh.active);
}

TEST_F(MenuWindowTest, PoppingOutOpensAFreeWindowAndPoppingBackStoresItsSize) {
    AddSidebar("General");
    // Size and position are set before the variable asks for the free window, so its first frame
    // already uses them.
    mMenu->poppedSize = { 900.0f, 500.0f };
    mMenu->poppedPos = { 40.0f, 30.0f };
    CVarSetInteger("gSettings.Menu.Popout", 1);
    mShell.Step();
    ImGuiWindow* window = ImGui::FindWindowByName("Main Menu");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Size.x, 900.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, 30.0f);
    EXPECT_TRUE(mMenu->popped);

    CVarSetInteger("gSettings.Menu.Popout", 0);
    mShell.Step();
    EXPECT_FALSE(mMenu->popped);
    EXPECT_FLOAT_EQ(CVarGetFloat("gSettings.Menu.PoppedWidth", 0.0f), 900.0f);
    EXPECT_FLOAT_EQ(CVarGetFloat("gSettings.Menu.PoppedHeight", 0.0f), 500.0f);
    // The window pointer is still good, as ImGui keeps the same object for the same name. Back in
    // the menu's place it spans the full 1280 pixels again.
    EXPECT_FLOAT_EQ(window->Size.x, 1280.0f);
}

// A free window at the display's own size: its title bar takes the top rows, and the
// header row (tabs, search box, icon buttons) stands below it.
class PoppedMenuTest : public qztest::MenuFixture {
  protected:
    PoppedMenuTest() : MenuFixture({ 1280.0f, 800.0f }) {}
};

TEST_F(PoppedMenuTest, TheHeaderRowStandsBelowTheTitleBar) {
    AddSidebar("General");
    mMenu->poppedSize = { 1280.0f, 800.0f };
    CVarSetInteger("gSettings.Menu.Popout", 1);
    mShell.Step();
    ImGuiWindow* window = ImGui::FindWindowByName("Main Menu");
    ASSERT_NE(window, nullptr);
    const float titleBottom = window->TitleBarRect().Max.y;
    // Without a visible title bar the checks below would hold for a header row at the very top, so
    // its height is established first.
    ASSERT_GT(titleBottom, window->Pos.y);
    ImGuiWindow* block = ChildWindow("Menu Block");
    ImGuiWindow* headerRow = ChildWindow("Header Selection");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(headerRow, nullptr);
    EXPECT_GE(block->Pos.y, titleBottom);
    EXPECT_GE(headerRow->Pos.y, titleBottom);
    EXPECT_LE(block->Pos.y + block->Size.y, window->Pos.y + window->Size.y + 0.5f);
}

TEST_F(PoppedMenuTest, StartedPoppedOutTheStoredGeometryAppliesWithinTheDisplay) {
    CVarSetFloat("gSettings.Menu.PoppedWidth", 900.0f);
    CVarSetFloat("gSettings.Menu.PoppedHeight", 100000.0f);
    CVarSetFloat("gSettings.Menu.PoppedPos.x", 200.0f);
    CVarSetFloat("gSettings.Menu.PoppedPos.y", -50.0f);
    CVarSetInteger("gSettings.Menu.Popout", 1);
    // The menu is built anew after the variables are set, since popped has to be true before any
    // frame is drawn. The fixture's mMenu still points to the old menu and is replaced as well.
    QuorvaneGui::Destroy();
    QuorvaneGui::SetupMenu();
    mMenu = QuorvaneGui::portMenu;
    mMenu->Show();
    ASSERT_TRUE(mMenu->popped);
    mShell.Step();
    ImGuiWindow* window = ImGui::FindWindowByName("Main Menu");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Size.x, 900.0f);
    // The width of 900 and the x of 200 fit into 1280 by 800 and stay. The height of 100000 is cut
    // to 800, and the y of -50 is raised to 0.
    EXPECT_FLOAT_EQ(window->Size.y, 800.0f);
    EXPECT_FLOAT_EQ(window->Pos.x, 200.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, 0.0f);
    // Afterwards the user moves and sizes it.
    mShell.Step();
    EXPECT_FLOAT_EQ(window->Size.x, 900.0f);
}

} // namespace

// The default window: the header row is wider than the block and its scroll bar
// brings the last item into view.
class SmallMenuTest : public qztest::MenuFixture {
  protected:
    SmallMenuTest() : MenuFixture({ 640.0f, 480.0f }) {}

    // Plays a left-button drag over seven frames. The pointer rests on the start for one frame
    // before the press, so ImGui knows what it hovers, and the release gets a frame of its own.
    // From x 0 to 200 the pointer passes 50, 100, 150 and 200.
    void Drag(ImVec2 from, ImVec2 to) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = from;
        mShell.Step();
        io.MouseDown[0] = true;
        mShell.Step();
        for (int step = 1; step <= 4; step++) {
            io.MousePos = ImVec2(from.x + (to.x - from.x) * step / 4.0f, from.y + (to.y - from.y) * step / 4.0f);
            mShell.Step();
        }
        io.MouseDown[0] = false;
        mShell.Step();
    }
};

TEST_F(SmallMenuTest, DraggingTheHeaderRowsScrollBarRevealsItsLastItem) {
    AddSidebar("General");
    // ImGui sizes scroll bars from the content measured in the frame before, so the range is only
    // known in the second frame.
    mShell.Steps(2);
    ImGuiWindow* row = ChildWindow("Header Selection");
    ASSERT_NE(row, nullptr);
    // With a range of zero the last check would compare 0 with 0 and pass without any dragging.
    ASSERT_GT(row->ScrollMax.x, 0.0f) << "the row fits: " << row->ContentSize.x << " in " << row->Size.x;
    ASSERT_TRUE(row->ScrollbarX) << "the row has no scroll bar to drag";
    const ImRect bar = ImGui::GetWindowScrollbarRect(row, ImGuiAxis_X);
    // The drag starts just inside the left end, where the grab sits while nothing is scrolled, and
    // ends 200 pixels past the bar, so the scroll position is held at its maximum.
    Drag(ImVec2(bar.Min.x + 4.0f, bar.GetCenter().y), ImVec2(bar.Max.x + 200.0f, bar.GetCenter().y));
    EXPECT_FLOAT_EQ(row->Scroll.x, row->ScrollMax.x);
}

}  // namespace menu_window_test
