// Drawing single menu entries: malformed entries are logged and skipped, pre-draw
// functions hide entries, windows are embedded while closed, and the back-end boxes
// list what the window offers.
#include "MenuFixture.h"

#include "corran/config/Config.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace menu_draw_item_test {

namespace {

// Draws hand-made menu entries one frame at a time and judges them by what they leave behind: log
// lines, callback counts, settings and the entry's own fields. Entry makes a widget, a test alters
// its fields, and Draw or Click passes it to MenuDrawItem on mMenu, whose disabledMap supplies the
// reasons for disabling. The window tests also register a CountingWindow with the shell, so that
// contents drawn by the menu can be counted.
class CountingWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    // Goes up by one for each DrawElement call, whoever makes it.
    int contentDraws = 0;

  protected:
    void DrawElement() override { contentDraws++; }
    void InitElement() override {}
    void UpdateElement() override {}
};

class MenuDrawItemTest : public testing::Test {
  protected:
    void SetUp() override { mShell.Bind(); }

    // A lone entry of the given kind, drawn in a frame of its own.
    bool Draw(WidgetInfo& widget) {
        bool changed = false;
        // RenderedText takes a function without a result, so the answer of MenuDrawItem is carried
        // out through the captured flag. The text itself is not used here.
        qztest::RenderedText([&] { changed = mMenu.MenuDrawItem(widget, ThemeColorId::LightBlue); });
        return changed;
    }

    // Goes through AddWidget so that the entry gets the options object matching its type. The
    // return is by value: the scratch menu dies at the end of this function, and a reference into
    // it would dangle.
    static WidgetInfo Entry(const std::string& name, WidgetType type) {
        QuorvaneGui::QuorvaneMenu menu("", "Scratch");
        menu.AddHeader("H", "gTest.Sidebar");
        menu.AddSidebarEntry("H", "S", 1);
        WidgetPath path { "H", "S", 0 };
        return menu.AddWidget(path, name, type);
    }

    // Members are built in this order and destroyed in reverse, so the shell is there before the
    // menu and outlives it.
    qztest::HeadlessShell mShell;
    QuorvaneGui::QuorvaneMenu mMenu { "gOpenWindows.Menu", "Port Menu" };
    qztest::LogCapture mLog;
};

struct MissingPointerCase {
    WidgetType type;
    const char* message;
};

class MissingPointerTest : public MenuDrawItemTest, public testing::WithParamInterface<MissingPointerCase> {};

TEST_P(MissingPointerTest, APlainEntryWithoutItsValueIsLoggedEveryFrameAndSkipped) {
    WidgetInfo widget = Entry("Plain", GetParam().type);
    // The null pointer must have the type that the kind of entry expects, or the draw would fail
    // on the type and not on the null. Combobox and int slider get an int pointer, the float
    // slider passes here too but is given a float pointer below, and the checkbox keeps what Entry
    // gave it.
    if (GetParam().type != WidgetType::Checkbox) {
        widget.valuePointer = static_cast<int32_t*>(nullptr);
    }
    if (GetParam().type == WidgetType::SliderFloat) {
        widget.valuePointer = static_cast<float*>(nullptr);
    }
    int postDraws = 0;
    widget.postDrawFunction = [&](WidgetInfo&) { postDraws++; };
    Draw(widget);
    Draw(widget);
    // Two frames give two log lines, so the message is not held back after the first. The
    // post-draw function is skipped both times.
    EXPECT_EQ(mLog.Count(spdlog::level::err, GetParam().message), 2u);
    EXPECT_EQ(postDraws, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissingPointerTest,
    testing::Values(
        MissingPointerCase { WidgetType::Checkbox, "Checkbox Widget requires a value pointer, currently nullptr" },
        MissingPointerCase { WidgetType::Combobox, "Combobox Widget requires a value pointer, currently nullptr" },
        MissingPointerCase { WidgetType::SliderInt, "int32 Slider Widget requires a value pointer, currently nullptr" },
        MissingPointerCase { WidgetType::SliderFloat,
                             "float Slider Widget requires a value pointer, currently nullptr" }));

TEST_F(MenuDrawItemTest, AValueOfTheWrongKindIsLoggedAndNothingElseRuns) {
    WidgetInfo widget = Entry("Scale", WidgetType::SliderFloat);
    int32_t wrong = 3;
    // The pointer is valid but has the wrong type for a float slider, which is a different failure
    // from a null one.
    widget.valuePointer = &wrong;
    bool postDrawn = false;
    widget.postDrawFunction = [&](WidgetInfo&) { postDrawn = true; };
    EXPECT_FALSE(Draw(widget));
    // Only the start of the message is matched, since what follows is the text of the error
    // itself.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "Failed to draw menu item \"Scale\" due to: "), 1u)
        << mLog.Text();
    EXPECT_FALSE(postDrawn);
}

TEST_F(MenuDrawItemTest, APreDrawThatHidesTheEntrySuppressesItsPostDraw) {
    WidgetInfo widget = Entry("Hidden", WidgetType::Custom);
    int drawn = 0;
    widget.SetCustomFunction([&](WidgetInfo&) { drawn++; });
    widget.postDrawFunction = [&](WidgetInfo&) { drawn++; };
    widget.SetPreDrawFunction([](WidgetInfo& self) { self.hidden = true; });
    Draw(widget);
    EXPECT_EQ(drawn, 0);

    // Without a pre-draw function the hidden field is not consulted.
    widget.preDrawFunction = nullptr;
    // The field is still true from the first draw, yet both functions now run: one count from the
    // custom function and one from the post-draw, which makes 2.
    Draw(widget);
    EXPECT_EQ(drawn, 2);
}

TEST_F(MenuDrawItemTest, APreDrawStartsFromAClearState) {
    WidgetInfo widget = Entry("Reset", WidgetType::Custom);
    // Leftovers such as an earlier frame could have set. All three must be gone by the time the
    // pre-draw function looks at them.
    widget.hidden = true;
    widget.options->disabled = true;
    widget.activeDisables = { DisableOption::SaveNotLoaded };
    bool sawClear = false;
    widget.SetPreDrawFunction(
        [&](WidgetInfo& self) { sawClear = !self.hidden && !self.options->disabled && self.activeDisables.empty(); });
    widget.raceLockout = false;
    Draw(widget);
    EXPECT_TRUE(sawClear);
    EXPECT_FALSE(widget.options->disabled);
}

// Clicks the entry: frames to place it, one with the button down over it, one with
// it released.
void Click(MenuDrawItemTest& test, WidgetInfo& widget, const std::function<bool(WidgetInfo&)>& draw) {
    ImRect box;
    // The entry's place on screen is known only once it has been drawn, so the post-draw function
    // records the last item's rectangle. This replaces any post-draw function the entry had, and
    // it is cleared at the end.
    widget.postDrawFunction = [&](WidgetInfo&) { box = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); };
    for (int frame = 0; frame < 3; frame++) {
        qztest::RenderedText([&] { draw(widget); });
    }
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = box.GetCenter();
    io.MouseDown[0] = true;
    qztest::RenderedText([&] { draw(widget); });
    // The GUI library's buttons and checkboxes act on release over the item, so the effect of the
    // click falls in the frame drawn after this.
    io.MouseDown[0] = false;
    qztest::RenderedText([&] { draw(widget); });
    widget.postDrawFunction = nullptr;
}

TEST_F(MenuDrawItemTest, AChangeRunsTheCallbackWithTheEntry) {
    WidgetInfo widget = Entry("Toggle", WidgetType::Checkbox);
    bool value = false;
    widget.valuePointer = &value;
    std::string calledWith;
    widget.SetCallback([&](WidgetInfo& self) { calledWith = self.name; });
    Click(*this, widget, [&](WidgetInfo& self) { return mMenu.MenuDrawItem(self, ThemeColorId::LightBlue); });
    EXPECT_TRUE(value);
    EXPECT_EQ(calledWith, "Toggle");
}

TEST_F(MenuDrawItemTest, AButtonPressRunsTheCallbackAndADisabledOneDoesNot) {
    WidgetInfo widget = Entry("Press", WidgetType::Button);
    widget.raceLockout = false;
    int presses = 0;
    widget.SetCallback([&](WidgetInfo&) { presses++; });
    const auto draw = [&](WidgetInfo& self) { return mMenu.MenuDrawItem(self, ThemeColorId::LightBlue); };
    Click(*this, widget, draw);
    EXPECT_EQ(presses, 1);

    // The reason is marked active by hand, and the pre-draw function names it on each frame
    // because the list is emptied before every call.
    mMenu.disabledMap[DisableOption::SaveNotLoaded] = disabledInfo { nullptr, "Save Not Loaded", true };
    widget.SetPreDrawFunction([](WidgetInfo& self) { self.activeDisables.push_back(DisableOption::SaveNotLoaded); });
    Click(*this, widget, draw);
    // Still 1 from the first click: the second one hit a disabled button. The tooltip is put
    // together from the reason's text in the map.
    EXPECT_EQ(presses, 1);
    EXPECT_STREQ(widget.options->disabledTooltip, "This setting is disabled because: \n\n- Save Not Loaded");
}

// A callback that throws is logged; the setting it wrote before the throw is put back
// and the menu goes on drawing.
TEST_F(MenuDrawItemTest, ACallbackThatThrowsIsLoggedAndItsSettingsPutBack) {
    CVarSetInteger("gTest.Kept", 3);
    CVarSave();
    WidgetInfo widget = Entry("Press", WidgetType::Button);
    widget.raceLockout = false;
    widget.SetCallback([](WidgetInfo&) {
        CVarSetInteger("gTest.Kept", 4);
        // Saving before the throw makes the test harder: the value 4 has already been saved, and
        // the rollback must still bring back 3.
        CVarSave();
        throw std::out_of_range("no such entry");
    });
    const auto draw = [&](WidgetInfo& self) { return mMenu.MenuDrawItem(self, ThemeColorId::LightBlue); };
    Click(*this, widget, draw);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, "[Menu] Press failed: no such entry; the settings are left as they were"))
        << mLog.Text();
    EXPECT_EQ(CVarGetInteger("gTest.Kept", 0), 3);
    // One more frame with the same entry shows that the exception left the GUI able to begin and
    // end a frame.
    Draw(widget);
}

TEST_F(MenuDrawItemTest, TheRendererBoxListsTheWindowsBackEnds) {
    mShell.Window().AddAvailableWindowBackend(Corran::WindowBackend::OPENGL_SDL);
    mShell.Window().AddAvailableWindowBackend(Corran::WindowBackend::DX11_DXGI);
    mShell.Context().Config()->SetInt("Window.Backend.Id", 1);
    mMenu.RefreshWindowBackends();
    EXPECT_EQ(mMenu.configuredWindowBackend, 1);
    ASSERT_NE(mMenu.availableWindowBackends, nullptr);
    // The ids keep the order in which the back-ends were added, not numeric order: OpenGL came
    // first and is 2, DirectX is 1.
    EXPECT_EQ(*mMenu.availableWindowBackends, (std::vector<int32_t> { 2, 1 }));
    EXPECT_STREQ(mMenu.windowBackendNames.at(1), "DirectX");
    EXPECT_STREQ(mMenu.windowBackendNames.at(2), "OpenGL");

    // A saved back-end the window cannot open gives way to the running one.
    mShell.Context().Config()->SetInt("Window.Backend.Id", 3);
    mMenu.RefreshWindowBackends();
    EXPECT_EQ(mMenu.configuredWindowBackend, static_cast<int32_t>(mShell.Window().GetWindowBackend()));
}

class WindowEntryTest : public MenuDrawItemTest {
  protected:
    void SetUp() override {
        MenuDrawItemTest::SetUp();
        // Registering the window lets the menu find it by name. It is made anew for each test, so
        // the count starts at 0.
        mShell.Gui().AddGuiWindow(mWindow);
    }

    std::shared_ptr<CountingWindow> mWindow =
        std::make_shared<CountingWindow>("gOpenWindows.Counting", "Counting Window");
};

TEST_F(WindowEntryTest, AClosedWindowsContentsAppearInTheMenu) {
    WidgetInfo widget = Entry("Counting", WidgetType::WindowButton);
    widget.windowName = "Counting Window";
    // The same variable name that the window was constructed with, so entry and window refer to
    // one open state.
    widget.cvar = "gOpenWindows.Counting";
    Draw(widget);
    EXPECT_EQ(mWindow->contentDraws, 1);

    mWindow->Show();
    Draw(widget);
    // Draw renders only the menu entry, not the registered windows, so an unchanged count means
    // the menu left the open window's contents out.
    EXPECT_EQ(mWindow->contentDraws, 1) << "an open window draws itself";

    mWindow->Hide();
    // With embedding off, the closed window's contents stay out of the menu as well. The cast
    // relies on the entry being a WindowButton, whose options have this type.
    static_cast<UIWidgets::WindowButtonOptions&>(*widget.options).embedWindow = false;
    Draw(widget);
    EXPECT_EQ(mWindow->contentDraws, 1);
}

TEST_F(WindowEntryTest, AMissingOrUnknownWindowNameIsLogged) {
    WidgetInfo unnamed = Entry("Unnamed", WidgetType::WindowButton);
    int postDraws = 0;
    unnamed.postDrawFunction = [&](WidgetInfo&) { postDraws++; };
    Draw(unnamed);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, "Error drawing window contents for Unnamed: windowName not defined"));
    // Unlike an entry with a null value pointer, a window button without a name still reaches its
    // post-draw function.
    EXPECT_EQ(postDraws, 1);

    WidgetInfo unknown = Entry("Unknown", WidgetType::WindowButton);
    unknown.windowName = "Nowhere";
    Draw(unknown);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, "Error drawing window contents: windowName Nowhere does not exist"));
}

} // namespace

}  // namespace menu_draw_item_test
