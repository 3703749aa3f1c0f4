// The program given a termination signal while it starts, in the middle of a long read
// of files a user can be handed: an extraction of a ROM of many assets, language packs
// of many entries, a large shared save file, the scan and the listing of a loose folder
// of many files. It ends as it ends from the game, with status 0, after at most 2 s
// of CPU time, below 1 GiB, with the user's settings kept and no archive half-made.
#include "HostileFiles.h"
#include "ProgramHarness.h"

#include "port/Romhack/ModFiles.h"
#include "support/CrowdedModsFolder.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/SyntheticRom.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace start_up_stop_program_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "quorvane.cfg.json";
// What a stop may take, as the hostile-file cases measure it.
constexpr int64_t kStopCpuMs = 2000;

struct StartUpRead {
    const char* name;
    // Lays the files of the read in the program's home.
    std::function<void()> lay;
    std::vector<std::string> arguments;
    // A log text that the program writes once it is in the read.
    const char* reading;
    // What the home holds after the stop; nothing beyond the common checks when empty.
    std::function<void()> check;
    // A log text of the read's end, for a read that may end before the watch names it
    // (it names a read after its first second): the signal then comes in what follows.
    const char* ended = nullptr;
};

class ProgramStartUpStopTest : public qztest::ProgramHarness, public testing::WithParamInterface<StartUpRead> {};

TEST_P(ProgramStartUpStopTest, ATerminationSignalInTheReadEndsTheProgramPromptlyAndKeepsTheSettings) {
    const StartUpRead& read = GetParam();
    qztest::WriteFile(kConfig, R"({"CVars": {"gKept": {"Value": 7}}})");
    read.lay();
    Start(read.arguments);
    std::vector<std::string> inTheRead { read.reading };
    if (read.ended != nullptr) {
        inTheRead.push_back(read.ended);
    }
    ASSERT_TRUE(WaitForAnyLog(inTheRead)) << "the program never got to the read\n"
                                          << qztest::ReadFile("logs/Quorvane.log");
    const uint64_t peak = qztest::PeakMemory(mPid);
    testing::Test::RecordProperty("peak_mib", std::to_string(peak >> 20));
    EXPECT_LT(peak, uint64_t { 1 } << 30);

    const Ending ending = SignalAndWaitForExit(SIGTERM);
    ASSERT_NE(ending.status, -1) << "the program did not end";
    testing::Test::RecordProperty("stop_cpu_ms", std::to_string(ending.cpuMs));
    EXPECT_LT(ending.cpuMs, kStopCpuMs);
    ASSERT_TRUE(WIFEXITED(ending.status)) << "ended by signal " << WTERMSIG(ending.status);
    EXPECT_EQ(WEXITSTATUS(ending.status), 0);

    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("Start-up was stopped by a termination signal"), std::string::npos) << log;
    const auto config = nlohmann::json::parse(qztest::ReadFile(kConfig), nullptr, false);
    const nlohmann::json::json_pointer kept("/CVars/gKept/Value");
    EXPECT_TRUE(config.is_object() && config.contains(kept) && config[kept] == 7) << config.dump().substr(0, 400);
    if (read.check) {
        read.check();
    }
}

// An extraction configuration of files files of assets blobs each, over the synthetic
// ROM written as "rom.z64".
void LayExtraction(int files, int assets) {
    fs::remove("qz.v2k");
    qztest::WriteExtractableRom(qztest::SyntheticRom(), "rom.z64");
    fs::remove("assets/main.yaml");
    for (int file = 0; file < files; file++) {
        std::string yaml;
        for (int asset = 0; asset < assets; asset++) {
            yaml += "blob" + std::to_string(asset) + ": {type: BLOB, offset: 0x1000, size: 4}\n";
        }
        qztest::WriteFile("assets/f" + std::to_string(file) + ".yaml", yaml);
    }
}

// Language packs of many empty entries each, every one mounted at start-up.
void LayLanguagePacks(int packs, int entries) {
    fs::create_directories("mods/~lang");
    std::vector<qztest::ZipEntry> names;
    for (int i = 0; i < entries; i++) {
        names.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
    }
    for (int pack = 0; pack < packs; pack++) {
        qztest::WriteZip("mods/~lang/p" + std::to_string(pack) + ".v2k", names);
    }
}

// A shared save file near the largest read: an object of 1,250,000 members the game
// does not know, in 16.25 MB.
constexpr const char* kSharedSave = "saves/global.json";
constexpr int kSharedSaveMembers = 1250000;

std::string SharedSaveText() {
    std::string text = R"({"filler": {)";
    char member[24];
    for (int i = 0; i < kSharedSaveMembers; i++) {
        std::snprintf(member, sizeof(member), "%s\"k%07d\":0", i == 0 ? "" : ",", i);
        text += member;
    }
    return text + "}}";
}

void LaySharedSave() {
    qztest::WriteFile(kSharedSave, SharedSaveText());
}

// The file read in part stays where it was, whole.
void CheckSharedSaveKept() {
    EXPECT_TRUE(qztest::ReadFile(kSharedSave) == SharedSaveText());
}

// A loose folder of a large texture pack, which the mods' scan and the folder's
// listing each read at start.
void LayLargeTexturePack() {
    fs::create_directories("mods/mine");
    qztest::WriteLooseFolderListedBefore("mods", "mine", ModFiles::kMaxEntries + 1);
}

const StartUpRead kReads[] = {
    { "ExtractingARomOfManyAssets",
      [] { LayExtraction(400, 250); },
      { "rom.z64" },
      "Still reading the ROM",
      [] {
          EXPECT_FALSE(fs::exists("qz.v2k")) << "a stopped extraction left an archive";
          EXPECT_FALSE(fs::exists("qz.v2k.tmp"));
      } },
    { "MountingManyLanguagePacks", [] { LayLanguagePacks(32, 20000); }, {}, "Loading base language pack", {} },
    { "ParsingALargeSharedSaveFile", LaySharedSave, {}, "Still reading the shared save file", CheckSharedSaveKept },
    { "ScanningTheModsOfALargeTexturePack", LayLargeTexturePack, {}, "Still reading the mods folder", {},
      "Stopped the scan of" },
    { "ListingALargeTexturePack", LayLargeTexturePack, {}, "Still reading the mod folder", {}, "Stopped listing" },
};

INSTANTIATE_TEST_SUITE_P(Reads, ProgramStartUpStopTest, testing::ValuesIn(kReads),
                         [](const testing::TestParamInfo<StartUpRead>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace start_up_stop_program_test
