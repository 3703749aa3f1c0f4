/*
 * Checks how the decompressor turns asset nodes and ROM offsets into bytes: address translation,
 * recognition of the codec, clamping of sizes, the shared cache and its errors. A fake driver
 * state supplies segments, the file's compression type and its compressed size, while the blocks
 * are encoded on the spot, so the expected bytes are known. AutoDecode starts from a node and may
 * point into the ROM or into a decoded buffer; Decode takes an offset and a codec directly. The
 * cache is shared by the whole process, so the fixture empties it around each test.
 */
#include "utils/Decompressor.h"
#include "ByteFixtures.h"
#include "CodecInputs.h"
#include "codecs/Mio0.h"
#include "codecs/Yay.h"
#include "utils/ExtractorLog.h"

#include <gtest/gtest.h>
#include <thread>
#include <zlib.h>

namespace decompressor_test {

namespace {

using Bytes = std::vector<uint8_t>;
using QZ64::CompressionType;
using QZ64::Decompressor;

class DecompressorTest : public testing::Test {
  protected:
    // Tests reuse small offsets such as 0 with different data, so an entry left by an earlier test
    // would be returned in place of a new decode. Clearing afterwards as well keeps entries from
    // reaching tests outside this fixture.
    void SetUp() override { Decompressor::ClearCache(); }
    void TearDown() override { Decompressor::ClearCache(); }

    YAML::Node Node(const std::string& yaml) { return YAML::Load(yaml); }

    // A new fixture is built for each test, so segments, ranges and flags start out empty and are
    // uninstalled with it.
    qztest::FakeDriverState state;
};

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// Copies the bytes out, since a chunk only points at them, and allows comparison by value.
Bytes ChunkBytes(const QZ64::DataChunk& chunk) {
    return Bytes(chunk.data, chunk.data + chunk.size);
}

// Builds a block as the zip decoder expects it: two marker bytes, the unpacked size as four
// big-endian bytes, then the deflate stream. The block's size, which the tests pass as the
// compressed size, includes these six bytes.
Bytes ZipBlock(const Bytes& payload) {
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    Bytes deflated(size);
    z_stream stream {};
    // Negative window bits ask zlib for a raw deflate stream, without its header and checksum.
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    // One call with Z_FINISH is enough because compressBound made the output large enough for the
    // worst case.
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    Bytes block = { 0x11, 0x72, 0, 0, 0, 0 };
    qztest::PokeBE32(block, 2, static_cast<uint32_t>(payload.size()));
    block.insert(block.end(), deflated.begin(), deflated.end());
    return block;
}

// With base set, the translation gives the start of the file that holds the address; without it,
// the place of the address itself.
struct Translation {
    uint32_t address;
    bool base;
    uint32_t expected;
};

TEST_F(DecompressorTest, TranslatesSegmentedVirtualAndFixedAddresses) {
    state.segments[5] = 0x100000;
    state.segments[0x80] = 0x4000;
    state.ranges[6] = { 0x2000, 0x30 };
    state.fixed = QZ64::FixedAddressMapping { 0x1000, 0x8000 };
    // Segment 5 gives 0x100000 + 0x1234 = 0x101234. Segment 6 has a range, so its start and inner
    // offset are added: 0x2000 + 0x30 + 0x10 = 0x2040, while its base stays 0x2000. Address
    // 0x80001000 is looked up as segment 0x80. The fixed mapping turns 0x1234 into 0x1234 - 0x1000
    // + 0x8000 = 0x8234, and 0x0800 lies below its start and is left as it is.
    for (const Translation& t : { Translation { 0x05001234, false, 0x101234 },
                                  Translation { 0x05001234, true, 0x100000 }, Translation { 0x06000010, false, 0x2040 },
                                  Translation { 0x06000010, true, 0x2000 }, Translation { 0x80001000, false, 0x5000 },
                                  Translation { 0x1234, false, 0x8234 }, Translation { 0x1234, true, 0x8000 },
                                  Translation { 0x0800, false, 0x0800 }, Translation { 0x0800, true, 0x0800 } }) {
        EXPECT_EQ(Decompressor::TranslateAddr(t.address, t.base), t.expected) << std::hex << t.address;
    }
    state.fixed.reset();
    // With neither a segment nor a mapping there is no containing file to name, so even a base
    // request returns the address unchanged.
    EXPECT_EQ(Decompressor::TranslateAddr(0x1234, true), 0x1234u);
}

TEST_F(DecompressorTest, AnUnknownSegmentFailsTheAssetInsteadOfReadingOffsetZero) {
    qztest::LogCapture log;
    EXPECT_EQ(Message([] { Decompressor::TranslateAddr(0x07000010); }),
              "Segment data missing from game config\nPlease add an entry for segment 7");
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Segment data missing from game config"), 1u);

    Bytes rom = qztest::TextLikeBytes(64);
    YAML::Node node = Node("{offset: 0x07000010, size: 4}");
    // The failure must also come through AutoDecode, so that the asset is not read from some other
    // place in the ROM.
    EXPECT_THROW(Decompressor::AutoDecode(node, rom), std::runtime_error);
}

// A segment counts as known through either table, even when its range is 0 and 0. The top byte
// selects it, so 0x09FFFFFF still belongs to segment 9. The first three negative cases must stay
// silent, whereas the unknown segment 0x0A also logs an error that prints it in decimal as 10.
TEST_F(DecompressorTest, IsSegmentedOnlyForKnownSegments) {
    state.segments[5] = 0x100;
    state.ranges[9] = { 0, 0 };
    qztest::LogCapture log;
    EXPECT_TRUE(Decompressor::IsSegmented(0x05000000));
    EXPECT_TRUE(Decompressor::IsSegmented(0x09FFFFFF));
    EXPECT_FALSE(Decompressor::IsSegmented(0x00FFFFFF));
    EXPECT_FALSE(Decompressor::IsSegmented(0x20000000));
    EXPECT_FALSE(Decompressor::IsSegmented(0x80000000));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, ""), 0u);
    EXPECT_FALSE(Decompressor::IsSegmented(0x0A000000));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Segment data missing from game config"), 1u);
    EXPECT_NE(log.Text().find("Please add an entry for segment 10"), std::string::npos);
}

TEST_F(DecompressorTest, NamesTheCompressionByItsMagic) {
    // Four-byte marks start at 0, 8, 12, 16, 20 and 24, and the text ends after 30 bytes. Offset
    // 28 therefore has only two bytes left and offset 31 lies past the end; both must give None
    // without reading further.
    const std::string text = "MIO0....Yay0Yay1Yaz0PERSYaz1Ya";
    const Bytes rom(text.begin(), text.end());
    const std::vector<std::pair<uint32_t, CompressionType>> cases = {
        { 0, CompressionType::None },  { 8, CompressionType::YAY0 },  { 12, CompressionType::YAY1 },
        { 16, CompressionType::YAZ0 }, { 20, CompressionType::YAY0 }, { 24, CompressionType::None },
        { 1, CompressionType::None },  { 28, CompressionType::None }, { 31, CompressionType::None },
    };
    for (const auto& [offset, type] : cases) {
        EXPECT_EQ(Decompressor::GetCompressionType(rom, offset), type) << offset;
    }
    // At offset 0 the MIO0 mark was reported as None. One byte in front moves the same mark to
    // offset 1, where it is recognised, so offset 0 itself is what rules it out.
    Bytes shifted = rom;
    shifted.insert(shifted.begin(), 'x');
    EXPECT_EQ(Decompressor::GetCompressionType(shifted, 1), CompressionType::MIO0);
}

TEST_F(DecompressorTest, UncompressedAssetsAreClampedToTheRom) {
    Bytes rom = qztest::TextLikeBytes(0x100);
    struct Case {
        const char* node;
        std::optional<size_t> callerSize;
        size_t offset;
        size_t size;
        size_t warnings;
    };
    // The node's size wins over the caller's, and without either the asset runs to the end of the
    // ROM: 0x100 - 0x10 = 0xF0. At 0xF0 a size of 0x20 is cut to 0x10 with one warning. Starting
    // exactly at the end gives an empty chunk silently, but 0x180 is moved back to 0x100 and its
    // size cut to 0, which makes two warnings.
    for (const Case& c :
         { Case { "{offset: 0x10, size: 0x20}", std::nullopt, 0x10, 0x20, 0 }, Case { "{offset: 0x10}", 8, 0x10, 8, 0 },
           Case { "{offset: 0x10, size: 4}", 8, 0x10, 4, 0 }, Case { "{offset: 0x10}", std::nullopt, 0x10, 0xF0, 0 },
           Case { "{offset: 0xF0, size: 0x20}", std::nullopt, 0xF0, 0x10, 1 },
           Case { "{offset: 0xF0}", 0x11, 0xF0, 0x10, 1 }, Case { "{offset: 0x100}", std::nullopt, 0x100, 0, 0 },
           Case { "{offset: 0x180}", 4, 0x100, 0, 2 } }) {
        // A new capture for each case keeps the warning counts from adding up.
        qztest::LogCapture log;
        YAML::Node node = Node(c.node);
        const QZ64::DataChunk chunk = Decompressor::AutoDecode(node, rom, c.callerSize);
        // Uncompressed data is not copied: the chunk points straight into the ROM buffer, which
        // must outlive it.
        EXPECT_EQ(chunk.segment, nullptr) << c.node;
        EXPECT_EQ(chunk.data, rom.data() + c.offset) << c.node;
        EXPECT_EQ(chunk.size, c.size) << c.node;
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, ""), c.warnings) << c.node << "\n" << log.Text();
    }
}

TEST_F(DecompressorTest, AssetsOfACompressedFileShareOneDecode) {
    const Bytes file = qztest::TextureLikeBytes(0x400);
    Bytes rom = qztest::RandomBytes(0x40);
    const Bytes block = QZ64::Mio0Encode(file.data(), static_cast<uint32_t>(file.size()));
    rom.insert(rom.end(), block.begin(), block.end());
    // The segment points at the compressed block, so the low part of an address counts within the
    // decoded file and not within the ROM.
    state.segments[6] = 0x40;
    state.compressionType = static_cast<uint32_t>(CompressionType::MIO0);

    YAML::Node first = Node("{offset: 0x06000000, size: 0x100}");
    YAML::Node second = Node("{offset: 0x06000100}");
    const QZ64::DataChunk a = Decompressor::AutoDecode(first, rom);
    const QZ64::DataChunk b = Decompressor::AutoDecode(second, rom);
    EXPECT_EQ(a.segment, b.segment);
    // Both chunks point into one decoded buffer, 0x100 bytes apart. The second has no size and
    // takes the rest: 0x400 - 0x100 = 0x300.
    EXPECT_EQ(b.data, a.data + 0x100);
    EXPECT_EQ(ChunkBytes(a), Bytes(file.begin(), file.begin() + 0x100));
    EXPECT_EQ(b.size, 0x300u);

    qztest::LogCapture log;
    // Offset 0x500 is beyond the 0x400 decoded bytes; this gives an empty chunk and a warning, not
    // an exception.
    YAML::Node past = Node("{offset: 0x06000500}");
    EXPECT_EQ(Decompressor::AutoDecode(past, rom).size, 0u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "lies past decoded size"), 1u);
}

TEST_F(DecompressorTest, AMio0KeyWinsOverATkmk00Key) {
    const Bytes text = qztest::TextLikeBytes(300);
    Bytes rom(0x20, 0);
    const Bytes block = QZ64::Mio0Encode(text.data(), 300);
    rom.insert(rom.end(), block.begin(), block.end());
    // Here the codec is named on the node itself, so the block starts at the asset's own offset
    // and the driver's file type is left at 0.
    YAML::Node node = Node("{offset: 0x20, mio0: true, tkmk00: true, alpha: 0, width: 4, height: 4}");
    EXPECT_EQ(ChunkBytes(Decompressor::AutoDecode(node, rom)), text);

    qztest::LogCapture log;
    // The request for 0x1000 bytes is cut to the 300 that were decoded, with a warning.
    YAML::Node oversized = Node("{offset: 0x20, mio0: 1, size: 0x1000}");
    EXPECT_EQ(Decompressor::AutoDecode(oversized, rom).size, 300u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "exceeds decoded MIO0 asset size"), 1u);
}

TEST_F(DecompressorTest, EmptyTkmk00ImagesAreRefused) {
    // The header of a block whose image is 0x0 pixels.
    const Bytes rom(0x40, 0);
    // One side is zero at a time, so a check of only the width or only the height would let one of
    // these through.
    for (const char* yaml : { "{offset: 0, tkmk00: true, alpha: 0, width: 0, height: 4}",
                              "{offset: 0, tkmk00: true, alpha: 0, width: 4, height: 0}" }) {
        YAML::Node node = Node(yaml);
        Bytes buffer = rom;
        const std::string error = Message([&] { Decompressor::AutoDecode(node, buffer); });
        EXPECT_NE(error.find("image is empty"), std::string::npos) << yaml << ": " << error;
    }
    EXPECT_EQ(Message([&] { Decompressor::DecodeTKMK00(rom, 0, 0, 0); }), "[TKMK00] The block's 0x0 image is empty");
}

TEST_F(DecompressorTest, ByteLayerLinesGoThroughTheExtractorsLogger) {
    spdlog::logger* extractor = QZ64::ExtractorLog();
    // The logger outlives this test, so its level is kept and put back afterwards.
    const auto level = extractor->level();
    qztest::LogCapture log;
    extractor->set_level(spdlog::level::off);
    const Bytes rom(0x10, 0);
    YAML::Node past = Node("{offset: 0x20, size: 4}");
    Bytes buffer = rom;
    // One call would warn and the next would log an error. With the logger off both must be
    // silent, yet the second still throws.
    Decompressor::AutoDecode(past, buffer);
    EXPECT_THROW(Decompressor::Decode(rom, 0x20, CompressionType::YAY0), std::runtime_error);
    extractor->set_level(level);
    EXPECT_EQ(log.Messages().size(), 0u) << log.Text();

    // The same call now logs once, which shows that the level caused the silence above and not a
    // missing message.
    Decompressor::AutoDecode(past, buffer);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "lies past file size"), 1u) << log.Text();
}

TEST_F(DecompressorTest, TheCacheIsKeyedByOffsetAlone) {
    const Bytes text = qztest::TextLikeBytes(200);
    const Bytes rom = QZ64::Yay0Encode(text.data(), 200);
    const auto yay0 = Decompressor::Decode(rom, 0, CompressionType::YAY0);
    // The block is Yay0, so decoding it as MIO0 would fail; getting the same result back means the
    // codec was not looked at. Whoever changes the data at an offset must clear the cache first.
    const auto asMio0 = Decompressor::Decode(rom, 0, CompressionType::MIO0);
    EXPECT_EQ(asMio0, yay0);
    EXPECT_EQ(Bytes(asMio0->data, asMio0->data + asMio0->size), text);

    // A private decode neither reads nor replaces the entry.
    const auto fresh = Decompressor::Decode(rom, 0, CompressionType::YAY0, 0, true);
    // The first result is still held here, so a new decode cannot happen to get the same address.
    EXPECT_NE(fresh, yay0);
    EXPECT_EQ(Decompressor::Decode(rom, 0, CompressionType::MIO0), yay0);
}

TEST_F(DecompressorTest, FailedDecodesThrowAndCacheNothing) {
    const Bytes text = qztest::TextLikeBytes(64);
    for (const auto& [type, error] : std::vector<std::pair<CompressionType, std::string>> {
             { CompressionType::MIO0, "Failed to decode MIO0 header" },
             { CompressionType::YAY0, "Failed to decode YAY0" },
             { CompressionType::YAY1, "Failed to decode YAY1" },
             { CompressionType::YAZ0, "Failed to decode YAZ0" },
             { CompressionType::None, "Unknown compression type" },
             { static_cast<CompressionType>(9), "Unknown compression type" } }) {
        // Each codec is tried at the same offset in plain text. As the cache ignores the codec,
        // anything stored by one failed attempt would be handed to the next instead of its own
        // error.
        EXPECT_EQ(Message([&] { Decompressor::Decode(text, 4, type); }), error);
    }
    const Bytes block = QZ64::Yay1Encode(text.data(), 64);
    const auto decoded = Decompressor::Decode(block, 0, CompressionType::YAY1);
    EXPECT_EQ(Bytes(decoded->data, decoded->data + decoded->size), text);

    qztest::LogCapture log;
    // Offset 65 lies beyond the 64 bytes, and the error must be both logged and thrown.
    EXPECT_THROW(Decompressor::Decode(text, 65, CompressionType::YAY0), std::runtime_error);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "past the end of the data"), 1u);
}

TEST_F(DecompressorTest, ZipBlocksNameTheirOffsetInEveryError) {
    const Bytes payload = qztest::TextLikeBytes(700);
    Bytes rom(0x10, 0xAA);
    const Bytes block = ZipBlock(payload);
    rom.insert(rom.end(), block.begin(), block.end());

    // The compressed size is passed in here, whereas the other codecs in these tests are called
    // without one.
    const auto decoded = Decompressor::Decode(rom, 0x10, CompressionType::QZZIP, static_cast<uint32_t>(block.size()));
    EXPECT_EQ(Bytes(decoded->data, decoded->data + decoded->size), payload);

    // Five bytes cannot even hold the six-byte block header. The last argument asks for a private
    // decode, so the cache plays no part in this error or the next.
    EXPECT_EQ(Message([&] { Decompressor::Decode(rom, 0x11, CompressionType::QZZIP, 5, true); }),
              "Input buffer too small (ROM offset 0x11 compressed size 0x5)");
    qztest::LogCapture log;
    // 0x12 + 0x1000 is far beyond this ROM, so the range must be refused before anything is read.
    // The suffix with offset and size tells which block was meant.
    const std::string past = Message([&] { Decompressor::Decode(rom, 0x12, CompressionType::QZZIP, 0x1000, true); });
    EXPECT_NE(past.find("runs past the end of the data"), std::string::npos) << past;
    EXPECT_NE(past.find(" (ROM offset 0x12 compressed size 0x1000)"), std::string::npos) << past;
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "runs past the end"), 1u);
}

TEST_F(DecompressorTest, ZipNodesAndZipSubFilesDecode) {
    const Bytes payload = qztest::TextureLikeBytes(0x200);
    Bytes rom(0x30, 0);
    const Bytes block = ZipBlock(payload);
    rom.insert(rom.end(), block.begin(), block.end());

    YAML::Node node = Node("{offset: 0x30, qzzip: true, compressed_size: " + std::to_string(block.size()) + "}");
    EXPECT_EQ(ChunkBytes(Decompressor::AutoDecode(node, rom)), payload);

    qztest::LogCapture log;
    YAML::Node oversized =
        Node("{offset: 0x30, qzzip: true, size: 0x300, compressed_size: " + std::to_string(block.size()) + "}");
    // The unpacked payload has 0x200 bytes, so the 0x300 asked for is cut back with a warning.
    EXPECT_EQ(Decompressor::AutoDecode(oversized, rom).size, 0x200u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "exceeds decoded QZZIP asset size"), 1u);

    // A sub-file: addresses from 0 lie at its ROM offset, and its compressed size comes from the driver.
    state.fixed = QZ64::FixedAddressMapping { 0, 0x30 };
    state.compressionType = static_cast<uint32_t>(CompressionType::QZZIP);
    YAML::Node missing = Node("{offset: 0x10}");
    // The compressed size is needed here and neither the node nor the driver has given one yet, so
    // the decode stops instead of guessing a length.
    EXPECT_EQ(Message([&] { Decompressor::AutoDecode(missing, rom); }), "Auto decode missing file compressed size.");
    state.compressedSize = static_cast<uint32_t>(block.size());
    YAML::Node inner = Node("{offset: 0x10, size: 0x20}");
    const QZ64::DataChunk chunk = Decompressor::AutoDecode(inner, rom);
    // Address 0x10 translates to the file at 0x30 and an inner offset of 0x10, so the 0x20 bytes
    // are 0x10 to 0x2F of the payload.
    EXPECT_EQ(ChunkBytes(chunk), Bytes(payload.begin() + 0x10, payload.begin() + 0x30));
    EXPECT_EQ(
        log.CountContaining(spdlog::level::info, "AutoDecode QZZIP: offset=0x10 fileOffset=0x30 offsetFromFile=0x10"),
        1u)
        << log.Text();

    YAML::Node beyond = Node("{offset: 0x400}");
    EXPECT_EQ(Decompressor::AutoDecode(beyond, rom).size, 0u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "AutoDecode QZZIP: offset 0x400 lies past decoded size 0x200"),
              1u);
}

// The node names no codec, so the decision falls to the driver's file type; a value that is not
// handled must throw rather than pass the bytes on as uncompressed.
TEST_F(DecompressorTest, AnUnsupportedFileTypeIsRefused) {
    Bytes rom(16, 0);
    state.compressionType = 6;
    YAML::Node node = Node("{offset: 4}");
    EXPECT_EQ(Message([&] { Decompressor::AutoDecode(node, rom); }),
              "Auto decode could not find a supported compression type.");
}

TEST_F(DecompressorTest, ChunksOutliveTheCache) {
    const Bytes text = qztest::TextLikeBytes(500);
    Bytes rom = QZ64::Yay0Encode(text.data(), 500);
    state.compressionType = static_cast<uint32_t>(CompressionType::YAY0);
    YAML::Node asFile = Node("{offset: 0}");
    const QZ64::DataChunk chunk = Decompressor::AutoDecode(asFile, rom);
    // Clearing drops the cache's entry while a chunk is still in use; the chunk has to keep the
    // decoded bytes alive by itself.
    Decompressor::ClearCache();
    EXPECT_EQ(ChunkBytes(chunk), text);
}

TEST_F(DecompressorTest, SeveralThreadsMayDecodeAtOnce) {
    std::vector<Bytes> payloads;
    Bytes rom;
    std::vector<std::pair<uint32_t, uint32_t>> blocks;
    for (uint32_t i = 0; i < 8; i++) {
        // Seeds run from 1 to 8 because 0 and 1 would produce the same text, and a mix-up of those
        // two blocks would go unseen.
        payloads.push_back(qztest::TextLikeBytes(3000, i + 1));
        const Bytes block = ZipBlock(payloads.back());
        blocks.emplace_back(static_cast<uint32_t>(rom.size()), static_cast<uint32_t>(block.size()));
        rom.insert(rom.end(), block.begin(), block.end());
    }
    std::vector<std::thread> threads;
    std::vector<int> matches(4, 0);
    for (int t = 0; t < 4; t++) {
        // The four threads ask for the same offsets in the same order, so they compete for the
        // same cache entries. The ROM and block list are complete before the first thread starts
        // and are only read from then on.
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < blocks.size(); i++) {
                const auto decoded =
                    Decompressor::Decode(rom, blocks[i].first, CompressionType::QZZIP, blocks[i].second);
                // Each thread counts in an element of its own, so no lock is needed, and the
                // totals are compared after the joins. All 8 blocks must match in each thread.
                matches[t] += Bytes(decoded->data, decoded->data + decoded->size) == payloads[i] ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(matches, (std::vector<int> { 8, 8, 8, 8 }));
}

} // namespace

}  // namespace decompressor_test
