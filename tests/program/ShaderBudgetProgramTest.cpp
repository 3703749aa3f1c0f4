// The program given a mod or a language pack whose default shader template would
// crash the driver or hold the program: macros a directive expands to gigabytes, lines
// ended by CR, an expression the driver's compiler nests past its stack, a local array
// of 10^8 elements, loops of 10^9 passes. The template is refused with one line naming
// the pack and the reason before the driver sees it, the framework's own template
// draws the game, and the program keeps below 1 GiB and ends within 2 s of a
// termination signal, at each window size a player meets. Each template is laid as a
// plain mod at some sizes and as a language pack at the others.
#include "HostileFiles.h"

#include "support/Files.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace shader_budget_program_test {

namespace {

const char* kHeader = "@tamsel(type=glsl, name=default)\n@{GLSL_VERSION}\n";

// A default template whose source defines what level writes at each of forty levels,
// each level using the one before it twice.
std::string DoublingTemplate(const char* first, const char* level, const char* use) {
    std::string text = kHeader + std::string(first) + "\n";
    for (int n = 1; n <= 40; n++) {
        text += fmt::format(fmt::runtime(level), n, n - 1) + "\n";
    }
    return text + use + "\n";
}

// The chain M40 of macros each using the last twice, named only where use names it.
std::string ChainNamedIn(const char* use) {
    return DoublingTemplate("#define M0 1.0", "#define M{0} (M{1} + M{1})", use);
}

std::string Repeated(const std::string& first, const std::string& next, int times) {
    std::string text = first;
    for (int time = 1; time < times; time++) {
        text += next;
    }
    return text;
}

// The template with the lines of its source, past the template's own header, ended by CR.
std::string WithCrEndings(std::string text) {
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(std::string_view(kHeader).size()), text.end(), '\n', '\r');
    return text;
}

struct Bomb {
    std::string shader;
    // What the refusal says.
    const char* reason;
};

const char* kGrowth = "its macros and calls add more than 131072 tokens";
const char* kPasses = "its loops make more than 1024 passes";

const Bomb kBombs[] = {
    { DoublingTemplate("#define M0 1.0", "#define M{0} (M{1} + M{1})",
                       "out vec4 colour;\nvoid main() { colour = vec4(M40); }"),
      kGrowth },
    { DoublingTemplate("float f0(float x) { return x * 0.5; }", "float f{0}(float x) {{ return f{1}(x) + f{1}(x); }}",
                       "out vec4 colour;\nvoid main() { colour = vec4(f40(1.0)); }"),
      kGrowth },
    { ChainNamedIn("#if M40 > 0\n#endif\nvoid main() {}"), kGrowth },
    { ChainNamedIn("#if 0\n#elif M40 > 0\n#endif\nvoid main() {}"), kGrowth },
    { ChainNamedIn("#line M40\nvoid main() {}"), kGrowth },
    { WithCrEndings(ChainNamedIn("out vec4 colour;\nvoid main() { colour = vec4(M40); }")), kGrowth },
    { kHeader + Repeated("const float c = 1.0", " + 1.0", 60000) + ";\nvoid main() {}\n",
      "a statement holds more than 4096 operators" },
    { kHeader + std::string("out vec4 colour;\nvoid main() { float big[100000000]; big[0] = 1.0; colour = vec4(big[0]); }\n"),
      "array \"big\" holds more than 1024 elements" },
    { kHeader + std::string("out vec4 colour;\nvoid main() { float s = 0.0;\n") +
          "for (int i0 = 0; i0 < 32; i0++) { for (int i1 = 0; i1 < 32; i1++) { for (int i2 = 0; i2 < 32; i2++) { for (int i3 = 0; i3 < 32; i3++) { "
          "for (int i4 = 0; i4 < 32; i4++) { for (int i5 = 0; i5 < 32; i5++) { s += 1.0; } } } } } }\n"
          "colour = vec4(s); }\n",
      kPasses },
    { kHeader + std::string("out vec4 colour;\nvoid main() { float s = 0.0;\n"
                            "for (int i = 0; i < 2000000000; i++) { s += 1.0; }\ncolour = vec4(s); }\n"),
      kPasses },
};

// The window opens at the size of its display.
class ProgramShaderBudgetTest : public qztest::SizedHostileFilesHarness {
  protected:
    // Lays the bomb as a plain mod or as a language pack, by the window size, and runs
    // the program over it.
    void RunBomb(size_t index) {
        const Bomb& bomb = kBombs[index];
        const auto size = std::find_if(std::begin(qztest::kPlayerScreenSizes), std::end(qztest::kPlayerScreenSizes),
                                       [&](const qztest::ScreenSize& s) { return s.width == GetParam().width; });
        const bool asPack = (index + static_cast<size_t>(size - std::begin(qztest::kPlayerScreenSizes))) % 2 == 0;
        const std::string archive = asPack ? "mods/~lang/bomb.v2k" : "mods/bomb.v2k";
        qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
        const qztest::HostileFilesAttack attack {
            "ShaderBomb",
            [&] { qztest::WriteZip(archive, { { "shaders/opengl/default.shader.glsl", bomb.shader } }); },
            [&](const std::string& log) {
                const std::string refusal = fmt::format(
                    "Failed to build default fragment shader \"shaders/opengl/default.shader.glsl\" of \"./{}\": {}",
                    archive, bomb.reason);
                EXPECT_NE(log.find(refusal), std::string::npos) << refusal << "\n" << log;
                EXPECT_NE(log.find("from the framework's own templates instead"), std::string::npos) << log;
                EXPECT_EQ(log.find("failed to compile"), std::string::npos) << log;
            },
        };
        RunAttack(attack);
    }
};

TEST_P(ProgramShaderBudgetTest, AMacroBombIsRefusedTheGameDrawsAndTheProgramEndsOnSigterm) {
    RunBomb(0);
}

TEST_P(ProgramShaderBudgetTest, AnInliningBombIsRefusedTheGameDrawsAndTheProgramEndsOnSigterm) {
    RunBomb(1);
}

TEST_P(ProgramShaderBudgetTest, AMacroBombNamedInAnIfIsRefused) {
    RunBomb(2);
}

TEST_P(ProgramShaderBudgetTest, AMacroBombNamedInAnElifIsRefused) {
    RunBomb(3);
}

TEST_P(ProgramShaderBudgetTest, AMacroBombNamedInALineIsRefused) {
    RunBomb(4);
}

TEST_P(ProgramShaderBudgetTest, AMacroBombOnCrEndedLinesIsRefused) {
    RunBomb(5);
}

TEST_P(ProgramShaderBudgetTest, AConstantOfSixtyThousandTermsIsRefused) {
    RunBomb(6);
}

TEST_P(ProgramShaderBudgetTest, ALocalArrayOfTenToTheEighthElementsIsRefused) {
    RunBomb(7);
}

TEST_P(ProgramShaderBudgetTest, SixNestedLoopsOfThirtyTwoPassesAreRefused) {
    RunBomb(8);
}

TEST_P(ProgramShaderBudgetTest, ALoopOfTwoBillionTurnsIsRefused) {
    RunBomb(9);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramShaderBudgetTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace shader_budget_program_test
