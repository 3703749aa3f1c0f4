// The cosmetics editor drawn in a headless GUI frame: its rows in the editor's order,
// and no texture pack switch without a pack.
#include "port/Enhancements/Cosmetics/CosmeticsEditorWindow.h"
#include "support/ContextFixture.h"
#include "support/HeadlessGui.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace cosmetics_editor_window_test {

namespace {

// Draws the cosmetics editor into a GUI without a display and reads its labels back as text.
// OpenEditor makes the protected drawing method callable, the fixture's DrawnText captures what it
// draws through ImGui's log, and the test searches that text for the rows in order.
class OpenEditor : public CosmeticsEditorWindow {
  public:
    using CosmeticsEditorWindow::CosmeticsEditorWindow;
    using CosmeticsEditorWindow::DrawElement;
};

class CosmeticsEditorWindowTest : public qztest::ContextTest {
  protected:
    std::string DrawnText() {
        std::string text;
        // Draws twice and keeps the text of the second frame, by which time the window has its
        // size and layout from the first.
        for (int frame = 0; frame < 2; frame++) {
            mGui.Frame([&] {
                ImGui::SetNextWindowSize(ImVec2(600, 600));
                ImGui::Begin("Probe");
                ImGui::LogToBuffer();
                mEditor.DrawElement();
                // LogFinish empties the log buffer, so the text has to be copied out before it.
                text = GImGui->LogBuffer.c_str();
                ImGui::LogFinish();
                ImGui::End();
            });
        }
        return text;
    }

    // Declared ahead of the editor, so the GUI is constructed before it and destroyed after it.
    qztest::HeadlessImGui mGui;
    OpenEditor mEditor { "gOpenWindows.CosmeticsEditor", "Cosmetics Editor" };
};

TEST_F(CosmeticsEditorWindowTest, ThePartsStandInTheEditorsOrderWithoutAPackSwitch) {
    const std::string text = DrawnText();
    size_t previous = text.find("Player Colors");
    ASSERT_NE(previous, std::string::npos) << text;
    for (const char* label : { "Tolvar's fur", "Tolvar's skin", "Tolvar's shorts", "Tolvar's backpack",
                               "Ripsy's feathers", "Ripsy's beak & legs" }) {
        // Searching from the previous label's position makes a row that stands too early count as
        // missing. When one is not found the position stays put, so the later rows are still
        // checked.
        const size_t at = text.find(label, previous);
        EXPECT_NE(at, std::string::npos) << label << " after the one before\n" << text;
        previous = at == std::string::npos ? previous : at;
    }
    EXPECT_EQ(text.find("Use Texture Pack"), std::string::npos) << "no archive holds a texture pack";
}

} // namespace

}  // namespace cosmetics_editor_window_test
