// The mapper window drawn through OpenGL on the X display with a virtual joystick open;
// the picture is kept as "mapper-window.png" in the build folder.
#include "MapperFixture.h"

#include "Controller/Mapper/MapperWindow.h"
#include "support/ProjectPaths.h"

#include <GL/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace mapper_screenshot_test {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 820;

class MapperScreenshotTest : public qztest::MapperTest {
  protected:
    // The environment variable is set before the GL context exists, because the driver is chosen
    // when the context is made. Its last argument, 0, leaves a value already in the environment
    // alone.
    void SetUp() override {
        // Mesa's software rasteriser, whatever the machine has.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "no display; run the tests under xvfb-run";
        // The attributes count only for windows and contexts created after them. Version 3.2 core
        // goes with the shader version 150 given to the ImGui backend below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        mWindow = SDL_CreateWindow("Mapper screenshot", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        mGl = SDL_GL_CreateContext(mWindow);
        ASSERT_NE(mGl, nullptr) << SDL_GetError();
        mImGui = ImGui::CreateContext();
        // Without an ini file no window layout from an earlier run can change the picture.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui_ImplSDL2_InitForOpenGL(mWindow, mGl);
        ImGui_ImplOpenGL3_Init("#version 150");
    }

    // Runs even when an assertion ended SetUp early, so each pointer is checked, and things go in
    // the reverse order of their making.
    void TearDown() override {
        if (mImGui != nullptr) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext(mImGui);
        }
        if (mGl != nullptr) {
            SDL_GL_DeleteContext(mGl);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Runs one whole ImGui frame by hand. The result stays in the back buffer, unswapped, which is
    // where ReadPicture looks for it.
    void Frame(Mapper::MapperWindow& window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        window.Update();
        window.Draw();
        ImGui::Render();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    // The back buffer, rows from the top.
    std::vector<uint8_t> ReadPicture() {
        std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<uint8_t> picture(rows.size());
        // OpenGL hands over the bottom row first, so row y is copied to kHeight - 1 - y: row 0
        // goes to 819 and row 819 to 0.
        for (int y = 0; y < kHeight; y++) {
            std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y) * kWidth * 4, kWidth * 4,
                        picture.begin() + static_cast<ptrdiff_t>(kHeight - 1 - y) * kWidth * 4);
        }
        return picture;
    }

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mGl = nullptr;
    ImGuiContext* mImGui = nullptr;
};

TEST_F(MapperScreenshotTest, DrawsTheDiagramAndControlsOfTheOpenPad) {
    qztest::VirtualJoystick pad;
    uint32_t now = 1000;
    Mapper::MapperWindow window([&] { return now; });
    window.SetVisible(true);
    for (int frame = 0; frame < 3; frame++) {
        Frame(window);
        now += 16;
    }
    ASSERT_NE(window.Joystick(), nullptr);
    window.StartCapture(Mapper::kMapAllSteps);
    Frame(window);
    // Read before the swap, since the back buffer's content is undefined after it.
    const std::vector<uint8_t> picture = ReadPicture();
    SDL_GL_SwapWindow(mWindow);
    window.CloseDevice();

    const std::string path = qztest::BuildPath("mapper-window.png");
    EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, picture.data(), kWidth * 4), 0) << path;
    // The picture placeholder's fill, and the prompt's background, are on screen.
    size_t placeholder = 0;
    size_t prompt = 0;
    // Each pixel is four bytes; it counts when red, green and blue match exactly, and alpha is
    // ignored. Of 1280 x 820 = 1049600 pixels the placeholder has to cover about one in a hundred.
    for (size_t i = 0; i < picture.size(); i += 4) {
        placeholder += picture[i] == 40 && picture[i + 1] == 44 && picture[i + 2] == 52 ? 1 : 0;
        prompt += picture[i] == 41 && picture[i + 1] == 36 && picture[i + 2] == 15 ? 1 : 0;
    }
    EXPECT_GT(placeholder, 10000u);
    EXPECT_GT(prompt, 1000u);
}

} // namespace

}  // namespace mapper_screenshot_test
