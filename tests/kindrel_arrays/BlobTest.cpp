/*
 * Parses small byte buffers into blobs and checks what comes out as a binary entry, as a C array
 * and as a header declaration. The parse and the export each get their own YAML node, so the
 * offset in the export node moves the reported end offset but not the bytes that were read. Two
 * tests also change driver state shared by the whole process, which alters the text the exporters
 * produce.
 */
#include "ArrayFixtures.h"
#include "Companion.h"
#include "factories/BlobFactory.h"
#include "kindrel_bytes/ByteFixtures.h"

#include <gtest/gtest.h>

namespace blob_test {

namespace {

using namespace QZ64;
using arraytest::EndOffset;
using arraytest::Export;
using arraytest::Parse;
using Bytes = std::vector<uint8_t>;

// The factory is gone once this returns, so the parsed data has to stand without it.
std::shared_ptr<IParsedData> ParseBlob(const Bytes& rom, const std::string& node) {
    BlobFactory factory;
    return Parse(factory, rom, node);
}

TEST(Blob, EntryIsTheHeaderTheCountAndTheBytes) {
    BlobBinaryExporter binary;
    const std::string entry =
        Export(binary, ParseBlob({ 9, 1, 2, 3, 9 }, "{offset: 1, size: 3}"), "{offset: 1, size: 3}").text;
    // 64 header bytes, a 4-byte count and 3 data bytes make 71.
    ASSERT_EQ(entry.size(), 71u);
    EXPECT_EQ(Bytes(entry.begin() + 4, entry.begin() + 8), (Bytes { 0x42, 0x4C, 0x42, 0x4F }));
    EXPECT_EQ(arraytest::Payload(entry), (Bytes { 3, 0, 0, 0, 1, 2, 3 }));
}

TEST(Blob, AnEmptyBlobAtTheEndOfTheRomStillGetsItsEntry) {
    BlobBinaryExporter binary;
    // Without a size key the blob runs to the end of the ROM, here 4 - 4 = 0 bytes, which leaves
    // the header and a zero count.
    const auto data = ParseBlob({ 1, 2, 3, 4 }, "{offset: 4}");
    const std::string entry = Export(binary, data, "{offset: 4}").text;
    ASSERT_EQ(entry.size(), 68u);
    EXPECT_EQ(arraytest::Payload(entry), (Bytes { 0, 0, 0, 0 }));
}

TEST(Blob, ASizeOfZeroWritesNothing) {
    BlobBinaryExporter binary;
    // A size of 0 written in the node is not the same as a missing size that works out to 0: here
    // not even a header appears.
    const auto data = ParseBlob({ 1, 2, 3, 4 }, "{offset: 0, size: 0}");
    EXPECT_EQ(Export(binary, data, "{offset: 0, size: 0}").text, "");
}

TEST(Blob, CodeListsFifteenBytesToALine) {
    BlobCodeExporter code;
    const auto exported = Export(code, ParseBlob({ 0x00, 0x7F, 0x80 }, "{offset: 0}"), "{offset: 0x20, symbol: blob}");
    EXPECT_EQ(exported.text, "u8 blob[] = {\n\t0x00, 0x7f, 0x80, \n};\n");
    EXPECT_EQ(EndOffset(exported.result), 0x23u);

    // One byte more than a line holds, so the last stands alone on a second line; the tabs count
    // the lines.
    Bytes sixteen(16, 0xAB);
    const std::string text = Export(code, ParseBlob(sixteen, "{offset: 0}"), "{offset: 0, symbol: b}").text;
    EXPECT_NE(text.find("0xab, \n\t0xab, \n};"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 2);
}

TEST(Blob, TheCTypeChangesTheArrayButNotTheDeclaration) {
    const auto data = ParseBlob({ 1 }, "{offset: 0}");
    BlobCodeExporter code;
    BlobHeaderExporter header;
    EXPECT_EQ(Export(code, data, "{offset: 0, symbol: blob, ctype: s8}").text.rfind("s8 blob[] = {", 0), 0u);
    EXPECT_EQ(Export(header, data, "{offset: 0, symbol: blob, ctype: s8}").text, "extern u8 blob[];\n");
}

TEST(Blob, DebugCodeEndsWithTheSize) {
    qztest::FakeDriverState state;
    state.debug = true;
    BlobCodeExporter code;
    const auto exported = Export(code, ParseBlob(Bytes(300, 1), "{offset: 0}"), "{offset: 0x10, symbol: blob}");
    // 300 bytes are 0x12C.
    EXPECT_TRUE(exported.text.ends_with("\n};\n// size: 0x12C\n")) << exported.text;
    EXPECT_EQ(EndOffset(exported.result), 0x10u + 300);
}

TEST(Blob, AnArchiveRunDeclaresTheEntryInCodeAndHeader) {
    Companion driver { {}, ArchiveType::V2K, false, false, "src", "out" };
    Companion::Instance = &driver;
    const auto data = ParseBlob({ 1 }, "{offset: 0}");
    BlobCodeExporter code;
    BlobHeaderExporter header;
    const auto exported = Export(code, data, "{offset: 0, symbol: blob}", "lvl/blob");
    EXPECT_EQ(exported.text, "static const ALIGN_ASSET(2) char blob[] = \"__VRK__lvl/blob\";\n\n");
    // An archive run reports no end offset: the result is empty.
    EXPECT_FALSE(exported.result);
    EXPECT_EQ(Export(header, data, "{offset: 0, symbol: blob}", "lvl/blob").text, exported.text);
    // The driver lives on this test's stack, so the global pointer must be cleared before it goes.
    // A failed EXPECT does not return early, so this line is still reached.
    Companion::Instance = nullptr;
}

TEST(Blob, ANodeWithoutOffsetFails) {
    BlobFactory factory;
    Bytes rom(4, 0);
    YAML::Node node = YAML::Load("{symbol: blob, size: 2}");
    EXPECT_THROW(factory.parse(rom, node), std::runtime_error);
}

} // namespace

}  // namespace blob_test
