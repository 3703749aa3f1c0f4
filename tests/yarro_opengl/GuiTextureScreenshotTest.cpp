// A GUI texture on screen: the game window opened on SDL2 and OpenGL, a console
// texture registered with its GUI, and a GUI window that shows it over the game view.
// The frame is read back before it is presented and kept as "gui-texture.png" in the
// build folder. Needs a display (Xvfb with Mesa).
#include "support/ContextFixture.h"
#include "support/MesaDriver.h"

#include "corran/window/gui/GuiWindow.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/resource/type/Texture.h"

#include <GL/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kImageSide = 48;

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

class GuiTextureScreenshotTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        mContext.Get()->InitResourceManager({ QZ_BUILD_DIR "/src/y3d.v2k" }, {}, 3, true);
        mSwatch = std::make_shared<SwatchWindow>();
        mWindow = Yarro::Yarro3dWindow::Create({ mSwatch });
        mContext.Get()->InitWindow(mWindow);
        ASSERT_TRUE(mWindow->IsRunning()) << "no display; run the tests under xvfb-run";
        qztest::KeepMesaDriverLoaded();
    }

    void TearDown() override {
        if (mWindow != nullptr) {
            mWindow->Close();
        }
    }

    // One frame of the GUI over a cleared game view, read back before it is presented;
    // rows from the top.
    std::vector<uint8_t> Frame() {
        const auto gui = mWindow->GetGui();
        mWindow->HandleEvents();
        EXPECT_TRUE(mWindow->StartFrame());
        gui->StartFrame();
        mWindow->SetupFrame();
        mWindow->RenderClearedFrame();
        gui->EndFrame();
        std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        mWindow->EndFrame();
        std::vector<uint8_t> picture(rows.size());
        for (int y = 0; y < kHeight; y++) {
            std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y) * kWidth * 4, kWidth * 4,
                        picture.begin() + static_cast<ptrdiff_t>(kHeight - 1 - y) * kWidth * 4);
        }
        return picture;
    }

    qztest::ContextScope mContext;
    std::shared_ptr<SwatchWindow> mSwatch;
    std::shared_ptr<Yarro::Yarro3dWindow> mWindow;
};

TEST_F(GuiTextureScreenshotTest, ARegisteredTextureShowsItsColourWhereItsImageIsDrawn) {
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
    auto gui = std::dynamic_pointer_cast<Yarro::Yarro3dGui>(mWindow->GetGui());
    ASSERT_NE(gui, nullptr);
    gui->LoadGuiTexture("Swatch", swatch, "", { 1.0f, 1.0f, 1.0f, 1.0f });
    swatch.ImageData = nullptr;
    ASSERT_TRUE(gui->HasTexture("Swatch"));

    Frame();
    const std::vector<uint8_t> picture = Frame();
    const std::string path = QZ_BUILD_DIR "/gui-texture.png";
    EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, picture.data(), kWidth * 4), 0) << path;

    ASSERT_GE(mSwatch->imagePosition.x, 0.0f);
    const auto pixelAt = [&](float x, float y) {
        const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return std::vector<int>(picture.begin() + static_cast<ptrdiff_t>(at), picture.begin() + static_cast<ptrdiff_t>(at) + 3);
    };
    const ImVec2 at = mSwatch->imagePosition;
    for (const ImVec2 offset : { ImVec2(4, 4), ImVec2(kImageSide / 2, kImageSide / 2), ImVec2(kImageSide - 5, kImageSide - 5) }) {
        EXPECT_EQ(pixelAt(at.x + offset.x, at.y + offset.y), (std::vector<int> { 32, 205, 98 }))
            << "at " << at.x + offset.x << ", " << at.y + offset.y;
    }
    // Outside the image the game view's cleared picture or the window shows, not the swatch.
    EXPECT_NE(pixelAt(at.x + kImageSide + 20, at.y + kImageSide + 40), (std::vector<int> { 32, 205, 98 }));
}

} // namespace
