// The interpreter drawing through the Direct3D 11 back-end on the recording stand-in:
// a program that cannot be built costs its draws, never the program.
#include "support/CombineModes.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/StepClock.h"

#include "yarro/backends/d3d11_host/host_recorder.h"
#include "yarro/backends/gfx_direct3d11.h"
#include "yarro/backends/gfx_shader_template.h"
#include "yarro/backends/gfx_dxgi.h"
#include "yarro/interpreter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace direct3_d11_interpreter_test {

namespace {

using d3d11_host::Host;

class Direct3D11InterpreterTest : public testing::Test {
  protected:
    void SetUp() override {
        d3d11_host::ResetHost();
        Yarro::Interpreter::SetInstance(mInterpreter);
        mInterpreter->Init(&mWindow, &mRenderer, "Quorvane", false, 640, 480, 100, 100);
        mInterpreter->GameViewport = { 0, 0, 640, 480 };
    }
    void TearDown() override { Yarro::Interpreter::SetInstance({}); }

    // Sources whose vertex and pixel stages compile and whose vertex layout is the
    // interpreter's unless the test says otherwise; nothing at all when mNoSource is set.
    std::optional<std::string> Source(size_t& numFloats, const Yarro::CCFeatures& features) {
        numFloats = mDeclaredFloats.value_or(Yarro::ExpectedVertexFloats(features));
        if (mNoSource) {
            return std::nullopt;
        }
        return fmt::format("struct PSInput {{ float4 p : SV_Position; }};\n"
                           "PSInput VSMain(float4 p : POSITION) {{ PSInput o; o.p = p; return o; }}\n"
                           "float4 PSMain(PSInput i) : SV_Target {{ return {}; }}\n",
                           features.ShaderId);
    }

    // One frame that draws a shaded triangle.
    void DrawTriangle() {
        mInterpreter->StartFrame();
        mInterpreter->Qdp.CombineMode = qztest::CombineMode(qztest::kShadeOnly, {});
        const float corners[3][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
        for (int i = 0; i < 3; i++) {
            mInterpreter->Qsp.Vertices[i] = { corners[i][0], corners[i][1], 0.25f, 1.0f, 0, 0, 10, 20, 30, 40, 0 };
        }
        mInterpreter->GfxSpTri1(0, 1, 2, false);
        mInterpreter->Flush();
    }

    qztest::ContextScope mContext;
    std::shared_ptr<qztest::StepClock> mClock = std::make_shared<qztest::StepClock>();
    Yarro::GfxWindowBackendDXGI mWindow { mClock };
    bool mNoSource = false;
    std::optional<size_t> mDeclaredFloats;
    Yarro::GfxRenderingAPIDX11 mRenderer { &mWindow, [this](size_t& numFloats, const Yarro::CCFeatures& features, bool,
                                                            bool) { return Source(numFloats, features); } };
    std::shared_ptr<Yarro::Interpreter> mInterpreter = std::make_shared<Yarro::Interpreter>();
};

TEST_F(Direct3D11InterpreterTest, AWorkingProgramDraws) {
    DrawTriangle();
    EXPECT_EQ(Host().draws.size(), 1u);
}

TEST_F(Direct3D11InterpreterTest, WithoutASourceTheDrawIsSkippedAndTheProgramKept) {
    mNoSource = true;
    qztest::LogCapture log;
    DrawTriangle();
    EXPECT_TRUE(Host().draws.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "No shader source for the shader ids"), 1u) << log.Text();
    // The unusable program is found again: no second attempt, no second message.
    DrawTriangle();
    EXPECT_TRUE(Host().draws.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "No shader source"), 1u) << log.Text();
}

TEST_F(Direct3D11InterpreterTest, ATemplateDeclaringAnotherVertexLayoutIsRefused) {
    // More floats than the interpreter writes would read past the uploaded vertices.
    mDeclaredFloats = 64;
    qztest::LogCapture log;
    DrawTriangle();
    DrawTriangle();
    EXPECT_TRUE(Host().draws.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "declares 64 floats per vertex where the interpreter writes"),
              1u)
        << log.Text();
    EXPECT_TRUE(Host().messageBoxes.empty());
}

struct FailingStage {
    const char* entry;
};

class CustomShaderFailureTest : public Direct3D11InterpreterTest, public testing::WithParamInterface<FailingStage> {};

TEST_P(CustomShaderFailureTest, ACompileErrorInACustomTemplateIsLoggedAndTheDrawSkipped) {
    Host().failingEntries = { GetParam().entry };
    ASSERT_TRUE(mInterpreter->PushCustomShader("__VRK__shaders/mine/broken"));
    qztest::LogCapture log;
    DrawTriangle();
    EXPECT_TRUE(Host().draws.empty());
    EXPECT_TRUE(Host().messageBoxes.empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "The custom shader \"shaders/mine/broken\""), 1u) << log.Text();
    // The compiler's own words name the culprit.
    EXPECT_TRUE(log.Contains(std::string("syntax error in ") + GetParam().entry)) << log.Text();

    // The default program still draws once the custom shader is popped.
    Host().failingEntries.clear();
    mInterpreter->PopCustomShader();
    DrawTriangle();
    EXPECT_EQ(Host().draws.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stages, CustomShaderFailureTest,
                         testing::Values(FailingStage { "VSMain" }, FailingStage { "PSMain" }),
                         [](const testing::TestParamInfo<FailingStage>& info) {
                             return std::string(info.param.entry);
                         });

} // namespace

}  // namespace direct3_d11_interpreter_test
