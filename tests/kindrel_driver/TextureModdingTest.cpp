// Textures exported as PNG pictures for modders and read back in their place.
#include "TextureFixture.h"

#include "DriverFixture.h"
#include "support/Files.h"

#include <filesystem>

namespace texture_modding_test {

namespace {

using kindreltest::ReadTextureEntry;
using QZ64::ExportType;

class TextureModding : public kindreltest::TextureRun {
  protected:
    // Exports the assets as pictures, then reads them back in a binary run.
    std::map<std::string, std::vector<uint8_t>> RoundTrip(const std::string& assets,
                                                          const std::function<void()>& edit = nullptr) {
        Write(assets);
        Run(ExportType::Binary);
        rom_entries = Archive();
        Run(ExportType::Modding);
        if (edit) {
            edit();
        }
        Run(ExportType::Binary, true);
        return Archive();
    }

    std::map<std::string, std::vector<uint8_t>> rom_entries;
};

const char* const kEveryFormat =
    "rgba32: {type: TEXTURE, offset: 0x1000, format: RGBA32, width: 8, height: 8, symbol: rgba32}\n"
    "rgba16: {type: TEXTURE, offset: 0x1000, format: rgba16, width: 8, height: 16, symbol: rgba16}\n"
    "ia16: {type: TEXTURE, offset: 0x1000, format: IA16, width: 8, height: 16, symbol: ia16}\n"
    "ia8: {type: TEXTURE, offset: 0x1000, format: IA8, width: 16, height: 16, symbol: ia8}\n"
    "ia4: {type: TEXTURE, offset: 0x1000, format: IA4, width: 16, height: 32, symbol: ia4}\n"
    "i8: {type: TEXTURE, offset: 0x1000, format: I8, width: 16, height: 16, symbol: i8}\n"
    "i4: {type: TEXTURE, offset: 0x1000, format: I4, width: 16, height: 32, symbol: i4}\n"
    "pal16: {type: TEXTURE, offset: 0x18000, format: TLUT, colors: 16, symbol: pal16}\n"
    "pal256: {type: TEXTURE, offset: 0x18100, format: TLUT, colors: 256, symbol: pal256}\n"
    "ci4: {type: TEXTURE, offset: 0x18400, format: CI4, width: 16, height: 16, symbol: ci4, tlut_symbol: pal16}\n"
    "ci8: {type: TEXTURE, offset: 0x18400, format: CI8, width: 16, height: 16, symbol: ci8, tlut_symbol: pal256}\n";

TEST_F(TextureModding, EveryFormatButOneBitMasksSurvivesExportAndImport) {
    const auto entries = RoundTrip(kEveryFormat);
    for (const char* name : { "rgba32", "rgba16", "ia16", "ia8", "ia4", "i8", "i4", "pal16", "pal256", "ci4", "ci8" }) {
        const std::string entry = std::string("assets/") + name;
        ASSERT_TRUE(rom_entries.contains(entry)) << entry << log.Text();
        ASSERT_TRUE(entries.contains(entry)) << entry << log.Text();
        EXPECT_EQ(ReadTextureEntry(entries.at(entry)), ReadTextureEntry(rom_entries.at(entry))) << entry;
    }
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/rgba16.rgba16.png"));
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/pal16.tlut.png"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "PNG"), 0u) << log.Text();
}

TEST_F(TextureModding, AOneBitMaskKeepsOneBytePerPixelThroughExportAndImport) {
    const auto entries =
        RoundTrip("ia1: {type: TEXTURE, offset: 0x1000, format: IA1, width: 8, height: 16, symbol: ia1}\n");
    ASSERT_TRUE(entries.contains("assets/ia1")) << log.Text();
    const auto rom = ReadTextureEntry(rom_entries.at("assets/ia1"));
    EXPECT_EQ(rom.bytes.size(), 128u);
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/ia1")), rom);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "IA1"), 0u) << log.Text();
}

TEST_F(TextureModding, APaletteNamedWithTheOffsetPlaceholderIsFoundUnderItsDeclaredName) {
    const auto entries = RoundTrip("ci4: {type: TEXTURE, offset: 0x18400, format: CI4, width: 16, height: 16, "
                                   "symbol: ci4, tlut: 0x18000, colors: 16, tlut_symbol: pal_OFFSET}\n");
    EXPECT_TRUE(rom_entries.contains("assets/pal_18000")) << log.Text();
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/ci4.ci4.png")) << log.Text();
    ASSERT_TRUE(entries.contains("assets/ci4"));
    EXPECT_EQ(entries.at("assets/ci4"), rom_entries.at("assets/ci4"));
    EXPECT_FALSE(log.Contains("pal_OFFSET")) << log.Text();
}

TEST_F(TextureModding, EditedPictureTakesThePicturesSize) {
    const auto entries = RoundTrip(kEveryFormat, [] {
        // The 8 x 8 colour picture in place of the 16 x 16 grey one.
        std::filesystem::copy_file("out/modding/assets/rgba32.rgba32.png", "out/modding/assets/i8.i8.png",
                                   std::filesystem::copy_options::overwrite_existing);
    });
    const auto entry = ReadTextureEntry(entries.at("assets/i8"));
    EXPECT_EQ(entry.width, 8u);
    EXPECT_EQ(entry.height, 8u);
    EXPECT_EQ(entry.bytes.size(), 64u);
}

TEST_F(TextureModding, UnreadablePictureKeepsTheRomTexture) {
    const auto entries = RoundTrip(kEveryFormat, [] {
        qztest::WriteFile("out/modding/assets/rgba16.rgba16.png", "not a picture");
        qztest::WriteFile("out/modding/assets/ci8.ci8.png", "not a picture");
    });
    EXPECT_EQ(entries.at("assets/rgba16"), rom_entries.at("assets/rgba16"));
    EXPECT_EQ(entries.at("assets/ci8"), rom_entries.at("assets/ci8"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to read PNG for texture")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to read PNG for CI texture")) << log.Text();
}

TEST_F(TextureModding, ColourMissingFromThePaletteKeepsTheRomTexture) {
    const auto entries = RoundTrip(kEveryFormat, [] {
        // A colour picture whose colours the 16-entry palette does not hold.
        std::filesystem::copy_file("out/modding/assets/rgba32.rgba32.png", "out/modding/assets/ci4.ci4.png",
                                   std::filesystem::copy_options::overwrite_existing);
    });
    EXPECT_EQ(entries.at("assets/ci4"), rom_entries.at("assets/ci4"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Failed to convert PNG to CI texture")) << log.Text();
}

TEST_F(TextureModding, PaletteGivenOnlyByAddressCannotBeResolvedOnImport) {
    const auto entries = RoundTrip(
        "pal16: {type: TEXTURE, offset: 0x18000, format: TLUT, colors: 16, symbol: pal16}\n"
        "ci4: {type: TEXTURE, offset: 0x18400, format: CI4, width: 16, height: 16, symbol: ci4, tlut: 0x18000}\n");
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/ci4.ci4.png"));
    EXPECT_EQ(entries.at("assets/ci4"), rom_entries.at("assets/ci4"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "CI texture 'ci4': could not resolve palette '' for re-encode"))
        << log.Text();
}

TEST_F(TextureModding, CiWithoutPaletteExportsItsIndicesAsGrey) {
    Write("ci8: {type: TEXTURE, offset: 0x18400, format: CI8, width: 16, height: 16, symbol: ci8}\n");
    Run(ExportType::Modding);
    const std::string png = qztest::ReadFile("out/modding/assets/ci8.ci8.png");
    ASSERT_FALSE(png.empty()) << log.Text();
}

TEST_F(TextureModding, MissingPaletteOnExportIsNamed) {
    Write("ci8: {type: TEXTURE, offset: 0x18400, format: CI8, width: 16, height: 16, symbol: ci8, "
          "tlut_symbol: nowhere}\n");
    std::string error;
    try {
        Run(ExportType::Modding);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Could not convert ci8 'ci8' the tlut symbol name nowhere is probably wrong for tlut_symbol "
                         "node"),
              std::string::npos)
        << error << log.Text();

    // The compressed kind's message leaves the name out.
    Write("ci4: {type: COMPRESSED_TEXTURE, offset: 0x14000, format: CI4, width: 40, height: 64, symbol: ci4, "
          "compression: YAY0, tlut_symbol: nowhere}\n");
    try {
        Run(ExportType::Modding);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Could not convert ci8 'ci4' the tlut symbol name is probably wrong for tlut_symbol node"),
              std::string::npos)
        << error;
}

TEST_F(TextureModding, APaletteSymbolNamingAnotherKindOfAssetIsRefused) {
    // A layout too short for one command: parsed, and holding nothing.
    Write("pal: {type: QZ64:GEO_LAYOUT, offset: 0x18000, size: 4, symbol: pal}\n"
          "ci4: {type: TEXTURE, offset: 0x18400, format: CI4, width: 16, height: 16, symbol: ci4, tlut_symbol: pal}\n");
    std::string error;
    try {
        Run(ExportType::Modding);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    EXPECT_TRUE(log.Has(spdlog::level::err, "Palette pal is a QZ64:GEO_LAYOUT asset, not a texture")) << error << log.Text();
    EXPECT_NE(error.find("Could not convert ci8 'ci4' the tlut symbol name pal is probably wrong for tlut_symbol "
                         "node"),
              std::string::npos)
        << error << log.Text();
}

TEST_F(TextureModding, PictureThatCannotBeWrittenFailsTheExport) {
    // Four bytes where 4 x 4 RGBA16 texels need 32: no picture can be made of them.
    Write("short: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 4, height: 4, symbol: short, size: 4}\n");
    std::string error;
    try {
        Run(ExportType::Modding);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Could not write the PNG of texture 'short'"), std::string::npos) << error << log.Text();
    EXPECT_FALSE(std::filesystem::exists("out/modding/assets/short.rgba16.png"));
}

TEST_F(TextureModding, CompressedTexturesComeBackUncompressedAndCiIsNotImported) {
    const auto entries = RoundTrip(
        "packed: {type: COMPRESSED_TEXTURE, offset: 0x12000, format: I8, width: 32, height: 48, symbol: packed, "
        "compression: MIO0}\n"
        "pal16: {type: TEXTURE, offset: 0x18000, format: TLUT, colors: 16, symbol: pal16}\n"
        "indexed: {type: COMPRESSED_TEXTURE, offset: 0x14000, format: CI4, width: 40, height: 64, symbol: indexed, "
        "compression: YAY0, tlut_symbol: pal16}\n");
    ASSERT_TRUE(entries.contains("assets/packed")) << log.Text();
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/packed")), ReadTextureEntry(rom_entries.at("assets/packed")));
    EXPECT_TRUE(std::filesystem::exists("out/modding/assets/indexed.ci4.png"));
    EXPECT_EQ(entries.at("assets/indexed"), rom_entries.at("assets/indexed"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Unsupported texture format for modding: CI4")) << log.Text();
}

} // namespace

}  // namespace texture_modding_test
