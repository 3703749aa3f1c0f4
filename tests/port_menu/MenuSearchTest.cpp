// The menu search: matching (case and spaces ignored, tooltips and search-only
// entries included), what is never listed, where each result says it lives, and the
// search entry of the sidebar.
#include "MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace menu_search_test {

namespace {

// A menu with a registry of the test's own, never initialised, so that nothing but
// these entries can be found; the module entries other menus drew are set aside.
class MenuSearchTest : public testing::Test {
  protected:
    // Four entries besides VSync carry "vsync" in their name or tooltip in other guises: one is a
    // legitimate match through its tooltip, and the separators, the hidden entry and the excluded
    // one must be left out of the results.
    void SetUp() override {
        // The module entry list is shared by all menus, so it is swapped with the empty member to
        // keep foreign entries out of the counts.
        mOtherModuleEntries.swap(ModuleEntries());
        mShell.Bind();
        mMenu.AddHeader("Settings", "gSettings.Menu.SettingsSidebarSection");
        mMenu.AddSidebarEntry("Settings", "General", 1);
        mMenu.AddSidebarEntry("Settings", "Graphics", 2);
        mMenu.AddHeader("Enhancements", "gSettings.Menu.EnhancementsSidebarSection");
        mMenu.AddSidebarEntry("Enhancements", "Camera", 1);

        Add({ "Settings", "Graphics", 0 }, "VSync", WidgetType::CVarCheckbox).options->tooltip =
            "Waits for the display before showing a frame.";
        // The name has no "vsync" in it, so this slider can be found through its tooltip alone.
        Add({ "Settings", "Graphics", 1 }, "Frame pacing", WidgetType::CVarSliderInt).options->tooltip =
            "Keeps vsync timing even.";
        Add({ "Settings", "General", 0 }, "Vsync heading", WidgetType::SeparatorText);
        Add({ "Settings", "General", 0 }, "Vsync line", WidgetType::Separator);
        // hidden is set by the pre-draw function and not here, so the search has to run that
        // function before it decides whether to list the entry.
        Add({ "Enhancements", "Camera", 0 }, "Hidden vsync", WidgetType::CVarCheckbox)
            .SetPreDrawFunction([](WidgetInfo& self) { self.hidden = true; });
        Add({ "Enhancements", "Camera", 0 }, "Private vsync", WidgetType::CVarCheckbox).excludeFromSearch = true;
    }

    // Puts the shared list back for later tests; whatever this test left in it moves to the member
    // and goes away with the fixture.
    void TearDown() override { ModuleEntries().swap(mOtherModuleEntries); }

    WidgetInfo& Add(WidgetPath path, const std::string& name, WidgetType type) {
        WidgetInfo& widget = mMenu.AddWidget(path, name, type);
        widget.cvar = "gTest.Search";
        return widget;
    }

    // Draws the results of a search; the number found goes to count.
    std::string Search(const std::string& text, int* count = nullptr) {
        // The search runs inside the callback because it draws its results, and the drawn text is
        // what the tests examine.
        return qztest::RenderedText([&] {
            const int found = mMenu.DrawSearchResults(text);
            if (count != nullptr) {
                *count = found;
            }
        });
    }

    std::vector<ModuleEntry> mOtherModuleEntries;
    qztest::HeadlessShell mShell;
    QuorvaneGui::QuorvaneMenu mMenu { "gOpenWindows.Menu", "Port Menu" };
};

// Spaces are dropped from the query and the searched text alike: "V S Y N C" becomes "vsync", and
// so does that part of "Keeps vsync timing even." Columns are shown counting from 1, so column
// index 0 reads "Col 1".
TEST_F(MenuSearchTest, CaseAndSpacesAreIgnoredOnBothSides) {
    for (const std::string query : { "vsync", "VSync", "v sync", "V S Y N C" }) {
        int count = 0;
        const std::string text = Search(query, &count);
        EXPECT_EQ(count, 2) << query << ": the entry by name, the slider by its tooltip";
        EXPECT_NE(text.find("  (Settings -> Graphics, Col 1)"), std::string::npos) << query << "\n" << text;
        EXPECT_NE(text.find("  (Settings -> Graphics, Col 2)"), std::string::npos) << query << "\n" << text;
    }
}

TEST_F(MenuSearchTest, SeparatorsHiddenAndExcludedEntriesAreNeverListed) {
    const std::string text = Search("vsync");
    for (const char* name : { "Vsync heading", "Vsync line", "Hidden vsync", "Private vsync" }) {
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    }
    // Both Camera entries must stay out, so their header may not appear in any result's location
    // either.
    EXPECT_EQ(text.find("Enhancements ->"), std::string::npos);
}

// "display before" occurs in the tooltip of VSync and nowhere in a name, and it spans a space, so
// the words must match across it.
TEST_F(MenuSearchTest, ATooltipAloneFindsTheEntry) {
    int count = 0;
    const std::string text = Search("display before", &count);
    EXPECT_EQ(count, 1);
    EXPECT_NE(text.find("VSync"), std::string::npos);
}

TEST_F(MenuSearchTest, SearchOnlyEntriesMatchTheirExtraWordsAndComeLast) {
    WidgetInfo modSwitch;
    modSwitch.name = "Enable Mods";
    modSwitch.type = WidgetType::CVarCheckbox;
    modSwitch.cvar = "gTest.Mods";
    modSwitch.options = std::make_shared<UIWidgets::CheckboxOptions>();
    // Remembered so that the added entry can be cut off again below.
    const size_t before = ModuleEntries().size();
    // The module entry is given the address of the local modSwitch, so it must leave the shared
    // list before this test returns.
    mMenu.AddModuleEntry({ &modSwitch, "Settings", "Mod Menu", "Top", "alternate assets" });

    int count = 0;
    const std::string text = Search("Alternate Assets", &count);
    // Runs ahead of the checks, so the pointer to modSwitch is gone whatever they report.
    ModuleEntries().resize(before);
    EXPECT_EQ(count, 1);
    EXPECT_NE(text.find("  (Settings -> Mod Menu, Top)"), std::string::npos) << text;
}

TEST_F(MenuSearchTest, AFoundComboboxShowsItsLabelAboveAndGetsItsLayoutBack) {
    WidgetInfo& combo = Add({ "Settings", "General", 0 }, "Texture filter", WidgetType::CVarCombobox);
    auto& options = static_cast<UIWidgets::ComboboxOptions&>(*combo.options);
    options.labelPosition = UIWidgets::LabelPosition::Near;
    options.alignment = UIWidgets::ComponentAlignment::Right;
    options.comboMap = { { 0, "Linear" }, { 1, "Nearest" } };
    // Starts as None, a value the test does not expect, so a combobox that is never drawn fails
    // the check below.
    UIWidgets::LabelPosition drawnWith = UIWidgets::LabelPosition::None;
    // The layout is changed only while the result is drawn, so it has to be sampled from a
    // callback during the draw; after Search returns it is already restored.
    combo.postDrawFunction = [&](WidgetInfo& self) {
        drawnWith = static_cast<UIWidgets::ComboboxOptions&>(*self.options).labelPosition;
    };
    Search("texture");
    EXPECT_EQ(drawnWith, UIWidgets::LabelPosition::Above);
    EXPECT_EQ(options.labelPosition, UIWidgets::LabelPosition::Near);
    EXPECT_EQ(options.alignment, UIWidgets::ComponentAlignment::Right);
}

// The selection is stored before the search entry is added, to show that adding it in front does
// not change which sidebar entry is selected.
TEST_F(MenuSearchTest, TheSearchEntryStandsFirstAndLeavesTheSelectionAlone) {
    CVarSetString("gSettings.Menu.SettingsSidebarSection", "Graphics");
    mMenu.AddSearchSidebar();
    const MenuHeader& settings = mMenu.headers.at("Settings");
    EXPECT_EQ(settings.sidebarOrder, (std::vector<std::string> { "Search", "General", "Graphics" }));
    ASSERT_TRUE(settings.sidebars.contains("Search"));
    EXPECT_EQ(settings.sidebars.at("Search").columnWidgets[0][0].type, WidgetType::Search);
    EXPECT_STREQ(CVarGetString("gSettings.Menu.SettingsSidebarSection", ""), "Graphics");
}

// The stored selection before the search entry is removed, and the one expected afterwards.
struct RemovalCase {
    const char* selected;
    const char* selectedAfter;
};

class SearchRemovalTest : public MenuSearchTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(SearchRemovalTest, RemovingTheSearchEntryKeepsOrMovesTheSelection) {
    mMenu.AddSearchSidebar();
    // Set after the entry is added, since "Search" is a sidebar entry that can be selected only
    // from then on.
    CVarSetString("gSettings.Menu.SettingsSidebarSection", GetParam().selected);
    mMenu.RemoveSearchSidebar();
    const MenuHeader& settings = mMenu.headers.at("Settings");
    EXPECT_EQ(settings.sidebarOrder, (std::vector<std::string> { "General", "Graphics" }));
    EXPECT_FALSE(settings.sidebars.contains("Search"));
    EXPECT_STREQ(CVarGetString("gSettings.Menu.SettingsSidebarSection", ""), GetParam().selectedAfter);
}

// Only the first case moves: with "Search" gone, the selection falls to "General", the first entry
// left. The other two name entries that still exist and must stay.
INSTANTIATE_TEST_SUITE_P(Selections, SearchRemovalTest,
                         testing::Values(RemovalCase { "Search", "General" }, RemovalCase { "General", "General" },
                                         RemovalCase { "Graphics", "Graphics" }));

TEST_F(MenuSearchTest, TheSidebarSearchInvitesTypingUntilThereIsText) {
    // Works on a copy, because drawing takes a mutable entry; the menu's own record keeps its
    // fields.
    WidgetInfo search = mMenu.searchSidebarEntry.columnWidgets[0][0];
    std::string text = qztest::RenderedText([&] { mMenu.MenuDrawItem(search, ThemeColorId::LightBlue); });
    EXPECT_NE(text.find("Start typing to see results."), std::string::npos) << text;

    // Writes straight into the filter's buffer as if typed; snprintf cuts the text to the buffer
    // size and ends it with a null.
    std::snprintf(mMenu.searchFilter.InputBuf, sizeof(mMenu.searchFilter.InputBuf), "%s", "vsync");
    text = qztest::RenderedText([&] { mMenu.MenuDrawItem(search, ThemeColorId::LightBlue); });
    EXPECT_EQ(text.find("Start typing"), std::string::npos);
    EXPECT_NE(text.find("  (Settings -> Graphics, Col 1)"), std::string::npos) << text;
}

// The header row's search takes the place of the shown entry's columns.
class HeaderSearchTest : public qztest::MenuFixture {};

// A search without any match is used so that no result can draw the custom widget, and columnDraws
// counts column drawing alone.
TEST_F(HeaderSearchTest, AMatchlessSearchTakesTheColumnsPlaceUntilCleared) {
    AddSidebar("General");
    int columnDraws = 0;
    AddWidget("General", "column", WidgetType::Custom).SetCustomFunction([&](WidgetInfo&) { columnDraws++; });
    std::snprintf(mMenu->searchFilter.InputBuf, sizeof(mMenu->searchFilter.InputBuf), "%s", "zzzz no such entry");
    // Text placed in the buffer by hand is not parsed until Build runs, and an unparsed filter
    // does not count as active.
    mMenu->searchFilter.Build();
    mShell.Step();
    EXPECT_EQ(columnDraws, 0);
    EXPECT_NE(ChildWindow("searchSeparator"), nullptr);

    // Just the text is emptied, without another Build, so the menu itself must notice the empty
    // buffer and draw the column again, once in the next frame.
    mMenu->searchFilter.InputBuf[0] = '\0';
    mShell.Step();
    EXPECT_EQ(columnDraws, 1);
}

} // namespace

}  // namespace menu_search_test
