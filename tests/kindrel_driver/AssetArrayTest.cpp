// Tables of asset addresses ("ASSET_ARRAY") in whole runs: the assets they point to
// are registered and extracted, and the table names them by path hash or symbol.
#include "DriverFixture.h"
#include "bytestream/PathHash.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

namespace asset_array_test {

namespace {

using QZ64::ExportType;
using Bytes = std::vector<uint8_t>;

// The YAML strings below repeat this value as the literal 0x1F000, so the two must change
// together.
constexpr uint32_t kTableOffset = 0x1F000;

// "GFX" in Code runs: declares nothing, so the table's text stands alone.
class SilentCodeExporter : public QZ64::BaseExporter {
  public:
    QZ64::ExportResult Export(std::ostream&, std::shared_ptr<QZ64::IParsedData>, std::string&, YAML::Node& node,
                              std::string*) override {
        // The returned end is four bytes past the node's own offset, so an asset at 0x1000 ends at
        // 0x1004. The node must carry an offset, since the conversion throws without one.
        return QZ64::ExportResult(static_cast<size_t>(node["offset"].as<uint32_t>() + 4));
    }
};

// Nothing is decoded here: parse ignores the bytes and the node and hands over an empty data
// object, which is enough because the exporter never looks at it. This lets a test declare a GFX
// node without a size.
class CodeOnlyFactory : public QZ64::BaseFactory {
  public:
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>&, YAML::Node&) override {
        return std::make_shared<QZ64::IParsedData>();
    }
    std::unordered_map<ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override {
        return { { ExportType::Code, std::make_shared<SilentCodeExporter>() } };
    }
};

// A run over src/yaml/level.yaml with a table of big-endian addresses at kTableOffset
// of the synthetic ROM; "GFX" assets are byte assets.
class AssetArrays : public testing::Test {
  protected:
    // Call this before Run, which hashes the image and copies it into the driver. Entry 1 with
    // value 0x1A40 lands at 0x1F004 as 00 00 1A 40. The number of entries is not stored in the
    // ROM, so the YAML count has to match by hand.
    void Table(const std::vector<uint32_t>& entries) {
        for (size_t i = 0; i < entries.size(); i++) {
            for (int b = 0; b < 4; b++) {
                image[kTableOffset + 4 * i + b] = static_cast<uint8_t>(entries[i] >> (24 - 8 * b));
            }
        }
    }
    void Run(const std::string& assets, ExportType mode = ExportType::Binary,
             std::shared_ptr<QZ64::BaseFactory> gfx = nullptr) {
        YAML::Node config;
        // Table may have changed the image, and with it the hash, so the synthetic ROM's settings
        // are filed again under the hash of the bytes the driver really gets.
        config[sha1::HashHex(image.data(), image.size())] = rom.Config()[rom.Sha1()];
        qztest::WriteFile("src/config.yml", YAML::Dump(config));
        qztest::WriteFile("src/yaml/level.yaml", assets);
        QZ64::Companion driver(image, QZ64::ArchiveType::V2K, false, false, "src", "out");
        driver.RegisterFactory("GFX", gfx ? gfx : bytes);
        QZ64::Companion::Instance = &driver;
        // Declared after the driver, so it is destroyed first: the global pointer is cleared
        // before the driver it names goes away, also when Init throws, as the test with the
        // oversized count relies on.
        struct Leave {
            ~Leave() {
                QZ64::Companion::Instance = nullptr;
                QZ64::Decompressor::ClearCache();
            }
        } leave;
        driver.Init(mode, nullptr, true);
    }
    // A missing table gives no bytes at all, which stays distinct from an empty table, whose
    // payload still has its four count bytes.
    Bytes TablePayload() {
        const auto entries = kindreltest::ReadArchive("out/test.v2k");
        const auto table = entries.find("level/table");
        return table != entries.end() ? kindreltest::Payload(table->second) : Bytes {};
    }

    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::SyntheticRom rom;
    // A copy that Table may edit; rom itself keeps the original bytes and hash. It has to be
    // declared after rom, which initialises it.
    Bytes image = rom.Image();
    std::shared_ptr<kindreltest::BytesFactory> bytes = std::make_shared<kindreltest::BytesFactory>();
};

// Builds the expected table: a 32-bit count and then 64-bit hashes, both lowest byte first,
// although the addresses in the ROM are highest byte first. Three entries give 4 + 3 * 8 = 28
// bytes, beginning 03 00 00 00.
Bytes Payload(uint32_t count, const std::vector<uint64_t>& hashes) {
    Bytes payload;
    for (int b = 0; b < 4; b++) {
        payload.push_back(static_cast<uint8_t>(count >> (8 * b)));
    }
    for (uint64_t hash : hashes) {
        for (int b = 0; b < 8; b++) {
            payload.push_back(static_cast<uint8_t>(hash >> (8 * b)));
        }
    }
    return payload;
}

// Slots 0 and 2 share an address, so the factory parses one asset while the payload repeats its
// hash. The null slot between them stays in place as zero.
TEST_F(AssetArrays, RegisterEachAddressOnceAndNameItByPathHash) {
    Table({ 0x1000, 0, 0x1000 });
    Run("table: {type: ASSET_ARRAY, offset: 0x1F000, count: 3, assetType: Gfx, factoryType: GFX, "
        "additional_info: {size: 4}}\n");
    ASSERT_EQ(bytes->parsed.size(), 1u) << log.Text();
    const uint64_t hash = crc64_path_hash(bytes->parsed[0].c_str());
    EXPECT_EQ(TablePayload(), Payload(3, { hash, 0, hash })) << log.Text();
    EXPECT_TRUE(log.Contains("Found Asset: 0x1000 Hash: 0x" + fmt::format("{:X}", hash))) << log.Text();
}

// {idx} is the slot in the table, not a count of registered assets: the null in slot 0 registers
// nothing, yet the asset in slot 1 is called frame_1. The address is written in upper case, prefix
// included.
TEST_F(AssetArrays, SymbolTemplatesTakeTheIndexAndTheAddress) {
    Table({ 0, 0x1A40 });
    Run("table: {type: ASSET_ARRAY, offset: 0x1F000, count: 2, assetType: Gfx, factoryType: GFX, "
        "additional_info: {size: 4, symbol: 'frame_{idx}_{addr}'}}\n");
    EXPECT_EQ(bytes->parsed, std::vector<std::string> { "level/frame_1_0X1A40" }) << log.Text();
}

TEST_F(AssetArrays, AnAddressNoAssetAnswersKeepsItsPlaceAsAZeroHash) {
    // "NOPE" has no factory, so nothing is registered at 0x1100.
    Table({ 0x1100, 0x1000 });
    Run("table: {type: ASSET_ARRAY, offset: 0x1F000, count: 2, assetType: Gfx, factoryType: NOPE}\n"
        "dl: {type: GFX, offset: 0x1000, size: 4, symbol: dl_a}\n");
    // The hash is taken from the archive path level/dl, not from the symbol dl_a.
    EXPECT_EQ(TablePayload(), Payload(2, { 0, crc64_path_hash("level/dl") })) << log.Text();
    EXPECT_TRUE(log.Has("warning", "Could not find Asset at 0x1100")) << log.Text();
}

TEST_F(AssetArrays, AnEmptyTableHoldsOnlyItsCount) {
    Run("table: {type: ASSET_ARRAY, offset: 0x1F000, count: 0, assetType: Gfx, factoryType: GFX}\n");
    EXPECT_EQ(TablePayload(), Payload(0, {})) << log.Text();
}

// The ROM ends at 0x20000, so 0x1FFF8 leaves 8 bytes while three addresses need 12. The check has
// to come before any entry is followed, hence the empty parsed list at the end.
TEST_F(AssetArrays, ACountPastTheEndOfTheRomFailsTheTableWithALogLine) {
    std::string error = "no error";
    try {
        Run("table: {type: ASSET_ARRAY, offset: 0x1FFF8, count: 3, assetType: Gfx, factoryType: GFX}\n");
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, "Error parsing level/table: [ASSET_ARRAY] table: 3 elements of 4 bytes do not fit in the 0x8 "
                     "bytes of the asset");
    EXPECT_TRUE(log.CountContaining(spdlog::level::err, "[ASSET_ARRAY] ") > 0) << log.Text();
    EXPECT_TRUE(bytes->parsed.empty());
}

// Three kinds of slot are written differently: a known asset as a reference to its symbol, a null
// as NULL, and an address without an asset as a plain decimal number, here 0x1999 as 6553.
TEST_F(AssetArrays, CodeNamesTheAssetsBySymbol) {
    Table({ 0x1000, 0, 0x1999 });
    Run("tbl: {type: ASSET_ARRAY, offset: 0x1F000, count: 3, assetType: Gfx, factoryType: NOPE, symbol: tbl}\n"
        "dl: {type: GFX, offset: 0x1000, symbol: dl_a}\n",
        ExportType::Code, std::make_shared<CodeOnlyFactory>());
    const std::string code = qztest::ReadFile("out/code/level/level.c");
    EXPECT_NE(code.find("Gfx* tbl[] = {\n    &dl_a,\n    NULL,\n    6553,\n};\n"), std::string::npos)
        << code << log.Text();
}

} // namespace

}  // namespace asset_array_test
