/*
 * Opens a real window for each test, runs a display list through the interpreter as one frame, and
 * keeps the result for sampling. DrawGameCommands and DrawCommandRange only build a list around
 * the caller's commands and hand it to Draw, which runs it, reads the picture back, ends the frame
 * and may write a PNG. The bytes pass between these steps in mPicture, which ReadPicture replaces
 * at each frame, so Pixel samples the last frame read.
 */
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "corran/config/Config.h"
#include "port/ResourceHelpers.h"
#include "support/ProjectPaths.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <GL/gl.h>
#include <cstdlib>
#include <filesystem>
#include <stb_image_write.h>
#include <string>

namespace qztest {

void GoldenTest::SetUp() {
    // Mesa's software rasteriser, whatever the machine has.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const auto config = mContext.Config();
    config->SetInt("Window.Width", kWidth);
    config->SetInt("Window.Height", kHeight);
    mContext.Get()->InitResourceManager({ qztest::BuildPath("src/y3d.v2k") }, {}, 3, true);
    mWindow = Yarro::Yarro3dWindow::Create({});
    mContext.Get()->InitWindow(mWindow);
    // A fatal failure here leaves SetUp, and googletest then skips the test body, so no test goes
    // on to use an empty mInterpreter.
    ASSERT_TRUE(mWindow->IsRunning()) << "no display; run the tests under xvfb-run";
    mInterpreter = mWindow->GetInterpreterWeak().lock();
    mInterpreter->SetNativeDimensions(kWidth, kHeight);
}

void GoldenTest::Draw(DisplayList& list) {
    mInterpreter->StartFrame();
    mInterpreter->Run(list.Data(), nullptr);
    // A failed assertion in ReadPicture returns from that method alone, so the frame is still
    // ended here.
    ReadPicture();
    mInterpreter->EndFrame();
    WritePng();
}

void GoldenTest::DrawGameCommands(const Gfx* commands) {
    Scene scene;
    scene.List().Raw(0xDD000000u | Yarro::UCODE_Y3DEX, 0);
    Gfx call = {};
    port_gfxDisplayList(&call, commands);
    scene.List().Raw(call.w0, call.w1);
    scene.List().Raw(0xB8000000, 0);
    Draw(scene.List());
}

void GoldenTest::DrawCommandRange(const Gfx* begin, const Gfx* end) {
    DisplayList list;
    list.Raw(0xDD000000u | Yarro::UCODE_Y3DEX, 0);
    // The end pointer is exclusive, and equal pointers give a frame without commands. A command
    // that spans several Gfx entries must lie wholly inside the range, since the entries are
    // copied word for word.
    for (const Gfx* command = begin; command != end; command++) {
        list.Raw(command->w0, command->w1);
    }
    list.Raw(0xB8000000, 0);
    Draw(list);
}

void GoldenTest::ReadPicture() {
    // The game's picture is the colour texture of its framebuffer, stored upside down.
    Yarro::GfxRenderingAPI* api = mInterpreter->GetCurrentRenderingAPI();
    const auto texture =
        static_cast<GLuint>(reinterpret_cast<uintptr_t>(api->GetFramebufferTextureId(mInterpreter->GameFramebufferId)));
    ASSERT_NE(texture, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, static_cast<GLint>(kWidth));
    ASSERT_EQ(height, static_cast<GLint>(kHeight));
    mPicture.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, mPicture.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

Color GoldenTest::Pixel(int x, int y) const {
    // Pixel (40, 40) starts at byte (40 * 320 + 40) * 4 = 51360. A negative coordinate wraps to a
    // huge offset here, but the test below rejects it before use; the size test also catches
    // sampling before a picture was read.
    const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight) || at >= mPicture.size()) {
        ADD_FAILURE() << "no pixel at " << x << ", " << y;
        // A value of -1 lies within the tolerance of black, so it is the failure recorded above
        // that makes the test fail.
        return { -1, -1, -1, -1 };
    }
    return { mPicture[at], mPicture[at + 1], mPicture[at + 2], mPicture[at + 3] };
}

void GoldenTest::WritePng() const {
    const char* directory = std::getenv("QZ_GOLDEN_PNG_DIR");
    if (directory == nullptr || directory[0] == '\0' || mPicture.empty()) {
        return;
    }
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise be taken as directories.
    // A test that draws several frames writes to the same name, so its last picture remains.
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    std::filesystem::create_directories(directory);
    const std::string path = (std::filesystem::path(directory) / (name + ".png")).string();
    EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, mPicture.data(), kWidth * 4), 0) << path;
}

} // namespace qztest
