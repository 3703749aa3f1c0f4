// Texture nodes read from the ROM into archive entries, palettes declared by
// colour-indexed textures, and compressed textures.
#include "TextureFixture.h"

#include "DriverFixture.h"

namespace texture_factory_test {

namespace {

using kindreltest::ReadTextureEntry;
using kindreltest::TextureEntry;
using QZ64::ExportType;

class TextureFactory : public kindreltest::TextureRun {};

std::vector<uint8_t> RomBytes(const std::vector<uint8_t>& image, size_t at, size_t count) {
    return std::vector<uint8_t>(image.begin() + at, image.begin() + at + count);
}

TEST_F(TextureFactory, Rgba16EntryIsTheHeaderThenFormatSizeAndTexels) {
    Write("tex: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 4, height: 2, symbol: tex}\n");
    Run(ExportType::Binary);
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/tex")) << log.Text();
    const std::vector<uint8_t>& entry = entries.at("assets/tex");
    ASSERT_EQ(entry.size(), 96u);
    const std::vector<uint8_t> head = { 2, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 0x10, 0, 0, 0 };
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 64, entry.begin() + 80), head);
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 80, entry.end()), RomBytes(image, 0x1000, 16));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Texture: RGBA16"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Size: 16"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Offset: 0x1000"));
}

TEST_F(TextureFactory, EveryFormatGetsItsIdAndByteCount) {
    struct Case {
        const char* format;
        uint32_t id;
        uint32_t bytes; // of a 4 x 4 texture
    };
    const Case cases[] = { { "rgba32", 1, 64 }, { "Rgba16", 2, 32 }, { "CI4", 3, 8 },  { "ci8", 4, 16 }, { "I4", 5, 8 },
                           { "I8", 6, 16 },     { "IA4", 7, 8 },     { "IA8", 8, 16 }, { "IA16", 9, 32 } };
    std::string assets;
    for (const Case& c : cases) {
        assets += std::string("t_") + c.format +
                  ": {type: TEXTURE, offset: 0x1000, width: 4, height: 4, format: " + c.format + ", symbol: t_" +
                  c.format + "}\n";
    }
    Write(assets);
    Run(ExportType::Binary);
    const auto entries = Archive();
    for (const Case& c : cases) {
        const std::string name = std::string("assets/t_") + c.format;
        ASSERT_TRUE(entries.contains(name)) << name << log.Text();
        const TextureEntry entry = ReadTextureEntry(entries.at(name));
        EXPECT_EQ(entry, (TextureEntry { c.id, 4, 4, RomBytes(image, 0x1000, c.bytes) })) << c.format;
    }
}

TEST_F(TextureFactory, PaletteIsWrittenAsRgba16OfItsColours) {
    Write("pal: {type: TEXTURE, offset: 0x18000, format: tlut, colors: 16, symbol: pal}\n");
    Run(ExportType::Binary);
    const TextureEntry entry = ReadTextureEntry(Archive()["assets/pal"]);
    EXPECT_EQ(entry, (TextureEntry { 2, 16, 1, RomBytes(image, 0x18000, 32) }));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Colors: 16"));
}

TEST_F(TextureFactory, OneBitMaskExpandsToAByteForEachOf8By16Pixels) {
    Write("mask: {type: TEXTURE, offset: 0x1000, format: IA1, width: 32, height: 32, symbol: mask}\n");
    Run(ExportType::Binary);
    const TextureEntry entry = ReadTextureEntry(Archive()["assets/mask"]);
    ASSERT_EQ(entry.bytes.size(), 128u) << log.Text();
    const uint8_t first = image[0x1000];
    for (int bit = 0; bit < 8; bit++) {
        EXPECT_EQ(entry.bytes[bit], (first & (0x80 >> bit)) != 0 ? 0xFF : 0x00);
    }
}

TEST_F(TextureFactory, UnknownFormatGivesNothingQuietlyAndAnEmptyOneIsNamed) {
    Write("odd: {type: TEXTURE, offset: 0x1000, format: 1bpp, width: 4, height: 4, symbol: odd}\n"
          "none: {type: TEXTURE, offset: 0x1040, format: '', width: 4, height: 4, symbol: none}\n");
    Run(ExportType::Binary);
    const auto entries = Archive();
    EXPECT_FALSE(entries.contains("assets/odd"));
    EXPECT_FALSE(entries.contains("assets/none"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "missing format node"), 1u);
    EXPECT_TRUE(log.Has(spdlog::level::err,
                        "Texture entry at 1040 in yaml missing format node\n"
                        "                      Please add one of the following formats\n"
                        "                      rgba16, rgba32, ia16, ia8, ia4, i8, i4, ci8, ci4, 1bpp, tlut"));
}

TEST_F(TextureFactory, MissingDimensionStopsTheRunNamingTheKey) {
    Write("tex: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 4, symbol: tex}\n");
    std::string error;
    try {
        Run(ExportType::Binary);
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Yaml asset missing the 'height' node for 'tex'"), std::string::npos) << error;
}

TEST_F(TextureFactory, ColourIndexedTextureDeclaresItsPalette) {
    Write(
        "tex: {type: TEXTURE, offset: 0x18400, format: CI8, width: 16, height: 16, symbol: tex, tlut: 0x18100, "
        "colors: 256, tlut_ctype: u16}\n"
        "named: {type: TEXTURE, offset: 0x18400, format: ci4, width: 4, height: 4, symbol: named, tlut: 0x18000, "
        "colors: 16, tlut_symbol: pal_OFFSET_OFFSET}\n"
        "nocount: {type: TEXTURE, offset: 0x18400, format: CI4, width: 4, height: 4, symbol: nocount, tlut: 0x18020}\n"
        "grey: {type: TEXTURE, offset: 0x18400, format: I8, width: 4, height: 4, symbol: grey, tlut: 0x18040, "
        "colors: 16}\n");
    Run(ExportType::Binary);
    const auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/tex_tlut")) << log.Text();
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/tex_tlut")),
              (TextureEntry { 2, 256, 1, RomBytes(image, 0x18100, 512) }));
    ASSERT_TRUE(entries.contains("assets/pal_18000_18000")) << log.Text();
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/pal_18000_18000")).width, 16u);
    EXPECT_EQ(entries.size(), 4u + 2 + 1); // four textures, two palettes, the version
}

TEST_F(TextureFactory, CompressedTextureEntryEqualsThePlainTextureOfItsPixels) {
    const auto& mio0 = rom.Mio0Payload();
    const auto& yay0 = rom.Yay0Payload();
    // The whole decoded block is kept, more than 8 x 8 pixels need.
    Write("packed: {type: COMPRESSED_TEXTURE, offset: 0x12000, format: I8, width: 8, height: 8, symbol: packed, "
          "compression: MIO0}\n"
          "yay: {type: COMPRESSED_TEXTURE, offset: 0x14000, format: RGBA16, width: 4, height: 4, symbol: yay, "
          "compression: YAY0}\n");
    Run(ExportType::Binary);
    auto entries = Archive();
    ASSERT_TRUE(entries.contains("assets/packed")) << log.Text();
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/packed")), (TextureEntry { 6, 8, 8, mio0 }));
    EXPECT_EQ(ReadTextureEntry(entries.at("assets/yay")), (TextureEntry { 2, 4, 4, yay0 }));

    // A plain texture of the same pixels, laid into the ROM, gives the same entry.
    std::copy(mio0.begin(), mio0.end(), image.begin() + 0x19000);
    Write("packed: {type: TEXTURE, offset: 0x19000, format: I8, width: 8, height: 8, symbol: packed, size: " +
          std::to_string(mio0.size()) + "}\n");
    const std::vector<uint8_t> compressedEntry = entries.at("assets/packed");
    Run(ExportType::Binary);
    EXPECT_EQ(Archive().at("assets/packed"), compressedEntry);
}

TEST_F(TextureFactory, CompressionThatDoesNotMatchTheBlockGivesNothing) {
    Write("a: {type: COMPRESSED_TEXTURE, offset: 0x12000, format: I8, width: 8, height: 8, symbol: a, "
          "compression: YAY0}\n"
          "b: {type: COMPRESSED_TEXTURE, offset: 0x1000, format: I8, width: 8, height: 8, symbol: b, "
          "compression: MIO0}\n"
          "c: {type: COMPRESSED_TEXTURE, offset: 0x12000, format: I8, width: 8, height: 8, symbol: c, "
          "compression: mio0}\n");
    Run(ExportType::Binary);
    const auto entries = Archive();
    EXPECT_FALSE(entries.contains("assets/a"));
    EXPECT_FALSE(entries.contains("assets/b"));
    EXPECT_FALSE(entries.contains("assets/c"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Compressed Texture entry at 12000 in yaml uses mismatching compression "
                                            "type\n                      Passed In YAY0, expected MIO0"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Compressed Texture entry at 1000 in yaml uses mismatching compression "
                                            "type\n                      Passed In MIO0, expected None"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "Compresed Texture entry at 12000 in yaml missing compression type\n"
                                            "                      Please add one of the following compression types\n"
                                            "                      MIO0, YAY0, YAY1, YAZ0 (Unsupported)"));
}

} // namespace

}  // namespace texture_factory_test
