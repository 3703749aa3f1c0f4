/*
 * Covers language packs, archives that carry a cartridge's dialogs for one region. The first tests
 * call the config rewrite and the slot rule directly. The others extract a synthetic European
 * cartridge into out/mods/~lang/qzpal.v2k and read the pack back, then repeat the run with files
 * in out/modding that give bad language names. A refused run may throw, so those tests judge it by
 * its log and by the entries in the pack.
 */
#include "factories/qz64/LanguagePack.h"
#include "Cartridge.h"
#include "support/ExtractorRun.h"
#include "support/Files.h"
#include "support/SyntheticAssetTable.h"
#include "support/SyntheticMap.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace language_pack_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Initialize has run by the time the caller gets the cartridge. The country is the one option that
// differs between the tests.
Q64::Cartridge Cartridge(char country) {
    qztest::SyntheticRom::Options options;
    options.country = country;
    const qztest::SyntheticRom rom(options);
    Q64::Cartridge cartridge(rom.Image());
    cartridge.Initialize();
    return cartridge;
}

TEST(LanguagePackConfig, APackGoesBelowTheLanguageFolder) {
    const Q64::Cartridge pal = Cartridge('P');
    YAML::Node config = YAML::Load("{dialog_pack: true, output: {binary: qz.v2k}}");
    QZ64::ApplyLanguagePackConfig(config, &pal);
    EXPECT_EQ(config["output"]["binary"].as<std::string>(), "mods/~lang/qzpal.v2k");

    config = YAML::Load("{dialog_pack: true, output: {binary: some/where/texts.v2k}}");
    QZ64::ApplyLanguagePackConfig(config, &pal);
    EXPECT_EQ(config["output"]["binary"].as<std::string>(), "mods/~lang/texts.v2k");

    const Q64::Cartridge japanese = Cartridge('J');
    config = YAML::Load("{dialog_pack: true}");
    QZ64::ApplyLanguagePackConfig(config, &japanese);
    EXPECT_EQ(config["output"]["binary"].as<std::string>(), "mods/~lang/qzjp.v2k");
    config = YAML::Load("{dialog_pack: true}");
    QZ64::ApplyLanguagePackConfig(config, nullptr);
    EXPECT_EQ(config["output"]["binary"].as<std::string>(), "mods/~lang/qzpack.v2k");
}

// The null cartridge is no obstacle here, and the dumps are compared whole so that an added key
// would show too.
TEST(LanguagePackConfig, WithoutAPackNothingChanges) {
    YAML::Node config = YAML::Load("{dialog_pack: false, output: {binary: qz.v2k}}");
    QZ64::ApplyLanguagePackConfig(config, nullptr);
    EXPECT_EQ(YAML::Dump(config), YAML::Dump(YAML::Load("{dialog_pack: false, output: {binary: qz.v2k}}")));
}

// 1771 and 750 count without the Japanese flag; 1770 needs it. The Japanese range is probed on
// both sides of its ends: 3628 and 3640 are in, 3627 and 3641 are out.
TEST(LanguagePackSlots, TheFixedSlotsAndTheJapaneseOnes) {
    EXPECT_TRUE(QZ64::IsLanguagePackExtraSlot(1771, false));
    EXPECT_TRUE(QZ64::IsLanguagePackExtraSlot(750, false));
    EXPECT_FALSE(QZ64::IsLanguagePackExtraSlot(1770, false));
    EXPECT_TRUE(QZ64::IsLanguagePackExtraSlot(1770, true));
    EXPECT_FALSE(QZ64::IsLanguagePackExtraSlot(3640, false));
    EXPECT_TRUE(QZ64::IsLanguagePackExtraSlot(3640, true));
    EXPECT_TRUE(QZ64::IsLanguagePackExtraSlot(3628, true));
    EXPECT_FALSE(QZ64::IsLanguagePackExtraSlot(3641, true));
    EXPECT_FALSE(QZ64::IsLanguagePackExtraSlot(3627, true));
}

// A European cartridge with an asset table of a dialog and a map, extracted as a
// language pack.
class LanguagePackRun : public qztest::ExtractorRunTest {
  protected:
    void SetUp() override {
        qztest::SyntheticRom::Options options;
        options.country = 'P';
        const qztest::SyntheticRom rom(options);
        image = rom.Image();
        qztest::SyntheticAssetTable table;
        // The slots starting with 1 separate the map from the dialog, which would otherwise form a
        // single run. A slot's position gives its id, so the dialog becomes ASSET_3_DIALOG and the
        // map ASSET_1_MAP.
        table.slots = {
            { 1, { 0, 0, 0, 0x0C }, false },                       // run 1
            { 3, qztest::MakeSyntheticMap().Rom(), false },        // run 2: a map
            { 1, { 0, 0, 0, 0x0C }, false },                       // run 3
            { 3, { 1, 3, 0, 1, 0x80, 3, 'H', 'I', 0, 0 }, false }, // run 4: a dialog
        };
        table.WriteInto(image, 0x20000);
        YAML::Node entry = rom.Config()[rom.Sha1()];
        entry["config"]["dialog_pack"] = true;
        entry["config"]["output"]["binary"] = "qz.v2k";
        YAML::Node config;
        // The config is keyed by the ROM's hash, and writing the table has changed the image. The
        // entry is therefore taken from under the old hash and filed under that of the finished
        // image; hashing before WriteInto would leave the ROM without a config.
        config[sha1::HashHex(image.data(), image.size())] = entry;
        qztest::SyntheticRom::WriteSourceTree("src", config,
                                              YAML::Load("aQZAssetTable: {type: QZ64:ASSET_TABLE, offset: 0x20000}"));
    }

    std::map<std::string, std::string> Pack() { return qztest::ReadZipByName("out/mods/~lang/qzpal.v2k"); }
};

TEST_F(LanguagePackRun, KeepsTheTextsUnderTheRegionAndDescribesTheLanguages) {
    Run(QZ64::ExportType::Binary, false);
    const auto pack = Pack();
    ASSERT_FALSE(pack.empty()) << log.Text();
    EXPECT_TRUE(pack.contains("assets/lang/pal/dialog/ASSET_3_DIALOG")) << log.Text();
    // The map must be missing both under its usual path and under the region's.
    EXPECT_FALSE(pack.contains("assets/setup/ASSET_1_MAP"));
    EXPECT_FALSE(pack.contains("assets/lang/pal/setup/ASSET_1_MAP"));
    EXPECT_FALSE(pack.contains("assets/aQZAssetTable"));

    std::string expected;
    // Appends a value as four bytes, lowest first, whatever the host's byte order.
    auto u32 = [&](uint32_t value) {
        for (int i = 0; i < 4; i++) {
            expected.push_back(static_cast<char>(value >> (8 * i)));
        }
    };
    u32(2);
    u32(3);
    // Each language is its index, a zero, the length of its name and the name without a
    // terminator: French is 1, 0, 6 and six letters.
    for (const auto& [index, name] : { std::pair { 0, "English (UK)" }, { 1, "French" }, { 2, "German" } }) {
        u32(index);
        u32(0);
        u32(static_cast<uint32_t>(std::string(name).size()));
        expected += name;
    }
    u32(0);
    ASSERT_TRUE(pack.contains("langinfo"));
    EXPECT_EQ(pack.at("langinfo"), expected);
}

TEST_F(LanguagePackRun, AModdersRegionThatLeavesThePackIsRefused) {
    Run(QZ64::ExportType::Binary, false);
    for (const char* region : { "../../outside", "a/b", "a\\b", ".." }) {
        qztest::WriteFile("out/modding/modding.yml", "assets: {}\n");
        // Single quotes make YAML take the backslash of a\b literally; in double quotes it would
        // start an escape.
        qztest::WriteFile("out/modding/langinfo.yml", std::string("region: '") + region + "'\n");
        // Without this, the entries read below could be those of the run before.
        std::filesystem::remove("out/mods/~lang/qzpal.v2k");
        try {
            Run(QZ64::ExportType::Binary, true);
        } catch (const std::exception&) {
            // The refused table ends the run.
        }
        EXPECT_TRUE(log.Contains(std::string("langinfo.yml: region \"") + region + "\" isn't a plain name"))
            << region << "\n"
            << log.Text();
        for (const auto& [name, bytes] : Pack()) {
            EXPECT_EQ(name.find(".."), std::string::npos) << name;
        }
        // This is where ../../outside would lead from out/mods/~lang.
        EXPECT_FALSE(std::filesystem::exists("out/outside"));
    }
}

// A modder's language asset or region whose name holds control bytes or bytes that are
// no UTF-8 is refused, named escaped: no entry of the pack, no line of the log carries it.
TEST_F(LanguagePackRun, ForgedLanguageNamesAreRefusedNamedEscaped) {
    Run(QZ64::ExportType::Binary, false);
    // The bad bytes arrive in two ways: as escapes that YAML decodes, such as \n, and as raw bytes
    // in the file, such as 0xFF. The refusal must print both as visible escapes, with hex digits
    // in upper case, so \x1b returns as \x1B.
    const struct {
        const char* what;
        std::string modding;
        std::string langinfo;
        std::string refusal;
    } cases[] = {
        { "an asset of the modding list", "assets:\n  \"assets/lang/p\\nal\\x01\xFF/dialog/ASSET_5_DIALOG\": x.yaml\n",
          "", "The language asset assets/lang/p\\nal\\x01\\xFF/dialog/ASSET_5_DIALOG of the modding list isn't a "
              "plain name; it is skipped" },
        { "the region of langinfo.yml", "assets: {}\n", "region: \"p\\n[error] forged\\x1b\xFF\"\n",
          "langinfo.yml: region \"p\\n[error] forged\\x1B\\xFF\" isn't a plain name" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        qztest::WriteFile("out/modding/modding.yml", test.modding);
        qztest::WriteFile("out/modding/x.yaml", "x: 1\n");
        // A langinfo.yml left by another case would be read along with this one's list. Removing a
        // file that isn't there is no error.
        std::filesystem::remove("out/modding/langinfo.yml");
        if (!test.langinfo.empty()) {
            qztest::WriteFile("out/modding/langinfo.yml", test.langinfo);
        }
        std::filesystem::remove("out/mods/~lang/qzpal.v2k");
        // The checks below must see the messages of this run alone.
        log.Clear();
        try {
            Run(QZ64::ExportType::Binary, true);
        } catch (const std::exception&) {
            // A refused region ends the run.
        }
        EXPECT_TRUE(log.Contains(test.refusal)) << log.Text();
        EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string> {}) << log.Text();
        for (const auto& [name, bytes] : Pack()) {
            EXPECT_EQ(name.find_first_of("\n\x01\x1b\xFF"), std::string::npos) << name;
        }
    }
}

} // namespace

}  // namespace language_pack_test
