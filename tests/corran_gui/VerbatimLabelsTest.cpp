// Rows and combobox previews that show a name whole, "##" and "###" inside it
// included, and take their IDs from the ID stack alone.
#include "support/HeadlessGui.h"

#include "corran/window/gui/VerbatimLabels.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace verbatim_labels_test {

namespace {

// The glyphs a text draws with the default font: one quad of four vertices for each
// byte but spaces (the texts here are ASCII).
int GlyphVertices(const std::string& text) {
    int glyphs = 0;
    for (const char c : text) {
        glyphs += c == ' ' ? 0 : 1;
    }
    return glyphs * 4;
}

// The vertices that draw's calls add to the window "Probe" in the second of two frames.
int VerticesDrawnBy(qztest::HeadlessImGui& gui, const std::function<void()>& draw) {
    int added = 0;
    for (int frame = 0; frame < 2; frame++) {
        gui.Frame([&] {
            ImGui::Begin("Probe");
            ImDrawList* drawList = ImGui::GetWindowDrawList();
            const int before = drawList->VtxBuffer.Size;
            draw();
            added = drawList->VtxBuffer.Size - before;
            ImGui::End();
        });
    }
    return added;
}

class VerbatimLabelsTest : public testing::TestWithParam<const char*> {
  protected:
    qztest::HeadlessImGui mGui;
};

TEST_P(VerbatimLabelsTest, ARowDrawsEveryGlyphAndTakesTheWholeTextsWidth) {
    const std::string text = GetParam();
    float rowWidth = 0.0f;
    float textWidth = 0.0f;
    const int drawn = VerticesDrawnBy(mGui, [&] {
        ImGui::PushID("row");
        Corran::SelectableVerbatim(text);
        ImGui::PopID();
        rowWidth = ImGui::GetCurrentWindow()->DC.CursorMaxPos.x - ImGui::GetCurrentWindow()->DC.CursorStartPos.x;
        textWidth = ImGui::CalcTextSize(text.c_str()).x;
    });
    EXPECT_EQ(drawn, GlyphVertices(text));
    EXPECT_FLOAT_EQ(rowWidth, textWidth);
}

TEST_P(VerbatimLabelsTest, AClosedComboboxShowsTheWholePreview) {
    const std::string text = GetParam();
    const auto combo = [&](const std::string& preview) {
        return VerticesDrawnBy(mGui, [&] {
            ImGui::SetNextItemWidth(400.0f);
            Corran::BeginComboVerbatim("##combo", preview);
        });
    };
    EXPECT_EQ(combo(text) - combo(""), GlyphVertices(text));
}

INSTANTIATE_TEST_SUITE_P(Names, VerbatimLabelsTest,
                         testing::Values("plain.z64", "left##right.z64", "name###id", "##", "a ## b ###"));

TEST(VerbatimLabelClicks, AClickChoosesTheRowUnderThePointer) {
    qztest::HeadlessImGui gui;
    const char* names[] = { "first###same", "second###same" };
    ImVec2 secondRow;
    int clicked = -1;
    const auto rows = [&] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::Begin("Probe");
        for (int i = 0; i < 2; i++) {
            ImGui::PushID(i);
            if (Corran::SelectableVerbatim(names[i])) {
                clicked = i;
            }
            if (i == 1) {
                secondRow = ImGui::GetItemRectMin();
            }
            ImGui::PopID();
        }
        ImGui::End();
    };
    gui.Frame(rows);
    gui.Frame(rows);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(secondRow.x + 5.0f, secondRow.y + 5.0f);
    io.MouseDown[0] = true;
    gui.Frame(rows);
    io.MouseDown[0] = false;
    gui.Frame(rows);
    EXPECT_EQ(clicked, 1);
}

} // namespace

} // namespace verbatim_labels_test
