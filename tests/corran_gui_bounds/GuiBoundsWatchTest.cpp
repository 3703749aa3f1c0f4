// The watch of the GUI's text and items (CORRAN_GUI_TEXT_BOUNDS), on for this whole
// area: what a window lays out but never shows whole, what a tooltip holds beyond the
// display, what the library shortens to an ellipsis, and what it shows as it should.
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace gui_bounds_watch_test {

namespace {

// Read once, at the GUI's first text.
const bool kWatched = setenv("CORRAN_GUI_TEXT_BOUNDS", "1", 1) == 0;

bool sTicked = false;

// A frame's tooltip holding text.
std::function<void()> Tooltip(const char* text) {
    return [text] {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(text);
        ImGui::EndTooltip();
    };
}

// Forty lines: taller than the display.
std::string TallText() {
    std::string tall;
    for (int line = 0; line < 40; line++) {
        tall += "Tall line " + std::to_string(line) + "\n";
    }
    return tall;
}

class GuiBoundsWatchTest : public testing::Test {
  protected:
    GuiBoundsWatchTest() : mGui(std::make_unique<qztest::HeadlessImGui>(ImVec2(400.0f, 300.0f))) {}

    // Frames of a window of that name, 300 by 200 at the top left, with draw's items.
    void Frames(int count, const char* name, const std::function<void()>& draw,
                ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar) {
        for (int frame = 0; frame < count; frame++) {
            mGui->Frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
                ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f));
                ImGui::Begin(name, nullptr, flags);
                draw();
                ImGui::End();
            });
        }
    }
    // Frames without any window: those of the frames before close, and are judged as
    // the next frame starts.
    void CloseAll() {
        mGui->Frame([] {});
        mGui->Frame([] {});
    }

    // The watch's lines about items.
    std::string Told() const {
        std::string told;
        for (const std::string& text : mLog.Texts()) {
            if (text.find("[GuiTextBounds]") != std::string::npos) {
                told += text + "\n";
            }
        }
        return told;
    }

    qztest::LogCapture mLog;
    std::unique_ptr<qztest::HeadlessImGui> mGui;
};

TEST_F(GuiBoundsWatchTest, AControlPushedWhollyPastTheWindowsEdgeIsToldWithTheCountLaidOut) {
    ASSERT_TRUE(kWatched);
    Frames(3, "Pushed", [] {
        ImGui::Button("Full Width", ImVec2(-1.0f, 0.0f));
        ImGui::SameLine();
        ImGui::Checkbox("Pushed Out", &sTicked);
    });
    EXPECT_EQ(Told(), "") << "told before the window closed";
    CloseAll();
    EXPECT_EQ(Told(), "[GuiTextBounds] 1 of 2 items never shown whole in Pushed: \"Pushed Out\"\n");
}

// A table wider than its window, its cells within it: the table's own box is no name
// and no control; a cell pushed past the edge is.
TEST_F(GuiBoundsWatchTest, ATablesBoxIsNotToldButItsCellsAre) {
    const auto table = [](const char* second) {
        return [second] {
            if (ImGui::BeginTable("Wide", 2, ImGuiTableFlags_SizingFixedFit, ImVec2(900.0f, 0.0f))) {
                ImGui::TableNextColumn();
                ImGui::TextUnformatted("First");
                ImGui::TableNextColumn();
                ImGui::Dummy(ImVec2(second != nullptr ? 400.0f : 0.0f, 1.0f));
                if (second != nullptr) {
                    ImGui::SameLine();
                    ImGui::TextUnformatted(second);
                }
                ImGui::EndTable();
            }
        };
    };
    Frames(3, "Table", table(nullptr));
    CloseAll();
    EXPECT_EQ(Told(), "");
    Frames(3, "Pushed Cell", table("Past"));
    CloseAll();
    EXPECT_EQ(Told(), "[GuiTextBounds] 1 of 2 items never shown whole in Pushed Cell: \"Past\"\n");
}

TEST_F(GuiBoundsWatchTest, AWindowThatScrollsSidewaysShowsWhatLiesPastItsEdge) {
    Frames(3, "Sideways", [] {
        ImGui::Button("Full Width", ImVec2(-1.0f, 0.0f));
        ImGui::SameLine();
        ImGui::Checkbox("Scrolled To", &sTicked);
    }, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_HorizontalScrollbar);
    CloseAll();
    EXPECT_EQ(Told(), "");
}

TEST_F(GuiBoundsWatchTest, AWindowOpenAgainKeepsWhatItShowedBeforeAndJudgesItsLayoutEachTimeItCloses) {
    // Shown scrolled to its end the second time only: the first time showed its top.
    const auto lines = [](float scroll) {
        return [scroll] {
            ImGui::SetScrollY(scroll);
            // Eleven rows show at a time.
            for (int line = 0; line < 16; line++) {
                ImGui::Text("Row %d", line);
            }
        };
    };
    Frames(3, "Again", lines(0.0f));
    CloseAll();
    const std::string firstTime = Told();
    EXPECT_NE(firstTime.find("\"Row 15\""), std::string::npos) << firstTime;
    mLog.Clear();
    Frames(3, "Again", lines(10000.0f));
    CloseAll();
    EXPECT_EQ(Told(), "");
}

TEST_F(GuiBoundsWatchTest, ATooltipTallerThanTheDisplayIsToldAndOneThatFitsIsNot) {
    const std::string tall = TallText();
    Frames(3, "Owner", Tooltip("Fits"));
    // The tooltip's text changes while it stays open: the first is judged as it goes.
    Frames(3, "Owner", Tooltip(tall.c_str()));
    CloseAll();
    const std::string told = Told();
    EXPECT_EQ(told.find("Fits"), std::string::npos) << told;
    EXPECT_NE(told.find("1 of 1 items never shown whole in ##Tooltip_00: \"Tall line 0"), std::string::npos) << told;
}

// A tooltip's window keeps the size of the text it held before for the next text's
// first frame: a text gone after that frame alone was never shown in its own size; one
// in a window opened for it was, after the frame the window took to measure it.
TEST_F(GuiBoundsWatchTest, ATooltipsTextIsJudgedByTheFramesItsWindowWasSizedToIt) {
    // (A tooltip's texts are told apart by their height: a text that counts something
    // changes its width as it stays.)
    const char* const wide = "A text far wider than the short one before it\nand taller";
    Frames(3, "Owner", Tooltip("Short"));
    Frames(1, "Owner", Tooltip(wide));
    CloseAll();
    EXPECT_EQ(Told(), "");

    const std::string tall = TallText();
    // Measured unseen, then shown cut once.
    Frames(2, "Owner", Tooltip(tall.c_str()));
    CloseAll();
    EXPECT_NE(Told().find("1 of 1 items never shown whole in ##Tooltip_00: \"Tall line 0"), std::string::npos)
        << Told();
}

TEST_F(GuiBoundsWatchTest, ATabShortenedToAnEllipsisIsTold) {
    Frames(3, "Tabs", [] {
        if (ImGui::BeginTabBar("Bar")) {
            for (const char* name : { "A very long tab name", "Another very long tab name", "A third long one" }) {
                if (ImGui::BeginTabItem(name)) {
                    ImGui::EndTabItem();
                }
            }
            ImGui::EndTabBar();
        }
    });
    EXPECT_NE(Told().find("Text cut to an ellipsis in Tabs"), std::string::npos) << Told();
}

TEST_F(GuiBoundsWatchTest, AWindowStillOpenWhenTheGuiEndsIsJudged) {
    Frames(3, "Open At The End", [] {
        ImGui::Button("Wide", ImVec2(-1.0f, 0.0f));
        ImGui::SameLine();
        ImGui::Button("Past The Edge");
    });
    mGui.reset();
    EXPECT_EQ(Told(), "[GuiTextBounds] 1 of 2 items never shown whole in Open At The End: \"Past The Edge\"\n");
}

// Forty lines in a child 100 high, the rows below every fourth moved by half a pixel,
// scrolled as the case says.
class ScrolledListTest : public GuiBoundsWatchTest {
  protected:
    void List(float scroll) {
        Frames(2, "Scrolled", [&] {
            ImGui::BeginChild("List", ImVec2(0.0f, 100.0f));
            ImGui::SetScrollY(scroll);
            mEnd = ImGui::GetScrollMaxY();
            for (int line = 0; line < 40; line++) {
                ImGui::Text("Line %d", line);
                if (line % 4 == 0) {
                    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 0.5f);
                }
            }
            ImGui::EndChild();
        });
    }

    float mEnd = 0.0f;
};

TEST_F(ScrolledListTest, LinesScrolledThroughToTheEndAreShown) {
    // In steps of 70, as the wheel turns, a fraction of a pixel off the whole: the
    // library rounds the rows differently at each step.
    List(0.0f);
    for (float scroll = 0.25f; scroll < mEnd + 70.0f; scroll += 70.0f) {
        List(scroll);
    }
    CloseAll();
    EXPECT_EQ(Told(), "");
}

TEST_F(ScrolledListTest, LinesNeverScrolledToAreTold) {
    List(0.0f);
    List(0.0f);
    CloseAll();
    const std::string told = Told();
    EXPECT_NE(told.find(" of 40 items never shown whole in Scrolled/List_"), std::string::npos) << told;
    EXPECT_NE(told.find("\"Line 39\""), std::string::npos) << told;
    EXPECT_EQ(told.find("\"Line 0\""), std::string::npos) << told;
}

} // namespace

} // namespace gui_bounds_watch_test
