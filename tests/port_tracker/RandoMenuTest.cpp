// The "Rando" header of the port menu: its sidebar entries and entries, the romhack
// lockout, the spoiler chooser, the loadout buttons, the shown manual seed, and every
// sidebar entry drawn by the menu in a headless shell.
#include "TrackerFixture.h"

#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/UI/MenuRando.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"
#include "support/Files.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>

namespace rando_menu_test {

namespace {

class RandoMenuTest : public testing::Test {
  protected:
    void SetUp() override {
        mMenu->disabledMap[DisableOption::RomhackActive] = disabledInfo { {}, "Not available with romhacks", false };
        QuorvaneGui::portMenu = mMenu;
        mMenu->AddMenuRando();
    }
    void TearDown() override {
        QuorvaneGui::portMenu.reset();
        for (const RandoLoadoutEntry& row : Rando_LoadoutAbilities()) {
            CVarClear(row.cvar);
        }
        for (const char* key :
             { "gRandoSettings.SpoilerFileIndex", "gRandoSettings.SpoilerFile", "gRandoSettings.UseExistingLog" }) {
            CVarClear(key);
        }
    }

    // Puts a spoiler file of that name in the folder and lists the folder again.
    static std::filesystem::path AddSpoilerFile(const char* name) {
        const std::filesystem::path folder = Rando_SpoilerDirectory();
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / name;
        qztest::WriteFile(file.string(), "{}");
        Rando_ListSpoilerFiles();
        return file;
    }
    static void RemoveSpoilerFile(const std::filesystem::path& file) {
        std::filesystem::remove(file);
        Rando_ListSpoilerFiles();
    }

    WidgetInfo* Find(const std::string& sidebar, const std::string& label) {
        for (auto& column : mMenu->headers.at("Rando").sidebars.at(sidebar).columnWidgets) {
            for (WidgetInfo& widget : column) {
                if (widget.name == label) {
                    return &widget;
                }
            }
        }
        return nullptr;
    }

    qztest::ContextScope mContext;
    std::shared_ptr<QuorvaneGui::QuorvaneMenu> mMenu =
        std::make_shared<QuorvaneGui::QuorvaneMenu>("gOpenWindows.Menu", "Port Menu");
};

TEST_F(RandoMenuTest, TheHeaderRegistersItsSidebarEntriesInOrder) {
    const MenuHeader& header = mMenu->headers.at("Rando");
    EXPECT_STREQ(header.sidebarCvar, "gSettings.Menu.RandoSidebarSection");
    EXPECT_EQ(header.sidebarOrder, (std::vector<std::string> { "General", "Shuffle Options", "Starting Loadout",
                                                               "Junk Options", "Check Tracker" }));
    EXPECT_EQ(header.sidebars.at("Shuffle Options").columnCount, 2u);
}

TEST_F(RandoMenuTest, EntriesAreBoundToTheirVariables) {
    const struct {
        const char* sidebar;
        const char* label;
        const char* key;
        bool raceLockout;
    } cases[] = {
        { "General", "Enable Rando", "gRandoSettings.Enable", true },
        { "General", "Load Existing Spoiler Log", "gRandoSettings.UseExistingLog", false },
        { "General", "Send Collection Notifications", "gRandoSettings.RandoNotifications", true },
        { "Shuffle Options", "Shuffle Plinkets", "gRando.Options.RO_SHUFFLE_PLINKETS", true },
        { "Shuffle Options", "Stop n Jubb Hunt", "gRando.Options.RO_SHUFFLE_STOP_N_JUBB", true },
        { "Junk Options", "Spawn Junk For Obtained Checks", "gRando.Options.RO_SPAWN_JUNK", true },
        { "Junk Options", "Gold Feathers", "gRandoSettings.Junk.GoldFeathers", true },
        { "Check Tracker", "Popout Settings", "gOpenWindows.CheckTrackerSettings", true },
    };
    for (const auto& c : cases) {
        WidgetInfo* widget = Find(c.sidebar, c.label);
        ASSERT_NE(widget, nullptr) << c.label;
        EXPECT_STREQ(widget->cvar, c.key) << c.label;
        EXPECT_EQ(widget->raceLockout, c.raceLockout) << c.label;
    }
    EXPECT_TRUE(Find("General", "Metrics")->excludeFromSearch);
    EXPECT_TRUE(Find("Check Tracker", "Popout Settings")->excludeFromSearch);
    EXPECT_STREQ(Find("Check Tracker", "Popout Settings")->windowName, "Check Tracker Settings");
}

TEST_F(RandoMenuTest, EnableRandoIsDisabledWhileARomhackIsActive) {
    WidgetInfo* enable = Find("General", "Enable Rando");
    ASSERT_NE(enable, nullptr);
    for (const bool active : { false, true }) {
        mMenu->disabledMap[DisableOption::RomhackActive].active = active;
        enable->activeDisables.clear();
        enable->preDrawFunction(*enable);
        EXPECT_EQ(enable->activeDisables.size(), active ? 1u : 0u);
    }
    EXPECT_EQ(enable->activeDisables.at(0), DisableOption::RomhackActive);
    EXPECT_STREQ(mMenu->disabledMap.at(DisableOption::RomhackActive).reason, "Not available with romhacks");
}

TEST_F(RandoMenuTest, JunkCheckboxesRebuildTheJunkList) {
    CVarSetInteger("gRando.Options.RO_SPAWN_JUNK", 1);
    CVarSetInteger("gRandoSettings.Junk.BlueEggs", 1);
    WidgetInfo* eggs = Find("Junk Options", "Blue Eggs");
    ASSERT_TRUE(eggs->callback);
    eggs->callback(*eggs);
    const std::vector<int32_t> withEggs = Rando_JunkList();
    CVarSetInteger("gRandoSettings.Junk.BlueEggs", 0);
    eggs->callback(*eggs);
    EXPECT_NE(Rando_JunkList(), withEggs);
    EXPECT_EQ(Rando_JunkList(), std::vector<int32_t> { kRandoJunkHealthRefill });
    CVarClear("gRando.Options.RO_SPAWN_JUNK");
    CVarClear("gRandoSettings.Junk.BlueEggs");
    Rando_RebuildJunkList();
}

TEST_F(RandoMenuTest, ShortSpoilerNamesAreNotListed) {
    const auto listed = QuorvaneGui::RandoMenu_ListedSpoilers({ "Generate New Seed", "a", "", "42.json", "ab" });
    const std::vector<std::pair<int32_t, std::string>> expected = {
        { 0, "Generate New Seed" }, { 3, "42.json" }, { 4, "ab" } };
    EXPECT_EQ(listed, expected);
}

// A spoiler file's name is the folder's: the chooser shows a forged one escaped, and
// one holding "##" whole.
TEST_F(RandoMenuTest, AForgedSpoilerFileNameIsShownEscapedAndWhole) {
    struct Case {
        const char* file;
        const char* shown;
    };
    for (const Case& c : { Case { "s\n[error] forged\x1b.json", "s\\n[error] forged\\x1B.json" },
                           Case { "left##right.json", "left##right.json" } }) {
        const std::filesystem::path file = AddSpoilerFile(c.file);
        ASSERT_EQ(Rando_SpoilerFiles().size(), 2u);
        CVarSetInteger("gRandoSettings.SpoilerFileIndex", 1);
        qztest::HeadlessImGui gui;
        WidgetInfo widget {};
        const std::string shown = gui.LoggedText([&] { QuorvaneGui::RandoMenu_DrawSpoilerChooser(widget); });
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        RemoveSpoilerFile(file);
    }
}

// The spoiler chooser and the manual seed group as the "General" page draws them: in
// one column of one window.
void DrawChooserAndSeedField() {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
    ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoTitleBar);
    WidgetInfo widget {};
    QuorvaneGui::RandoMenu_DrawSpoilerChooser(widget);
    QuorvaneGui::RandoMenu_DrawManualSeed(widget);
    ImGui::End();
}

// Clicks the left button at the position over the frames a click takes.
void ClickAt(qztest::HeadlessImGui& gui, ImVec2 position) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = position;
    gui.Frame(DrawChooserAndSeedField);
    io.MouseDown[0] = true;
    gui.Frame(DrawChooserAndSeedField);
    io.MouseDown[0] = false;
    gui.Frame(DrawChooserAndSeedField);
    gui.Frame(DrawChooserAndSeedField);
}

// The chooser's open list, or null while it is shut.
ImGuiWindow* OpenSpoilerList() {
    ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    return list != nullptr && list->Active ? list : nullptr;
}

// The chooser is the window's first item: a click there opens its list.
ImVec2 ChooserPosition() {
    const ImVec2 start = ImGui::GetStyle().WindowPadding;
    return ImVec2(start.x + 10.0f, start.y + ImGui::GetFrameHeight() * 0.5f);
}

TEST_F(RandoMenuTest, TheOpenSpoilerListShowsANameHoldingDoubleHashesWhole) {
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    // What the open list draws with this file in the folder.
    const auto listDrawn = [](const char* fileName) {
        const std::filesystem::path file = AddSpoilerFile(fileName);
        qztest::HeadlessImGui gui;
        gui.Frame(DrawChooserAndSeedField);
        gui.Frame(DrawChooserAndSeedField);
        ClickAt(gui, ChooserPosition());
        const ImGuiWindow* list = OpenSpoilerList();
        const int vertices = list != nullptr ? list->DrawList->VtxBuffer.Size : -1;
        RemoveSpoilerFile(file);
        return vertices;
    };
    const int plain = listDrawn("leftXXright.json");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(listDrawn("left##right.json"), plain);
}

// The chooser is as wide as its longest name needs in its own margins: "Generate New
// Seed" is shown whole beside its arrow.
TEST_F(RandoMenuTest, TheChooserShowsItsLongestNameWhole) {
    qztest::HeadlessImGui gui;
    float refreshLeft = 0.0f;
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
        ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoTitleBar);
        WidgetInfo widget {};
        QuorvaneGui::RandoMenu_DrawSpoilerChooser(widget);
        // The refresh button right of the chooser is the last item.
        refreshLeft = ImGui::GetItemRectMin().x;
        ImGui::End();
    };
    gui.Frame(draw);
    gui.Frame(draw);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float chooser = refreshLeft - style.ItemSpacing.x - style.WindowPadding.x;
    // The combobox's style draws its text 10 pixels in, left of an arrow a frame high
    // with margins of 6.
    const float needed = 10.0f + ImGui::CalcTextSize("Generate New Seed").x + ImGui::GetFontSize() + 12.0f;
    EXPECT_GE(chooser, needed);
}

// Beside the greyed manual seed field the chooser still takes the pointer: its list
// opens at the first click and a click on a row chooses that spoiler.
TEST_F(RandoMenuTest, TheChooserOpensAndChoosesBesideTheManualSeedField) {
    CVarSetInteger("gRandoSettings.UseExistingLog", 1);
    const std::filesystem::path file = AddSpoilerFile("4242.json");
    qztest::HeadlessImGui gui;
    gui.Frame(DrawChooserAndSeedField);
    gui.Frame(DrawChooserAndSeedField);
    ClickAt(gui, ChooserPosition());
    const ImGuiWindow* list = OpenSpoilerList();
    ASSERT_NE(list, nullptr) << "the first click opens the list";

    // Its second row is the file, below "Generate New Seed".
    const ImVec2 inside = list->ContentRegionRect.Min;
    ClickAt(gui, ImVec2(inside.x + 10.0f, inside.y + ImGui::GetTextLineHeightWithSpacing() * 1.5f));
    EXPECT_STREQ(CVarGetString("gRandoSettings.SpoilerFile", ""), "4242.json");
    EXPECT_EQ(CVarGetInteger("gRandoSettings.SpoilerFileIndex", 0), 1);
    EXPECT_EQ(OpenSpoilerList(), nullptr) << "the choice shuts the list";
    RemoveSpoilerFile(file);
}

// In a column as narrow as the menu's at 640 by 480, and a wide one, every label of
// the loadout tables stands whole in its cell: the tables take fewer columns rather
// than cut them.
TEST_F(RandoMenuTest, TheLoadoutLabelsFitTheirCellsInANarrowColumn) {
    for (const float width : { 360.0f, 1200.0f }) {
        qztest::HeadlessImGui gui;
        const auto draw = [&] {
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(width, 600.0f));
            ImGui::Begin("Menu", nullptr, ImGuiWindowFlags_NoTitleBar);
            WidgetInfo widget {};
            QuorvaneGui::RandoMenu_DrawAbilities(widget);
            QuorvaneGui::RandoMenu_DrawItems(widget);
            ImGui::End();
        };
        gui.Frame(draw);
        gui.Frame(draw);
        const ImGuiStyle& style = ImGui::GetStyle();
        // The checkbox's box is a frame high, with the entries' inner margins of 8.
        const float box = ImGui::GetFontSize() + 16.0f + style.ItemInnerSpacing.x * 2.0f;
        for (const char* name : { "Abilities Table", "Items Table" }) {
            const ImGuiTable* table = ImGui::TableFindByID(ImHashStr(name, 0, ImGui::FindWindowByName("Menu")->ID));
            ASSERT_NE(table, nullptr) << name;
            const auto rows = std::string(name) == "Abilities Table" ? Rando_LoadoutAbilities() : Rando_LoadoutItems();
            for (size_t i = 0; i < rows.size(); i++) {
                const ImGuiTableColumn& column = table->Columns[static_cast<int>(i) % table->ColumnsCount];
                EXPECT_LE(ImGui::CalcTextSize(rows[i].displayName).x + box, column.WidthGiven)
                    << rows[i].displayName << " at " << width << " in " << table->ColumnsCount << " columns";
            }
        }
        if (width > 1000.0f) {
            EXPECT_EQ(ImGui::TableFindByID(ImHashStr("Abilities Table", 0, ImGui::FindWindowByName("Menu")->ID))
                          ->ColumnsCount,
                      3)
                << "three columns where they fit";
        }
    }
}

TEST_F(RandoMenuTest, ChoosingIndexZeroStoresAnEmptySpoilerFile) {
    CVarSetString("gRandoSettings.SpoilerFile", "old.json");
    QuorvaneGui::RandoMenu_ChooseSpoiler(0);
    EXPECT_EQ(CVarGetInteger("gRandoSettings.SpoilerFileIndex", -1), 0);
    EXPECT_STREQ(CVarGetString("gRandoSettings.SpoilerFile", "unset"), "");
    // An index past the list names no file either.
    QuorvaneGui::RandoMenu_ChooseSpoiler(static_cast<int32_t>(Rando_SpoilerFiles().size()) + 5);
    EXPECT_STREQ(CVarGetString("gRandoSettings.SpoilerFile", "unset"), "");
}

TEST_F(RandoMenuTest, EnableAllSetsEveryLoadoutAbilityAndDisableAllClearsThem) {
    ASSERT_EQ(Rando_LoadoutAbilities().size(), 20u);
    QuorvaneGui::RandoMenu_SetAllAbilities(true);
    for (const RandoLoadoutEntry& row : Rando_LoadoutAbilities()) {
        EXPECT_EQ(CVarGetInteger(row.cvar, 0), 1) << row.cvar;
    }
    QuorvaneGui::RandoMenu_SetAllAbilities(false);
    for (const RandoLoadoutEntry& row : Rando_LoadoutAbilities()) {
        EXPECT_EQ(CVarGetInteger(row.cvar, 1), 0) << row.cvar;
    }
}

TEST_F(RandoMenuTest, OnlyAbilitiesTenAndNineteenAreFixed) {
    for (const RandoLoadoutEntry& row : Rando_LoadoutAbilities()) {
        EXPECT_EQ(QuorvaneGui::RandoMenu_IsFixedAbility(row.id), row.id == 10 || row.id == 19) << row.id;
    }
}

TEST_F(RandoMenuTest, AStoredManualSeedIsShownCutTo255Characters) {
    EXPECT_EQ(QuorvaneGui::RandoMenu_ShownSeed(std::string(300, 's')), std::string(255, 's'));
    EXPECT_EQ(QuorvaneGui::RandoMenu_ShownSeed("seed"), "seed");
}

// Every sidebar entry of the header drawn by the installed menu.
class RandoMenuShellTest : public testing::Test {
  protected:
    void SetUp() override {
        mShell.Bind();
        QuorvaneGui::SetupMenu();
        QuorvaneGui::SetupGuiElements();
        CVarSetString("gSettings.Menu.ActiveHeader", "Rando");
        QuorvaneGui::portMenu->Show();
    }
    void TearDown() override {
        QuorvaneGui::Destroy();
        CVarClear("gSettings.Menu.ActiveHeader");
        CVarClear("gSettings.Menu.RandoSidebarSection");
        CVarClear("gRandoSettings.InputSeed");
    }

    qztest::HeadlessShell mShell;
};

TEST_F(RandoMenuShellTest, EverySidebarEntryDraws) {
    CVarSetString("gRandoSettings.InputSeed", std::string(300, 'x').c_str());
    qztest::LogCapture log;
    for (const char* sidebar : { "General", "Shuffle Options", "Starting Loadout", "Junk Options", "Check Tracker" }) {
        CVarSetString("gSettings.Menu.RandoSidebarSection", sidebar);
        mShell.Steps(2);
        EXPECT_STREQ(CVarGetString("gSettings.Menu.RandoSidebarSection", ""), sidebar);
    }
    EXPECT_EQ(std::string(CVarGetString("gRandoSettings.InputSeed", "")).size(), 300u) << "the seed field is never edited here";
    const auto texts = log.Texts();
    EXPECT_TRUE(std::ranges::none_of(texts, [](const std::string& text) {
        return text.find("does not exist") != std::string::npos;
    })) << "the tracker's settings window is registered and embedded";
}

} // namespace

}  // namespace rando_menu_test
