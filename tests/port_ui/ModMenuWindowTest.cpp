// The mod and romhack menu windows, clicked in a headless GUI shell: the lists react
// only while editing, the mod menu shows the last-loaded mod on top with its arrows,
// rows move across and are dragged, and "Clear List" clears only the window's own.
#include "port/Romhack/ModListEdits.h"
#include "port/Romhack/ModManagerState.h"
#include "port/Romhack/ModMenu.h"
#include "port/UI/ModMenuWindow.h"
#include "port/UI/QuorvaneMenu.h"
#include "port/UI/QuorvaneModalWindow.h"
#include "support/Files.h"
#include "support/HeadlessGui.h"
#include "support/ZipFixture.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace mod_menu_window_test {

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using ModManager::DisabledMods;
using ModManager::EnabledMods;

// Side of a row's square buttons and, with it, the height of a row. The click positions are
// computed from it, so it has to agree with the size the mod list draws.
constexpr float kArrow = 25.0f;

// The archive holds one marker named after the file. With overlay set it also gets the config
// entry that the romhacks in these tests carry and ordinary mods lack.
void WriteMod(const fs::path& path, bool overlay = false) {
    fs::create_directories(path.parent_path());
    std::vector<qztest::ZipEntry> entries = { { "marks/" + path.stem().string(), "mark" } };
    if (overlay) {
        entries.push_back({ "assets/aGameConfig", "config" });
    }
    qztest::WriteZip(path, entries);
}

class ModMenuWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // The lists, the editing flag and the queued pop-ups are globals that outlive the fixture,
        // so they are put back before and after each test.
        ModManager_Reset();
        QuorvaneModalWindow::ClearPopups();
        ModMenuEditing = false;
    }
    void TearDown() override {
        ModMenuEditing = false;
        // -1 stands for no drag. A row index left here by a test that stopped halfway would be
        // taken for a pending drag by the next one.
        ModMenuDragSource = -1;
        ModMenuDragTarget = -1;
        QuorvaneModalWindow::ClearPopups();
        ModManager_Reset();
    }

    // The mods on disk and the saved lists, read as at a start; then the window.
    template <typename Window> void Open(const std::string& enabled, const std::string& disabled, const char* name,
                                         const char* variable) {
        // The saved lists are names joined by "|", without folder or extension. They are set
        // before the files are read, since that call fills the two global lists from them, and the
        // archives have to be on disk by then as well.
        CVarSetString("gSettings.EnabledMods", enabled.c_str());
        CVarSetString("gSettings.DisabledMods", disabled.c_str());
        UpdateModFiles(false, true);
        // Column and EditButton find the window by this name, so it must be the title the window
        // is built with.
        mWindowName = name;
        auto window = std::make_shared<Window>(variable, name, ImVec2(900.0f, 600.0f));
        window->Show();
        mShell.Bind({ window, std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", true, "Modal") });
        // The frames make the window and its columns exist, so that their positions can be asked
        // for before the first click.
        mShell.Steps(2);
    }

    // The child region of a column ("Enabled Mods" or "Disabled Mods").
    ImGuiWindow* Column(const char* column) const {
        // The GUI library names a child window after its parent, a slash, its own name and an
        // underscore with the id in hex. The id is not known here, so only the part up to the
        // underscore is compared.
        const std::string prefix = mWindowName + "/" + column + "_";
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (std::strncmp(window->Name, prefix.c_str(), prefix.size()) == 0) {
                return window;
            }
        }
        return nullptr;
    }

    // The centre of a row's control: 0 the move-across button, 1 up, 2 down, 3 the name.
    ImVec2 At(const char* column, int row, int control) const {
        const ImGuiWindow* child = Column(column);
        // A fatal assertion cannot be used in a function that returns a value, so a missing column
        // is recorded as a failure and the origin is returned.
        EXPECT_NE(child, nullptr) << column;
        if (child == nullptr) {
            return {};
        }
        const ImGuiStyle& style = ImGui::GetStyle();
        // Each control and each row advances by the button size plus the item spacing. With a
        // spacing of 8 by 4, row 1 and control 1 lie 25 + 8 + 12.5 = 45.5 to the right and 25 + 4
        // + 12.5 = 41.5 down. Rows count from the top as displayed, and the column is taken to be
        // unscrolled.
        return ImVec2(child->Pos.x + control * (kArrow + style.ItemSpacing.x) + kArrow / 2.0f,
                      child->Pos.y + row * (kArrow + style.ItemSpacing.y) + kArrow / 2.0f);
    }

    void ClickRow(const char* column, int row, int control) { mShell.Click(At(column, row, control)); }

    // The centre of the n-th edit button (Edit, Cancel, Clear List, Apply & Restart).
    ImVec2 EditButton(int index) const {
        const ImGuiWindow* window = ImGui::FindWindowByName(mWindowName.c_str());
        const ImGuiWindow* child = Column("Enabled Mods");
        const ImGuiStyle& style = ImGui::GetStyle();
        // The edit buttons are not windows that can be looked up, so their place is worked out
        // upwards from the top of the enabled column. The height is one line of text plus 16
        // pixels.
        const float height = ImGui::GetFontSize() + 16.0f;
        // The table's header row and border stand between the buttons and the column.
        const float tableTop = child->Pos.y - ImGui::GetFrameHeight() - 2.0f * style.CellPadding.y - 1.0f;
        float x = window->Pos.x + style.WindowPadding.x;
        const char* labels[] = { "Edit", "Cancel", "Clear List", "Apply & Restart" };
        // Adds up the widths of the buttons to the left: for "Clear List", index 2, those of
        // "Edit" and "Cancel". The labels must therefore match the drawn ones in text and order.
        for (int i = 0; i < index; ++i) {
            x += ImGui::CalcTextSize(labels[i]).x + 20.0f + style.ItemSpacing.x;
        }
        // Vertically this is the middle of the button; horizontally it lies 8 pixels inside its
        // left edge, so the button's own width is not needed.
        return ImVec2(x + 8.0f, tableTop - style.ItemSpacing.y - height / 2.0f);
    }

    // Presses the first button of the open pop-up of that title.
    void PressFirst(const char* title) {
        // The click that asked for the pop-up only queues it; these frames let it open and take
        // its final size.
        mShell.Steps(2);
        ImGuiWindow* popup = ImGui::FindWindowByName(title);
        // A failure here leaves this helper only, and the calling test carries on with its own
        // checks.
        ASSERT_NE(popup, nullptr) << title;
        ASSERT_TRUE(popup->Active) << title;
        const ImGuiStyle& style = ImGui::GetStyle();
        // The buttons stand along the bottom edge, so the point is measured from the lower left
        // corner, a few pixels inside the padding.
        mShell.Click(ImVec2(popup->Pos.x + style.WindowPadding.x + 6.0f,
                            popup->Pos.y + popup->Size.y - style.WindowPadding.y - 8.0f));
    }

    // Drags a row of the enabled column onto another.
    void Drag(int fromRow, int toRow) {
        // Both arguments are rows as displayed, from the top, not positions in the list.
        ImGuiIO& io = ImGui::GetIO();
        const ImVec2 from = At("Enabled Mods", fromRow, 3);
        const ImVec2 to = At("Enabled Mods", toRow, 3);
        io.MousePos = from;
        io.MouseDown[0] = true;
        // The press gets a frame of its own before the mouse moves, so that it is the source row
        // that becomes the held item.
        mShell.Step();
        for (int step = 1; step <= 4; ++step) {
            // Goes there in quarters, one frame each, so the GUI sees a movement with the button
            // held and not a jump. From row 0 to row 2 at 29 pixels a row, that is 14.5 pixels a
            // step.
            io.MousePos = ImVec2(from.x, from.y + (to.y - from.y) * step / 4.0f);
            mShell.Step();
        }
        io.MouseDown[0] = false;
        // The release has to be seen by a frame before the drop can change the list; the lists are
        // read only after both.
        mShell.Steps(2);
    }

    qztest::HeadlessShell mShell;
    std::string mWindowName;
};

// Starts each test with X, Y, Z enabled and W disabled. The columns show their lists from the end,
// so the enabled rows read Z, Y, X from the top, and with three entries row r is list index 2 - r.
class ModMenuXyz : public ModMenuWindowTest {
  protected:
    void SetUp() override {
        ModMenuWindowTest::SetUp();
        for (const char* name : { "X", "Y", "Z", "W" }) {
            WriteMod(fs::path("mods") / (std::string(name) + ".v2k"));
        }
        Open<QuorvaneModMenuWindow>("X|Y|Z", "W", "Mod Menu", "gOpenWindows.ModMenu");
    }
};

TEST_F(ModMenuXyz, NothingReactsBeforeEdit) {
    // One click for each way of editing with the mouse button: across, up, and back from the
    // disabled column. The lists must come out unchanged.
    ClickRow("Enabled Mods", 0, 0);
    ClickRow("Enabled Mods", 1, 1);
    ClickRow("Disabled Mods", 0, 0);
    EXPECT_EQ(EnabledMods, (Names { "X", "Y", "Z" }));
    EXPECT_EQ(DisabledMods, Names { "W" });

    // Editing starts through the real button here; the other tests set the flag directly and then
    // step a frame, so that the rows are drawn enabled before they are clicked.
    mShell.Click(EditButton(0));
    EXPECT_TRUE(ModMenuEditing);
}

TEST_F(ModMenuXyz, TheLastLoadedModStandsOnTopAndMovesAcrossFirst) {
    ModMenuEditing = true;
    mShell.Step();
    // Row 0 is Z, the last in the list. Moving it across appends it to the disabled list, giving
    // W, Z.
    ClickRow("Enabled Mods", 0, 0);
    EXPECT_EQ(EnabledMods, (Names { "X", "Y" }));
    EXPECT_EQ(DisabledMods, (Names { "W", "Z" }));

    // The disabled column too shows its list from the end: Z above W.
    ClickRow("Disabled Mods", 1, 0);
    EXPECT_EQ(EnabledMods, (Names { "W", "X", "Y" })) << "a newly enabled mod loads first";
    EXPECT_EQ(DisabledMods, Names { "Z" });
}

TEST_F(ModMenuXyz, UpAndDownArrowsSwapWithTheNeighbourShown) {
    ModMenuEditing = true;
    mShell.Step();
    // Row 1 is Y at index 1. Up on the screen means later in the list, so it changes places with Z
    // at index 2.
    ClickRow("Enabled Mods", 1, 1);
    EXPECT_EQ(EnabledMods, (Names { "X", "Z", "Y" })) << "Y's up arrow puts Y on top";
    // Row 0 is now Y and row 2 is X, the two ends of the list, where a swap would reach past it.
    ClickRow("Enabled Mods", 0, 1);
    ClickRow("Enabled Mods", 2, 2);
    EXPECT_EQ(EnabledMods, (Names { "X", "Z", "Y" })) << "the top row's up and the bottom row's down are disabled";
    ClickRow("Enabled Mods", 0, 2);
    EXPECT_EQ(EnabledMods, (Names { "X", "Y", "Z" }));
}

TEST_F(ModMenuXyz, DraggingARowPutsItAtTheTargetsPlace) {
    ModMenuEditing = true;
    mShell.Step();
    // Row 0 is Z at index 2 and row 2 is X at index 0. Z is taken out and put in at 0 while the
    // others move along; a mere swap would give Z, Y, X.
    Drag(0, 2);
    EXPECT_EQ(EnabledMods, (Names { "Z", "X", "Y" })) << "Z dragged onto X";
    Drag(2, 0);
    EXPECT_EQ(EnabledMods, (Names { "X", "Y", "Z" })) << "Z dragged back onto Y, shown on top";
}

TEST_F(ModMenuXyz, CancelRestoresTheSavedListsAndNewArchives) {
    ModMenuEditing = true;
    mShell.Step();
    ClickRow("Enabled Mods", 0, 0);
    // Written after the lists were read, so the window learns of it only when the cancel reads the
    // folder again. V stands in neither saved list and is added at the end of the enabled ones,
    // while Z returns from the variables, which the edit had not touched.
    WriteMod("mods/V.v2k");
    mShell.Click(EditButton(1));
    EXPECT_FALSE(ModMenuEditing);
    EXPECT_EQ(EnabledMods, (Names { "X", "Y", "Z", "V" }));
    EXPECT_EQ(DisabledMods, Names { "W" });
}

TEST_F(ModMenuXyz, ApplyAndRestartSavesTheListsAndClosesTheWindow) {
    ModMenuEditing = true;
    mShell.Step();
    ClickRow("Enabled Mods", 0, 0);
    // Checked before the click, so that the end of the loop can be put down to the confirmation
    // that follows.
    EXPECT_TRUE(mShell.Window().running);
    mShell.Click(EditButton(3));
    // The button only opens a pop-up of the same title; it is that pop-up's first button that
    // saves and ends the loop.
    PressFirst("Apply & Restart");
    EXPECT_FALSE(mShell.Window().running) << "the main loop ends for the relaunch";
    // Read from the file and not from the variables, since a relaunched game has only what reached
    // the disk.
    const std::string saved = qztest::ReadFile("quorvane.cfg.json");
    EXPECT_NE(saved.find("\"EnabledMods\": \"X|Y\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"DisabledMods\": \"W|Z\""), std::string::npos) << saved;
}

TEST_F(ModMenuWindowTest, ClearListInTheRomhackMenuDisablesOnlyOverlays) {
    WriteMod("mods/~romhacks/H.v2k", true);
    WriteMod("mods/plain.v2k");
    WriteMod("mods/~shared/common.v2k");
    // All three start enabled. H is the one with the config entry; a mod from the shared folder
    // must stay enabled just like the plain one.
    Open<QuorvaneRomhackMenuWindow>("plain|H|common", "", "Romhack Menu", "gOpenWindows.RomhackMenu");
    ModMenuEditing = true;
    mShell.Step();
    mShell.Click(EditButton(2));
    PressFirst("Clear List");
    EXPECT_EQ(EnabledMods, (Names { "plain", "common" }));
    EXPECT_EQ(DisabledMods, Names { "H" });
    // The global lists have changed but the variable still holds the old text, so a cancel could
    // bring H back.
    EXPECT_EQ(std::string(CVarGetString("gSettings.EnabledMods", "")), "plain|H|common") << "saved only on apply";
}

// The text the mod list draws, read through the GUI library's log in a frame of its own.
std::string DrawnModList(bool enabledColumn) {
    std::string text;
    // Runs a frame of its own outside the shell, with a probe window to draw into. The shell must
    // therefore not be in the middle of a step.
    ImGui::NewFrame();
    ImGui::Begin("Probe");
    ImGui::LogToBuffer();
    ModMenu_DrawModList(enabledColumn, [](const std::string&) { return true; }, false);
    // The text has to be copied before the log is finished, because finishing clears the buffer.
    text = GImGui->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::EndFrame();
    return text;
}

// A mod's file name is the modder's: one with a line break, control bytes and format
// directives is drawn as it stands on one line, its control bytes written out.
TEST_F(ModMenuWindowTest, AForgedModNameIsDrawnOnOneLine) {
    fs::create_directories("mods");
    // The name holds a real line feed and a real escape byte. The hex escape ends at the bracket,
    // which is not a hex digit.
    qztest::WriteZip(fs::path("mods") / "x\n[error] forged %n%s\x1b[2J.v2k", { { "marks/forged", "mark" } });
    WriteMod("mods/plain.v2k");
    Open<QuorvaneModMenuWindow>("", "", "Mod Menu", "gOpenWindows.ModMenu");
    // Neither mod is in a saved list, so both come from the folder. Only the sum is checked, and
    // the text below joins both columns, so it does not matter which list they land in.
    ASSERT_EQ(EnabledMods.size() + DisabledMods.size(), 2u);
    const std::string drawn = DrawnModList(true) + DrawnModList(false);
    // The line feed shows as a backslash and an n, the escape byte as \x1B, and the percent
    // directives unchanged, which holds only if the name is not used as a format string.
    EXPECT_NE(drawn.find("x\\n[error] forged %n%s\\x1B[2J.v2k"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("\x1b"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("\n[error]"), std::string::npos) << drawn;
}

// The active romhack's name is its overlay's file name: the window's line about it
// names a forged one on one line.
TEST_F(ModMenuWindowTest, AForgedRomhackNameIsNamedOnOneLine) {
    fs::create_directories("mods/~romhacks");
    // The version is four raw bytes, the first of them zero. The explicit length keeps them;
    // without it the string would end at that first byte and be empty.
    qztest::WriteZip("mods/~romhacks/H\n[error] forged.v2k",
                     { { "assets/aGameConfig", "config" }, { "portVersion", std::string("\x00\x01\x00\x02", 4) } });
    Open<QuorvaneModMenuWindow>("H\n[error] forged", "", "Mod Menu", "gOpenWindows.ModMenu");
    UpdateModFiles(true, false);
    // The stored name keeps its real line break. Writing it out is left to the drawing, so the
    // name still matches the file on disk.
    ASSERT_EQ(ModMenu_GetActiveRomhackName(), "H\n[error] forged");
    // Makes the window's drawing callable from the test, so that its text can be logged within a
    // probe frame as in DrawnModList.
    struct DrawnWindow : QuorvaneModMenuWindow {
        using QuorvaneModMenuWindow::DrawElement;
        using QuorvaneModMenuWindow::QuorvaneModMenuWindow;
    } window("gOpenWindows.ModMenu", "Mod Menu", ImVec2(900.0f, 600.0f));
    std::string text;
    ImGui::NewFrame();
    ImGui::Begin("Probe");
    ImGui::LogToBuffer();
    window.DrawElement();
    text = GImGui->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::EndFrame();
    EXPECT_NE(text.find("Displaying eligible mods for mods/~romhacks/H\\n[error] forged.v2k."), std::string::npos)
        << text;
    EXPECT_NE(text.find("or mods/H\\n[error] forged/"), std::string::npos) << text;
}

// A "###" in mods' names does not make one row's buttons another's.
TEST_F(ModMenuWindowTest, NamesSharingAnIdTailKeepTheirOwnButtons) {
    // In a GUI label, "###" makes the id depend only on what follows it. Used as they are, both
    // names would give the id of "row", and the two rows would share their buttons.
    WriteMod("mods/a###row.v2k");
    WriteMod("mods/b###row.v2k");
    Open<QuorvaneModMenuWindow>("a###row|b###row", "", "Mod Menu", "gOpenWindows.ModMenu");
    ModMenuEditing = true;
    mShell.Step();
    // Row 1 is the first in the list, a###row. It has to be the one that moves, and b###row the
    // one that stays.
    ClickRow("Enabled Mods", 1, 0);
    EXPECT_EQ(EnabledMods, Names { "b###row" });
    EXPECT_EQ(DisabledMods, Names { "a###row" });
}

TEST(ModListEdits, DragsSwapsAndMovesEditTheLists) {
    struct Case {
        const char* label;
        std::function<void()> edit;
        Names enabled;
        Names disabled;
    };
    // These work on list indices, not on displayed rows. Dragging index 2 to 0 gives Z, X, Y, and
    // 0 to 2 gives Y, Z, X. Moving across takes true for a mod leaving the enabled list, which
    // goes to the end of the other, and false for one coming back, which goes to the front. An
    // index outside the list or an unknown name changes nothing.
    const Case cases[] = {
        { "drag Z onto X", [] { ModMenuDragSource = 2, ModMenuDragTarget = 0, ModMenu_ApplyPendingDrag(); },
          { "Z", "X", "Y" }, { "b", "C" } },
        { "drag X onto Z", [] { ModMenuDragSource = 0, ModMenuDragTarget = 2, ModMenu_ApplyPendingDrag(); },
          { "Y", "Z", "X" }, { "b", "C" } },
        { "drag out of range", [] { ModMenuDragSource = 7, ModMenuDragTarget = 0, ModMenu_ApplyPendingDrag(); },
          { "X", "Y", "Z" }, { "b", "C" } },
        { "swap", [] { ModMenu_SwapEnabled(0, 2); }, { "Z", "Y", "X" }, { "b", "C" } },
        { "move across", [] { ModMenu_MoveAcross("Y", true); }, { "X", "Z" }, { "b", "C", "Y" } },
        { "move back", [] { ModMenu_MoveAcross("C", false); }, { "C", "X", "Y", "Z" }, { "b" } },
        { "unknown name", [] { ModMenu_MoveAcross("Q", true); }, { "X", "Y", "Z" }, { "b", "C" } },
    };
    for (const Case& c : cases) {
        // The lists are global and each case edits them, so both are set anew before every edit.
        EnabledMods = { "X", "Y", "Z" };
        DisabledMods = { "b", "C" };
        c.edit();
        EXPECT_EQ(EnabledMods, c.enabled) << c.label;
        EXPECT_EQ(DisabledMods, c.disabled) << c.label;
        // The target must be cleared even when the drag was refused, so that it is not taken up
        // again on a later frame.
        EXPECT_EQ(ModMenuDragTarget, -1) << c.label;
    }
    ModManager_Reset();
}

TEST_F(ModMenuWindowTest, ThePagesEntriesAreFoundBySearchAndFollowTheEditing) {
    // The list of entries is shared, so the test counts from what is already there and cuts it
    // back to that length at the end.
    const size_t before = ModuleEntries().size();
    RegisterModMenuWidgets();
    RegisterModMenuWidgets();
    ASSERT_EQ(ModuleEntries().size(), before + 3) << "registered once";
    // A reference into the shared list: it is used up to the callback and must not be touched
    // after the list is resized.
    const ModuleEntry& button = ModuleEntries().back();
    EXPECT_EQ(button.widget->name, "Generate Romhack from ROM");
    EXPECT_EQ(button.sidebar, "Romhack Menu");
    EXPECT_EQ(button.searchText, "generate romhack rom extract overlay");
    // What it tells of the end is what the extraction's end does: it asks "Restart now?"
    // with "Restart" and "Later" (ModExtractionTest), and closes nothing.
    const std::string tooltip = button.widget->options->tooltip;
    EXPECT_NE(tooltip.find("asks whether to restart now"), std::string::npos) << tooltip;
    EXPECT_EQ(tooltip.find("closes"), std::string::npos) << tooltip;

    WidgetInfo& enableMods = ModMenu_EnableModsWidget();
    for (const bool editing : { false, true }) {
        ModMenuEditing = editing;
        // The widget takes over the editing state only when this function runs, so it is called
        // after each change of the flag. The second round shows that it reads the flag anew.
        enableMods.preDrawFunction(enableMods);
        EXPECT_EQ(enableMods.options->disabled, editing);
        EXPECT_STREQ(enableMods.options->disabledTooltip, "Temporarily disabled while editing mods list.");
    }

    // Choosing the entry only queues a question with two buttons. The count of one relies on the
    // fixture having cleared the pop-ups beforehand.
    button.widget->callback(*button.widget);
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Generate Romhack from ROM");
    EXPECT_EQ(popups[0].button1, "Select ROM");
    EXPECT_EQ(popups[0].button2, "Cancel");
    ModuleEntries().resize(before);
}

} // namespace

}  // namespace mod_menu_window_test
