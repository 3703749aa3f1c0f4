// The program given a further round of files an attacker could hand a user: a pack
// entry whose name shares the path hash of a shader template, asset tables in a mod
// folder and past their entry cap, a mods folder that links to the whole file system,
// a pack of more entries than an archive is read with, language packs past their
// number and their strings' totals, more loose mod folders than are mounted, and a
// controller database that is a named pipe or past its size. Each time the program
// refuses with its line, draws the game, keeps below 1 GiB, ends within 2 s of a
// termination signal and keeps the user's settings.
#include "BootMapModel.h"
#include "HostileFiles.h"

#include "bytestream/PathHash.h"
#include "support/AssetTable.h"
#include "support/Files.h"
#include "support/LangInfoBytes.h"
#include "support/PathHashCollision.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "quorvane.cfg.json";
constexpr const char* kShader = "shaders/opengl/default.shader.glsl";

bool Logged(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

// A "langinfo" entry of one language and count short interface strings.
std::string LangInfoWithStrings(const std::string& language, uint32_t count) {
    std::vector<std::pair<std::string, std::string>> strings;
    for (uint32_t i = 0; i < count; i++) {
        strings.emplace_back(language + std::to_string(i), "v");
    }
    return qztest::LangInfoBytes(2, { { 0, 0, language } }, strings);
}

// The asset table of the game archive's boot map row followed by extra rows that
// name nothing.
std::string TableWithExtraRows(uint32_t extra) {
    std::vector<qztest::AssetTableRow> rows = { { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } };
    for (uint32_t i = 0; i < extra; i++) {
        rows.push_back({ 0x20000 + i, "x" });
    }
    return qztest::AssetTableEntry(rows);
}

// The attack, with a setting of the user's in the configuration that must survive it.
qztest::HostileFilesAttack KeepingSettings(qztest::HostileFilesAttack attack) {
    auto lay = attack.lay;
    attack.lay = [lay] {
        qztest::WriteFile(kConfig, R"({"CVars": {"gKept": {"Value": 7}}})");
        lay();
    };
    auto check = attack.check;
    attack.check = [check](const std::string& log) {
        const auto config = nlohmann::json::parse(qztest::ReadFile(kConfig), nullptr, false);
        const nlohmann::json::json_pointer kept("/CVars/gKept/Value");
        EXPECT_TRUE(config.is_object() && config.contains(kept) && config[kept] == 7) << config.dump().substr(0, 400);
        check(log);
    };
    return attack;
}

class ProgramHostileFilesFifthRoundTest : public qztest::HostileFilesHarness,
                                          public testing::WithParamInterface<qztest::HostileFilesAttack> {};

TEST_P(ProgramHostileFilesFifthRoundTest, TheProgramRefusesDrawsStaysBelowAGigabyteAndEndsOnSigterm) {
    RunAttack(KeepingSettings(GetParam()));
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "NameSharingTheHashOfAShaderTemplate",
      [] {
          // Over the template's cap, which the entry would have got round under its own name.
          const std::string name = qztest::PathWithHash("zz/notashader_", crc64_path_hash(kShader), ".bin");
          qztest::WriteZip("mods/~lang/collide.v2k", { { name, std::string(size_t { 2 } << 20, ' ') } });
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, std::string("its path hash is that of \"") + kShader + "\" of an earlier archive"))
              << log;
      } },
    { "AssetTableInAModFolder",
      [] {
          qztest::WriteFile(std::string("mods/table/") + qztest::kAssetTablePath,
                            qztest::AssetTableEntry({ { qztest::kBootMapModelId, "assets/nothing" } }));
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing the asset manifest of the folder ")) << log;
          EXPECT_TRUE(Logged(log, "mods/table: it is read only from an archive file")) << log;
      } },
    { "AssetTablePastItsEntryCap",
      [] { qztest::WriteZip("mods/table.v2k", { { qztest::kAssetTablePath, TableWithExtraRows(0x10000) } }); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Asset manifest declares 65537 entries; only the first 65536 are read")) << log;
      } },
    { "ModsFolderLinkingToTheRoot",
      [] {
          fs::remove_all("mods");
          fs::create_directory_symlink("/", "mods");
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing the mods folder ")) << log;
          EXPECT_TRUE(Logged(log, ": it is a link to /; no mods are loaded")) << log;
          EXPECT_FALSE(Logged(log, "Found mod directory")) << log;
      } },
    { "PackOfMoreEntriesThanAnArchiveIsReadWith",
      [] {
          std::vector<qztest::ZipEntry> entries;
          for (int i = 0; i <= 100000; i++) {
              entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
          }
          qztest::WriteZip("mods/~lang/many.v2k", entries);
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "many.v2k holds 100001 entries; only the first 100000 are read")) << log;
      } },
    { "LanguagePacksPastTheirNumberAndStrings",
      [] {
          // Six packs of the most strings a pack may hold: four of them fill the total,
          // and at least five are among the 64 packs read, whatever the folder's order.
          for (int pack = 0; pack <= 64; pack++) {
              const std::string name = "L" + std::to_string(pack);
              qztest::WriteZip("mods/~lang/" + name + ".v2k",
                               { { "langinfo", LangInfoWithStrings(name, pack < 6 ? 16384 : 0) } });
          }
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "' is refused: its 16384 interface strings are more than the ")) << log;
          EXPECT_TRUE(Logged(log, "' and those after it are refused: 64 packs are the most read.")) << log;
      } },
    { "MoreLooseModFoldersThanAreMounted",
      [] {
          for (int i = 0; i <= 1024; i++) {
              fs::create_directories("mods/f" + std::to_string(i));
          }
      },
      [](const std::string& log) { EXPECT_TRUE(Logged(log, "on: 1024 are the most mounted")) << log; } },
    { "ControllerDatabaseThatIsANamedPipe",
      [] { ASSERT_EQ(mkfifo("gamecontrollerdb.txt", 0600), 0); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "gamecontrollerdb.txt\": not a regular file")) << log;
      } },
    { "ControllerDatabasePastItsSize",
      [] { qztest::WriteFile("gamecontrollerdb.txt", std::string((size_t { 2 } << 20) + 1, '#')); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "gamecontrollerdb.txt\" is larger than 2097152 bytes; it is not read")) << log;
      } },
};

INSTANTIATE_TEST_SUITE_P(Attacks, ProgramHostileFilesFifthRoundTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<qztest::HostileFilesAttack>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
