// Notifications over the game: how long they are drawn, how they fade and where they
// stand, read from the overlay window's draw list.
#include "support/HeadlessGui.h"

#include "corran/window/gui/GameOverlay.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace game_overlay_test {

namespace {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// Whether the overlay window put any text in place this frame (text too faint to show
// still takes its place).
bool PlacedText() {
    const ImGuiWindow* window = ImGui::FindWindowByName("GameOverlay");
    return window != nullptr && window->DC.CursorMaxPos.y > window->DC.CursorStartPos.y;
}

// The white glyph quads the overlay window drew this frame: their top edges and their
// right edge.
struct Quads {
    std::multiset<float> tops;
    float right = 0.0f;
    float maxAlpha = 0.0f;
};

Quads WhiteQuads() {
    Quads quads;
    const ImGuiWindow* window = ImGui::FindWindowByName("GameOverlay");
    if (window == nullptr || !window->WasActive) {
        return quads;
    }
    const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
    for (int i = 0; i + 3 < vertices.Size; i += 4) {
        const ImU32 colour = vertices[i].col;
        if ((colour & 0x00FFFFFF) != 0x00FFFFFF) {
            continue;
        }
        float top = vertices[i].pos.y;
        for (int k = 1; k < 4; k++) {
            top = std::min(top, vertices[i + k].pos.y);
            quads.right = std::max(quads.right, vertices[i + k].pos.x);
        }
        quads.tops.insert(top);
        quads.maxAlpha = std::max(quads.maxAlpha, static_cast<float>(colour >> IM_COL32_A_SHIFT) / 255.0f);
    }
    return quads;
}

class GameOverlayTest : public testing::Test {
  protected:
    // One frame with the overlay drawn; the white glyph quads it drew.
    Quads Frame() {
        mImGui.Frame([&] { mOverlay.Draw(); });
        return WhiteQuads();
    }

    // The overlay window is shown from the program's first frame on; a window new to
    // the GUI library stays hidden on its first frames.
    void SetUp() override {
        for (int i = 0; i < 3; i++) {
            Frame();
        }
    }

    qztest::HeadlessImGui mImGui { ImVec2(kWidth, kHeight) };
    Corran::GameOverlay mOverlay;
};

TEST_F(GameOverlayTest, AThirtyUnitNotificationIsDrawnOnExactly601FramesFadingOut) {
    mOverlay.TextDrawNotification(30.0f, true, "Unsupported file dropped, ignoring");
    int drawn = 0;
    float firstAlpha = 0.0f;
    float alphaAt300 = 0.0f;
    for (int frame = 0; frame < 700; frame++) {
        const Quads quads = Frame();
        if (PlacedText()) {
            drawn++;
            if (frame == 0) {
                firstAlpha = quads.maxAlpha;
            } else if (frame == 300) {
                alphaAt300 = quads.maxAlpha;
            }
        }
    }
    EXPECT_EQ(drawn, 601);
    EXPECT_FLOAT_EQ(firstAlpha, 1.0f);
    EXPECT_NEAR(alphaAt300, 0.5f, 0.01f);
}

TEST_F(GameOverlayTest, ThreeNotificationsStandThirtyPixelsApartFromFortyAboveTheBottom) {
    for (int i = 0; i < 3; i++) {
        mOverlay.TextDrawNotification(10.0f, false, "X");
    }
    const Quads quads = Frame();
    const ImFontGlyph* glyph = ImGui::GetFont()->FindGlyph('X');
    ASSERT_EQ(quads.tops.size(), 3u);
    const std::multiset<float> expected = { kHeight - 40.0f + glyph->Y0, kHeight - 70.0f + glyph->Y0,
                                            kHeight - 100.0f + glyph->Y0 };
    EXPECT_EQ(quads.tops, expected);
    const float width = std::ceil(ImGui::GetFont()->CalcTextSizeA(ImGui::GetFontSize(), FLT_MAX, 0.0f, "X").x);
    EXPECT_FLOAT_EQ(quads.right, kWidth - 40.0f - width + glyph->X1);
}

TEST_F(GameOverlayTest, ANotificationWithoutDurationIsNeverDrawn) {
    mOverlay.TextDrawNotification(0.0f, false, "gone");
    mOverlay.TextDrawNotification(-1.0f, false, "gone too");
    EXPECT_TRUE(Frame().tops.empty());
}

TEST_F(GameOverlayTest, TheTextIsFormattedOnceAndCutAt1023Characters) {
    // Wide enough that no glyph of the cut text falls outside the window.
    ImGui::GetIO().DisplaySize = ImVec2(16000.0f, kHeight);
    const std::string longText(2000, 'W');
    mOverlay.TextDrawNotification(1.0f, false, "%s", longText.c_str());
    EXPECT_EQ(Frame().tops.size(), 1023u);

    // A text with format characters in it is drawn as it stands.
    Corran::GameOverlay other;
    other.TextDrawNotification(1.0f, false, "%s", "%s%n%d");
    mImGui.Frame([&] { other.Draw(); });
    EXPECT_EQ(WhiteQuads().tops.size(), 6u);
}

TEST_F(GameOverlayTest, TheOverlayWindowIdIsKnownOnceItWasDrawn) {
    Frame();
    EXPECT_NE(mOverlay.GetOverlayWindowId(), 0u);
    EXPECT_EQ(mOverlay.GetOverlayWindowId(), ImGui::FindWindowByName("GameOverlay")->ID);
}

} // namespace

}  // namespace game_overlay_test
