// The warps a romhack's patched overlay changes: each warp function of the game's
// table ends in a call site that loads the destination into a1 and calls one of three
// warp routines; the destination is the immediate plus the routine's base.
#include "bytestream/ByteFields.h"
#include "factories/qz64/BaselineData.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBuild.h"
#include "utils/ExtractorLog.h"

#include <algorithm>

namespace QZ64 {

namespace {

constexpr uint32_t kOverlayRam = 0x80286F90;
// A byte offset into the code image that holds the table, not a RAM address. Entries are 4-byte
// big-endian pointers.
constexpr uint32_t kWarpTable = 0xC3F0;
// In bytes. It caps a walk and also serves as the length of the last function, which has no
// following start to measure against.
constexpr uint32_t kMaxWarpFunction = 200;
constexpr uint32_t kReturn = 0x03E00008; // jr ra
constexpr uint32_t kSiteWords = 5;       // the load, then the epilogue's four words

// The epilogue that follows the destination's load at a call site.
constexpr uint32_t kSiteTail[4] = { 0x8FBF0014, 0x27BD0018, kReturn, 0x00000000 };

// 0x2405iiii is addiu a1, zero, imm and 0x3405iiii is ori a1, zero, imm; both leave the immediate
// in the low half of the word.
bool LoadsA1(const uint8_t* word) {
    return (word[0] == 0x24 || word[0] == 0x34) && word[1] == 0x05;
}

// Reads 20 bytes from at, so the caller must have checked that the whole site lies inside code.
bool IsCallSite(const std::vector<uint8_t>& code, uint32_t at) {
    if (!LoadsA1(code.data() + at)) {
        return false;
    }
    for (uint32_t i = 0; i < 4; i++) {
        if (Bytestream::LoadBigEndian<uint32_t>(code.data() + at + 4 * (i + 1)) != kSiteTail[i]) {
            return false;
        }
    }
    return true;
}

// The base the warp routine that the jal word calls adds to its immediate.
std::optional<uint16_t> WarpRoutineBase(uint32_t word) {
    // The jal opcode fills the top six bits, and the low two bits of the first byte belong to the
    // target, hence 0x0C to 0x0F.
    if ((word >> 24) < 0x0C || (word >> 24) > 0x0F) {
        return std::nullopt;
    }
    // The 26-bit target counts words and the segment bits are put back on top: 0x0C0C7323 gives
    // 0xC7323 << 2, so 0x8031CC8C and base 0.
    switch (0x80000000u | (word & 0x03FFFFFFu) << 2) {
        case 0x8031CC8C:
            return 0;
        case 0x8031DC8C:
            return 0x1000;
        case 0x8031DBAC:
            return 0x2F00;
        default:
            return std::nullopt;
    }
}

// With base 0x1000, a load of 0x0102 gives 0x1102. The sum is kept to 16 bits.
uint16_t Destination(const uint8_t* site, uint16_t base) {
    return static_cast<uint16_t>(Bytestream::LoadBigEndian<uint16_t>(site + 2) + base);
}

// Walks the call sites of one function; site(at, base) returns true to stop. A site
// without a warp routine before it is passed over with its epilogue.
template <typename Site>
void WalkCallSites(const std::vector<uint8_t>& code, uint32_t offset, uint32_t length, uint32_t limit, Site site) {
    const uint32_t span = std::min(length, kMaxWarpFunction);
    // A function that would run past limit is skipped whole, which keeps the reads below in range.
    // The 64-bit sum can't wrap for a large offset.
    if (static_cast<uint64_t>(offset) + span > limit) {
        return;
    }
    uint32_t step = 0;
    while (step + 4 * kSiteWords <= span) {
        const uint32_t at = offset + step;
        // A return outside a matched site ends the function. The one inside a site's epilogue is
        // never tested here, because a match steps over all five words.
        if (Bytestream::LoadBigEndian<uint32_t>(code.data() + at) == kReturn) {
            return;
        }
        if (!IsCallSite(code, at)) {
            step += 4;
            continue;
        }
        // The load sits in the jal's delay slot, so the call is the word before it. At step 0 that
        // word would belong to whatever precedes the function.
        const auto base = step >= 4 ? WarpRoutineBase(Bytestream::LoadBigEndian<uint32_t>(code.data() + at - 4)) : std::nullopt;
        if (base && site(at, *base)) {
            return;
        }
        step += 4 * kSiteWords;
    }
}

} // namespace

std::optional<uint16_t> ScanWarpDestination(const std::vector<uint8_t>& code, uint32_t offset, uint32_t length,
                                            uint32_t limit) {
    std::optional<uint16_t> found;
    // Stops at the first site with a known warp routine, whereas ScanChangedWarp goes on until a
    // destination differs.
    WalkCallSites(code, offset, length, limit, [&](uint32_t at, uint16_t base) {
        found = Destination(code.data() + at, base);
        return true;
    });
    return found;
}

std::optional<WarpChange> ScanChangedWarp(const std::vector<uint8_t>& gameOverlay,
                                          const std::vector<uint8_t>& patchedOverlay, uint32_t offset, uint32_t length,
                                          uint32_t limit) {
    std::optional<WarpChange> found;
    // Sites and their bases come from the game's overlay, and the patched one is read at the same
    // offsets. The limit must therefore fit both overlays.
    WalkCallSites(gameOverlay, offset, length, limit, [&](uint32_t at, uint16_t base) {
        if (!LoadsA1(patchedOverlay.data() + at)) {
            return false;
        }
        const WarpChange change { Destination(gameOverlay.data() + at, base),
                                  Destination(patchedOverlay.data() + at, base) };
        if (change.before == change.after) {
            return false;
        }
        found = change;
        return true;
    });
    return found;
}

void AppendWarpSection(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla,
                       const std::vector<uint8_t>& patchedOverlay, const std::vector<uint8_t>* gameOverlay) {
    // The hack must reach beyond the end of the pointer table, or no section is begun.
    if (hack.size() <= kWarpTable + 4 * kConfigWarpCount) {
        return;
    }
    const bool warpDiff = vanilla != nullptr && gameOverlay != nullptr;
    // A vanilla image without its overlay gives nothing to compare, so no section is begun. With
    // no vanilla image, the patched overlay is checked against the built-in destinations instead.
    if (vanilla != nullptr && !warpDiff) {
        return;
    }
    const std::vector<uint8_t>& table = warpDiff ? *vanilla : hack;
    std::vector<uint32_t> starts;
    for (uint32_t i = 0; i < kConfigWarpCount; i++) {
        const uint32_t address = Bytestream::LoadBigEndian<uint32_t>(table.data() + kWarpTable + 4 * i);
        if (address >= kOverlayRam) {
            starts.push_back(address - kOverlayRam);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const uint32_t limit =
        static_cast<uint32_t>(warpDiff ? std::min(patchedOverlay.size(), gameOverlay->size()) : patchedOverlay.size());

    uint16_t entries = 0;
    out.BeginSection(kConfigWarps);
    for (uint32_t i = 0; i < kConfigWarpCount; i++) {
        const uint32_t address = Bytestream::LoadBigEndian<uint32_t>(table.data() + kWarpTable + 4 * i);
        if (address < kOverlayRam) {
            continue;
        }
        const uint32_t offset = address - kOverlayRam;
        // upper_bound passes the function's own start and finds the next one: with starts 0x100
        // and 0x140, the function at 0x100 gets length 0x40.
        const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
        const uint32_t length = next != starts.end() ? *next - offset : kMaxWarpFunction;
        int32_t before;
        uint16_t after;
        if (warpDiff) {
            const auto change = ScanChangedWarp(*gameOverlay, patchedOverlay, offset, length, limit);
            if (!change) {
                continue;
            }
            before = change->before;
            after = change->after;
        } else {
            const auto found = ScanWarpDestination(patchedOverlay, offset, length, limit);
            before = GetVanillaWarpDest(i);
            // A function with no recognised site gives no entry, nor does one that still leads to
            // the known destination.
            if (!found || *found == before) {
                continue;
            }
            after = *found;
        }
        out.U16(static_cast<uint16_t>(i));
        out.U16(after);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] warp[{}]: 0x{:04X} -> 0x{:04X}", i, static_cast<uint32_t>(before), after);
    }
    out.EndSection(entries);
}

} // namespace QZ64
