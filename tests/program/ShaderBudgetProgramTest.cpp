// The program given a language pack whose default shader template a driver would
// spend minutes and gigabytes on: forty macros or forty functions each using the last
// twice. The template is refused with its line before the driver sees it, the
// framework's own template draws the game, and the program keeps below 1 GiB and ends
// within 2 s of a termination signal, at each window size a player meets.
#include "HostileFiles.h"

#include "support/Files.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace shader_budget_program_test {

namespace {

// A default template whose source defines what body writes at each of forty levels,
// each level using the one before it twice.
std::string DoublingTemplate(const char* first, const char* level, const char* use) {
    std::string text = "@tamsel(type=glsl, name=default)\n@{GLSL_VERSION}\n" + std::string(first) + "\n";
    for (int n = 1; n <= 40; n++) {
        text += fmt::format(fmt::runtime(level), n, n - 1) + "\n";
    }
    return text + use + "\n";
}

void LayPack(const std::string& shader) {
    qztest::WriteZip("mods/~lang/bomb.v2k", { { "shaders/opengl/default.shader.glsl", shader } });
}

void ExpectRefusedAndReplaced(const std::string& log) {
    EXPECT_NE(log.find("Failed to build default fragment shader \"shaders/opengl/default.shader.glsl\": its macros "
                       "and calls add more than 131072 tokens"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("from the framework's own templates instead"), std::string::npos) << log;
    EXPECT_EQ(log.find("failed to compile"), std::string::npos) << log;
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "FortyMacrosEachUsingTheLastTwice",
      [] {
          LayPack(DoublingTemplate("#define M0 1.0", "#define M{0} (M{1} + M{1})",
                                   "out vec4 colour;\nvoid main() { colour = vec4(M40); }"));
      },
      ExpectRefusedAndReplaced },
    { "FortyFunctionsEachCallingTheLastTwice",
      [] {
          LayPack(DoublingTemplate("float f0(float x) { return x * 0.5; }",
                                   "float f{0}(float x) {{ return f{1}(x) + f{1}(x); }}",
                                   "out vec4 colour;\nvoid main() { colour = vec4(f40(1.0)); }"));
      },
      ExpectRefusedAndReplaced },
};

// The window opens at the size of its display.
class ProgramShaderBudgetTest : public qztest::SizedHostileFilesHarness {
  protected:
    void RunSized(const qztest::HostileFilesAttack& attack) {
        qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
        RunAttack(attack);
    }
};

TEST_P(ProgramShaderBudgetTest, AMacroBombIsRefusedTheGameDrawsAndTheProgramEndsOnSigterm) {
    RunSized(kAttacks[0]);
}

TEST_P(ProgramShaderBudgetTest, AnInliningBombIsRefusedTheGameDrawsAndTheProgramEndsOnSigterm) {
    RunSized(kAttacks[1]);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramShaderBudgetTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace shader_budget_program_test
