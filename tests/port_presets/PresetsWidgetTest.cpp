// The presets widget drawn in headless GUI frames: its rows, the empty list's row and
// hidden built-in presets.
#include "PresetFixture.h"

#include "port/Patches/PresetsWidget.h"
#include "port/UI/MenuTypes.h"
#include "support/HeadlessGui.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>

namespace presets_widget_test {

namespace {

class PresetsWidgetTest : public qztest::PresetTest {
  protected:
    // The text one frame of the widget renders (the second frame: a new window shows
    // from then).
    std::string DrawnText() {
        std::string text;
        WidgetInfo info {};
        for (int frame = 0; frame < 2; frame++) {
            mGui.Frame([&] {
                ImGui::SetNextWindowSize(ImVec2(1200, 600));
                ImGui::Begin("Probe");
                ImGui::LogToBuffer();
                DrawPresetsWidget(info);
                text = GImGui->LogBuffer.c_str();
                ImGui::LogFinish();
                ImGui::End();
            });
        }
        return text;
    }

    // The widths the Apply, Edit and Delete columns of a row are drawn with, against
    // the widths their titles need, in a window of width.
    std::vector<std::pair<float, float>> ButtonColumns(float width) {
        std::vector<std::pair<float, float>> columns;
        WidgetInfo info {};
        for (int frame = 0; frame < 2; frame++) {
            mGui.Frame([&] {
                ImGui::SetNextWindowSize(ImVec2(width, 600));
                ImGui::Begin("Probe");
                DrawPresetsWidget(info);
                columns.clear();
                for (int n = 0; n < GImGui->Tables.GetMapSize(); n++) {
                    const ImGuiTable* table = GImGui->Tables.TryGetMapData(n);
                    if (table == nullptr || table->ColumnsCount != 10) {
                        continue;
                    }
                    for (int column = 7; column < 10; column++) {
                        const ImRect& clip = table->Columns[column].ClipRect;
                        const char* title = table->ColumnsNames.Buf.Data + table->Columns[column].NameOffset;
                        columns.emplace_back(clip.Max.x - clip.Min.x,
                                             ImGui::CalcTextSize(title).x + ImGui::GetStyle().FramePadding.x * 2.0f);
                    }
                }
                ImGui::End();
            });
        }
        return columns;
    }

    // Clicks the Apply button of the table's last row: the pointer rests on it for a
    // frame, then the button goes down for one and up for the next.
    void ClickLastRowsApply() {
        WidgetInfo info {};
        ImVec2 apply { -1.0f, -1.0f };
        ImGuiIO& io = ImGui::GetIO();
        for (int frame = 0; frame < 5; frame++) {
            io.MousePos = apply;
            io.MouseDown[0] = frame == 3;
            mGui.Frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(1200, 600));
                ImGui::Begin("Probe");
                DrawPresetsWidget(info);
                for (int n = 0; n < GImGui->Tables.GetMapSize(); n++) {
                    const ImGuiTable* table = GImGui->Tables.TryGetMapData(n);
                    if (table != nullptr && table->ColumnsCount == 10) {
                        const ImRect& column = table->Columns[7].ClipRect;
                        apply = ImVec2((column.Min.x + column.Max.x) / 2.0f, table->OuterRect.Max.y - 8.0f);
                    }
                }
                ImGui::End();
            });
        }
        io.MousePos = ImVec2(-1.0f, -1.0f);
    }

    qztest::HeadlessImGui mGui;
};

TEST_F(PresetsWidgetTest, TheTableListsThePresetsOrSaysThereAreNone) {
    EXPECT_NE(DrawnText().find("No presets found."), std::string::npos);

    WritePresetFile("a.json", R"({"presetName": "Alpha", "blocks": {"cosmetics": {}}})");
    WritePresetFile("b.json", R"({"presetName": "Shipped", "isBuiltIn": true})");
    LoadPresets();
    std::string text = DrawnText();
    EXPECT_NE(text.find("Alpha"), std::string::npos) << text;
    EXPECT_NE(text.find("Shipped"), std::string::npos) << text;
    EXPECT_EQ(text.find("No presets found."), std::string::npos) << text;

    CVarSetInteger("gGeneral.HideBuiltInPresets", 1);
    text = DrawnText();
    EXPECT_NE(text.find("Alpha"), std::string::npos) << text;
    EXPECT_EQ(text.find("Shipped"), std::string::npos) << text;

    PresetList().erase("Alpha");
    text = DrawnText();
    EXPECT_EQ(text.find("No presets found."), std::string::npos) << "only an empty list says so\n" << text;
}

TEST_F(PresetsWidgetTest, TheRowButtonsKeepTheirWidthInANarrowWindow) {
    WritePresetFile("a.json", R"({"presetName": "Alpha", "blocks": {"cosmetics": {}}})");
    LoadPresets();
    for (const float width : { 1280.0f, 900.0f }) {
        const auto columns = ButtonColumns(width);
        ASSERT_EQ(columns.size(), 3u) << width;
        for (const auto& [shown, needed] : columns) {
            EXPECT_GE(shown + 0.5f, needed) << "window " << width;
        }
    }
}

// A window narrower than the table at its least (the page at 640x480) scrolls the
// table sideways within the window's width: scrolled to its end, the last row button
// is seen whole.
TEST_F(PresetsWidgetTest, ATableWiderThanTheWindowScrollsToItsRowButtons) {
    WritePresetFile("a.json", R"({"presetName": "Alpha", "blocks": {"cosmetics": {}}})");
    LoadPresets();
    WidgetInfo info {};
    ImRect window;
    ImRect deleteColumn;
    float scrollMax = 0.0f;
    for (int frame = 0; frame < 4; frame++) {
        mGui.Frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(380, 400));
            ImGui::Begin("Probe");
            window = ImGui::GetCurrentWindow()->InnerClipRect;
            DrawPresetsWidget(info);
            for (ImGuiWindow* child : GImGui->Windows) {
                if (child->ParentWindow == ImGui::GetCurrentWindow() && child->ScrollMax.x > 0.0f) {
                    scrollMax = child->ScrollMax.x;
                    if (frame == 2) {
                        ImGui::SetScrollX(child, child->ScrollMax.x);
                    }
                }
            }
            for (int n = 0; n < GImGui->Tables.GetMapSize(); n++) {
                const ImGuiTable* table = GImGui->Tables.TryGetMapData(n);
                if (table != nullptr && table->ColumnsCount == 10) {
                    deleteColumn = table->Columns[9].ClipRect;
                }
            }
            ImGui::End();
        });
    }
    EXPECT_GT(scrollMax, 0.0f) << "nothing scrolls sideways";
    EXPECT_GT(deleteColumn.GetWidth(), ImGui::CalcTextSize("Delete").x) << "the Delete column is cut";
    EXPECT_LE(deleteColumn.Max.x, window.Max.x + 0.5f) << "scrolled to its end, the Delete column is past the window";
    EXPECT_GE(deleteColumn.Min.x, window.Min.x) << "scrolled to its end, the Delete column is past the window";
}

// A preset that does not fit the settings is refused whole; the widget says so under
// the table until an Apply goes through.
TEST_F(PresetsWidgetTest, ARefusedApplySaysWhyUnderTheTable) {
    SetConfig("gSettings", { { "Volume", 50 } });
    WritePresetFile("p.json", R"({"presetName": "P", "blocks": {"settings": {"gSettings": {"Volume": "loud"}}}})");
    LoadPresets();
    ClickLastRowsApply();
    const std::string refused = DrawnText();
    EXPECT_NE(
        refused.find("Preset \"P\" was not applied: \"gSettings.Volume\" is a text where the setting is a number"),
        std::string::npos)
        << refused;
    EXPECT_EQ(ConfigValue("gSettings.Volume"), 50);

    SetConfig("gSettings", { { "Volume", "quiet" } });
    ClickLastRowsApply();
    const std::string applied = DrawnText();
    EXPECT_EQ(applied.find("was not applied"), std::string::npos) << applied;
    EXPECT_EQ(ConfigValue("gSettings.Volume"), "loud");
}

// A preset's name is its file's: a forged one is drawn on one line, and a "###" in it
// does not make its row's buttons those of another row.
TEST_F(PresetsWidgetTest, AForgedNameIsDrawnOnOneLineAndKeepsItsButtons) {
    SetConfig("gSettings", { { "Volume", 50 } });
    WritePresetFile("a.json", R"({"presetName": "Al\npha\u001b###row", "blocks": {"settings": {}}})");
    WritePresetFile("b.json", R"({"presetName": "Be###row", "blocks": {"settings": {"gSettings": {"Volume": 70}}}})");
    LoadPresets();
    const std::string text = DrawnText();
    EXPECT_NE(text.find("Al\\npha\\x1B###row"), std::string::npos) << text;
    ClickLastRowsApply();
    EXPECT_EQ(ConfigValue("gSettings.Volume"), 70) << "the last row's Apply applies its own preset";
}

} // namespace

}  // namespace presets_widget_test
