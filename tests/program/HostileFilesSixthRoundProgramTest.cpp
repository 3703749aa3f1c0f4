// The program given mods that keep every cap of one archive but add up over many, and
// zip files whose directories lie: language packs whose descriptions pass their cap,
// many packs and mods of nearly the most entries an archive may hold, a pack of a million
// entries, names of tens of kilobytes, directories that declare what is not there,
// and language folders that are links. Each time the program refuses with its line
// naming the archive, draws the game, keeps below 1 GiB and ends within 2 s of a
// termination signal.
#include "HostileFiles.h"

#include "support/Files.h"
#include "support/LangInfoBytes.h"
#include "support/ZipEndRecords.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hostile_files_sixth_round_program_test {

namespace {

namespace fs = std::filesystem;

bool Logged(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

size_t CountLogged(const std::string& log, const std::string& text) {
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        count++;
    }
    return count;
}

// One pack written, then copied: the copies cost no deflating.
void CopyPack(const std::string& first, const std::string& prefix, int count) {
    for (int i = 1; i < count; i++) {
        fs::copy_file(first, prefix + std::to_string(i) + ".v2k");
    }
}

// A directory of count entries with empty names, and the records that declare it.
std::string DirectoryOfEntries(uint64_t count) {
    const std::string entry = qztest::ZipDirectoryEntry("");
    std::string directory;
    directory.reserve(entry.size() * count + 200);
    for (uint64_t i = 0; i < count; i++) {
        directory += entry;
    }
    return directory + qztest::Zip64EndRecords(directory.size(), count, directory.size(), 0);
}

class ProgramHostileFilesSixthRoundTest : public qztest::HostileFilesHarness,
                                          public testing::WithParamInterface<qztest::HostileFilesAttack> {};

TEST_P(ProgramHostileFilesSixthRoundTest, TheProgramRefusesDrawsStaysBelowAGigabyteAndEndsOnSigterm) {
    RunAttack(GetParam());
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "LanguagePacksOfLanguageInfoPastItsCap",
      [] {
          std::string info = qztest::LangInfoBytes(2, { { 0, 0, "Big0" } });
          info.resize(size_t { 64 } << 20, '\0');
          qztest::WriteZip("mods/~lang/big0.v2k", { { "langinfo", info } });
          CopyPack("mods/~lang/big0.v2k", "mods/~lang/big", 64);
      },
      [](const std::string& log) {
          EXPECT_EQ(CountLogged(log, ": it declares 67108864 bytes, more than the 4194304 it may hold"), 64u) << log;
          EXPECT_TRUE(Logged(log, "Refusing file langinfo in zip archive ")) << log;
      } },
    { "ModsOfNearlyTheMostEntriesAnArchiveMayHold",
      [] {
          std::vector<qztest::ZipEntry> entries;
          for (int i = 0; i < 99999; i++) {
              entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
          }
          qztest::WriteZip("mods/~lang/m0.v2k", entries);
          CopyPack("mods/~lang/m0.v2k", "mods/~lang/m", 20);
      },
      [](const std::string& log) {
          // Two of them fit beside the game's own archives; each of the others is
          // refused with one line naming it.
          EXPECT_EQ(CountLogged(log, ": its 99999 entries would pass the 250000 that the open archives may hold "
                                     "together"),
                    18u)
              << log;
          EXPECT_TRUE(Logged(log, "Refusing archive ")) << log;
      } },
    { "ModsFolderOfArchivesOfNearlyTheMostEntries",
      [] {
          std::vector<qztest::ZipEntry> entries;
          for (int i = 0; i < 99999; i++) {
              entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
          }
          qztest::WriteZip("mods/m0.v2k", entries);
          CopyPack("mods/m0.v2k", "mods/m", 20);
      },
      [](const std::string& log) {
          // The scan for romhack overlays looks into two of them, and loading mounts two.
          EXPECT_EQ(CountLogged(log, "[ModMenu] Not looking into "), 1u) << log;
          EXPECT_EQ(CountLogged(log, ": its 99999 entries would pass the 250000 that the open archives may hold "
                                     "together"),
                    18u + 1u)
              << log;
      } },
    { "PackOfAMillionEntries", [] { qztest::WriteFile("mods/~lang/million.v2k", DirectoryOfEntries(1000000)); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "million.v2k\": it declares 1000000 entries, more than the 100000 an archive may "
                                  "hold"))
              << log;
      } },
    { "NamesOfTensOfKilobytes",
      [] {
          std::vector<qztest::ZipEntry> entries;
          for (int i = 0; i < 400; i++) {
              std::string name(65535, 'n');
              name.replace(0, std::to_string(i).size(), std::to_string(i));
              entries.push_back({ name, "", ZIP_CM_STORE });
          }
          qztest::WriteZip("mods/~lang/names.v2k", entries);
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing 400 entries of zip archive ")) << log;
          EXPECT_TRUE(Logged(log, "names.v2k: their names are longer than 1024 bytes")) << log;
      } },
    { "DirectoriesThatLie",
      [] {
          const std::string one = qztest::ZipDirectoryEntry("a");
          qztest::WriteFile("mods/~lang/count.v2k", one + qztest::ZipEndRecord(0xFFFF, one.size(), 0));
          qztest::WriteFile("mods/~lang/zip64.v2k",
                            one + qztest::Zip64EndRecords(one.size(), uint64_t { 1 } << 40, one.size(), 0));
          qztest::WriteFile("mods/~lang/past.v2k", one + qztest::ZipEndRecord(1, one.size(), 4000));
          qztest::WriteFile("mods/~lang/size.v2k", one + qztest::ZipEndRecord(1, 0xFFFFFFFF, 0));
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "count.v2k\": its directory of 47 bytes cannot hold the 65535 entries it declares"))
              << log;
          EXPECT_TRUE(Logged(log, "zip64.v2k\": it declares 1099511627776 entries, more than the 100000")) << log;
          EXPECT_TRUE(Logged(log, "past.v2k\": its directory of 47 bytes at 4000 runs past the end of the file"))
              << log;
          EXPECT_TRUE(Logged(log, "size.v2k\": its directory declares 4294967295 bytes, more than the 33554432"))
              << log;
          EXPECT_FALSE(Logged(log, "Attempting to add unloaded Archive")) << log;
      } },
    { "LanguageFolderThatIsALink",
      [] {
          qztest::WriteZip("elsewhere/outside.v2k", { { "readme.txt", "a pack from elsewhere" } });
          fs::remove_all("mods/~lang");
          fs::create_directory_symlink(fs::absolute("elsewhere"), "mods/~lang");
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing language pack folder ")) << log;
          EXPECT_TRUE(Logged(log, "mods/~lang: it is a link")) << log;
          EXPECT_FALSE(Logged(log, "outside.v2k")) << log;
      } },
};

INSTANTIATE_TEST_SUITE_P(Attacks, ProgramHostileFilesSixthRoundTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<qztest::HostileFilesAttack>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

}  // namespace hostile_files_sixth_round_program_test
