// Vertex arrays, matrices, light blocks, viewports and includes: their entries from a
// ROM, their C source and declarations, and what a short region does to them.
#include "Companion.h"
#include "factories/DisplayListFactory.h"
#include "factories/DisplayListOverrides.h"
#include "factories/IncludeFactory.h"
#include "factories/LightsFactory.h"
#include "factories/MtxFactory.h"
#include "factories/ViewportFactory.h"
#include "factories/VtxFactory.h"
#include "support/GraphicsRom.h"
#include "support/LogCapture.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace fixed_assets_test {

namespace {

using qztest::GraphicsRom;
using testing::ElementsAreArray;
using Bytes = std::vector<uint8_t>;

Bytes PayloadOf(const std::map<std::string, Bytes>& entries, const std::string& name) {
    const auto found = entries.find(name);
    if (found == entries.end()) {
        ADD_FAILURE() << "no entry " << name;
        return {};
    }
    // The payload starts behind the 64-byte header, so the entry must be at least that long for
    // this range to be valid.
    return Bytes(found->second.begin() + 64, found->second.end());
}

uint32_t TypeOf(const std::map<std::string, Bytes>& entries, const std::string& name) {
    return qztest::LittleWords(entries.at(name), 4).at(0);
}

class FixedAssetExtraction : public testing::Test {
  protected:
    // The extra node carries settings besides the assets, such as ygx_floats, and is null by
    // default. The entries are returned and not kept in the fixture, so one test can hold the
    // results of two runs.
    std::map<std::string, Bytes> Run(const std::string& assets, const YAML::Node& extra = YAML::Node()) {
        rom.WriteSource(assets, "Y3DEX2", extra);
        return rom.Run();
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    GraphicsRom rom;
};

TEST_F(FixedAssetExtraction, VerticesAreWrittenLittleEndianAfterTheirCount) {
    // A vertex takes 16 ROM bytes. Its six 16-bit values are swapped one by one, 0xFFF6 to F6 FF,
    // while the four single bytes at its end keep their order, 7 8 9 10. With the count that makes
    // 4 + 2 * 16 = 36 bytes; an empty array is its zero count alone.
    rom.Words(0, { 0x00010002, 0x00030004, 0x00050006, 0x0708090A, 0xFFF6FFEC, 0x0000FFFF, 0x00000000, 0x00FF00FF });
    const auto entries = Run("two: {type: VTX, offset: 0x06000000, count: 2}\nnone: {type: VTX, offset: 0, count: 0}\n");

    EXPECT_EQ(TypeOf(entries, "dl/two"), 0x4F565458u);
    EXPECT_THAT(PayloadOf(entries, "dl/two"),
                ElementsAreArray(Bytes { 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 8, 9, 10,
                                         0xF6, 0xFF, 0xEC, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF }));
    EXPECT_THAT(PayloadOf(entries, "dl/none"), ElementsAreArray(Bytes { 0, 0, 0, 0 }));
}

TEST_F(FixedAssetExtraction, AVertexCountBeyondTheRegionIsClamped) {
    // Three vertices need 48 bytes and the region has 40. 40 / 16 rounds down to 2, the half
    // vertex left over is dropped, and the payload is the count and 2 * 16 = 32 bytes.
    const auto entries = Run("v: {type: VTX, offset: 0x06000000, count: 3, size: 40}\n");
    EXPECT_EQ(qztest::LittleWords(entries.at("dl/v"), 64).at(0), 2u);
    EXPECT_EQ(entries.at("dl/v").size(), 64u + 4 + 32);
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "VTX at 0x6000000: count 3 needs 0x30 bytes but segment holds 0x28; clamping to 2"));
}

TEST_F(FixedAssetExtraction, AMatrixIsItsSixtyFourRomBytesAsWordsOrFloats) {
    // Identity, with one element of -0.5 (integer half 0xFFFF, fraction 0x8000).
    rom.Words(0x100, { 0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0xFFFF0001, 0, 0, 0, 0, 0, 0, 0, 0x80000000 });
    // This filler stands right behind the matrix's 64 bytes, so reading from a wrong place or too
    // far would show up as 0xAAAAAAAA.
    rom.Words(0x140, { 0xAAAAAAAA, 0xAAAAAAAA });
    const auto words = Run("m: {type: MTX, offset: 0x06000100}\n");
    EXPECT_EQ(TypeOf(words, "dl/m"), 0x4F4D5458u);
    ASSERT_EQ(words.at("dl/m").size(), 128u);
    EXPECT_THAT(qztest::LittleWords(words.at("dl/m"), 64),
                ElementsAreArray(std::vector<uint32_t> { 0x00010000, 0, 0x00000001, 0, 0, 0x00010000, 0, 0xFFFF0001,
                                                         0, 0, 0, 0, 0, 0, 0, 0x80000000 }));

    std::filesystem::remove_all("out");
    YAML::Node floats;
    floats["ygx_floats"] = true;
    // The entry is copied out because the map returned by Run is a temporary. Sixteen floats take
    // the same 64 bytes as the ROM form, so the size does not tell the two formats apart.
    const auto entry = Run("m: {type: MTX, offset: 0x06000100}\n", floats).at("dl/m");
    ASSERT_EQ(entry.size(), 128u);
    float values[16];
    std::memcpy(values, entry.data() + 64, sizeof(values));
    // The first 8 ROM words hold the integer halves of the 16 elements, two to a word, and the
    // last 8 their fractions. Element 14 has the halves 0xFFFF and 0x8000; joined and read as
    // signed, 0xFFFF8000 is -32768, and -32768 / 65536 = -0.5.
    EXPECT_THAT(values, ElementsAreArray({ 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                           0.0f, -0.5f, 1.0f }));
}

TEST_F(FixedAssetExtraction, FixedSizeAssetsInAShortRegionFailAloneWithTheirNameAndAddress) {
    rom.Words(0, { 0xDF000000, 0 });
    // The size of a node limits its region: here 32 of 64, 23 of 24 and 15 of 16 bytes. These
    // kinds are not clamped like a vertex array. Each gets an error and no entry, while the run
    // goes on and the intact list is still written.
    const auto entries = Run("m: {type: MTX, offset: 0x06000100, size: 32}\n"
                             "l: {type: LIGHTS, offset: 0x06000200, size: 23}\n"
                             "vp: {type: VP, offset: 0x06000300, size: 15}\n"
                             "list: {type: GFX, offset: 0x06000000}\n");
    EXPECT_TRUE(log.Has(spdlog::level::err, "MTX dl/m at 0x6000100 needs 0x40 bytes but its region holds 0x20"))
        << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::err, "LIGHTS dl/l at 0x6000200 needs 0x18 bytes but its region holds 0x17"));
    EXPECT_TRUE(log.Has(spdlog::level::err, "VP dl/vp at 0x6000300 needs 0x10 bytes but its region holds 0xF"));
    EXPECT_FALSE(entries.contains("dl/m"));
    EXPECT_FALSE(entries.contains("dl/l"));
    EXPECT_FALSE(entries.contains("dl/vp"));
    EXPECT_TRUE(entries.contains("dl/list"));
}

TEST_F(FixedAssetExtraction, LightsKeepTheirRomBytesAndViewportsAreLittleEndian) {
    const Bytes block { 1, 2, 3, 0, 1, 2, 3, 0, 4, 5, 6, 0, 4, 5, 6, 0, 0x49, 0x49, 0xB7, 0, 0, 0, 0, 0 };
    rom.Bytes(0x200, block);
    rom.Words(0x300, { 0x028001E0, 0x01FF0000, 0x028001E0, 0x01FF0000 });
    const auto entries = Run("l: {type: LIGHTS, offset: 0x06000200}\nvp: {type: VP, offset: 0x06000300}\n");

    // The light block is made of single bytes, so there is nothing to swap. The viewport is eight
    // 16-bit values, swapped one by one: 0x0280 is written as 80 02.
    EXPECT_EQ(TypeOf(entries, "dl/l"), 0x46669697u);
    EXPECT_THAT(PayloadOf(entries, "dl/l"), ElementsAreArray(block));
    EXPECT_EQ(TypeOf(entries, "dl/vp"), 0x4F565054u);
    EXPECT_THAT(PayloadOf(entries, "dl/vp"),
                ElementsAreArray(Bytes { 0x80, 0x02, 0xE0, 0x01, 0xFF, 0x01, 0x00, 0x00, 0x80, 0x02, 0xE0, 0x01, 0xFF,
                                         0x01, 0x00, 0x00 }));
}

// Exporters called by hand, with a driver outside any run as the running one.
class SourceText : public testing::Test {
  protected:
    // The driver is built from rom.Image(), so rom must stay declared before it: members are
    // constructed in the order of their declaration.
    explicit SourceText(QZ64::ArchiveType archive = QZ64::ArchiveType::None, bool debug = false)
        : driver(rom.Image(), archive, debug, false, "src", "out") {
        QZ64::Companion::Instance = &driver;
    }
    // This body runs before the members are destroyed, so the pointer is cleared while the driver
    // still exists. Left set, it would point to a destroyed object once the test is over.
    ~SourceText() override { QZ64::Companion::Instance = nullptr; }

    // Runs a single exporter and returns the text it wrote. Without a symbol in nodeText the
    // declarations use name, and those for an archive use path. If result is given, it receives
    // the exporter's return value, which the tests read as the end offset of the asset in the ROM.
    std::string Export(QZ64::BaseFactory& factory, QZ64::ExportType mode, std::shared_ptr<QZ64::IParsedData> data,
                       const std::string& nodeText, QZ64::ExportResult* result = nullptr) {
        std::ostringstream out;
        YAML::Node node = YAML::Load(nodeText);
        std::string name = "name";
        std::string path = "objects/name";
        const QZ64::ExportResult exported = factory.GetExporter().at(mode)->Export(out, data, name, node, &path);
        if (result != nullptr) {
            *result = exported;
        }
        return out.str();
    }
    // The text is placed under the tables key, so its lines must come indented by two spaces. A
    // range holds the offsets of the first and the last asset of a table, both included.
    void Tables(const std::string& yaml) { driver.ParseCurrentFileConfig(YAML::Load("tables:\n" + yaml), nullptr); }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    QZ64::Companion driver;
};

class ArchiveSourceText : public SourceText {
  protected:
    ArchiveSourceText() : SourceText(QZ64::ArchiveType::V2K) {}
};

class DebugSourceText : public SourceText {
  protected:
    DebugSourceText() : SourceText(QZ64::ArchiveType::None, true) {}
};

std::shared_ptr<QZ64::VtxData> Vertices(std::vector<QZ64::Vtx> vertices) {
    return std::make_shared<QZ64::VtxData>(std::move(vertices));
}

std::shared_ptr<QZ64::LightsData> Lights(uint8_t first) {
    // Bytes not set here stay 0, among them the second copy of each colour at bytes 4 and 12,
    // which the printed source does not show. The parameter is the one value that varies, so that
    // two blocks can be told apart.
    std::array<uint8_t, QZ64::kLightsSize> bytes {};
    bytes[0] = first;
    bytes[1] = 2;
    bytes[2] = 3;
    bytes[8] = 4;
    bytes[9] = 5;
    bytes[10] = 6;
    bytes[16] = 0x49;
    bytes[17] = 0x49;
    bytes[18] = 0xB7;
    return std::make_shared<QZ64::LightsData>(bytes);
}

TEST_F(SourceText, VerticesArePaddedToFixedWidths) {
    QZ64::VtxFactory factory;
    QZ64::ExportResult end;
    // The groups of three and of two are padded to 6 characters and the group of four to 3, while
    // the single value between them is not padded. 0xFFFF is printed unsigned, as 65535.
    const auto data = Vertices({ { 10, -20, 0, 0xFFFF, 1, -1, 0, 5, 255, 17 }, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } });
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x100, symbol: gVerts}", &end),
              "Vtx gVerts[] = {\n"
              "    {{{    10,    -20,      0}, 65535, {     1,     -1}, {  0,   5, 255,  17}}},\n"
              "    {{{     1,      2,      3}, 4, {     5,      6}, {  7,   8,   9,  10}}},\n"
              "};\n\n");
    EXPECT_EQ(std::get<size_t>(*end), 0x120u);
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0x100}"), "extern Vtx name[];\n");
}

TEST_F(SourceText, VertexArraysInATableAreRowsOfIt) {
    // The asset at the first offset writes the opening line and the one at the last offset the
    // closing line; for gOne both are the same asset. The second dimension is the number of
    // vertices in a row, here 1.
    Tables("  gRows: {range: [0x100, 0x110]}\n  gOne: {range: [0x200, 0x200]}\n");
    QZ64::VtxFactory factory;
    const auto data = Vertices({ { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } });
    const std::string row = "    {\n        {{{     1,      2,      3}, 4, {     5,      6}, {  7,   8,   9,  10}}},\n    },\n";
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x100}"), "Vtx gRows[][1] = {\n" + row);
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x110}"), row + "};\n\n");
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x200}"), "Vtx gOne[][1] = {\n" + row + "};\n\n");
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0x100}"), "extern Vtx gRows[][1];\n");
    // The first row declares the whole table, so a later row adds nothing; otherwise the header
    // would repeat the declaration for each row.
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0x110}"), "");
}

TEST_F(DebugSourceText, MatricesPrintTheirValuesInRowsWithTheDebugComments) {
    QZ64::MtxRecord record {};
    // These values cover three ways of printing a number: 1.0 and -2.0 with one decimal, 0.5 with
    // six, and 1 / 65536, about 0.00001526, with seven as 0.0000153.
    record.values = { 1.0f, 0.5f, 1.0f / 65536, -2.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f };
    QZ64::MtxFactory factory;
    QZ64::ExportResult end;
    const auto data = std::make_shared<QZ64::MtxData>(std::vector<QZ64::MtxRecord> { record });
    // The address comments drop the segment: 0x06000100 is shown as 0x100, and the end, 64 bytes
    // on, as 0x140.
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x06000100, symbol: gShift}", &end),
              "// 0x100\n"
              "Mtx gShift = {\n"
              "    toFixedPointMatrix(1.0, 0.500000, 0.0000153, -2.0, \n"
              "                       0.0, 0.0, 0.0, 0.0, \n"
              "                       0.0, 0.0, 0.0, 0.0, \n"
              "                       0.0, 0.0, 0.0, 1.0),\n"
              "};\n"
              "// count: 1 Mtxs\n"
              "// 0x140\n"
              "\n");
    // The end of the matrix's 64 bytes in the ROM.
    EXPECT_EQ(std::get<size_t>(*end), 0x140u);
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0}"), "extern Mtx name;\n");
}

TEST_F(SourceText, LightsPrintTheirColoursAndSignedDirection) {
    QZ64::LightsFactory factory;
    // The direction bytes are read as signed: 0x49 is 73, and 0xB7 is 183 - 256 = -73. Each colour
    // is printed once, although the block has room for it twice.
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, Lights(1), "{offset: 0x200, symbol: gLight}"),
              "Lights1 gLight = gdSPDefLights1(\n"
              "    1, 2, 3,\n"
              "    4, 5, 6, 73, 73, -73\n"
              ");\n\n");
    EXPECT_TRUE(log.Has(spdlog::level::info, "Read light: 1 2 3 4 5"));
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, Lights(1), "{offset: 0x200}"), "extern Lights1 name;\n");
}

TEST_F(SourceText, LightBlocksInATableShareItsOpeningAndClosingLines) {
    // A block takes 24 = 0x18 bytes, so the second one is at 0x218. Neither text is complete by
    // itself: the first leaves the array open and the second closes it, so they have to be joined
    // in address order.
    Tables("  gLights: {range: [0x200, 0x218]}\n");
    QZ64::LightsFactory factory;
    const std::string text = Export(factory, QZ64::ExportType::Code, Lights(1), "{offset: 0x200}") +
                             Export(factory, QZ64::ExportType::Code, Lights(9), "{offset: 0x218}");
    EXPECT_EQ(text, "Lights1 gLights[] = {\n"
                    "    gdSPDefLights1(\n"
                    "        1, 2, 3,\n"
                    "        4, 5, 6, 73, 73, -73\n"
                    "    ),\n"
                    "    gdSPDefLights1(\n"
                    "        9, 2, 3,\n"
                    "        4, 5, 6, 73, 73, -73\n"
                    "    ),\n"
                    "};\n\n");
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, Lights(1), "{offset: 0x200}"), "extern Lights1 gLights[];\n");
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, Lights(1), "{offset: 0x218}"), "");
}

TEST_F(SourceText, ViewportsPrintScaleAndTranslate) {
    QZ64::ViewportFactory factory;
    QZ64::ExportResult end;
    const auto data = std::make_shared<QZ64::VpData>(std::array<int16_t, 4> { 640, 480, 511, 0 },
                                                     std::array<int16_t, 4> { 640, 480, -511, 0 });
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, "{offset: 0x300, symbol: gView}", &end),
              "Vp gView = {\n    640, 480, 511, 0,\n    640, 480, -511, 0,\n};\n\n");
    // Eight 16-bit values take 16 bytes, so the end is 0x300 + 0x10.
    EXPECT_EQ(std::get<size_t>(*end), 0x310u);
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0x300}"), "extern Vp name;\n");
}

TEST_F(SourceText, DisplayListsAreDeclaredAndHaveNoCode) {
    QZ64::DListFactory factory;
    const auto data = std::make_shared<QZ64::DListData>(std::vector<uint32_t> { 0xDF000000, 0 });
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, "{offset: 0, symbol: gList}"), "extern Gfx gList[];\n");
    EXPECT_FALSE(factory.GetExporter().contains(QZ64::ExportType::Code));
}

TEST_F(SourceText, IncludesWrapTheirFileInAnArray) {
    QZ64::IncludeFactory factory;
    const auto data = std::make_shared<QZ64::IncludeData>();
    const std::string node = "{type: INC, symbol: ABC, ctype: uint8_t, file_path: x/y.bin}";
    EXPECT_EQ(Export(factory, QZ64::ExportType::Code, data, node), "uint8_t ABC[] = {\n    #include \"x/y.bin\"\n};\n\n");
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, node), "extern uint8_t ABC[];\n");
    EXPECT_FALSE(factory.GetExporter().contains(QZ64::ExportType::Binary));

    const std::string noFile = "{type: INC, symbol: ABC, ctype: uint8_t}";
    // The declaration does without file_path, because only the array's contents name the file; the
    // same node fails for code below.
    EXPECT_EQ(Export(factory, QZ64::ExportType::Header, data, noFile), "extern uint8_t ABC[];\n");
    try {
        Export(factory, QZ64::ExportType::Code, data, noFile);
        // This is reached when no exception came. Without it a silent success would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("Yaml asset missing the 'file_path' node for 'ABC'\n"
                                                      "Problematic YAML:\n"));
    }
}

TEST_F(ArchiveSourceText, EveryKindIsDeclaredByItsArchivePath) {
    const std::string declaration = "static const ALIGN_ASSET(2) char gAsset[] = \"__VRK__objects/name\";\n\n";
    // The declaration takes gAsset from this node and objects/name from the path that Export
    // passes. Matrices, viewports and includes are given null data below, so their exporters must
    // not touch the data in this mode.
    const std::string node = "{offset: 0x100, symbol: gAsset, ctype: u8}";
    QZ64::VtxFactory vertices;
    QZ64::MtxFactory matrices;
    QZ64::LightsFactory lights;
    QZ64::ViewportFactory viewports;
    QZ64::IncludeFactory includes;
    EXPECT_EQ(Export(vertices, QZ64::ExportType::Header, Vertices({}), node), declaration);
    EXPECT_EQ(Export(matrices, QZ64::ExportType::Header, nullptr, node), declaration);
    EXPECT_EQ(Export(lights, QZ64::ExportType::Header, Lights(1), node), declaration);
    EXPECT_EQ(Export(viewports, QZ64::ExportType::Header, nullptr, node), declaration);
    EXPECT_EQ(Export(includes, QZ64::ExportType::Header, nullptr, node), declaration);
    // The include's element type is required even here.
    EXPECT_THROW(Export(includes, QZ64::ExportType::Header, nullptr, "{symbol: gAsset}"), std::runtime_error);
}

TEST(VertexOverlaps, KeepTheLastEntryOfAnAddressUntilCleared) {
    qztest::LogCapture log;
    // The overlaps are static state that outlives a single test, so they are cleared both before
    // and after use.
    GFXDOverride::ClearVtxOverlaps();
    EXPECT_FALSE(GFXDOverride::GetVtxOverlap(0x06000040));
    EXPECT_FALSE(log.Contains("overlap"));

    GFXDOverride::RegisterVTXOverlap(0x06000040, { YAML::Load("{offset: 0x06000000}"), "first", "a/first" });
    GFXDOverride::RegisterVTXOverlap(0x06000040, { YAML::Load("{offset: 0x06000010}"), "second", "a/second" });
    const auto found = GFXDOverride::GetVtxOverlap(0x06000040);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->symbol, "second");
    EXPECT_EQ(found->path, "a/second");
    EXPECT_TRUE(log.Has(spdlog::level::info, "Register overlap for ptr 0x6000040"));
    EXPECT_TRUE(log.Has(spdlog::level::info, "Found overlap for ptr 0x6000040"));

    GFXDOverride::ClearVtxOverlaps();
    EXPECT_FALSE(GFXDOverride::GetVtxOverlap(0x06000040));
}

} // namespace

}  // namespace fixed_assets_test
