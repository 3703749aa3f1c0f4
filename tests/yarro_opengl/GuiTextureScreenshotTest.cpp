// A GUI texture on screen: the game window opened on SDL2 and OpenGL, a console
// texture registered with its GUI, and a GUI window that shows it over the game view.
// The frame is kept as "gui-texture.png" in the build folder.
#include "support/GuiScreenshot.h"

#include "corran/resource/ResourceInitData.h"
#include "corran/window/gui/GuiWindow.h"
#include "support/ProjectPaths.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/resource/type/Texture.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <vector>

namespace gui_texture_screenshot_test {

namespace {

constexpr float kImageSide = 48.0f;

// Shows the texture "Swatch" at a fixed place and remembers where its image went.
class SwatchWindow : public Corran::GuiWindow {
  public:
    SwatchWindow() : GuiWindow("gOpenWindows.Swatch", true, "Swatch", ImVec2(120, 120), 0) {}

    void Draw() override {
        const auto gui = Corran::Context::GetInstance()->GetWindow()->GetGui();
        ImGui::SetNextWindowPos(ImVec2(200.0f, 150.0f));
        ImGui::Begin("Swatch", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        if (gui->HasTexture("Swatch")) {
            imagePosition = ImGui::GetCursorScreenPos();
            ImGui::Image(gui->GetTextureId("Swatch"), ImVec2(kImageSide, kImageSide));
        }
        ImGui::End();
    }

    ImVec2 imagePosition { -1.0f, -1.0f };

  protected:
    void InitElement() override {}
    void UpdateElement() override {}
    void DrawElement() override {}
};

TEST(GuiTextureScreenshot, ARegisteredTextureShowsItsColourWhereItsImageIsDrawn) {
    qztest::ContextScope context;
    const auto swatchWindow = std::make_shared<SwatchWindow>();
    qztest::GuiScreenshotWindow window(context, { qztest::BuildPath("src/y3d.v2k") }, { swatchWindow }, 640, 480);
    ASSERT_TRUE(window.IsOpen()) << "no display; run the tests under xvfb-run";

    // A 4 x 4 console texture of one 16-bit colour: red 4, green 25, blue 12, opaque,
    // which the GUI turns into (32, 205, 98).
    std::vector<uint8_t> texels;
    for (int i = 0; i < 16; i++) {
        texels.insert(texels.end(), { 0x26, 0x59 });
    }
    Yarro::Texture swatch(std::make_shared<Corran::ResourceInitData>());
    swatch.Type = 2;
    swatch.Width = 4;
    swatch.Height = 4;
    swatch.ImageData = texels.data();
    swatch.ImageDataSize = static_cast<uint32_t>(texels.size());
    const auto gui = std::dynamic_pointer_cast<Yarro::Yarro3dGui>(window.Window().GetGui());
    ASSERT_NE(gui, nullptr);
    gui->LoadGuiTexture("Swatch", swatch, "", { 1.0f, 1.0f, 1.0f, 1.0f });
    swatch.ImageData = nullptr;
    ASSERT_TRUE(gui->HasTexture("Swatch"));

    window.Frame();
    const qztest::Screenshot shot = window.Frame();
    EXPECT_TRUE(shot.Save(qztest::BuildPath("gui-texture.png")));

    const ImVec2 at = swatchWindow->imagePosition;
    ASSERT_GE(at.x, 0.0f);
    const std::vector<int> colour = { 32, 205, 98 };
    for (const float offset : { 4.0f, kImageSide / 2.0f, kImageSide - 5.0f }) {
        EXPECT_EQ(shot.Rgb(at.x + offset, at.y + offset), colour) << "at " << at.x + offset << ", " << at.y + offset;
    }
    // Beyond the image the window's background shows.
    EXPECT_NE(shot.Rgb(at.x + kImageSide + 20.0f, at.y + kImageSide / 2.0f), colour);
    EXPECT_EQ(shot.Count(32, 205, 98), static_cast<size_t>(kImageSide * kImageSide));
}

} // namespace

}  // namespace gui_texture_screenshot_test
