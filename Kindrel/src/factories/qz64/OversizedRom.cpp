// The patched code overlay, the oversize classes and the relocated game-data block.
#include "bytestream/ByteFields.h"
#include "codecs/QzZip.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace QZ64 {

namespace {

// 16 MiB; an image of exactly this size still counts as not oversized.
constexpr uint64_t kVanillaRomSize = 0x1000000;

// ROM offsets of the 16-bit halves of the overlay address in the boot code's lui/addiu
// pairs, in the order they are tried.
constexpr std::array<std::pair<uint32_t, uint32_t>, 9> kOverlayAddressPairs = { {
    { 0x107E, 0x1086 },
    { 0x2872, 0x287A },
    { 0x287E, 0x2886 },
    { 0x288A, 0x2892 },
    { 0x2896, 0x289A },
    { 0x28EA, 0x28F2 },
    { 0x28F6, 0x28FE },
    { 0x2902, 0x290A },
    { 0x290E, 0x2912 },
} };

// The inflated size a zip block header at offset announces, when one is there.
std::optional<uint32_t> BlockHeaderSize(const std::vector<uint8_t>& rom, uint64_t offset) {
    // The header takes six bytes: 0x11, 0x72, then the inflated size as a big-endian 32-bit
    // number. The length test comes first so that no byte is read past the image.
    if (offset + 6 > rom.size() || rom[offset] != 0x11 || rom[offset + 1] != 0x72) {
        return std::nullopt;
    }
    return Bytestream::LoadBigEndian<uint32_t>(rom.data() + offset + 2);
}

} // namespace

// The size in the header is the check on the result: a block that inflates to any other length is
// refused, as is one that makes the decoder throw.
std::optional<InflatedBlock> InflateRomBlock(const std::vector<uint8_t>& rom, uint64_t offset, uint64_t maxInput) {
    const auto expected = BlockHeaderSize(rom, offset);
    if (!expected) {
        return std::nullopt;
    }
    // BlockHeaderSize has already shown that offset lies inside the image, so the subtraction
    // cannot wrap. qz_unzip takes size as the input length and leaves the output length in it.
    uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(rom.size() - offset, maxInput));
    try {
        const std::unique_ptr<uint8_t, decltype(&std::free)> inflated(qz_unzip(rom.data() + offset, &size), &std::free);
        if (size != *expected) {
            return std::nullopt;
        }
        return InflatedBlock { std::vector<uint8_t>(inflated.get(), inflated.get() + size),
                               static_cast<uint32_t>(offset) };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<InflatedBlock> FindPatchedOverlay(const std::vector<uint8_t>& rom) {
    for (const auto& [high, low] : kOverlayAddressPairs) {
        // In each pair the low half lies behind the high half, so this one test covers both reads.
        if (low + 2 > rom.size()) {
            continue;
        }
        // addiu sign-extends its operand, so the low half is added as a signed number: halves
        // 0x0012 and 0x8000 give 0x120000 - 0x8000 = 0x118000.
        const uint32_t address =
            (static_cast<uint32_t>(Bytestream::LoadBigEndian<uint16_t>(rom.data() + high)) << 16) +
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(rom.data() + low))));
        // The test for six bytes has to come before the subtraction, which would wrap on a smaller
        // image.
        if (address == 0 || rom.size() < 6 || address >= rom.size() - 6) {
            continue;
        }
        const auto size = BlockHeaderSize(rom, address);
        if (!size || *size < 800000 || *size > 1000000) {
            continue;
        }
        if (auto overlay = InflateRomBlock(rom, address, MaxInflateInput)) {
            return overlay;
        }
    }
    return std::nullopt;
}

// Gives 0 for an image of at most 16 MiB, 3 when no overlay is found, 1 when the overlay has
// exactly ToolOverlaySize bytes and 2 for an overlay of another size.
int ClassifyOversizedRom(const std::vector<uint8_t>& rom) {
    if (rom.size() <= kVanillaRomSize) {
        return 0;
    }
    const auto overlay = FindPatchedOverlay(rom);
    if (!overlay) {
        return 3;
    }
    return overlay->bytes.size() == ToolOverlaySize ? 1 : 2;
}

std::optional<InflatedBlock> FindRelocatedF9CAE0(const std::vector<uint8_t>& rom, uint32_t searchStart) {
    const uint64_t end = static_cast<uint64_t>(searchStart) + 0x80000;
    // Tries every byte position, with no alignment assumed. The cheap header and size tests run
    // first, so only a plausible block is inflated.
    for (uint64_t p = static_cast<uint64_t>(searchStart) + 6; p < end && p + 6 < rom.size(); p++) {
        const auto size = BlockHeaderSize(rom, p);
        if (!size || *size < 80000 || *size > 100000) {
            continue;
        }
        auto block = InflateRomBlock(rom, p, MaxInflateInput);
        if (block) {
            KINDREL_LOG_INFO("[ConfigFactory] Found relocated F9CAE0 at ROM 0x{:X} ({} bytes)", p, block->bytes.size());
        }
        return block;
    }
    return std::nullopt;
}

} // namespace QZ64
