// A program that cannot be built is logged with the driver's message and the
// template's name; draws with it are skipped and the program goes on.
#include "GlFixture.h"

#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/interpreter.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace shader_failure_test {

namespace {

using namespace Yarro;
using qztest::kNoOptions;
using qztest::SameColorAndAlpha;

// Input 1 as rgb after a four-float position makes seven floats per vertex, the number the refusal
// below is measured against.
const uint64_t kShade = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);

// The template every test of a fixture reads; empty reads as missing.
std::string sTemplate;

// Answers any path with the same text, so a test controls the template without touching an
// archive.
std::optional<std::string> ReadTestTemplate(const std::string&) {
    return sTemplate.empty() ? std::nullopt : std::optional(sTemplate);
}

// Starts at the else branch and closes it, so it can be appended to any vertex stage opened with
// the VERTEX_SHADER condition. A fault in such a template then lies in the vertex stage or in how
// the two fit together.
const char* kGoodFragment = "@else\n#version 130\nvarying vec3 vInput1;\n"
                            "void main() { gl_FragColor = vec4(vInput1, 1.0); }\n@end\n";

class ShaderFailure : public qztest::GlTest {
  protected:
    GfxRenderingAPIOGL::TemplateReader TemplateReader() override { return &ReadTestTemplate; }

    // Builds the shade program from the template, then draws a triangle over the
    // bottom-left half with it; answers the colour there.
    qztest::Rgba DrawWith(const std::string& text) {
        // Set first, because the template is read while the program is being created.
        sTemplate = text;
        const int fb = StartOffscreen();
        // A failed build still returns a program and stores it under its ids; it is marked
        // unusable rather than reported as null. Both expectations therefore hold for broken
        // templates as well.
        ShaderProgram* program = mApi->CreateAndLoadNewShader(kShade, kNoOptions);
        EXPECT_NE(program, nullptr);
        EXPECT_EQ(mApi->LookupShader(kShade, kNoOptions), program);
        // With an unusable program the draw is skipped, and the pixel keeps the black that
        // StartOffscreen cleared it to.
        DrawRedTriangle();
        return Pixel(fb, 8, 8);
    }

    qztest::LogCapture mLog;
};

TEST_F(ShaderFailure, AWorkingTemplateDraws) {
    // The control for the tests below: the same fragment stage with a correct vertex stage, so
    // their black pixels come from the fault each one introduces.
    const std::string text = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                             "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nattribute vec3 aInput1;\n"
                             "varying vec3 vInput1;\n@{update_floats(3)}\n"
                             "void main() { vInput1 = aInput1; gl_Position = aVtxPos; }\n" +
                             kGoodFragment;
    EXPECT_COLOR_NEAR(DrawWith(text), 255, 0, 0);
    EXPECT_FALSE(mLog.Contains("failed"));
}

TEST_F(ShaderFailure, TemplateDeclaringAnotherVertexSizeIsRefused) {
    // Six floats past the position where the interpreter writes three: the draw would
    // read past the vertices it was given.
    const std::string text = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                             "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nattribute vec3 aInput1;\n"
                             "varying vec3 vInput1;\n@{update_floats(6)}\n"
                             "void main() { vInput1 = aInput1; gl_Position = aVtxPos; }\n" +
                             kGoodFragment;
    EXPECT_COLOR_NEAR(DrawWith(text), 0, 0, 0);
    // Four position floats plus the declared six make 10, against 4 + 3 = 7 written. Three
    // vertices supply 21 floats, where a stride of 10 would reach up to 30.
    EXPECT_TRUE(mLog.Contains("declares 10 floats per vertex where the interpreter writes 7")) << mLog.Text();
}

TEST_F(ShaderFailure, CompileErrorIsLoggedAndTheDrawSkipped) {
    const std::string text = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                             "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\n"
                             "void main() { gl_Position = aVtxPos * undeclaredScale; }\n" +
                             kGoodFragment;
    EXPECT_COLOR_NEAR(DrawWith(text), 0, 0, 0);
    // Exactly one message, although the program is looked up and drawn with after it failed.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "the vertex shader of \"shaders/opengl/default.shader.glsl\""),
              1u)
        << mLog.Text();
    EXPECT_TRUE(mLog.Contains("failed to compile")) << mLog.Text();
    // The driver's own words name the culprit.
    EXPECT_TRUE(mLog.Contains("undeclaredScale")) << mLog.Text();

    // The pair is not built again: the interpreter finds the unusable program.
    mLog.Clear();
    // With the log just emptied, any message of failure from here on would mean that looking up or
    // loading the program had built it again.
    ShaderProgram* program = mApi->LookupShader(kShade, kNoOptions);
    ASSERT_NE(program, nullptr);
    mApi->LoadShader(program);
    // The layout follows from the shader ids, not from the driver, so it can be asked for even
    // though nothing was linked. The interpreter needs it to go on writing vertices for this
    // program.
    uint8_t inputs = 0;
    bool textures[2] = {};
    mApi->ShaderGetInfo(program, &inputs, textures);
    EXPECT_EQ(inputs, 1) << "the vertex layout is still known";
    EXPECT_FALSE(mLog.Contains("failed"));
}

TEST_F(ShaderFailure, LinkErrorIsLoggedAndTheDrawSkipped) {
    // The vertex stage hands on a vec2 where the fragment stage reads a vec3.
    const std::string text = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                             "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nvarying vec2 vInput1;\n"
                             "void main() { vInput1 = aVtxPos.xy; gl_Position = aVtxPos; }\n" +
                             kGoodFragment;
    EXPECT_COLOR_NEAR(DrawWith(text), 0, 0, 0);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "failed to link"), 1u) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("\"shaders/opengl/default.shader.glsl\"")) << mLog.Text();
    // The variable's name can come only from the driver's message, so finding it shows that the
    // link log is passed on.
    EXPECT_TRUE(mLog.Contains("vInput1")) << mLog.Text();
}

TEST_F(ShaderFailure, MissingTemplateIsLoggedAndTheDrawSkipped) {
    // The empty text makes the reader answer nullopt, and this fixture has no second reader to
    // fall back on.
    EXPECT_COLOR_NEAR(DrawWith(""), 0, 0, 0);
    EXPECT_TRUE(mLog.Contains("missing y3d.v2k?")) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("no shader source")) << mLog.Text();
}

// A custom shader's name comes from a display list of a mod: the lines that name its
// program show a forged one escaped.
TEST_F(ShaderFailure, AForgedCustomShaderNameIsLoggedEscaped) {
    // Each raw name is paired with the text the log should show: a line feed, a carriage return
    // with an escape sequence, and two other control characters.
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {
        { "shaders/x\n[error] forged", "shaders/x\\n[error] forged" },
        { "shaders/x\r\x1b[2J", "shaders/x\\r\\x1B[2J" },
        { "shaders/x\x01\x7f", "shaders/x\\x01\\x7F" },
    };
    const auto interpreter = std::make_shared<Interpreter>();
    // The back-end gets the names of custom shaders from the shared interpreter instance, so it
    // has to be set before a program is created.
    Interpreter::SetInstance(interpreter);
    // With no template each build fails, which is what brings the name into the log.
    sTemplate.clear();
    for (size_t i = 0; i < std::size(cases); i++) {
        const std::string path = "__VRK__" + cases[i].name;
        // Shaders are numbered in the order they are pushed, so the name pushed in round i gets id
        // i.
        ASSERT_TRUE(interpreter->PushCustomShader(path.c_str()));
        mLog.Clear();
        // The id sits in the upper bits of the options: the third case uses 2 <<
        // kShaderCustomIdShift. The options also differ from round to round, so no round finds the
        // program of an earlier one.
        const uint64_t options = static_cast<uint64_t>(i) << kShaderCustomIdShift;
        mApi->CreateAndLoadNewShader(kShade, options);
        // Stops just before the ids. The logged name has lost the prefix of the pushed path and
        // gained ".glsl".
        const std::string shown = std::string("\"") + cases[i].shown + ".glsl\" (shader ids";
        // One failure gives two errors, first for the missing source and then for the unusable
        // program, and the name has to be escaped in both.
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "no shader source for " + shown), 1u) << mLog.Text();
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "the program of " + shown), 1u) << mLog.Text();
        EXPECT_EQ(mLog.UnsafeMessages(), std::vector<std::string>());
    }
    // The instance is global, so it is cleared to keep this interpreter out of the tests that
    // follow.
    Interpreter::SetInstance({});
}

TEST_F(ShaderFailure, AnotherProgramStillDrawsAfterAFailure) {
    const std::string broken = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                               "@if(VERTEX_SHADER)\n#version 110\nvoid main() { gl_Position = nothing; }\n" +
                               kGoodFragment;
    // The framebuffer made in here is the first of the test and stays the draw target; its id is
    // 1, which is how the last line reads it.
    DrawWith(broken);
    // The broken program stays current but draws nothing; a good one draws again.
    sTemplate = std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nattribute vec3 aInput1;\n"
                "varying vec3 vInput1;\n@{update_floats(3)}\n"
                "void main() { vInput1 = aInput1.bgr; gl_Position = aVtxPos; }\n" +
                kGoodFragment;
    // (input 1 - 0) * 1 + 0 gives the same colour as kShade under different ids. With the same ids
    // the stored broken program could be found instead of a new one built from the good template.
    const uint64_t other = SameColorAndAlpha(SHADER_INPUT_1, SHADER_0, SHADER_1, SHADER_0);
    // The flag is checked because a non-null result does not show that the build worked. The call
    // also makes the new program current for the draw below.
    ASSERT_TRUE(static_cast<ShaderProgramOGL*>(mApi->CreateAndLoadNewShader(other, kNoOptions))->usable);
    std::vector<float> vertices;
    const float red[3] = { 1, 0, 0 };
    qztest::PushShadeVertex(vertices, -1, -1, 0, red, 3);
    qztest::PushShadeVertex(vertices, 1, -1, 0, red, 3);
    qztest::PushShadeVertex(vertices, -1, 1, 0, red, 3);
    mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    // The good template swaps red and blue, so blue proves that this program drew: black would
    // mean a skipped draw, red a different program.
    EXPECT_COLOR_NEAR(Pixel(1, 8, 8), 0, 0, 255);
}

// A pack mounted after the framework's templates replaces the default template with
// one that does not work: the program is built from the framework's own instead.
class ShaderFallback : public qztest::GlTest {
  protected:
    // Draws a red triangle over the bottom-left half with the shade program; answers
    // the colour there.
    qztest::Rgba DrawShade() {
        // Unlike DrawWith above, this sets no template: the text comes from the mounted archives
        // or from the readers of a derived fixture.
        const int fb = StartOffscreen();
        ShaderProgram* program = mApi->CreateAndLoadNewShader(kShade, kNoOptions);
        EXPECT_NE(program, nullptr);
        DrawRedTriangle();
        return Pixel(fb, 8, 8);
    }

    qztest::LogCapture mLog;
};

class ShaderFallbackOfAPack : public ShaderFallback, public testing::WithParamInterface<const char*> {};

TEST_P(ShaderFallbackOfAPack, ABrokenDefaultTemplateFallsBackToTheFrameworksOwn) {
    // The parameter picks how the template breaks. "parse" leaves a directive unfinished, so the
    // template processor already fails; "compile" is well formed but uses an undeclared name, so
    // only the driver rejects it. GetParam() is compared as a std::string so that the text counts,
    // not the pointer.
    const std::string broken = GetParam() == std::string("parse")
                                   ? std::string("@if(VERTEX_SHADER\n@{update_floats(\n")
                                   : std::string("@tamsel(type=glsl, name=test, description=test)\n") +
                                         "@if(VERTEX_SHADER)\n#version 110\nvoid main() { gl_Position = nothing; }\n" +
                                         kGoodFragment;
    // Written under the same path as the framework's template and mounted before the first program
    // is created, so the broken text is the one read first.
    qztest::WriteZip("pack.zip", { { "shaders/opengl/default.shader.glsl", broken } });
    ASSERT_NE(mContext.Get()->GetResourceManager()->GetArchiveManager()->AddArchive("pack.zip"), nullptr);
    EXPECT_COLOR_NEAR(DrawShade(), 255, 0, 0);
    // The width of 18 in the format includes the 0x, so each id is logged as 16 hexadecimal digits
    // with leading zeros.
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "OpenGL: building \"shaders/opengl/default.shader.glsl\" (shader ids " +
                                                  fmt::format("{:#018x}, {:#018x}", kShade, kNoOptions) +
                                                  ") from the framework's own templates instead"))
        << mLog.Text();
    // A retry that works must not report the program as unusable; the warning above is the only
    // trace.
    EXPECT_FALSE(mLog.Contains("unusable")) << mLog.Text();
}

INSTANTIATE_TEST_SUITE_P(Faults, ShaderFallbackOfAPack, testing::Values("parse", "compile"));

// A complete working template for any path, with the three floats after the position that the
// shade program expects.
std::optional<std::string> ReadOwnTemplate(const std::string&) {
    return std::string("@tamsel(type=glsl, name=test, description=test)\n") +
           "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nattribute vec3 aInput1;\n"
           "varying vec3 vInput1;\n@{update_floats(3)}\n"
           "void main() { vInput1 = aInput1; gl_Position = aVtxPos; }\n" +
           kGoodFragment;
}

class ShaderFallbackOfAReader : public ShaderFallback {
  protected:
    // Both readers are given, so neither try takes its text from the mounted archives.
    GfxRenderingAPIOGL::TemplateReader TemplateReader() override { return &ReadTestTemplate; }
    GfxRenderingAPIOGL::TemplateReader OwnTemplateReader() override { return &ReadOwnTemplate; }
};

TEST_F(ShaderFallbackOfAReader, TheGivenReaderOfTheFrameworksOwnTemplatesIsTheSecondTry) {
    // An unclosed condition, so the first try fails while the template is processed. The red below
    // can then come only from the second reader's template.
    sTemplate = "@if(";
    EXPECT_COLOR_NEAR(DrawShade(), 255, 0, 0);
    EXPECT_FALSE(mLog.Contains("unusable")) << mLog.Text();
}

} // namespace

}  // namespace shader_failure_test
