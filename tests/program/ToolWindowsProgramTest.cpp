// The input viewer and the display overlay in the running program under Xvfb, on a flat
// map: the viewer's 37 layer pictures come from the game archive's "textures/buttons/"
// (PNG files written here, apart from the program's image reader), the A key lights the
// A layer in place of its outline, and the overlay's timer shows over the game.
#include "CheckeredFlatMap.h"
#include "ProgramHarness.h"

#include "support/Files.h"

#include <X11/keysym.h>
#include <stb_image_write.h>

#include <csignal>
#include <string>
#include <vector>

namespace tool_windows_program_test {

namespace {

using qztest::Rgb;
using qztest::WindowPicture;

constexpr int kLayerWidth = 120;
constexpr int kLayerHeight = 60;
constexpr Rgb kBackground { 64, 64, 64 };
constexpr Rgb kAOutline { 255, 255, 0 };
constexpr Rgb kAPressed { 255, 0, 0 };
constexpr Rgb kOverlayText { 255, 255, 255 };

// A layer picture: transparent but for an opaque rectangle of one colour (none when
// the rectangle is empty).
std::string LayerPng(int left, int top, int right, int bottom, Rgb colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kLayerWidth) * kLayerHeight * 4, 0);
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kLayerWidth + x) * 4];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
            pixel[3] = 255;
        }
    }
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
        &png, kLayerWidth, kLayerHeight, 4, pixels.data(), kLayerWidth * 4);
    return png;
}

std::vector<qztest::ZipEntry> ButtonLayerEntries() {
    const std::vector<std::string> names = {
        "ABtn", "BBtn", "LBtn", "RBtn", "ZBtn", "StartBtn", "CLeft", "CRight", "CUp", "CDown", "AnalogStick",
        "DPadLeft", "DPadRight", "DPadUp", "DPadDown", "Mod1", "Mod2", "RightStick"
    };
    std::vector<qztest::ZipEntry> entries;
    entries.push_back({ "textures/buttons/InputViewerBackground.png",
                        LayerPng(0, 0, kLayerWidth, kLayerHeight, kBackground) });
    for (const std::string& name : names) {
        const bool a = name == "ABtn";
        entries.push_back({ "textures/buttons/" + name + ".png", a ? LayerPng(80, 20, 100, 40, kAPressed)
                                                                   : LayerPng(0, 0, 0, 0, kBackground) });
        entries.push_back({ "textures/buttons/" + name + "Outline.png", a ? LayerPng(80, 20, 100, 40, kAOutline)
                                                                          : LayerPng(0, 0, 0, 0, kBackground) });
    }
    return entries;
}

class ProgramToolWindowsTest : public qztest::ProgramHarness {};

TEST_F(ProgramToolWindowsTest, TheInputViewerLightsTheALayerAndTheOverlayShowsItsTimer) {
    qztest::WriteFile("quorvane.cfg.json",
                      R"({"CVars": {"gOpenWindows": {"InputViewer": 1}, "gDisplayOverlay": {"Mode": 1}}})");
    qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts();
    for (qztest::ZipEntry& entry : ButtonLayerEntries()) {
        map.assets.push_back(std::move(entry));
    }
    ASSERT_EQ(map.assets.size(), 2u + 37u + 2u);
    WriteGameArchive(map.rows, map.assets);
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");

    // The 20-pixel square of each A layer, less the edges the scaling may blend.
    constexpr size_t kSquare = 16 * 16;
    const auto idle = WaitForPicture([&](const WindowPicture& picture) {
        return picture.Count(kBackground) > 0 && picture.Count(kAOutline) >= kSquare &&
               picture.Count(kOverlayText) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(idle.has_value()) << "the window never showed" << ": " << WaitFailure();
    EXPECT_TRUE(idle->Save(qztest::ScreenshotPath("1-viewer-and-overlay.png")));
    EXPECT_GE(idle->Count(kAOutline), kSquare) << "the A outline was not drawn";
    EXPECT_EQ(idle->Count(kAPressed), 0u);
    EXPECT_GT(idle->Count(kOverlayText), 0u) << "the overlay's timer was not drawn";

    // X is the keyboard's A: the lit layer replaces the outline while it is held.
    const auto pressed = HoldKeyUntil(XK_x, [&](const WindowPicture& picture) {
        return picture.Count(kAPressed) >= kSquare && picture.Count(kAOutline) == 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(pressed.has_value()) << WaitFailure();
    EXPECT_TRUE(pressed->Save(qztest::ScreenshotPath("2-a-pressed.png")));
    EXPECT_GE(pressed->Count(kAPressed), kSquare) << "the A press did not light the A layer";
    EXPECT_EQ(pressed->Count(kAOutline), 0u);

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace tool_windows_program_test
