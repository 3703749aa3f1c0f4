/*
 * Assembles a ROM image in memory: a header, patterned data blocks at fixed offsets, some of them
 * compressed, and an optional file table. The constructor fills mImage and keeps each block's
 * decoded bytes for later comparison, then hashes the finished image. Config uses that hash as its
 * key, which ties it to this image, and Assets describes blocks by offset and decoded size.
 * WriteSourceTree saves two such documents to disk.
 */
#include "support/SyntheticRom.h"

#include "codecs/Mio0.h"
#include "codecs/Yay.h"
#include "support/Files.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <zlib.h>

namespace qztest {

namespace {

void PutBE32(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    image[at] = static_cast<uint8_t>(value >> 24);
    image[at + 1] = static_cast<uint8_t>(value >> 16);
    image[at + 2] = static_cast<uint8_t>(value >> 8);
    image[at + 3] = static_cast<uint8_t>(value);
}

// Throws when a block would run past the image's end. Overlap with another block is not checked,
// so the fixed offsets must leave each block enough room.
void Place(std::vector<uint8_t>& image, size_t at, const std::vector<uint8_t>& bytes) {
    if (at + bytes.size() > image.size()) {
        throw std::logic_error("SyntheticRom: a block does not fit the image");
    }
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// Repetitive bytes that the LZ encoders can shrink, different for each seed.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    static const std::string words = "lantern pebble quill marble note feather egg ";
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++) {
        // Stepping by 7/5 visits letters 0, 1, 2, 4, 5, 7 and so on, and the seed shifts the
        // start. The XOR flips the low bit in one 64-byte stretch, bytes 64 to 127 for seed 1.
        bytes[i] = static_cast<uint8_t>(words[(i * 7 / 5 + seed) % words.size()] ^ (i / 64 == seed % 4 ? 1 : 0));
    }
    return bytes;
}

YAML::Node Asset(const std::string& type, uint32_t offset, size_t size, const std::string& symbol) {
    YAML::Node node;
    node["type"] = type;
    node["offset"] = offset;
    node["size"] = size;
    node["symbol"] = symbol;
    return node;
}

} // namespace

std::vector<uint8_t> MakeZipBlock(const std::vector<uint8_t>& payload) {
    z_stream stream {};
    // Negative window bits give a bare deflate stream, without zlib's header and checksum.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("MakeZipBlock: deflateInit2 failed");
    }
    // deflateBound leaves room for the worst case, so that a single Z_FINISH call can complete.
    std::vector<uint8_t> deflated(deflateBound(&stream, static_cast<uLong>(payload.size())));
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    const int result = deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    // The stream is freed before the result is tested, so that the throw below does not leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("MakeZipBlock: deflate did not finish");
    }
    std::vector<uint8_t> block = { 0x11, 0x72, 0, 0, 0, 0 };
    PutBE32(block, 2, static_cast<uint32_t>(payload.size()));
    block.insert(block.end(), deflated.begin(), deflated.end());
    return block;
}

SyntheticRom::SyntheticRom(const Options& options) : mImage(options.fileTable ? kFileTableImageSize : kImageSize, 0) {
    // Header: the big-endian magic, clock rate, entry point, release, CRC pair, title.
    PutBE32(mImage, 0x00, 0x80371240);
    PutBE32(mImage, 0x04, 0x0000000F);
    PutBE32(mImage, 0x08, 0x80000400);
    PutBE32(mImage, 0x0C, 0x00001449);
    PutBE32(mImage, 0x10, options.crc);
    // The pair's second word is the first one inverted: 0x1A2B3C4D gives 0xE5D4C3B2.
    PutBE32(mImage, 0x14, ~options.crc);
    std::string title = options.title;
    // Pads the title with spaces, or cuts it, to the field's 20 bytes.
    title.resize(20, ' ');
    std::copy(title.begin(), title.end(), mImage.begin() + 0x20);
    mImage[0x3B] = 'N';
    mImage[0x3C] = 'Q';
    mImage[0x3D] = 'Z';
    mImage[0x3E] = static_cast<uint8_t>(options.country);
    mImage[0x3F] = options.version;

    mRaw = Pattern(0x100, 1);
    Place(mImage, kRawOffset, mRaw);
    mSegment = Pattern(0x800, 2);
    Place(mImage, kSegmentOffset, mSegment);

    mMio0Payload = Pattern(0x600, 3);
    Place(mImage, kMio0Offset, QZ64::Mio0Encode(mMio0Payload.data(), static_cast<uint32_t>(mMio0Payload.size())));
    mYay0Payload = Pattern(0x500, 4);
    Place(mImage, kYay0Offset, QZ64::Yay0Encode(mYay0Payload.data(), static_cast<uint32_t>(mYay0Payload.size())));
    mZipPayload = Pattern(0x700, 5);
    const std::vector<uint8_t> zip = MakeZipBlock(mZipPayload);
    mZipBlockSize = static_cast<uint32_t>(zip.size());
    Place(mImage, kZipOffset, zip);

    if (options.fileTable) {
        // Eight words fill 0x40 to 0x5F, just past the header and well before kRawOffset.
        const uint32_t entries[] = { 0, 0, 0x1050, 0, 0x1050, 0x1050, kFileTableImageSize, 0 };
        for (size_t i = 0; i < std::size(entries); i++) {
            PutBE32(mImage, kFileTableOffset + i * 4, entries[i]);
        }
    }

    // This comes last: a byte changed afterwards would leave the hash, and so Config's key,
    // belonging to a different image.
    mSha1 = sha1::HashHex(mImage.data(), mImage.size());
}

YAML::Node SyntheticRom::Config() const {
    YAML::Node settings;
    settings["output"]["binary"] = "test.v2k";
    YAML::Node entry;
    entry["name"] = "Synthetic test ROM";
    entry["path"] = "yaml";
    entry["segments"].push_back(kSegmentOffset);
    entry["config"] = settings;
    YAML::Node config;
    config[mSha1] = entry;
    return config;
}

YAML::Node SyntheticRom::Assets(const std::string& type) const {
    YAML::Node assets;
    assets["raw"] = Asset(type, kRawOffset, mRaw.size(), "test_raw");
    // The top byte is the segment number and the rest the offset within it, so this stands for the
    // start of the segment that Config lists at kSegmentOffset.
    assets["segment"] = Asset(type, 0x01000000, mSegment.size(), "test_segment");
    // The offset is that of the packed block, while the size is the decoded length, 0x600 here.
    assets["mio0"] = Asset(type, kMio0Offset, mMio0Payload.size(), "test_mio0");
    assets["mio0"]["mio0"] = true;
    assets["zip"] = Asset(type, kZipOffset, mZipPayload.size(), "test_zip");
    assets["zip"]["qzzip"] = true;
    assets["zip"]["compressed_size"] = mZipBlockSize;
    return assets;
}

void SyntheticRom::WriteSourceTree(const std::filesystem::path& source, const YAML::Node& config,
                                   const YAML::Node& assets) {
    // The folder name has to equal the "path" that Config writes.
    std::filesystem::create_directories(source / "yaml");
    WriteFile(source / "config.yml", YAML::Dump(config));
    WriteFile(source / "yaml" / "assets.yaml", YAML::Dump(assets));
}

} // namespace qztest
