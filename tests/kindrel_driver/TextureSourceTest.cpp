// Texture C source and declarations: data texts, include files, table ranges and the
// archive-mode declarations.
#include "TextureFixture.h"

#include "factories/CompressedTextureFactory.h"
#include "factories/TextureSourceExporters.h"
#include "support/Files.h"

#include <filesystem>

namespace texture_source_test {

namespace {

using QZ64::ExportType;

TEST(TextureDataText, SixteenBytesALineInElementsOfTheFormatsWidth) {
    std::vector<uint8_t> bytes(20);
    for (size_t i = 0; i < bytes.size(); i++) {
        bytes[i] = static_cast<uint8_t>(i * 17);
    }
    EXPECT_EQ(QZ64::TextureDataText({ 0xF8, 0x01, 0x07, 0xC1 }, 2), "0xf801, 0x07c1, \n");
    EXPECT_EQ(QZ64::TextureDataText(bytes, 4), "0x00112233, 0x44556677, 0x8899aabb, 0xccddeeff, \n"
                                               "0x10213243, \n");
    EXPECT_EQ(QZ64::TextureDataText(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 17), 1),
              "0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff, \n"
              "0x10, \n");
    // A last element cut short keeps the bytes there are.
    EXPECT_EQ(QZ64::TextureDataText({ 1, 2, 3 }, 2), "0x0102, 0x03, \n");
}

TEST(TextureDataText, ElementWidthFollowsTheDepth) {
    EXPECT_EQ(QZ64::TextureElementWidth({ 1, 32 }), 4u);
    EXPECT_EQ(QZ64::TextureElementWidth({ 11, 16 }), 2u);
    EXPECT_EQ(QZ64::TextureElementWidth({ 3, 4 }), 1u);
    EXPECT_EQ(QZ64::TextureElementWidth({ 10, 1 }), 1u);
}

class TextureSource : public kindreltest::TextureRun {
  protected:
    std::string Code() { return qztest::ReadFile("out/code/assets/assets.c"); }
    std::string Header() { return qztest::ReadFile("out/headers/assets.h"); }
};

TEST_F(TextureSource, CodeIncludesTheDataFileOrHoldsTheDataInline) {
    Write("tex: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 2, height: 1, symbol: tex_sky, ctype: u16}\n");
    Run(ExportType::Code);
    const std::string code = Code();
    EXPECT_NE(code.find("u16 tex_sky[] = {\n\t#include \"../out/code/assets/tex.rgba16.inc.c\"\n};\n\n"),
              std::string::npos)
        << code << log.Text();
    EXPECT_EQ(
        qztest::ReadFile("out/code/assets/tex.rgba16.inc.c"),
        fmt::format("0x{:02x}{:02x}, 0x{:02x}{:02x}, \n", image[0x1000], image[0x1001], image[0x1002], image[0x1003]));

    std::filesystem::remove_all("out");
    Write(":config:\n  individual_data_incs: true\n"
          "tex: {type: TEXTURE, offset: 0x1000, format: I8, width: 2, height: 1, symbol: tex_sky}\n");
    Run(ExportType::Code);
    // The run writes each block to a file of its own; the texture's holds its data.
    const std::string block = qztest::ReadFile("out/code/assets/tex.i8.inc.c");
    EXPECT_NE(block.find(fmt::format("u8 tex_sky[] = {{\n0x{:02x}, 0x{:02x}, \n}};\n", image[0x1000], image[0x1001])),
              std::string::npos)
        << block << log.Text();
    EXPECT_EQ(block.find("#include"), std::string::npos) << block;
}

TEST_F(TextureSource, TableRangeRowsShareOneArray) {
    Write(":config:\n  tables:\n    sky_table: {range: [0x1000, 0x1040], index_size: 16}\n"
          "a: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 4, height: 4, symbol: a}\n"
          "b: {type: TEXTURE, offset: 0x1020, format: RGBA16, width: 4, height: 4, symbol: b}\n"
          "c: {type: TEXTURE, offset: 0x1040, format: RGBA16, width: 4, height: 4, symbol: c}\n");
    Run(ExportType::Code, false, true);
    const std::string code = Code();
    // Rows in asset order, each after the driver's offset comment.
    EXPECT_NE(code.find("u8 sky_table[][16] = {\n\t{\n\t\t#include \"../out/code/assets/a.rgba16.inc.c\"\n\t},\n"),
              std::string::npos)
        << code << log.Text();
    EXPECT_NE(code.find("\t{\n\t\t#include \"../out/code/assets/b.rgba16.inc.c\"\n\t},\n// "), std::string::npos)
        << code;
    EXPECT_NE(code.find("\t{\n\t\t#include \"../out/code/assets/c.rgba16.inc.c\"\n\t},\n};\n// size: 0x60\n"),
              std::string::npos)
        << code;
    EXPECT_EQ(code.find("sky_table[][16]"), code.rfind("sky_table[][16]"));
}

TEST_F(TextureSource, ReferenceTablesAreRefused) {
    Write(":config:\n  tables:\n    t: {range: [0x1000, 0x1000], mode: REFERENCE}\n"
          "a: {type: TEXTURE, offset: 0x1000, format: I8, width: 4, height: 4, symbol: a}\n");
    std::string error;
    try {
        Run(ExportType::Code);
    } catch (const std::exception& thrown) {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Reference mode is not supported for now"), std::string::npos) << error << log.Text();
}

TEST_F(TextureSource, ArchiveHeaderNamesThePathAndListsATablesSymbolsAtItsEnd) {
    Write(":config:\n  tables:\n    sky_table: {range: [0x1000, 0x1040]}\n"
          "a: {type: TEXTURE, offset: 0x1000, format: I8, width: 4, height: 4, symbol: a}\n"
          "b: {type: TEXTURE, offset: 0x1020, format: I8, width: 4, height: 4, symbol: b}\n"
          "c: {type: TEXTURE, offset: 0x1040, format: I8, width: 4, height: 4, symbol: c}\n"
          "d: {type: TEXTURE, offset: 0x1080, format: I8, width: 4, height: 2, symbol: d}\n",
          YAML::Load("{textures: ADDITIONAL_DEFINES}"));
    Run(ExportType::Header);
    const std::string header = Header();
    EXPECT_NE(header.find("static const ALIGN_ASSET(2) char a[] = \"__VRK__assets/a\";\n\n"), std::string::npos)
        << header << log.Text();
    EXPECT_NE(header.find("static const ALIGN_ASSET(2) char c[] = \"__VRK__assets/c\";\n\n"
                          "static const char* sky_table[] = {\n\ta,\n\tb,\n\tc,\n};\n\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("static const ALIGN_ASSET(2) char d[] = \"__VRK__assets/d\";\n\n"
                          "#define _d_WIDTH 0x4\n#define _d_HEIGHT 0x2\n"),
              std::string::npos)
        << header;
}

TEST_F(TextureSource, PlainHeaderDeclaresTheArrays) {
    Write(":config:\n  tables:\n    sky_table: {range: [0x1000, 0x1000]}\n"
          "a: {type: TEXTURE, offset: 0x1000, format: RGBA16, width: 4, height: 4, symbol: a, ctype: u16}\n"
          "d: {type: TEXTURE, offset: 0x1080, format: I8, width: 16, height: 2, symbol: d}\n",
          YAML::Load("{textures: ADDITIONAL_DEFINES}"));
    Run(ExportType::Header, false, false, QZ64::ArchiveType::None);
    const std::string header = Header();
    EXPECT_NE(header.find("extern u16 sky_table[][16];\n"), std::string::npos) << header << log.Text();
    EXPECT_NE(header.find("extern u8 d[];\n#define _d_WIDTH 0x10\n#define _d_HEIGHT 0x2\n"), std::string::npos)
        << header;
}

TEST_F(TextureSource, CompressedTextureSourceReproducesTheBlock) {
    Write("packed: {type: COMPRESSED_TEXTURE, offset: 0x12000, format: I8, width: 8, height: 8, symbol: packed, "
          "compression: MIO0}\n");
    Run(ExportType::Code);
    EXPECT_NE(Code().find("u8 packed[] = {\n\t#include \"../out/code/assets/packed.i8.incbin.c\"\n};\n"),
              std::string::npos)
        << Code() << log.Text();
    EXPECT_EQ(qztest::ReadFile("out/code/assets/packed.i8.inc.c"), QZ64::TextureDataText(rom.Mio0Payload(), 1));
    const std::string block = qztest::ReadFile("out/code/assets/packed.i8.incbin.c");
    EXPECT_EQ(block.rfind("0x4d, 0x49, 0x4f, 0x30, ", 0), 0u) << block; // "MIO0"
}

TEST(CompressedTextureSource, Yaz0CannotBeWrittenAgain) {
    const QZ64::CompressedTextureData yaz0(QZ64::TextureData({ 6, 8 }, 2, 2, { 1, 2, 3, 4 }),
                                           QZ64::CompressionType::YAZ0);
    EXPECT_THROW(
        {
            try {
                QZ64::RecompressTexture(yaz0);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Unsupported Compressed Texture Type");
                throw;
            }
        },
        std::runtime_error);
    const QZ64::CompressedTextureData yay1(QZ64::TextureData({ 6, 8 }, 2, 2, { 1, 2, 3, 4 }),
                                           QZ64::CompressionType::YAY1);
    EXPECT_EQ(QZ64::RecompressTexture(yay1).size() >= 4, true);
}

} // namespace

}  // namespace texture_source_test
