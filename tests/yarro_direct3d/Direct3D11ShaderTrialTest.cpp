// The Direct3D 11 back-end on the recording stand-in with shader trials over a
// stand-in trial process (tests/support/trial/): a program whose template a mod brings
// is compiled from the framework's own template until its trial passes, then from the
// mod's; a mod whose trial crashes never reaches the compiler and is told once.
#include "support/CombineModes.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ProjectPaths.h"
#include "support/StepClock.h"
#include "support/WaitUntil.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/backends/d3d11_host/host_recorder.h"
#include "yarro/backends/gfx_direct3d11.h"
#include "yarro/backends/gfx_dxgi.h"
#include "yarro/backends/gfx_shader_trial_gate.h"
#include "yarro/interpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace direct3_d11_shader_trial_test {

namespace {

using d3d11_host::Host;

constexpr const char* kTemplatePath = "shaders/directx/default.shader.hlsl";

// The framework's own template with a mark the stand-in trial answers by.
std::string MarkedTemplate(const std::string& word) {
    std::string text = qztest::ReadFile(qztest::SourcePath("libquillon/assets/shaders/directx/default.shader.hlsl"));
    text.insert(text.find('\n') + 1, "// trial:" + word + "\n");
    return text;
}

class Direct3D11ShaderTrialTest : public testing::Test {
  protected:
    void SetUp() override {
        d3d11_host::ResetHost();
        mContext.Get()->InitResourceManager({ qztest::BuildPath("src/y3d.v2k") }, {}, 3, true);
        Yarro::ShaderTrialSettings settings;
        settings.helper = qztest::BuildPath("tests/fake-shader-trial");
        settings.verdicts = "shader-verdicts.txt";
        settings.build = "test build";
        settings.tell = [this](const std::string& line) {
            std::lock_guard lock(mToldMutex);
            mTold.push_back(line);
        };
        Yarro::SetShaderTrialSettings(settings);
        // The stand-in trial says it is on the recording stand-in's adapter.
        setenv("QZ_FAKE_TRIAL_DRIVER", "Direct3D 11 | Stand-in Adapter", 1);
        Yarro::Interpreter::SetInstance(mInterpreter);
        mInterpreter->Init(&mWindow, &mRenderer, "Quorvane", false, 640, 480, 100, 100);
        mInterpreter->GameViewport = { 0, 0, 640, 480 };
    }

    void TearDown() override {
        Yarro::Interpreter::SetInstance({});
        Yarro::SetShaderTrialSettings(std::nullopt);
        unsetenv("QZ_FAKE_TRIAL_DRIVER");
    }

    // A mod mounted after the back-end started, as the program mounts mods.
    void MountMod(const std::string& word) {
        qztest::WriteZip("waves.v2k", { { kTemplatePath, MarkedTemplate(word) } });
        mContext.Get()->GetResourceManager()->GetArchiveManager()->AddArchive("waves.v2k");
    }

    // One frame that draws a shaded triangle, started on the back-end as the
    // interpreter starts drawing a frame.
    void DrawTriangle() {
        mInterpreter->StartFrame();
        mRenderer.StartFrame();
        mInterpreter->Qdp.CombineMode = qztest::CombineMode(qztest::kShadeOnly, {});
        const float corners[3][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
        for (int i = 0; i < 3; i++) {
            mInterpreter->Qsp.Vertices[i] = { corners[i][0], corners[i][1], 0.25f, 1.0f, 0, 0, 10, 20, 30, 40, 0 };
        }
        mInterpreter->GfxSpTri1(0, 1, 2, false);
        mInterpreter->Flush();
    }

    // How many pixel shaders compiled held the mark of word.
    size_t PixelShadersMarked(const std::string& word) {
        size_t count = 0;
        for (const auto& compile : Host().compiles) {
            count += compile.entry == "PSMain" && compile.source.find("trial:" + word) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // Waits for text in the log, or for the trials to give up.
    bool WaitForLog(const std::string& text) {
        return qztest::WaitUntil([&] { return log.Contains(text) || log.Contains("are not tried in this start"); }) &&
               log.Contains(text);
    }

    std::vector<std::string> Told() {
        std::lock_guard lock(mToldMutex);
        return mTold;
    }

    qztest::ContextScope mContext;
    qztest::LogCapture log;
    std::shared_ptr<qztest::StepClock> mClock = std::make_shared<qztest::StepClock>();
    Yarro::GfxWindowBackendDXGI mWindow { mClock };
    Yarro::GfxRenderingAPIDX11 mRenderer { &mWindow };
    std::shared_ptr<Yarro::Interpreter> mInterpreter = std::make_shared<Yarro::Interpreter>();
    std::mutex mToldMutex;
    std::vector<std::string> mTold;
};

TEST_F(Direct3D11ShaderTrialTest, AModsProgramIsCompiledOnceItsTrialPassed) {
    MountMod("pass");
    DrawTriangle();
    EXPECT_EQ(Host().draws.size(), 1u) << "the framework's own template draws meanwhile";
    EXPECT_EQ(PixelShadersMarked("pass"), 0u);
    // The template is tried with sample features, and the program of the pair drawn.
    const std::string passed = "The trial of the shader template \"shaders/directx/default.shader.hlsl\" of "
                               "\"waves.v2k\" passed";
    ASSERT_TRUE(qztest::WaitUntil([&] {
        return log.CountContaining(spdlog::level::info, passed) == 2 || log.Contains("are not tried in this start");
    })) << log.Text();
    DrawTriangle();
    EXPECT_EQ(PixelShadersMarked("pass"), 1u) << log.Text();
    DrawTriangle();
    EXPECT_EQ(PixelShadersMarked("pass"), 1u) << "built once";
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(Host().messageBoxes.empty());
}

TEST_F(Direct3D11ShaderTrialTest, AModsProgramWhoseTrialCrashesNeverReachesTheCompiler) {
    MountMod("crash");
    DrawTriangle();
    ASSERT_TRUE(WaitForLog("Refusing the shader template \"shaders/directx/default.shader.hlsl\" of \"waves.v2k\": "
                           "its trial crashed"))
        << log.Text();
    for (int frame = 0; frame < 3; frame++) {
        DrawTriangle();
    }
    EXPECT_EQ(PixelShadersMarked("crash"), 0u);
    EXPECT_EQ(Host().draws.size(), 4u) << "the framework's own template draws";
    EXPECT_EQ(Told(), std::vector<std::string> { "The shaders of \"waves.v2k\" are refused: their trial crashed." });
}

} // namespace

} // namespace direct3_d11_shader_trial_test
