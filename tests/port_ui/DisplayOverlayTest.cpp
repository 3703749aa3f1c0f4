// The display overlay: the time each mode shows, its format, and the window the GUI
// shell draws over the game (none on the game select or with the timer off), read
// back from the glyphs it drew.
#include "support/FakeGameServices.h"
#include "support/HeadlessGui.h"

#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/DisplayOverlay.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace display_overlay_test {

namespace {

constexpr int32_t kFileSelectMap = 145;

// The visible characters a window drew, in drawing order: each glyph quad is matched
// to the font's glyph by its texture corners.
std::string DrawnGlyphs(const char* windowName) {
    // ImGui keeps a window it has drawn before, so finding it by name is not enough: one that was
    // not submitted in the latest frame is inactive and counts as showing nothing.
    ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (window == nullptr || !window->Active) {
        return "";
    }
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    const ImDrawList& list = *window->DrawList;
    std::string text;
    // A glyph is four vertices, with its top left corner first and the opposite corner two further
    // on. After a match the index moves on by 3 and the loop adds 1, which steps over the whole
    // quad; without a match it moves one vertex, past backgrounds and borders.
    for (int i = 0; i + 2 < list.VtxBuffer.Size; i++) {
        const ImVec2 uv0 = list.VtxBuffer[i].uv;
        const ImVec2 uv1 = list.VtxBuffer[i + 2].uv;
        for (const ImFontGlyph& glyph : font->Glyphs) {
            // The corners can be compared exactly because ImGui copies them from the glyph when
            // the text is not clipped. Spaces are not visible glyphs, so they never reach the
            // result.
            if (glyph.Visible && glyph.U0 == uv0.x && glyph.V0 == uv0.y && glyph.U1 == uv1.x && glyph.V1 == uv1.y &&
                glyph.Codepoint < 128) {
                text += static_cast<char>(glyph.Codepoint);
                i += 3;
                break;
            }
        }
    }
    return text;
}

// Writes the times through the save section, two bytes a level counted from 1, so level 7 lands at
// bytes 12 and 13. Levels that are not listed become 0, and an empty list clears them all.
void SetLevelSeconds(const std::vector<std::pair<int32_t, uint16_t>>& times) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    gamestate_level_times_section(&size, &data);
    std::memset(data, 0, static_cast<size_t>(size));
    for (const auto& [level, seconds] : times) {
        std::memcpy(data + (level - 1) * 2, &seconds, sizeof(seconds));
    }
    // The bytes written above only count as level times once they are unpacked.
    gamestate_level_times_unpack();
}

TEST(DisplayOverlayTime, EachModeGivesItsTenthsOfASecond) {
    const int32_t levels[12] = { 3600, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10005 };
    // Only the low 16 bits of a level's time count: 0x10005 adds 5 seconds, which makes 3670
    // seconds or 36700 tenths.
    EXPECT_EQ(DisplayOverlay::TenthsOf(2, 0, 0, levels), 10u * (3600 + 65 + 5));
    // Mode 1 takes the difference of the two clock values in milliseconds: 120000 ms are 1200
    // tenths.
    EXPECT_EQ(DisplayOverlay::TenthsOf(1, 125'000, 5'000, levels), 1200u);
    // A 32-bit clock that wrapped since the file was made.
    const uint64_t before = static_cast<uint64_t>(static_cast<int64_t>(INT32_MAX - 999));
    // From INT32_MAX - 999 to INT32_MIN + 1000 is 2000 ticks across the wrap, so 20 tenths. Both
    // are sign-extended to 64 bits, where a plain subtraction would give a huge number.
    const uint64_t after = static_cast<uint64_t>(static_cast<int64_t>(INT32_MIN + 1000));
    EXPECT_EQ(DisplayOverlay::TenthsOf(1, after, before, levels), 20u);
    EXPECT_EQ(DisplayOverlay::TenthsOf(3, 125'000, 5'000, levels), 0u);
    EXPECT_EQ(DisplayOverlay::TenthsOf(-1, 125'000, 5'000, levels), 0u);
}

TEST(DisplayOverlayTime, FormatsHoursUnpaddedAndMinutesAndSecondsInTwoDigits) {
    struct Case {
        uint64_t tenths;
        const char* text;
    };
    // Tenths are cut off, not rounded, so 9 still shows zero. 36650 tenths are 3665 seconds, or
    // 1:01:05, and the last case shows that hours grow past two digits.
    for (const Case& c : std::vector<Case> { { 0, "0:00:00" },
                                             { 9, "0:00:00" },
                                             { 36650, "1:01:05" },
                                             { 39090, "1:05:09" },
                                             { 3600000 + 5990, "100:09:59" } }) {
        EXPECT_EQ(DisplayOverlay::FormatTenths(c.tenths), c.text) << c.tenths;
    }
}

class DisplayOverlayWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        mGame.map = 1;
        mShell.Bind({ std::make_shared<DisplayOverlay::DisplayOverlayWindow>("gOpenWindows.DisplayOverlay",
                                                                             "Display Overlay") });
    }
    // The level times are the game's own state and outlast the fixture, so they are zeroed for the
    // next test.
    void TearDown() override { SetLevelSeconds({}); }

    std::string Shown() {
        mShell.Steps(2);
        return DrawnGlyphs("Overlay");
    }

    qztest::FakeGameServices mGame;
    qztest::HeadlessShell mShell;
};

TEST_F(DisplayOverlayWindowTest, ShowsTheModesTimeWithoutItsOwnVisibility) {
    // 3600 and 65 seconds add up to the 1:01:05 expected in mode 2.
    SetLevelSeconds({ { 1, 3600 }, { 7, 65 } });
    EXPECT_EQ(Shown(), "");
    CVarSetInteger("gDisplayOverlay.Mode", 2);
    EXPECT_EQ(Shown(), "1:01:05");
    // Mode 3 still draws its window, with a time of zero, although the level times are set.
    CVarSetInteger("gDisplayOverlay.Mode", 3);
    EXPECT_EQ(Shown(), "0:00:00");
    mGame.map = kFileSelectMap;
    EXPECT_EQ(Shown(), "");
}

TEST_F(DisplayOverlayWindowTest, ScalesBelowOneDrawAtOne) {
    CVarSetInteger("gDisplayOverlay.Mode", 3);
    struct Case {
        float set;
        float drawn;
    };
    for (const Case& c : std::vector<Case> { { 0.5f, 1.0f }, { 1.0f, 1.0f }, { 2.5f, 2.5f } }) {
        CVarSetFloat("gDisplayOverlay.Scale", c.set);
        EXPECT_EQ(Shown(), "0:00:00");
        ImGuiWindow* window = ImGui::FindWindowByName("Overlay");
        ASSERT_NE(window, nullptr);
        EXPECT_FLOAT_EQ(window->FontWindowScale, c.drawn) << c.set;
    }
}

} // namespace

}  // namespace display_overlay_test
