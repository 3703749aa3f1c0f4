/*
 * Finds an asset's bytes in the ROM and decompresses them when needed. AutoDecode is the main
 * path: it translates the node's address, picks the codec from the node's own keys or else from
 * the driver's state for the file, decodes through the cache, and returns a chunk cut to the
 * requested size. Decoded blocks are shared between the cache and the chunks, so clearing the
 * cache does not pull memory away from a chunk in use. Bad offsets, failed decodes and unknown
 * segments throw, while oversized requests are cut with a warning.
 */
#include "utils/Decompressor.h"

#include "Companion.h"
#include "codecs/Mio0.h"
#include "codecs/QzZip.h"
#include "codecs/Tkmk00.h"
#include "codecs/Yay.h"
#include "codecs/Yaz0.h"
#include "utils/ByteFault.h"
#include "utils/DriverState.h"
#include "utils/ExtractorLog.h"
#include "utils/SegmentAddress.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace QZ64 {

namespace {

// Guards sCache and is held just for the lookup, the store or the clear, not while a block is
// decoded. Two threads that miss on the same offset may therefore both decode it.
std::mutex sCacheMutex;
// Keyed by the block's offset in the buffer, which says nothing about which buffer it was; entries
// belong to one buffer until ClearCache runs.
std::unordered_map<uint32_t, std::shared_ptr<DecompressedData>> sCache;

std::shared_ptr<DecompressedData> FindCached(uint32_t offset) {
    std::lock_guard lock(sCacheMutex);
    const auto found = sCache.find(offset);
    // Returns a shared owner, so the block stays alive after the lock is released even if the
    // cache is cleared.
    return found != sCache.end() ? found->second : nullptr;
}

void StoreCached(uint32_t offset, std::shared_ptr<DecompressedData> block) {
    std::lock_guard lock(sCacheMutex);
    // A second store at the same offset replaces the entry; holders of the earlier block keep
    // theirs.
    sCache[offset] = std::move(block);
}

// The bytes from offset to the end of the buffer; an offset past the end fails.
size_t BytesFrom(const std::vector<uint8_t>& buffer, uint32_t offset) {
    // Compared before subtracting, as the unsigned difference would wrap. An offset equal to the
    // size passes and leaves 0 bytes.
    if (offset > buffer.size()) {
        ThrowByteFault(fmt::format("[Decompressor] Block at 0x{:X} lies past the end of the data (0x{:X} bytes)",
                                   offset, buffer.size()));
    }
    return buffer.size() - offset;
}

// Decodes one block whose compressed length is not known: the codec gets everything up to the end
// of the buffer and finds the size in the block. MIO0 needs its output allocated here from the
// header's size, while the other codecs return their own buffer and set size.
std::shared_ptr<DecompressedData> DecodeLzBlock(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                CompressionType type) {
    const size_t available = BytesFrom(buffer, offset);
    const uint8_t* block = buffer.data() + offset;
    uint32_t size = 0;
    uint8_t* decoded = nullptr;
    switch (type) {
        case CompressionType::MIO0: {
            Mio0Header header;
            if (Mio0ReadHeader(block, available, &header) == 0) {
                throw std::runtime_error("Failed to decode MIO0 header");
            }
            // At least one byte is requested because malloc(0) may return null, which the next
            // test would take for a failed allocation.
            decoded = static_cast<uint8_t*>(std::malloc(std::max<size_t>(header.decodedSize, 1)));
            if (decoded == nullptr || Mio0Decode(block, available, decoded, header.decodedSize, nullptr) < 0) {
                // Also reached when the allocation failed; free accepts null.
                std::free(decoded);
                throw std::runtime_error("Failed to decode MIO0");
            }
            size = header.decodedSize;
            break;
        }
        case CompressionType::YAY0:
            decoded = Yay0Decode(block, available, &size);
            if (decoded == nullptr) {
                throw std::runtime_error("Failed to decode YAY0");
            }
            break;
        case CompressionType::YAY1:
            decoded = Yay1Decode(block, available, &size);
            if (decoded == nullptr) {
                throw std::runtime_error("Failed to decode YAY1");
            }
            break;
        case CompressionType::YAZ0:
            decoded = Yaz0Decode(block, available, &size);
            if (decoded == nullptr) {
                throw std::runtime_error("Failed to decode YAZ0");
            }
            break;
        default:
            throw std::runtime_error("Unknown compression type");
    }
    // Ownership of the raw buffer passes to DecompressedData, whose destructor frees it.
    return std::make_shared<DecompressedData>(decoded, size);
}

// Unlike the other codecs, this one needs the compressed size from the caller. The range check
// sits inside the try so that its error also gains the ROM offset and compressed size on the way
// out.
std::shared_ptr<DecompressedData> DecodeZipBlock(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                 uint32_t compressedSize) {
    try {
        if (compressedSize > BytesFrom(buffer, offset)) {
            ThrowByteFault(fmt::format("[Decompressor] Zip block at 0x{:X} of 0x{:X} bytes runs past the end of the "
                                       "data (0x{:X} bytes)",
                                       offset, compressedSize, buffer.size()));
        }
        // Goes in as the compressed length; after the call it is used as the decoded length.
        uint32_t size = compressedSize;
        uint8_t* decoded = qz_unzip(buffer.data() + offset, &size);
        if (decoded == nullptr) {
            throw std::runtime_error("qz_unzip returned null");
        }
        return std::make_shared<DecompressedData>(decoded, size);
    } catch (const std::exception& e) {
        throw std::runtime_error(
            fmt::format("{} (ROM offset 0x{:X} compressed size 0x{:X})", e.what(), offset, compressedSize));
    }
}

std::string MissingSegmentText(uint32_t segment) {
    return fmt::format("Segment data missing from game config\nPlease add an entry for segment {}", segment);
}

// The size to hand out: the node's "size", else the caller's, else all that is
// available; a larger request is cut to the available bytes with a warning made by warn.
template <typename Warn>
size_t RequestedSize(YAML::Node& node, std::optional<size_t> callerSize, size_t available, Warn warn) {
    // Kept in 64 bits, and empty when nobody asked for a size, so that a request for 0 bytes
    // differs from no request.
    std::optional<uint64_t> requested;
    if (const auto given = FindYamlEntry(node, "size")) {
        requested = ReadYamlNumber<uint64_t>(*given);
    } else if (callerSize) {
        requested = *callerSize;
    }
    if (!requested) {
        return available;
    }
    // With 0x100 bytes available, a request for 0x180 warns and yields 0x100, and one for 0x80
    // yields 0x80. Past this test the value fits size_t.
    if (*requested > available) {
        warn(*requested);
        return available;
    }
    return static_cast<size_t>(*requested);
}

} // namespace

DecompressedData::~DecompressedData() {
    // Matches malloc, so data must come from the malloc family and not from new.
    std::free(data);
}

// A hit is returned without looking at type or compressedSize, so callers must describe the same
// offset in the same way each time. With bypassCache the block is neither looked up nor stored,
// and the caller gets a decode of its own.
std::shared_ptr<DecompressedData> Decompressor::Decode(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                       CompressionType type, uint32_t compressedSize,
                                                       bool bypassCache) {
    if (!bypassCache) {
        if (auto cached = FindCached(offset)) {
            return cached;
        }
    }
    // Only QZZIP uses compressedSize. A failing decode throws here, before the store, so failures
    // are not cached.
    std::shared_ptr<DecompressedData> decoded = type == CompressionType::QZZIP
                                                    ? DecodeZipBlock(buffer, offset, compressedSize)
                                                    : DecodeLzBlock(buffer, offset, type);
    if (!bypassCache) {
        StoreCached(offset, decoded);
    }
    return decoded;
}

// Shares the cache with Decode, with the same key. The image header is checked against outSize
// before anything is allocated, because the output and hint buffers are sized from outSize.
std::shared_ptr<DecompressedData> Decompressor::DecodeTKMK00(const std::vector<uint8_t>& buffer, uint32_t offset,
                                                             uint32_t outSize, uint32_t alpha) {
    if (auto cached = FindCached(offset)) {
        return cached;
    }
    const size_t available = BytesFrom(buffer, offset);
    const uint8_t* block = buffer.data() + offset;
    Tkmk00Header header;
    if (Tkmk00ReadHeader(block, available, &header) == 0) {
        throw std::runtime_error("Failed to decode TKMK00");
    }
    if (header.width == 0 || header.height == 0) {
        ThrowByteFault(fmt::format("[TKMK00] The block's {}x{} image is empty", header.width, header.height));
    }
    // Two bytes per pixel, multiplied in 64 bits: a 32x32 image must come with outSize 0x800.
    if (static_cast<uint64_t>(header.width) * header.height * 2 != outSize) {
        ThrowByteFault(fmt::format("[TKMK00] The block's {}x{} image disagrees with the asset's 0x{:X} bytes",
                                   header.width, header.height, outSize));
    }
    // Working memory for the decoder, one byte per pixel, released on return; a 0x800-byte image
    // gets 0x400.
    std::vector<uint8_t> hints(outSize / 2);
    uint8_t* out = static_cast<uint8_t*>(std::malloc(std::max<size_t>(outSize, 1)));
    if (out == nullptr || Tkmk00Decode(block, available, hints.data(), out, outSize, alpha) == 0) {
        std::free(out);
        throw std::runtime_error("Failed to decode TKMK00");
    }
    auto decoded = std::make_shared<DecompressedData>(out, outSize);
    // Stored only once the decode has succeeded.
    StoreCached(offset, decoded);
    return decoded;
}

// Tells the codec from the four bytes at offset and answers None when they match nothing, so
// uncompressed data is a normal result and not an error.
CompressionType Decompressor::GetCompressionType(const std::vector<uint8_t>& buffer, uint32_t offset) {
    // Offset 0 counts as no compression, without reading the buffer.
    if (offset == 0) {
        return CompressionType::None;
    }
    // The whole magic must fit before memcmp reads it: in 0x10 bytes of data offset 0xC passes and
    // 0xD does not.
    if (!FitsIn(offset, 4, buffer.size())) {
        KINDREL_LOG_WARN("No compression magic fits at 0x{:X}: the data ends at 0x{:X}", offset, buffer.size());
        return CompressionType::None;
    }
    const char* magic = reinterpret_cast<const char*>(buffer.data() + offset);
    if (std::memcmp(magic, "MIO0", 4) == 0) {
        return CompressionType::MIO0;
    }
    // Both magics lead to the same decoder.
    if (std::memcmp(magic, "Yay0", 4) == 0 || std::memcmp(magic, "PERS", 4) == 0) {
        return CompressionType::YAY0;
    }
    if (std::memcmp(magic, "Yay1", 4) == 0) {
        return CompressionType::YAY1;
    }
    if (std::memcmp(magic, "Yaz0", 4) == 0) {
        return CompressionType::YAZ0;
    }
    return CompressionType::None;
}

// Maps an address to a ROM offset. With baseAddress it gives the start of the containing file or
// mapping, without it the position of the address itself; AutoDecode needs both to find a
// compressed file and the place inside its output. An address that no rule covers is taken as a
// ROM offset already.
uint32_t Decompressor::TranslateAddr(uint32_t address, bool baseAddress) {
    DriverState& state = GetDriverState();
    if (IsSegmentedOrVirtual(address)) {
        const uint32_t inFile = InFileOffset(address);
        const uint8_t segment = static_cast<uint8_t>(SegmentOf(address));
        // Asked first, so a segment found here hides any range that GetSegmentOffset would give.
        if (const auto start = state.FindSegment(segment)) {
            return baseAddress ? *start : *start + inFile;
        }
        if (const auto range = state.GetSegmentOffset(segment)) {
            // For a range of 0x1000 and 0x200 and an in-file offset of 0x30, the base is 0x1000
            // and the full address 0x1230.
            return baseAddress ? range->first : range->first + range->second + inFile;
        }
        KINDREL_LOG_ERROR("{}", MissingSegmentText(segment));
        throw std::runtime_error(MissingSegmentText(segment));
    }
    // The comparison keeps the subtraction from wrapping. With a fixed address of 0x400 at ROM
    // offset 0x1000, address 0x500 gives 0x1100, or 0x1000 as base.
    if (const auto fixed = state.GetFixedAddress(); fixed && address >= fixed->address) {
        return baseAddress ? fixed->romOffset : fixed->romOffset + (address - fixed->address);
    }
    return address;
}

// True only for a segment address whose segment is configured. An unknown segment is logged and
// answered with false, where TranslateAddr throws for it.
bool Decompressor::IsSegmented(uint32_t address) {
    if (!IsSegmentAddress(address)) {
        return false;
    }
    DriverState& state = GetDriverState();
    const uint8_t segment = static_cast<uint8_t>(SegmentOf(address));
    if (state.FindSegment(segment) || state.GetSegmentOffset(segment)) {
        return true;
    }
    KINDREL_LOG_ERROR("{}", MissingSegmentText(segment));
    return false;
}

// Drops the cache's references; a block still held by a chunk is freed when the last holder lets
// go.
void Decompressor::ClearCache() {
    std::lock_guard lock(sCacheMutex);
    sCache.clear();
}

// The result either shares ownership of a decoded block or points straight into buffer. A
// compression key on the node takes precedence over the file's compression type, and among the
// keys the order is mio0, tkmk00, qzzip.
DataChunk Decompressor::AutoDecode(YAML::Node& node, std::vector<uint8_t>& buffer, std::optional<size_t> size) {
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    DriverState& state = GetDriverState();
    const uint32_t type = state.GetCompressionType();
    // The base locates the compressed file, the full address an asset that is compressed on its
    // own or not at all; for an address that no mapping covers the two are equal.
    const uint32_t fileOffset = TranslateAddr(offset, true);
    const uint32_t romOffset = TranslateAddr(offset, false);
    const uint32_t inFile = InFileOffset(offset);

    // The asset is a block of its own at romOffset, so the chunk starts at the first decoded byte
    // and no in-file offset is added.
    if (HasYamlEntry(node, "mio0")) {
        auto decoded = Decode(buffer, romOffset, CompressionType::MIO0);
        const size_t length = RequestedSize(node, size, decoded->size, [&](uint64_t requested) {
            KINDREL_LOG_WARN("Requested size 0x{:X} exceeds decoded MIO0 asset size 0x{:X} at offset 0x{:X}. Reducing to "
                        "available size.",
                        requested, decoded->size, inFile);
        });
        // Taken before the return, since the move into the chunk empties decoded first.
        const uint8_t* data = decoded->data;
        return { std::move(decoded), data, length };
    }

    if (HasYamlEntry(node, "tkmk00")) {
        const uint32_t alpha = GetRequiredYamlValue<uint32_t>(node, "alpha");
        const uint32_t width = GetRequiredYamlValue<uint32_t>(node, "width");
        const uint32_t height = GetRequiredYamlValue<uint32_t>(node, "height");
        // Widened before multiplying, so 65536x32768 gives 0x100000000 and is caught by the limit
        // below instead of wrapping to 0.
        const uint64_t outSize = static_cast<uint64_t>(width) * height * 2;
        if (outSize == 0) {
            ThrowByteFault(fmt::format("[TKMK00] A {}x{} image is empty", width, height));
        }
        if (outSize > UINT32_MAX) {
            ThrowByteFault(fmt::format("[TKMK00] A {}x{} image is larger than any texture", width, height));
        }
        auto decoded = DecodeTKMK00(buffer, romOffset, static_cast<uint32_t>(outSize), alpha);
        const size_t length = RequestedSize(node, size, decoded->size, [&](uint64_t requested) {
            KINDREL_LOG_WARN("Requested size 0x{:X} exceeds decoded TKMK00 asset size 0x{:X} at offset 0x{:X}. Reducing "
                        "to available size.",
                        requested, decoded->size, romOffset);
        });
        const uint8_t* data = decoded->data;
        return { std::move(decoded), data, length };
    }

    if (HasYamlEntry(node, "qzzip")) {
        // Required here, because the zip decoder is told how many bytes to read.
        const uint32_t compressedSize = GetRequiredYamlValue<uint32_t>(node, "compressed_size");
        auto decoded = Decode(buffer, romOffset, CompressionType::QZZIP, compressedSize);
        const size_t length = RequestedSize(node, size, decoded->size, [&](uint64_t requested) {
            KINDREL_LOG_WARN("Requested size 0x{:X} exceeds decoded QZZIP asset size 0x{:X} at offset 0x{:X}. Reducing "
                        "to available size.",
                        requested, decoded->size, romOffset);
        });
        const uint8_t* data = decoded->data;
        return { std::move(decoded), data, length };
    }

    // No key on the node names a codec, so the file as a whole decides.
    switch (static_cast<CompressionType>(type)) {
        case CompressionType::None: {
            size_t start = romOffset;
            // An offset past the end becomes an empty range at the end, which keeps the
            // subtraction below from wrapping; the caller gets 0 bytes and a warning instead of an
            // exception.
            if (start > buffer.size()) {
                KINDREL_LOG_WARN("AutoDecode: offset 0x{:X} lies past file size 0x{:X}; clamping to empty segment",
                            romOffset, buffer.size());
                start = buffer.size();
            }
            const size_t available = buffer.size() - start;
            const size_t length = RequestedSize(node, size, available, [&](uint64_t requested) {
                KINDREL_LOG_WARN("Requested size 0x{:X} exceeds available asset size 0x{:X} at offset 0x{:X}. Reducing to "
                            "available size.",
                            requested, available, romOffset);
            });
            // There is no owner: the chunk points into the caller's buffer and is valid only while
            // that buffer lives and is not resized.
            return { nullptr, buffer.data() + start, length };
        }
        case CompressionType::MIO0:
        case CompressionType::YAY0:
        case CompressionType::YAY1:
        case CompressionType::YAZ0: {
            // Decoded from the file's start, so assets of one file share a single cached block and
            // differ only in where they start in it.
            auto decoded = Decode(buffer, fileOffset, static_cast<CompressionType>(type));
            // The position counts in decoded bytes. In-file offset 0x40 in a 0x100-byte block
            // leaves 0xC0, so a "size" of 0x200 is cut to 0xC0.
            size_t start = inFile;
            if (start > decoded->size) {
                KINDREL_LOG_WARN("AutoDecode: offset 0x{:X} lies past decoded size 0x{:X}; clamping to empty segment",
                            inFile, decoded->size);
                start = decoded->size;
            }
            const size_t available = decoded->size - start;
            const size_t length = RequestedSize(node, size, available, [&](uint64_t requested) {
                KINDREL_LOG_WARN("Requested size 0x{:X} exceeds decoded asset size 0x{:X} at offset 0x{:X}. Reducing to "
                            "available size.",
                            requested, available, fileOffset);
            });
            const uint8_t* data = decoded->data + start;
            return { std::move(decoded), data, length };
        }
        case CompressionType::QZZIP: {
            // The compressed length comes from the driver's state for the file here, not from the
            // node as with the "qzzip" key.
            const auto compressedSize = state.GetCompressedSize();
            if (!compressedSize) {
                throw std::runtime_error("Auto decode missing file compressed size.");
            }
            auto decoded = Decode(buffer, fileOffset, CompressionType::QZZIP, *compressedSize);
            // Taken as the distance between the two translations, so it includes a range's second
            // part: in-file offset 0x30 in a range of 0x1000 and 0x200 gives 0x230.
            size_t offsetFromFile = romOffset - fileOffset;
            if (offsetFromFile > decoded->size) {
                KINDREL_LOG_WARN("AutoDecode QZZIP: offset 0x{:X} lies past decoded size 0x{:X}; clamping to empty segment",
                            offsetFromFile, decoded->size);
                offsetFromFile = decoded->size;
            }
            const size_t available = decoded->size - offsetFromFile;
            const size_t length = RequestedSize(node, size, available, [&](uint64_t requested) {
                KINDREL_LOG_WARN("AutoDecode QZZIP: requested size 0x{:X} exceeds available 0x{:X}; reducing", requested,
                            available);
            });
            KINDREL_LOG_INFO("AutoDecode QZZIP: offset=0x{:X} fileOffset=0x{:X} offsetFromFile=0x{:X} compSize=0x{:X} "
                        "decodedSize=0x{:X} segSize=0x{:X}",
                        offset, fileOffset, offsetFromFile, *compressedSize, decoded->size, length);
            const uint8_t* data = decoded->data + offsetFromFile;
            return { std::move(decoded), data, length };
        }
        // Reached for a type without a file-wide decoder here, so a new codec needs its own case
        // above.
        default:
            throw std::runtime_error("Auto decode could not find a supported compression type.");
    }
}

} // namespace QZ64
