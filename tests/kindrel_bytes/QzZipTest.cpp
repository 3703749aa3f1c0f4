/*
 * Builds compressed blocks with zlib itself and checks that qz_unzip either returns the payload or
 * throws with an exact message. ZipBlock produces a block, optionally with a false size in its
 * header, and Unzip turns the outcome into bytes or error text so that tests can compare both. The
 * refusal cases are table-driven. Since messages are compared word for word, rewording one in the
 * decoder means updating it here.
 */
#include "codecs/QzZip.h"
#include "CodecInputs.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <zlib.h>

namespace qz_zip_test {

namespace {

using Bytes = std::vector<uint8_t>;

// A zip block: magic, the expected size, then a raw deflate stream of payload.
Bytes ZipBlock(const Bytes& payload, std::optional<uint32_t> expected = std::nullopt) {
    // Negative window bits select raw deflate, without the zlib header and checksum, which is the
    // form that follows the block's own header.
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH completes the
    // stream and no output loop is needed.
    Bytes deflated(deflateBound(&stream, payload.size()));
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);

    // The four zeros are a placeholder for the big-endian size written at byte 2. A payload of 100
    // bytes ends up as 11 72 00 00 00 64, followed by the stream.
    Bytes block = { 0x11, 0x72, 0, 0, 0, 0 };
    qztest::PokeBE32(block, 2, expected.value_or(static_cast<uint32_t>(payload.size())));
    block.insert(block.end(), deflated.begin(), deflated.end());
    return block;
}

struct Unzipped {
    Bytes bytes;
    std::string error;
};

Unzipped Unzip(const Bytes& block) {
    // This variable works both ways: it passes the block length in and comes back as the decoded
    // length, which then bounds the copy.
    uint32_t size = static_cast<uint32_t>(block.size());
    try {
        uint8_t* out = QZ64::qz_unzip(block.data(), &size);
        Bytes bytes(out, out + size);
        std::free(out);
        return { bytes, "" };
    } catch (const std::runtime_error& e) {
        return { {}, e.what() };
    }
}

TEST(QzUnzip, InflatesABlock) {
    for (const Bytes& payload : { qztest::TextLikeBytes(10000), qztest::RandomBytes(3000), Bytes { 42 } }) {
        const Unzipped result = Unzip(ZipBlock(payload));
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.bytes, payload);
    }
}

TEST(QzUnzip, AnEmptyBlockYieldsNothingWithoutInflating) {
    // The trailing FF FF is not valid deflate data, so the test would fail if the decoder tried to
    // inflate it. A size of zero still has to give a buffer that can be freed.
    const Bytes block = { 0x11, 0x72, 0, 0, 0, 0, 0xFF, 0xFF };
    uint32_t size = static_cast<uint32_t>(block.size());
    uint8_t* out = QZ64::qz_unzip(block.data(), &size);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(size, 0u);
    std::free(out);
}

struct Refusal {
    const char* name;
    Bytes block;
    std::string error;
};

class QzUnzipRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(QzUnzipRefuses, WithItsMessage) {
    EXPECT_EQ(Unzip(GetParam().block).error, GetParam().error);
}

Bytes Truncated(Bytes block, size_t keep) {
    block.resize(keep);
    return block;
}

// Each block isolates one check. "five_bytes" has the right magic but is one byte short of the
// header, and "too_large" stores 0x00800001, one above the limit, with no stream behind it, so the
// size check has to come before inflating.
INSTANTIATE_TEST_SUITE_P(
    Blocks, QzUnzipRefuses,
    testing::Values(
        Refusal { "five_bytes", { 0x11, 0x72, 0, 0, 0 }, "Input buffer too small" },
        Refusal { "no_magic", { 0x11, 0x73, 0, 0, 0, 1, 0 }, "Input buffer does not have QZ header" },
        Refusal { "six_bytes", { 0x11, 0x72, 0, 0, 0, 9 }, "Decompressed size (0) does not match expected size (9)" },
        Refusal { "too_large",
                  { 0x11, 0x72, 0x00, 0x80, 0x00, 0x01 },
                  "QZZIP expected size too large: 8388609 bytes (compressed: 6)" },
        Refusal { "short_stream", ZipBlock(Bytes(100, 'a'), 200),
                  "Decompressed size (100) does not match expected size (200)" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QzUnzip, AStreamCutShortFailsOnTheSize) {
    // Of the 100 bytes kept, 6 are header and 94 are stream. How much text those yield depends on
    // the compressor, so only the message around that number is compared.
    const std::string error = Unzip(Truncated(ZipBlock(qztest::TextLikeBytes(5000)), 100)).error;
    EXPECT_EQ(error.rfind("Decompressed size (", 0), 0u) << error;
    EXPECT_NE(error.find(") does not match expected size (5000)"), std::string::npos) << error;
}

TEST(QzUnzip, ABrokenStreamNamesTheZlibError) {
    // The first stream byte, 0xFF, announces the reserved deflate block type, so zlib fails before
    // producing output. Both tens in the message are separate facts: the whole block is 10 bytes
    // long, and its header asks for 10.
    Bytes block = { 0x11, 0x72, 0, 0, 0, 10, 0xFF, 0xFF, 0xFF, 0xFF };
    const std::string error = Unzip(block).error;
    EXPECT_EQ(error.rfind("Decompression failed: Z_DATA_ERROR (", 0), 0u) << error;
    EXPECT_NE(error.find(") compressed=10 expected=10 produced=0"), std::string::npos) << error;
}

TEST(QzUnzip, EightMebibytesIsTheLargestBlock) {
    const Unzipped result = Unzip(ZipBlock(qztest::ZeroBytes(0x800000)));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.bytes.size(), 0x800000u);
}

TEST(ZlibErrorName, NamesEveryCode) {
    // Besides zlib's own codes from -6 to 2, the table includes 3 and -7, the neighbours just
    // outside that range.
    const std::vector<std::pair<int, std::string>> names = {
        { 0, "Z_OK" },         { 1, "Z_STREAM_END" },    { 2, "Z_NEED_DICT" },
        { -1, "Z_ERRNO" },     { -2, "Z_STREAM_ERROR" }, { -3, "Z_DATA_ERROR" },
        { -4, "Z_MEM_ERROR" }, { -5, "Z_BUF_ERROR" },    { -6, "Z_VERSION_ERROR" },
        { 3, "UNKNOWN" },      { -7, "UNKNOWN" }
    };
    for (const auto& [code, name] : names) {
        EXPECT_EQ(QZ64::ZlibErrorName(code), name) << code;
    }
}

} // namespace

}  // namespace qz_zip_test
