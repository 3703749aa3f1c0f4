// The program started over a home unpacked from someone's archive, which keeps links:
// links to a file outside the home and to a save of the home, and named pipes, at
// every temporary name of the files it replaces as it starts (the settings, the GUI
// layout, the global save), and links out of the home in the presets and spoiler
// folders. It draws the game and ends within 2 s of a termination signal; the linked
// files keep their bytes, the home's files are regular files, the links and pipes at
// the temporary names are gone, and the folders' links are refused with a line each.
#include "HostileFiles.h"

#include "support/Files.h"
#include "support/TemporaryNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hostile_files_temporary_names_program_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutsideBytes = "bytes of a file outside the home";
constexpr const char* kSaveBytes = "{\"savedItems\": {}, \"note\": \"the player's game 3\"}";
const char* const kReplacedAtStart[] = { "quorvane.cfg.json", "imgui.ini", "saves/global.json" };

// The folder outside the home the links lead to; made by the attack's lay.
fs::path& Outside() {
    static fs::path outside;
    return outside;
}

void LayOutside() {
    char pattern[] = "/tmp/qz-outside-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Outside() = pattern;
    qztest::WriteFile(Outside() / "outside.txt", kOutsideBytes);
    qztest::WriteFile(Outside() / "spoiler.json", "{\"type\": \"elsewhere\", \"seed\": 1}");
    qztest::WriteFile(Outside() / "preset.json", "{\"presetName\": \"Outside\", \"fileType\": 2}");
    qztest::WriteFile("saves/file3.json", kSaveBytes);
}

// Links and pipes at every temporary name of the files replaced at start, in turns
// from first at the old name "<name>.tmp".
void LayHostileNames(qztest::HostileName first) {
    LayOutside();
    for (const fs::path target : kReplacedAtStart) {
        qztest::LayHostileNames(target, qztest::kTemporaryNameCount, first, Outside() / "outside.txt",
                                "saves/file3.json");
    }
    fs::create_directories("presets");
    fs::create_symlink(Outside() / "preset.json", "presets/out.json");
    fs::create_directories("randomizer");
    fs::create_symlink(Outside() / "spoiler.json", "randomizer/out.json");
}

void CheckFiles(const std::string& log) {
    EXPECT_EQ(qztest::ReadFile(Outside() / "outside.txt"), kOutsideBytes);
    EXPECT_EQ(qztest::ReadFile("saves/file3.json"), kSaveBytes);
    EXPECT_EQ(fs::symlink_status("saves/file3.json").type(), fs::file_type::regular);
    for (const fs::path target : kReplacedAtStart) {
        const fs::file_type type = fs::symlink_status(target).type();
        // The layout is written only once the GUI asks for it.
        EXPECT_TRUE(type == fs::file_type::regular || (type == fs::file_type::not_found && target == "imgui.ini"))
            << target;
        for (int index = 1; index <= qztest::kTemporaryNameCount; index++) {
            EXPECT_EQ(fs::symlink_status(qztest::TemporaryName(target, index)).type(), fs::file_type::not_found)
                << qztest::TemporaryName(target, index);
        }
    }
    EXPECT_NE(qztest::ReadFile("saves/global.json").find("dorrelsBonusCompleted"), std::string::npos);
    EXPECT_NE(log.find("Refusing preset ./presets/out.json: it is a link, which is not followed"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[Rando] Refusing the spoiler ./randomizer/out.json: it is a link, which is not followed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("quorvane.cfg.json.tmp\", a link or another file that is not a regular one"),
              std::string::npos)
        << log;
    fs::remove_all(Outside());
}

class ProgramHostileTemporaryNamesTest : public qztest::HostileFilesHarness,
                                         public testing::WithParamInterface<qztest::HostileFilesAttack> {};

TEST_P(ProgramHostileTemporaryNamesTest, TheProgramWritesThroughNoLinkOrPipeDrawsAndEndsOnSigterm) {
    RunAttack(GetParam());
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "OutsideLinkAtTheOldName", [] { LayHostileNames(qztest::HostileName::OutsideLink); }, CheckFiles },
    { "SaveLinkAtTheOldName", [] { LayHostileNames(qztest::HostileName::SaveLink); }, CheckFiles },
    { "PipeAtTheOldName", [] { LayHostileNames(qztest::HostileName::Pipe); }, CheckFiles },
};

INSTANTIATE_TEST_SUITE_P(Attacks, ProgramHostileTemporaryNamesTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<qztest::HostileFilesAttack>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace hostile_files_temporary_names_program_test
