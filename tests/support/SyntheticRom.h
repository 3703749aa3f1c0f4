#pragma once
// A small ROM image of the console's cartridge layout, made in code, for extractor
// tests: big-endian header (CRC at 0x10, title at 0x20, country at 0x3E, version at
// 0x3F), plain bytes, one segment of data, an MIO0 block and a Yay0 block made by the
// extractor's own encoders, and one of the game's zip blocks; together with its
// "config.yml" (keyed by the image's SHA-1) and an asset description file that
// describes those blocks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace qztest {

class SyntheticRom {
  public:
    struct Options {
        std::string title = "QUORVANE TEST";
        char country = 'E';
        uint8_t version = 0;
        uint32_t crc = 0x1A2B3C4D;
        // A file table at kFileTableOffset, as ROMs whose files the extractor
        // decompresses before reading them: the boot area, then one stored file from
        // 0x1050 to the end of the image (which then covers the boot checksum's area).
        bool fileTable = false;
    };

    // Where the image keeps its data.
    static constexpr uint32_t kRawOffset = 0x1000;
    static constexpr uint32_t kSegmentOffset = 0x10000; // segment 1
    static constexpr uint32_t kMio0Offset = 0x12000;
    static constexpr uint32_t kYay0Offset = 0x14000;
    static constexpr uint32_t kZipOffset = 0x16000;
    static constexpr uint32_t kImageSize = 0x20000;
    static constexpr uint32_t kFileTableOffset = 0x40;
    static constexpr uint32_t kFileTableImageSize = 0x101100;

    SyntheticRom() : SyntheticRom(Options {}) {}
    explicit SyntheticRom(const Options& options);

    const std::vector<uint8_t>& Image() const { return mImage; }
    // The image's SHA-1, 40 lower-case hexadecimal digits.
    const std::string& Sha1() const { return mSha1; }

    // What each block holds once decoded.
    const std::vector<uint8_t>& RawBytes() const { return mRaw; }
    const std::vector<uint8_t>& SegmentBytes() const { return mSegment; }
    const std::vector<uint8_t>& Mio0Payload() const { return mMio0Payload; }
    const std::vector<uint8_t>& Yay0Payload() const { return mYay0Payload; }
    const std::vector<uint8_t>& ZipPayload() const { return mZipPayload; }
    uint32_t ZipBlockSize() const { return mZipBlockSize; }

    // "config.yml": one entry under Sha1() with "path" "yaml", segment 1 and a
    // "config" block naming the archive "test.v2k".
    YAML::Node Config() const;
    // The asset description file: four assets of the given type ("raw", "segment",
    // "mio0", "zip") over the blocks above, each with "offset", "size" and "symbol".
    YAML::Node Assets(const std::string& type) const;

    // Writes config.yml and yaml/assets.yaml below source.
    static void WriteSourceTree(const std::filesystem::path& source, const YAML::Node& config,
                                const YAML::Node& assets);

  private:
    std::vector<uint8_t> mImage;
    std::string mSha1;
    std::vector<uint8_t> mRaw;
    std::vector<uint8_t> mSegment;
    std::vector<uint8_t> mMio0Payload;
    std::vector<uint8_t> mYay0Payload;
    std::vector<uint8_t> mZipPayload;
    uint32_t mZipBlockSize = 0;
};

// A game zip block: 0x11 0x72, the payload's size (big-endian), the payload deflated raw.
std::vector<uint8_t> MakeZipBlock(const std::vector<uint8_t>& payload);

} // namespace qztest
