#pragma once
// How factories obtain an asset's bytes: where the asset lies (a ROM offset, a
// segmented address, or an address inside a file loaded at a fixed address), how it
// is stored (plain, inside a compressed file, or as a compressed block of its own),
// decoded once per run into a process-wide cache keyed by ROM offset. The segment
// tables and the current file's decoding state come from the driver (DriverState.h).
// Every result stays inside its buffer: sizes past the data are clamped with a
// warning, blocks that do not add up fail the asset (ByteFault.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

enum class CompressionType : uint32_t {
    None = 0,
    MIO0 = 1,
    YAY0 = 2,
    YAY1 = 3,
    YAZ0 = 4,
    QZZIP = 5, // the game's zip blocks (codecs/QzZip.h)
};

// One decoded block: a malloc buffer released with the record.
struct DecompressedData {
    DecompressedData(uint8_t* bytes, size_t count) : data(bytes), size(count) {}
    ~DecompressedData();
    DecompressedData(const DecompressedData&) = delete;
    DecompressedData& operator=(const DecompressedData&) = delete;

    uint8_t* data;
    size_t size;
};

// An asset's bytes: size bytes from data, inside segment (the decoded block that
// holds them, kept alive by the chunk) or, when segment is null, inside the ROM
// buffer given to AutoDecode.
struct DataChunk {
    std::shared_ptr<DecompressedData> segment;
    const uint8_t* data;
    size_t size;
};

class Decompressor {
  public:
    // The bytes of the asset described by node ("offset"; optional "size", "mio0",
    // "tkmk00" with "alpha", "width", "height", "qzzip" with "compressed_size").
    // size is the caller's byte count when it knows one; the node's "size" wins.
    static DataChunk AutoDecode(YAML::Node& node, std::vector<uint8_t>& buffer,
                                std::optional<size_t> size = std::nullopt);

    // The decoded block at offset, from the cache when there. With bypassCache the
    // block is decoded for the caller alone (a private buffer) and the cache is
    // neither read nor changed. Failures throw std::runtime_error.
    static std::shared_ptr<DecompressedData> Decode(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                    CompressionType type, uint32_t compressedSize = 0,
                                                    bool bypassCache = false);

    // The TKMK00 image at offset (outSize = width x height x 2), cached like Decode.
    static std::shared_ptr<DecompressedData> DecodeTKMK00(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                          uint32_t outSize, uint32_t alpha);

    // The compression named by the four bytes at offset; None at offset 0.
    static CompressionType GetCompressionType(const std::vector<uint8_t>& buffer, uint32_t offset);

    // The ROM offset of an address, or with baseAddress the ROM offset of the file or
    // segment that holds it. An address in a segment that no table knows is logged
    // and fails (std::runtime_error).
    static uint32_t TranslateAddr(uint32_t address, bool baseAddress = false);

    // True for an address in 0x01000000-0x1FFFFFFF whose segment a table knows; an
    // unknown segment there is logged.
    static bool IsSegmented(uint32_t address);

    // Empties the cache. Chunks and blocks handed out earlier stay valid.
    static void ClearCache();
};

} // namespace QZ64
