/*
 * Unpacks a ROM whose files lie behind a file table into one flat image. The table is found by its
 * known first entry, then walked entry by entry: each file is cut from the ROM, decoded when it is
 * packed, copied to its target, and its entry is rewritten to describe the stored copy. The image
 * grows as files land in it, so the boot checksum is computed last, over the finished bytes.
 */
#include "codecs/RomAssetTable.h"

#include "bytestream/ByteFields.h"
#include "streams/BinaryReader.h"
#include "utils/ByteFault.h"
#include "utils/Decompressor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace QZ64 {

namespace {

constexpr size_t kEntrySize = 16;
constexpr std::array<uint8_t, kEntrySize> kBootEntry1050 = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x50, 0, 0, 0, 0 };
constexpr std::array<uint8_t, kEntrySize> kBootEntry1060 = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x60, 0, 0, 0, 0 };

constexpr uint32_t kChecksumSeed = 0xF8CA4DDC;
constexpr size_t kChecksumStart = 0x1000;
constexpr size_t kChecksumWords = 0x40000;
constexpr size_t kChecksumEnd = kChecksumStart + kChecksumWords * 4;
// How many times its ROM's size (or the checksummed area, for smaller ROMs) a
// decompressed image may grow to.
constexpr size_t kMaxImageGrowth = 8;

// Tries every byte offset, assuming no alignment, and takes the first match. Writing the bound as
// a sum keeps it from wrapping when the ROM is shorter than one entry.
size_t FindFileTable(const std::vector<uint8_t>& rom) {
    for (size_t i = 0; i + kEntrySize < rom.size(); i++) {
        if (std::memcmp(&rom[i], kBootEntry1050.data(), kEntrySize) == 0 ||
            std::memcmp(&rom[i], kBootEntry1060.data(), kEntrySize) == 0) {
            return i;
        }
    }
    throw std::runtime_error("Failed to find file table");
}

// Feeds each word into six 32-bit accumulators that start from one seed and wrap freely. The
// results go to 0x10 and 0x14, below the 0x1000 where summing starts, so storing them does not
// change the checksum.
void WriteBootChecksum(std::vector<uint8_t>& image) {
    if (image.size() < kChecksumEnd) {
        ThrowByteFault(fmt::format("[RomAssetTable] The decompressed image ends at 0x{:X}, before the end 0x{:X} of "
                                   "the checksummed area",
                                   image.size(), kChecksumEnd));
    }
    uint32_t t1 = kChecksumSeed, t2 = kChecksumSeed, t3 = kChecksumSeed;
    uint32_t t4 = kChecksumSeed, t5 = kChecksumSeed, t6 = kChecksumSeed;
    for (size_t i = 0; i < kChecksumWords; i++) {
        const uint32_t d = Bytestream::LoadBigEndian<uint32_t>(&image[kChecksumStart + i * 4]);
        // Counts the carries out of t6: an unsigned sum wrapped if it comes out below its old
        // value, as 0xFFFFFFFF + 2 = 1 does.
        if (t6 + d < t6) {
            t4++;
        }
        t6 += d;
        t3 ^= d;
        const uint32_t r = std::rotl(d, static_cast<int>(d & 31));
        t5 += r;
        // t6 already includes d here, while the comparison uses t2 as the previous word left it;
        // reordering these steps changes the checksum.
        t2 ^= t2 > d ? r : t6 ^ d;
        t1 += t5 ^ d;
    }
    Bytestream::StoreBigEndian<uint32_t>(&image[0x10], t6 ^ t4 ^ t3);
    Bytestream::StoreBigEndian<uint32_t>(&image[0x14], t5 ^ t2 ^ t1);
}

} // namespace

std::vector<uint8_t> DecompressRomAssetTable(std::vector<uint8_t> rom) {
    QLN::BinaryReader reader(reinterpret_cast<const char*>(rom.data()), rom.size());
    reader.SetEndianness(QLN::Big);
    // The image is built in place, as long as the furthest byte written; it may not
    // outgrow a fixed multiple of the ROM, so that a crafted table cannot claim
    // gigabytes.
    const size_t limit = std::max(rom.size(), kChecksumEnd) * kMaxImageGrowth;
    std::vector<uint8_t> image = { 0x80 };
    // Grows the image when needed, filling any gap with zeros. It checks no limit itself, so the
    // caller must do that first.
    const auto place = [&](size_t at, const uint8_t* bytes, size_t count) {
        if (at + count > image.size()) {
            image.resize(at + count, 0);
        }
        std::copy(bytes, bytes + count, image.begin() + static_cast<std::ptrdiff_t>(at));
    };

    const size_t table = FindFileTable(rom);
    for (size_t h = table;; h += kEntrySize) {
        if (h > INT32_MAX - kEntrySize) {
            ThrowByteFault(fmt::format("[RomAssetTable] The file table runs past 0x{:X}", h));
        }
        reader.Seek(static_cast<int32_t>(h), QLN::SeekOrigin::Start);
        const uint32_t target = reader.ReadUInt32();
        const uint32_t start = reader.ReadUInt32();
        const uint32_t end = reader.ReadUInt32();
        const uint32_t flag = reader.ReadUInt32();
        // Both fields are tested because the first entry also has target 0; its nonzero end keeps
        // the walk going.
        if (target == 0 && end == 0) {
            break;
        }
        // Has to come before the range check, whose unsigned end - start would wrap.
        if (end < start) {
            ThrowByteFault(
                fmt::format("[RomAssetTable] Entry at 0x{:X} ends at 0x{:X}, below its start 0x{:X}", h, end, start));
        }
        if (!FitsIn(start, end - start, rom.size())) {
            ThrowByteFault(fmt::format("[RomAssetTable] Entry at 0x{:X} reads 0x{:X}-0x{:X}, past the ROM's 0x{:X} "
                                       "bytes",
                                       h, start, end, rom.size()));
        }
        std::vector<uint8_t> bytes(rom.begin() + start, rom.begin() + end);
        if (flag == 1) {
            const auto decoded = Decompressor::Decode(bytes, 0, CompressionType::MIO0, 0, true);
            bytes.assign(decoded->data, decoded->data + decoded->size);
        } else if (flag != 0) {
            throw std::runtime_error("Invalid compression flag. There may be a problem with your ROM.");
        }
        // Uses the size after decoding, not end - start. The sum is 64-bit, so target 0xFFFFFFF0
        // plus 0x20 bytes is seen as 0x100000010 and not as 0x10.
        const uint64_t targetEnd = static_cast<uint64_t>(target) + bytes.size();
        if (targetEnd > limit || h + kEntrySize > limit) {
            ThrowByteFault(fmt::format("[RomAssetTable] Entry at 0x{:X} would end at 0x{:X}, past the 0x{:X} bytes "
                                       "a ROM of 0x{:X} bytes may decompress to",
                                       h, targetEnd, limit, rom.size()));
        }
        place(target, bytes.data(), bytes.size());
        uint8_t entry[12];
        Bytestream::StoreBigEndian<uint32_t>(entry, target);
        Bytestream::StoreBigEndian<uint32_t>(entry + 4, static_cast<uint32_t>(targetEnd));
        Bytestream::StoreBigEndian<uint32_t>(entry + 8, 0);
        // Leaves the entry's first word, the target, alone and sets start, end and flag. It
        // follows the file's own copy, so a file that contains the table cannot put its old entry
        // back.
        place(h + 4, entry, sizeof(entry));
    }

    WriteBootChecksum(image);
    return image;
}

} // namespace QZ64
