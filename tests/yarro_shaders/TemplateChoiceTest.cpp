/*
 * Builds OpenGL and Direct3D shader sources from small templates and checks which template was
 * used, what text came out and what was logged. Most cases swap the resource system for a reader
 * over a shared map, which also records each path asked for. A builder tries the custom template
 * first, falls back to the default when that is missing or broken, and gives no source when the
 * default fails too. The last two tests go through a real resource manager instead, once without
 * archives and once with an oversized entry.
 */
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "corran/resource/archive/Archive.h"
#include "yarro/backends/gfx_direct3d_common.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace template_choice_test {

namespace {

using namespace Yarro;

// The shader templates the test reader finds, by resource path, and every path it was asked for.
std::map<std::string, std::string>& Templates() {
    // Shared by the whole program because ReadTemplate is a plain function and has no fixture to
    // reach; the fixture must therefore empty it around each test.
    static std::map<std::string, std::string> templates;
    return templates;
}
std::vector<std::string>& Requests() {
    static std::vector<std::string> requests;
    return requests;
}

std::optional<std::string> ReadTemplate(const std::string& path) {
    // Recorded before the lookup, so that paths which are not found show up in the request list
    // too.
    Requests().push_back(path);
    const auto found = Templates().find(path);
    return found != Templates().end() ? std::optional(found->second) : std::nullopt;
}

const std::string kGlslDefault = kFragmentShaderTemplate.defaultPath;
const std::string kHlslDefault = kDirectXShaderTemplate.defaultPath;

class TemplateChoice : public testing::Test {
  protected:
    // Clears the shared state on the way in as well as on the way out, so a test depends on no
    // other test's templates or requests.
    TemplateChoice() {
        Templates().clear();
        Requests().clear();
        gfx_cc_get_features(0, kShaderNoCustomShader, &features);
    }
    ~TemplateChoice() override {
        Templates().clear();
        Requests().clear();
    }

    std::optional<std::string> Fragment(const std::optional<std::string>& customName) {
        // The filter and the flag are fixed because these tests vary only the template; the reader
        // replaces the default one that goes to the resource manager.
        return BuildFsShader(features, FILTER_LINEAR, false, customName, &ReadTemplate);
    }

    CCFeatures features;
    qztest::LogCapture log;
};

TEST_F(TemplateChoice, WithoutCustomShaderTheDefaultTemplateIsUsed) {
    // The header line selects the template language and does not reach the output. VERTEX_SHADER
    // is 0 in a fragment build and 1 in a vertex build, so one template can serve both.
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\ndefault @{VERTEX_SHADER}\n";
    EXPECT_EQ(Fragment(std::nullopt), "default 0\n");
    EXPECT_EQ(Requests(), std::vector<std::string>({ kGlslDefault }));
}

TEST_F(TemplateChoice, ACustomShaderNameGetsTheBackEndsExtension) {
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\ndefault\n";
    // The two files share a name and differ in extension and text, so the output tells which one a
    // back end picked.
    Templates()["shaders/water.glsl"] = "@tamsel(type=glsl)\nwater @{VERTEX_SHADER}\n";
    Templates()["shaders/water.hlsl"] = "@tamsel(type=hlsl)\nwater @{o_root_signature}\n";
    EXPECT_EQ(Fragment("shaders/water"), "water 0\n");
    EXPECT_EQ(BuildVsShader(features, "shaders/water", &ReadTemplate), "water 1\n");
    size_t floats = 0;
    EXPECT_EQ(gfx_direct3d_common_build_shader(floats, features, false, false, false, "shaders/water", &ReadTemplate),
              "water 0\n");
    // The fragment and the vertex build each read the .glsl file, so nothing is kept between
    // builds, and the default is not asked for while the custom template works.
    EXPECT_EQ(Requests(),
              std::vector<std::string>({ "shaders/water.glsl", "shaders/water.glsl", "shaders/water.hlsl" }));
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

TEST_F(TemplateChoice, AMissingCustomTemplateIsLoggedAndTheDefaultUsed) {
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\ndefault\n";
    EXPECT_EQ(Fragment("shaders/lost"), "default\n");
    // The order matters: the custom path is tried once, and only then the default.
    EXPECT_EQ(Requests(), std::vector<std::string>({ "shaders/lost.glsl", kGlslDefault }));
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "Failed to load custom fragment shader \"shaders/lost.glsl\", using the default template"))
        << log.Text();
}

TEST_F(TemplateChoice, ABrokenCustomTemplateIsLoggedWithItsErrorAndTheDefaultUsed) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text fails for a different reason: no header, an unknown variable, a block without an
    // end, an index past the end, a bad argument, an include that cannot be read, and an include
    // name with control characters. The last must be logged with the newline and the escape byte
    // spelled out as visible characters.
    const std::vector<Case> cases = {
        { "no header\n", "Invalid tamsel file" },
        { "@tamsel(type=glsl)\n@{missing_name}\n", "Unknown variable missing_name" },
        { "@tamsel(type=glsl)\n@if(o_fog)\nunterminated\n", "Unterminated block" },
        { "@tamsel(type=glsl)\n@{o_textures[2]}\n", "Index out of bounds" },
        { "@tamsel(type=glsl)\n@{append_formula(1)}\n", "bad variant access" },
        { "@tamsel(type=glsl)\n@include(\"shaders/none\")\n", "Failed to load include fromshaders/none" },
        // An include name cannot start a log line of its own nor send escape codes.
        { "@tamsel(type=glsl)\n@include(\"x\n[error] forged\x1b[2J\")\n",
          "Failed to load include fromx\\n[error] forged\\x1B[2J" },
    };
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\ndefault\n";
    for (const Case& c : cases) {
        // Cleared for each case, so that an error logged by an earlier one cannot satisfy the
        // check below.
        log.Clear();
        // Every case reuses one path, so the builder has to read the new text and not remember the
        // earlier failure.
        Templates()["shaders/broken.glsl"] = c.text;
        EXPECT_EQ(Fragment("shaders/broken"), "default\n") << c.text;
        EXPECT_TRUE(log.Has(spdlog::level::err, std::string("Failed to build custom fragment shader "
                                                            "\"shaders/broken.glsl\": ") +
                                                    c.error + "; using the default template"))
            << log.Text();
    }
}

TEST_F(TemplateChoice, AMissingDefaultTemplateGivesNoSourceAndTheProgramGoesOn) {
    EXPECT_EQ(Fragment(std::nullopt), std::nullopt);
    // Both steps fail here, so two errors are expected: one for the custom template and one for
    // the default it falls back to.
    EXPECT_EQ(BuildVsShader(features, "shaders/lost", &ReadTemplate), std::nullopt);
    size_t floats = 0;
    EXPECT_EQ(gfx_direct3d_common_build_shader(floats, features, false, false, false, std::nullopt, &ReadTemplate),
              std::nullopt);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to load default fragment shader "
                                            "\"shaders/opengl/default.shader.glsl\", missing y3d.v2k?"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to load custom vertex shader \"shaders/lost.glsl\", using the "
                                            "default template"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to load default vertex shader "
                                            "\"shaders/opengl/default.shader.glsl\", missing y3d.v2k?"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to load default directx shader "
                                            "\"shaders/directx/default.shader.hlsl\", missing y3d.v2k?"));
}

TEST_F(TemplateChoice, ABrokenDefaultTemplateGivesNoSource) {
    // An end with no open block. The default has nothing to fall back to, so the error leaves no
    // source; the newline after the directive is logged as a visible \n.
    Templates()[kHlslDefault] = "@tamsel(type=hlsl)\n@end\n";
    size_t floats = 0;
    EXPECT_EQ(gfx_direct3d_common_build_shader(floats, features, false, false, false, std::nullopt, &ReadTemplate),
              std::nullopt);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to build default directx shader "
                                            "\"shaders/directx/default.shader.hlsl\": Unmatched end at \\n"))
        << log.Text();
}

TEST_F(TemplateChoice, IncludesAreReadWithTheSameReader) {
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\nbefore\n@include(\"shaders/common.glsl\")\nafter\n";
    Templates()["shaders/common.glsl"] = "@tamsel(type=glsl)\ncommon @{o_inputs}\n";
    // The included file's own header is dropped and its variables are filled in as well. The
    // include directive leaves no blank line behind.
    EXPECT_EQ(Fragment(std::nullopt), "before\ncommon 0\nafter\n");
}

TEST_F(TemplateChoice, TheFloatCountStartsAtThePositionAndAddsEveryUpdate) {
    // The position takes 4 floats, and the updates add 2 and 1, which gives 7 in both back ends.
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\n@{update_floats(2)}\n@{update_floats(1)}\n";
    Templates()[kHlslDefault] = "@tamsel(type=hlsl)\n@{update_floats(2)}\n@{update_floats(1)}\n";
    ASSERT_TRUE(BuildVsShader(features, std::nullopt, &ReadTemplate).has_value());
    // The OpenGL count is asked for after the vertex build, whereas the Direct3D builder hands its
    // count back through the reference argument.
    EXPECT_EQ(GetVsShaderFloatCount(), 7);
    size_t floats = 0;
    ASSERT_TRUE(gfx_direct3d_common_build_shader(floats, features, false, false, false, std::nullopt, &ReadTemplate));
    EXPECT_EQ(floats, 7u);
}

TEST_F(TemplateChoice, AFailedCustomTemplateLeavesNoFloatsBehind) {
    // The first update succeeds and adds 40 before 1.5 makes the build fail. The count must start
    // afresh for the default template: 4 + 3 = 7, not 47.
    Templates()["shaders/broken.hlsl"] = "@tamsel(type=hlsl)\n@{update_floats(40)}\n@{update_floats(1.5)}\n";
    Templates()[kHlslDefault] = "@tamsel(type=hlsl)\n@{update_floats(3)}\n";
    size_t floats = 0;
    ASSERT_TRUE(
        gfx_direct3d_common_build_shader(floats, features, false, false, false, "shaders/broken", &ReadTemplate));
    EXPECT_EQ(floats, 7u);
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to build custom directx shader \"shaders/broken.hlsl\""));
}

TEST_F(TemplateChoice, FloatCountsNeverOverflow) {
    // 4 + 2147483647 + 1 is 2147483652, or 0x80000004, which does not fit in an int32_t. The sum
    // has to wrap to the negative number with those bits, since overflow in signed arithmetic is
    // undefined.
    Templates()[kGlslDefault] = "@tamsel(type=glsl)\n@{update_floats(2147483647)}\n@{update_floats(1)}\n";
    // 4 - 10 gives -6, which the Direct3D builder must report as 0; converted straight to size_t
    // it would be a huge count.
    Templates()[kHlslDefault] = "@tamsel(type=hlsl)\n@{update_floats(0 - 10)}\n";
    ASSERT_TRUE(BuildVsShader(features, std::nullopt, &ReadTemplate).has_value());
    EXPECT_EQ(GetVsShaderFloatCount(), static_cast<int32_t>(0x80000004u));
    // A layout of negative size declares nothing.
    size_t floats = 99;
    ASSERT_TRUE(gfx_direct3d_common_build_shader(floats, features, false, false, false, std::nullopt, &ReadTemplate));
    EXPECT_EQ(floats, 0u);
}

TEST(ShaderTemplateResources, WithoutResourcesNothingIsReadAndNothingBuilt) {
    qztest::LogCapture log;
    // Must come before the scope below creates a context: this is the case with none at all.
    EXPECT_EQ(LoadShaderInclude(kGlslDefault), std::nullopt);

    // A context whose resource manager has no archive with the templates.
    qztest::ContextScope scope;
    scope.Get()->InitResourceManager({}, {}, 3, true);
    EXPECT_EQ(LoadShaderInclude(kGlslDefault), std::nullopt);
    CCFeatures features;
    gfx_cc_get_features(0, kShaderNoCustomShader, &features);
    // Without a reader argument the builder uses its default one, which goes through the resource
    // manager.
    EXPECT_EQ(BuildFsShader(features, FILTER_THREE_POINT, false), std::nullopt);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to load default fragment shader "
                                            "\"shaders/opengl/default.shader.glsl\", missing y3d.v2k?"));
}

// A language pack whose default template inflates to far more than a template may hold
// (a few kilobytes in the archive): refused from the entry's declared size before a byte
// is inflated, for every variant that asks, and no shader is built from it.
TEST(ShaderTemplateResources, AnOversizedTemplateInAnArchiveIsRefusedBeforeItIsInflated) {
    qztest::TempDir dir;
    // 64 zero bytes stand ahead of the template text. With the 19 bytes of the header line the
    // entry comes to 83 bytes more than kMaxShaderTemplateBytes.
    std::string entry(64, '\0');
    entry += "@tamsel(type=glsl)\n" + std::string(Corran::kMaxShaderTemplateBytes, ' ');
    qztest::WriteZip("lang.zip", { { kGlslDefault, entry } });
    // The repeated spaces compress well. A small archive shows that the refusal rests on the size
    // of the entry, not on that of the file.
    ASSERT_LT(std::filesystem::file_size("lang.zip"), 64u << 10);
    const std::string archive = std::filesystem::absolute("lang.zip").string();
    qztest::ContextScope scope;
    scope.Get()->InitResourceManager({ archive }, {}, 3, true);
    // Capture starts after the archive is opened, so only messages from the builds are counted.
    qztest::LogCapture log;
    CCFeatures features;
    gfx_cc_get_features(0, kShaderNoCustomShader, &features);
    // Each build asks again and is refused again, hence three errors: a refusal is not remembered,
    // nor does it let a later build through.
    for (int variant = 0; variant < 3; variant++) {
        EXPECT_EQ(BuildFsShader(features, FILTER_THREE_POINT, false), std::nullopt);
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Refusing file shaders/opengl/default.shader.glsl in zip archive "),
              3u)
        << log.Text();
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "more than the 1048641 it may hold"), 3u);
}

} // namespace

}  // namespace template_choice_test
