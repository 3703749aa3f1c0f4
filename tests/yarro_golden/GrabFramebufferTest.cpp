// The grab picture of the picture modes on the real renderer: with a 1280-wide render
// the frame opening of game modes 8 and 10 makes the grab framebuffer at half the
// render size, and the game's frame draws into its OpenGL framebuffer.
#include "corran/config/Config.h"
#include "port/EngineHelpers.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "support/ContextFixture.h"
#include "support/DisplayListBuilder.h"
#include "support/NullPortHooks.h"
#include "support/ProjectPaths.h"
#include "yarro/Gfx.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace qztest {
namespace grab_framebuffer_test {

namespace {

// The behaviour the frame opening asks in the picture modes (the display-list writer
// as its extra argument), and the command that binds a registered framebuffer.
constexpr int32_t kBehaviourGrabRedirect = 60;
constexpr uint32_t kSetFramebuffer = 0x21000000;

class GrabFramebufferTest : public testing::Test {
  protected:
    static constexpr uint32_t kRenderWidth = 1280;
    static constexpr uint32_t kRenderHeight = 720;

    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        const auto config = mContext.Config();
        config->SetInt("Window.Width", kRenderWidth);
        config->SetInt("Window.Height", kRenderHeight);
        mContext.Get()->InitResourceManager({ qztest::BuildPath("src/y3d.v2k") }, {}, 3, true);
        mWindow = Yarro::Yarro3dWindow::Create({});
        mContext.Get()->InitWindow(mWindow);
        ASSERT_TRUE(mWindow->IsRunning()) << "no display; run the tests under xvfb-run";
        mInterpreter = mWindow->GetInterpreterWeak().lock();
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        RegisterPortEvents();
        PortFeature_RunStartup();
    }

    void TearDown() override { ForgetPortEvents(); }

    // The texture size of a framebuffer's colour picture in OpenGL.
    std::array<GLint, 2> TextureSize(int32_t framebuffer) const {
        const auto texture = static_cast<GLuint>(
            reinterpret_cast<uintptr_t>(mInterpreter->GetCurrentRenderingAPI()->GetFramebufferTextureId(framebuffer)));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        std::array<GLint, 2> size {};
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        return size;
    }

    ContextScope mContext;
    std::shared_ptr<Yarro::Yarro3dWindow> mWindow;
    std::shared_ptr<Yarro::Interpreter> mInterpreter;
};

TEST_F(GrabFramebufferTest, AWideRenderGetsAGrabFramebufferOfHalfItsSize) {
    ASSERT_EQ(GameEngine_GetRenderWidth(), static_cast<int>(kRenderWidth));
    ASSERT_EQ(GameEngine_GetRenderHeight(), static_cast<int>(kRenderHeight));

    std::array<Gfx, 2> opening {};
    Gfx* cursor = opening.data();
    ASSERT_TRUE(PortEnhancements_VanillaBehavior(kBehaviourGrabRedirect, true, &cursor));
    ASSERT_EQ(cursor, opening.data() + 1) << "one framebuffer command";
    ASSERT_EQ(static_cast<uint32_t>(opening[0].w0), kSetFramebuffer);
    const auto grab = static_cast<int32_t>(opening[0].w1);

    // The game's frame opening runs on the renderer and draws into the grab picture.
    DisplayList list;
    list.Raw(0xDD000000u | Yarro::UCODE_Y3DEX, 0);
    list.Raw(opening[0].w0, opening[0].w1);
    list.Raw(0xB8000000, 0);
    mInterpreter->StartFrame();
    mInterpreter->Run(list.Data(), nullptr);
    const auto& framebuffers = mInterpreter->Framebuffers;
    ASSERT_TRUE(framebuffers.contains(grab));
    EXPECT_EQ(mInterpreter->CurrentFramebuffer, &framebuffers.at(grab));
    mInterpreter->EndFrame();

    // The 160 by 128 picture stands for half the render size (640 by 360), so the
    // renderer draws it at twice the picture's size.
    const Yarro::FramebufferRecord& record = framebuffers.at(grab);
    EXPECT_EQ(record.NativeWidth, kRenderWidth / 2);
    EXPECT_EQ(record.NativeHeight, kRenderHeight / 2);
    EXPECT_EQ(record.RequestedWidth, 160u);
    EXPECT_EQ(record.RequestedHeight, 128u);
    EXPECT_TRUE(record.ResizeWithWindow);
    EXPECT_TRUE(record.NoAspectCorrection);
    EXPECT_EQ(TextureSize(grab), (std::array<GLint, 2> { 320, 256 }));
}

} // namespace

}  // namespace grab_framebuffer_test
} // namespace qztest
