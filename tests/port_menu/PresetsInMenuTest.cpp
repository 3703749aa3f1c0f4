// The presets widget inside the menu of a 1280 by 720 display, drawn with the port
// archive's monospaced font at the size the widget uses: every column of the preset
// table and the menu's own buttons are drawn whole.
#include "MenuFixture.h"

#include "port/Patches/Presets.h"
#include "port/Patches/PresetsWidget.h"
#include "support/ProjectPaths.h"
#include "support/ZipFixture.h"

#include <cstring>
#include <fstream>

namespace presets_in_menu_test {

namespace {

constexpr const char* kMonoFontEntry = "fonts/Inconsolata-Regular.ttf";

// The port archive's monospaced font added to the atlas at size; null when the build
// has no port archive. The atlas owns the copy of the bytes it is given.
ImFont* AddPortFont(float size) {
    const auto entries = qztest::ReadZipByName(qztest::BuildPath("src/quorvane.v2k"));
    const auto found = entries.find(kMonoFontEntry);
    if (found == entries.end() || found->second.empty()) {
        return nullptr;
    }
    void* bytes = IM_ALLOC(found->second.size());
    std::memcpy(bytes, found->second.data(), found->second.size());
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* font = atlas->AddFontFromMemoryTTF(bytes, static_cast<int>(found->second.size()), size);
    atlas->Build();
    return font;
}

class PresetsInMenuTest : public qztest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        const auto folder = mShell.Context().Dir().Path() / "presets";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "alpha.json") << R"({"presetName": "Alpha", "blocks": {"cosmetics": {}}})";
        SetPresetsFolder(folder);
        LoadPresets();
        AddSidebar("Presets");
        AddWidget("Presets", "PresetsWidget", WidgetType::Custom).SetCustomFunction(DrawPresetsWidget);
        CVarSetString("gSettings.Menu.TestSidebarSection", "Presets");
    }

    void TearDown() override {
        PresetList().clear();
        MenuFixture::TearDown();
    }
};

TEST_F(PresetsInMenuTest, TheTableAndTheMenuButtonsAreDrawnWholeAt1280Pixels) {
    ImFont* font = AddPortFont(20.0f);
    ASSERT_NE(font, nullptr) << "the build packs the port archive with its fonts";
    ImGui::GetIO().FontDefault = font;
    mShell.Steps(3);

    const ImGuiTable* presets = nullptr;
    for (int n = 0; n < GImGui->Tables.GetMapSize(); n++) {
        const ImGuiTable* table = GImGui->Tables.TryGetMapData(n);
        if (table != nullptr && table->ColumnsCount == 10 && table->OuterWindow != nullptr &&
            table->OuterWindow->Active) {
            presets = table;
        }
    }
    ASSERT_NE(presets, nullptr);
    // What each column drew ends within what it shows.
    for (int column = 0; column < presets->ColumnsCount; column++) {
        const ImGuiTableColumn& shown = presets->Columns[column];
        EXPECT_LE(shown.ContentMaxXUnfrozen, shown.ClipRect.Max.x + 0.5f) << "column " << column << " is cut";
    }
    // The row buttons are at least as wide as their titles in the widget's font.
    for (int column = 7; column < 10; column++) {
        const ImGuiTableColumn& shown = presets->Columns[column];
        const char* title = presets->ColumnsNames.Buf.Data + shown.NameOffset;
        EXPECT_GE(shown.ClipRect.GetWidth() + 0.5f, font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, title).x)
            << title;
    }

    // Nothing of the block, the close button at its right end included, lies past
    // what the menu window shows.
    ImGuiWindow* block = ChildWindow("Menu Block");
    ASSERT_NE(block, nullptr);
    EXPECT_LE(block->DC.CursorMaxPos.x, block->InnerClipRect.Max.x + 0.5f);
    EXPECT_GE(block->InnerClipRect.Max.x + 0.5f, block->Pos.x + block->Size.x) << "the menu window clips the block";
}

} // namespace

}  // namespace presets_in_menu_test
