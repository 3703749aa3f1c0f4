// Choosing a ROM: from a path, from the known images only, from a folder scan or
// through the file dialog; and what the loaded image tells.
#include "Extractor/FileDialog.h"
#include "Extractor/GameExtractor.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace rom_choice_test {

namespace {

// Builds the string from the iterator range, so zero bytes inside an image are kept; going through
// a C string would stop at the first one.
std::string ImageText(const std::vector<uint8_t>& image) {
    return std::string(image.begin(), image.end());
}

class RomChoice : public testing::Test {
  protected:
    // The handler is set through a free function and not held by the fixture, so it would outlive
    // the test. The dialog tests install lambdas that capture their locals by reference, which
    // dangle once the test body returns.
    ~RomChoice() override { FileDialog_SetHandler(nullptr); }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    GameExtractor extractor;
};

TEST_F(RomChoice, LoadingAMissingFileFailsWithAnError) {
    EXPECT_FALSE(extractor.LoadRomFromPath("absent.z64"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to find ROM at path: absent.z64"));
    // A failed load leaves the path empty, so a non-empty path tells that an image was taken.
    EXPECT_EQ(extractor.GetRomPath(), "");
}

// The path route makes no judgement of the contents: sixteen bytes of plain text load and come
// back byte for byte.
TEST_F(RomChoice, LoadingTakesAnyFileUnchanged) {
    qztest::WriteFile("anything.bin", "not a rom at all");
    ASSERT_TRUE(extractor.LoadRomFromPath("anything.bin"));
    EXPECT_EQ(extractor.GetRomPath(), "anything.bin");
    EXPECT_EQ(ImageText(extractor.GetRomBytes()), "not a rom at all");
}

TEST_F(RomChoice, AFolderIsNoRom) {
    // The name has the right ending and the path exists, so neither a test of the name nor one of
    // mere existence would turn it away. The message differs from that of a missing file and is
    // logged at info, not err.
    std::filesystem::create_directories("folder.z64");
    EXPECT_FALSE(extractor.LoadRomFromPath("folder.z64"));
    EXPECT_FALSE(extractor.RunStandalone("folder.z64"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Failed to open ROM at path: folder.z64, continuing"));
    EXPECT_EQ(extractor.GetRomPath(), "");
}

TEST_F(RomChoice, TheStandaloneRouteRefusesImagesItDoesNotKnow) {
    qztest::WriteFile("rom.z64", ImageText(rom.Image()));
    EXPECT_FALSE(extractor.RunStandalone("rom.z64"));
    EXPECT_FALSE(extractor.RunStandalone("absent.z64"));
    EXPECT_EQ(extractor.GetRomPath(), "");
    EXPECT_TRUE(extractor.GetRomBytes().empty());
    // Both refusals, of an unknown image and of an absent file, are silent. This is read before
    // the path route runs below, so that only the standalone attempts are judged.
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    // The same image is still taken by the path route.
    EXPECT_TRUE(extractor.LoadRomFromPath("rom.z64"));
}

TEST_F(RomChoice, TheStandaloneRouteTakesAnImageTheExtractionConfigurationNames) {
    qztest::WriteExtractableRom(rom, "rom.z64");
    EXPECT_TRUE(extractor.RunStandalone("rom.z64"));
    EXPECT_EQ(extractor.GetRomPath(), "rom.z64");
    // Another image stays refused.
    qztest::SyntheticRom::Options options;
    // The country option is enough to make the image differ from the one the configuration names.
    options.country = 'J';
    qztest::WriteFile("other.z64", ImageText(qztest::SyntheticRom(options).Image()));
    EXPECT_FALSE(extractor.RunStandalone("other.z64"));
    // A configuration that cannot be read names no image.
    qztest::WriteFile("config.yml", "{ not: [ yaml");
    // The same file was accepted a few lines up, so the configuration has to be read again on each
    // attempt and not remembered from the first. The sequence opened in the broken text is never
    // closed, which stops the YAML from parsing.
    EXPECT_FALSE(extractor.RunStandalone("rom.z64"));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Cannot read the extraction configuration ./config.yml: "))
        << log.Text();
}

TEST_F(RomChoice, AFolderScanTakesOnlyFilesEndingInLowerCaseZ64) {
    // Each name after the first two misses in one way: upper-case ending, the ending not last,
    // another ending, none at all.
    for (const char* name : { "b.z64", "a.z64", "upper.Z64", "twice.z64.bak", "other.v64", "plain" }) {
        qztest::WriteFile(std::filesystem::path("roms") / name, "x");
    }
    // A folder with a matching name must be left out too.
    std::filesystem::create_directories("roms/folder.z64");
    extractor.SetSearchDirectory("roms");
    std::vector<std::string> found = { "kept" };
    extractor.ScanDirectoryForRoms(found);

    // Folder listings come in no fixed order, hence the sort. It starts after the first element,
    // which was there before the scan and must still be first: results are appended, not replaced.
    std::sort(found.begin() + 1, found.end());
    EXPECT_EQ(found, (std::vector<std::string> { "kept", "roms/a.z64", "roms/b.z64" }));
}

// The scan must neither throw nor add anything when the folder does not exist.
TEST_F(RomChoice, AFolderThatCannotBeListedAddsNothing) {
    extractor.SetSearchDirectory("missing");
    std::vector<std::string> found;
    extractor.ScanDirectoryForRoms(found);
    EXPECT_TRUE(found.empty());
}

struct RegionCase {
    char country;
    std::string region;
};

// WithParamInterface adds GetParam to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class RomRegion : public RomChoice, public testing::WithParamInterface<RegionCase> {};

TEST_P(RomRegion, FollowsTheCartridgesCountry) {
    qztest::SyntheticRom::Options options;
    options.country = GetParam().country;
    qztest::WriteFile("rom.z64", ImageText(qztest::SyntheticRom(options).Image()));
    ASSERT_TRUE(extractor.LoadRomFromPath("rom.z64"));
    EXPECT_EQ(extractor.GetRomRegionCode(), GetParam().region);
}

// 'X' stands for a country without a region, which gives an empty code and not an error.
INSTANTIATE_TEST_SUITE_P(Countries, RomRegion,
                         testing::Values(RegionCase { 'J', "jp" }, RegionCase { 'E', "us" }, RegionCase { 'P', "pal" },
                                         RegionCase { 'X', "" }));

TEST_F(RomChoice, WithoutAnImageThereIsNoRegion) {
    EXPECT_EQ(extractor.GetRomRegionCode(), "");
    // Four bytes load, since the path route takes any file, but they are too few to tell a
    // country, so the code stays empty as it does with no image.
    qztest::WriteFile("short.z64", "tiny");
    ASSERT_TRUE(extractor.LoadRomFromPath("short.z64"));
    EXPECT_EQ(extractor.GetRomRegionCode(), "");
}

// 0x1000000 is 16 * 1024 * 1024 = 16777216 bytes. That size itself still passes and one byte more
// does not; with nothing loaded the answer is false.
TEST_F(RomChoice, OnlyMoreThanSixteenMebibytesIsOversized) {
    EXPECT_FALSE(extractor.IsRomOversized());
    qztest::WriteFile("exact.z64", std::string(0x1000000, '\0'));
    ASSERT_TRUE(extractor.LoadRomFromPath("exact.z64"));
    EXPECT_FALSE(extractor.IsRomOversized());
    qztest::WriteFile("over.z64", std::string(0x1000001, '\0'));
    ASSERT_TRUE(extractor.LoadRomFromPath("over.z64"));
    EXPECT_TRUE(extractor.IsRomOversized());
}

TEST_F(RomChoice, TheDialogAsksForAZ64RomAndLoadsTheChosenFile) {
    qztest::WriteFile("chosen.z64", ImageText(rom.Image()));
    FileDialogRequest asked;
    FileDialog_SetHandler([&](const FileDialogRequest& request) {
        asked = request;
        return std::optional<std::string>("chosen.z64");
    });
    std::vector<bool> results;
    // The callback appends to a list so that the number of calls is checked along with the value.
    // The list is compared straight after the call, so the callback has to run before
    // SelectGameFromUI returns.
    extractor.SelectGameFromUI([&](bool loaded) { results.push_back(loaded); });

    EXPECT_EQ(results, std::vector<bool> { true });
    EXPECT_EQ(asked.title, "Select a Q64 ROM");
    EXPECT_FALSE(asked.saveMode);
    const std::vector<FileDialogFilter>& filters = asked.filters;
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].label, "Q64 ROMs (.z64)");
    EXPECT_EQ(filters[0].pattern, "*.z64");
    EXPECT_EQ(filters[1].label, "All files");
    EXPECT_EQ(filters[1].pattern, "*");
    EXPECT_EQ(extractor.GetRomPath(), "chosen.z64");
}

TEST_F(RomChoice, ACancelledOrVanishedChoiceLoadsNothing) {
    std::optional<std::string> answer;
    // The lambda reads answer by reference each time it is asked: the first call sees an empty
    // optional, a cancelled dialog, and the second a name that no file has.
    FileDialog_SetHandler([&](const FileDialogRequest&) { return answer; });
    std::vector<bool> results;
    extractor.SelectGameFromUI([&](bool loaded) { results.push_back(loaded); });
    answer = "gone.z64";
    extractor.SelectGameFromUI([&](bool loaded) { results.push_back(loaded); });

    // A cancelled dialog still calls back, with false, so a caller waiting for the result is not
    // left hanging.
    EXPECT_EQ(results, (std::vector<bool> { false, false }));
    EXPECT_EQ(extractor.GetRomPath(), "");
}

} // namespace

}  // namespace rom_choice_test
