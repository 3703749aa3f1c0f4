// The program given files an attacker could hand a user: a language pack declaring
// a hundred thousand languages, configurations past the member cap or holding a colour
// no byte can hold, a mod folder that links to the whole file system, a pack whose
// shader template does not compile or declares less than its stream holds, a mod
// folder whose name would forge log lines, and a loose mod folder holding a game
// configuration as if it were a romhack overlay. Each time the program draws the game,
// keeps below 1 GiB, ends on a termination signal having used at most 2 s of CPU time
// and presented only the frames of the turn it was in, and leaves its files intact.
#include "HostileFiles.h"

#include "support/Files.h"
#include "support/ZipFixture.h"

#include "factories/qz64/GameConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

namespace hostile_files_program_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "quorvane.cfg.json";
constexpr const char* kForged = "[00:00:00.000] [Engine.cpp:1] [critical] FORGED LINE";

// A "langinfo" entry declaring count languages, each named after its number.
std::string ManyLanguages(uint32_t count) {
    std::string bytes;
    const auto word = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    word(2);
    word(count);
    for (uint32_t i = 0; i < count; i++) {
        const std::string name = std::to_string(i);
        word(i);
        word(0);
        word(static_cast<uint32_t>(name.size()));
        bytes += name;
    }
    word(0);
    return bytes;
}

// A configuration of count integer settings, written by hand.
std::string ManySettings(size_t count) {
    std::string text = "{\"CVars\": {";
    for (size_t i = 0; i < count; i++) {
        text += (i == 0 ? "\"s" : ", \"s") + std::to_string(i) + "\": 1";
    }
    return text + "}}";
}

const std::string kBrokenTemplate = "@tamsel(type=glsl, name=x, description=x)\n@if(VERTEX_SHADER)\n#version 110\n"
                                    "void main() { gl_Position = nothing; }\n@else\n#version 110\n"
                                    "void main() { gl_FragColor = nothing; }\n@end\n";

using Attack = qztest::HostileFilesAttack;

class ProgramHostileFilesTest : public qztest::HostileFilesHarness, public testing::WithParamInterface<Attack> {};

TEST_P(ProgramHostileFilesTest, TheProgramDrawsStaysBelowAGigabyteAndEndsOnSigterm) {
    RunAttack(GetParam());
}

std::vector<fs::path> MovedAsideConfigs() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().rfind("quorvane.cfg_invalid_", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

const Attack kAttacks[] = {
    { "ManyLanguages",
      [] {
          qztest::WriteZip("mods/~lang/many.v2k", { { "langinfo", ManyLanguages(100000) } });
      },
      [](const std::string& log) {
          EXPECT_NE(log.find("is refused: it declares 100000 languages, more than 64."), std::string::npos) << log;
      } },
    { "ManySettings", [] { qztest::WriteFile(kConfig, ManySettings(700000)); },
      [](const std::string& log) {
          EXPECT_NE(log.find("holds more than 65536 values"), std::string::npos) << log;
          const auto aside = MovedAsideConfigs();
          ASSERT_EQ(aside.size(), 1u) << "the user's file is kept";
          EXPECT_EQ(qztest::ReadFile(aside[0]), ManySettings(700000));
      } },
    { "ColourBeyondAByte",
      [] {
          qztest::WriteFile(kConfig, R"({"CVars": {"gX": {"Type": "RGBA", "R": 1e300, "G": 0, "B": 0, "A": 0},
              "gKept": 7}})");
      },
      [](const std::string& log) {
          EXPECT_NE(log.find("Skipping colour setting gX: colour component"), std::string::npos) << log;
          EXPECT_EQ(nlohmann::json::parse(qztest::ReadFile(kConfig))["CVars"]["gKept"], 7);
      } },
    { "ModFolderLinkingToTheRoot",
      [] {
          fs::create_directories("mods");
          fs::create_directory_symlink("/", "mods/root");
      },
      [](const std::string& log) {
          EXPECT_NE(log.find("Refusing mod folder "), std::string::npos) << log;
          EXPECT_EQ(log.find("Found mod directory"), std::string::npos) << log;
      } },
    { "ShaderTemplateThatDoesNotCompile",
      [] {
          qztest::WriteZip("mods/~lang/shader.v2k", { { "shaders/opengl/default.shader.glsl", kBrokenTemplate } });
      },
      [](const std::string& log) {
          EXPECT_NE(log.find("from the framework's own templates instead"), std::string::npos) << log;
      } },
    { "ShaderTemplateShorterThanItsStream",
      [] {
          qztest::WriteZip("mods/~lang/cut.v2k",
                           { { "shaders/opengl/default.shader.glsl", std::string(size_t { 32 } << 20, ' ') } });
          // Both headers of the one entry declare 100 bytes.
          std::string bytes = qztest::ReadFile("mods/~lang/cut.v2k");
          for (const auto& [signature, offset] :
               { std::pair { std::string("PK\x03\x04", 4), 22 }, std::pair { std::string("PK\x01\x02", 4), 24 } }) {
              const size_t at = bytes.find(signature);
              bytes.replace(at + offset, 4, std::string("\x64\0\0\0", 4));
          }
          qztest::WriteFile("mods/~lang/cut.v2k", bytes);
      },
      [](const std::string& log) {
          // Its 32 KiB of compressed bytes could never come to a mere 100: they are not read.
          EXPECT_NE(log.find("cut.v2k: it declares 100 bytes from 32568 compressed bytes"), std::string::npos) << log;
      } },
    { "ModFolderNameForgingLogLines",
      [] { qztest::WriteFile("mods/x\n" + std::string(kForged) + "\x1b[2J/readme.txt", "x"); },
      [](const std::string& log) {
          std::istringstream lines(log);
          std::string line;
          while (std::getline(lines, line)) {
              EXPECT_NE(line.rfind(kForged, 0), 0u) << "a forged line";
          }
          EXPECT_NE(log.find("Found mod directory: "), std::string::npos) << log;
          EXPECT_NE(log.find("\\n" + std::string(kForged) + "\\x1B[2J"), std::string::npos) << log;
      } },
    { "LooseModFolderHoldingAGameConfiguration",
      [] {
          QZ64::GameConfigData config;
          config.romName = "Gloomfen";
          const auto blob = QZ64::WriteGameConfig(config);
          qztest::WriteFile("mods/gloomfen/assets/aGameConfig", std::string(blob.begin(), blob.end()));
      },
      [](const std::string& log) {
          EXPECT_NE(log.find("[GameConfig] Ignoring the game configuration in the mod folder ./mods/gloomfen"),
                    std::string::npos)
              << log;
          EXPECT_EQ(log.find("[GameConfig] Loaded romhack"), std::string::npos) << log;
      } },
};

INSTANTIATE_TEST_SUITE_P(Attacks, ProgramHostileFilesTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace hostile_files_program_test
