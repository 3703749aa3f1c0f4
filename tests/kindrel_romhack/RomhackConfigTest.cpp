/*
 * Checks that an oversized ROM missing from the configuration gets an entry made for it, and that
 * other ROMs leave the configuration untouched. The overlay size decides the build name, and the
 * file name supplies both the display name and, as a slug, the output path. The ROM hash is passed
 * in as the key and is not derived from the image, so one fixed text serves all tests.
 */
#include "factories/qz64/RomhackConfig.h"
#include "RomhackRoms.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace romhack_config_test {

namespace {

using namespace romhacktest;

const std::string kSha1 = "0123456789abcdef0123456789abcdef01234567";

Bytes ToolBuildRom(bool toolSize = true) {
    Bytes rom(16 * kMiB + 0x1000, 0);
    // The overlay starts at 0xFE0000, below the 16 MiB mark, and only the extra 0x1000 bytes make
    // the ROM oversized. 0xDC604 is four bytes more than the tool's payload, enough to count as
    // another build.
    PlaceOverlay(rom, 0x1000000 - 0x20000, toolSize ? ToolOverlay() : Bytes(0xDC604, 0));
    return rom;
}

class RomhackConfig : public testing::Test {
  protected:
    qztest::LogCapture log;
    YAML::Node root = YAML::Load("{known: {path: x}}");
};

TEST_F(RomhackConfig, AToolBuildGetsAnEntryOfItsOwn) {
    ASSERT_TRUE(QZ64::TrySynthesizeRomConfig(root, kSha1, "roms/My Hack (Ver 2.1).z64", ToolBuildRom()));
    const YAML::Node entry = root[kSha1];
    // The display name keeps case and punctuation, and only the last extension is removed; the
    // slug is used for the path alone.
    EXPECT_EQ(entry["name"].as<std::string>(), "QB Romhack (auto-detected: My Hack (Ver 2.1))");
    EXPECT_EQ(entry["path"].as<std::string>(), "assets/yaml/us/rev0");
    EXPECT_EQ(YAML::Dump(entry["config"]), "ygx: Y3DEX_QZ64\nygx_floats: true\nsort: OFFSET\nlogging: WARN\ntextures: "
                                           "ADDITIONAL_DEFINES\ninclude_autogen: true\noutput:\n  binary: "
                                           "mods/~romhacks/my-hack-ver-2-1.v2k\n  code: src/assets\n  headers: "
                                           "include/assets\n  modding: src/assets");
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] Auto-detected QZ romhack " + kSha1 +
                                       " (build: Tolvar's Backpack); routing to mods/~romhacks/my-hack-ver-2-1.v2k"))
        << log.Text();
}

TEST_F(RomhackConfig, AnotherOverlaySizeIsACustomBuild) {
    ASSERT_TRUE(QZ64::TrySynthesizeRomConfig(root, kSha1, "hack.z64", ToolBuildRom(false)));
    EXPECT_EQ(root[kSha1]["name"].as<std::string>(), "Custom QZ Romhack (auto-detected: hack)");
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] Auto-detected QZ romhack " + kSha1 +
                                       " (build: custom); routing to mods/~romhacks/hack.v2k"))
        << log.Text();
}

TEST_F(RomhackConfig, AnOversizedRomWithoutOverlayIsRefused) {
    EXPECT_FALSE(QZ64::TrySynthesizeRomConfig(root, kSha1, "big.z64", Bytes(16 * kMiB + 1, 0)));
    EXPECT_FALSE(root[kSha1].IsDefined());
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] " + kSha1 +
                                       " is >16MB but doesn't look like a QZ romhack. Aborting extraction."))
        << log.Text();
}

TEST_F(RomhackConfig, TheGamesOwnSizeAndKnownRomsAreLeftAlone) {
    EXPECT_FALSE(QZ64::TrySynthesizeRomConfig(root, kSha1, "game.z64", Bytes(16 * kMiB, 0)));
    // This image would be accepted under a new key, so the refusal comes from the existing entry.
    // The dump then shows that neither call added anything.
    EXPECT_FALSE(QZ64::TrySynthesizeRomConfig(root, "known", "hack.z64", ToolBuildRom()));
    EXPECT_EQ(YAML::Dump(root), "{known: {path: x}}");
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

struct SlugCase {
    const char* file;
    const char* slug;
};

class RomhackSlug : public testing::TestWithParam<SlugCase> {};

TEST_P(RomhackSlug, KeepsLettersAndDigitsWithOneDashBetweenRuns) {
    EXPECT_EQ(QZ64::RomhackSlug(std::filesystem::path(GetParam().file).stem().string(), kSha1), GetParam().slug);
}

// A leading dot starts no extension, so the stem of .hidden is the whole name. Bytes outside ASCII
// count as separators: in the last case the two bytes of the accented letter and the space form
// one run and give one dash. If no letter or digit remains, the first eight digits of the hash
// stand in.
INSTANTIATE_TEST_SUITE_P(Names, RomhackSlug,
                         testing::Values(SlugCase { "My Hack (Ver 2.1).z64", "my-hack-ver-2-1" },
                                         SlugCase { "--Lead--.rom", "lead" }, SlugCase { ".hidden", "hidden" },
                                         SlugCase { "a.b.z64", "a-b" }, SlugCase { "!!! ???.z64", "01234567" },
                                         SlugCase { "\xC3\xA9\xC3\xA8.z64", "01234567" },
                                         SlugCase { "Caf\xC3\xA9 2.z64", "caf-2" }));

} // namespace

}  // namespace romhack_config_test
