// Custom MIPS code in romhacks: blobs after 0x3F00000 and code the patched overlay
// hooks through jumps into high RAM.
#include "bytestream/ByteFields.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <cstring>

namespace QZ64 {

namespace {

// The last megabyte of a 64 MB image: 0x3F00000 is 63 MB in. The compressed scan starts here and
// runs to the end of the ROM, while the raw blob is cut at kBlobRegionEnd.
constexpr uint64_t kBlobRegionStart = 0x3F00000;
constexpr uint64_t kBlobRegionEnd = 0x4000000;
constexpr uint64_t kMinRawBlob = 0x4000;
constexpr uint32_t kSecondOverlaySize = 0x37BF0;
constexpr uint32_t kSecondOverlayFallback = 0xF19250;
// Applies to the overlay hooks and to the jal words of a blob alike, since a few data words can
// look like jumps by chance.
constexpr uint32_t kMinHooks = 4;
// Has to stay a power of two, because BackingBlob rounds with ~(kPage - 1).
constexpr uint64_t kPage = 0x1000;
constexpr uint64_t kClusterGap = 0x4000;

uint32_t JumpTarget(uint32_t word) {
    // The 26-bit field counts words, hence the shift by 2; the top bits are fixed to 0x80000000
    // instead of coming from the jump's own address. 0x0C100000 has the field 0x100000 and gives
    // 0x80400000.
    return 0x80000000u | (word & 0x3FFFFFFu) << 2;
}

bool IsJump(uint32_t word) {
    // The top six bits select the instruction: 2 is j, 3 is jal.
    const uint32_t opcode = word >> 26;
    return opcode == 2 || opcode == 3;
}

bool InHighRam(uint32_t target) {
    return target >= 0x80400000u && target <= 0x807FFFFFu;
}

// addiu sp, sp, -n
bool IsPrologue(const uint8_t* word) {
    // The high immediate byte 0xFF limits the match to frames of 1 to 256 bytes: 0x27BDFFE8
    // reserves 24 bytes and matches, a frame of 0x120 bytes (0x27BDFEE0) does not.
    return word[0] == 0x27 && word[1] == 0xBD && word[2] == 0xFF;
}

bool HasPrologue(const uint8_t* bytes, size_t length) {
    for (size_t at = 0; at + 4 <= length; at += 4) {
        if (IsPrologue(bytes + at)) {
            return true;
        }
    }
    return false;
}

// A page of the ROM holding nothing but 0x00 and 0xFF bytes.
bool IsFillerPage(const std::vector<uint8_t>& rom, uint64_t start) {
    // The last page may be cut short by the end of the ROM; start itself must not lie past that
    // end.
    const uint64_t end = std::min<uint64_t>(start + kPage, rom.size());
    return std::all_of(rom.begin() + start, rom.begin() + end, [](uint8_t b) { return b == 0x00 || b == 0xFF; });
}

// targets has one entry per jump, duplicates included, so its size counts hooks and not distinct
// addresses. The other fields are filled only once there are enough hooks.
struct HookSet {
    std::vector<uint32_t> targets;
    uint32_t lowest = 0;
    uint32_t highest = 0;
    uint32_t ramBase = 0;
};

// The high-RAM jumps of the patched overlay and of its companion overlay.
std::optional<HookSet> CollectOverlayHooks(const std::vector<uint8_t>& rom) {
    const auto overlay = FindPatchedOverlay(rom);
    if (!overlay || overlay->bytes.size() != ToolOverlaySize) {
        return std::nullopt;
    }
    HookSet hooks;
    CollectHighRamJumpTargets(overlay->bytes.data(), overlay->bytes.size(), hooks.targets);

    std::optional<uint64_t> second;
    // Begins 2 MB before the overlay, or at 0 when it lies lower, rounded up to a word: an overlay
    // at 0x1000001 starts the search at 0xE00004.
    const uint64_t searchFrom = (std::max<int64_t>(0, int64_t(overlay->romOffset) - 0x200000) + 3) & ~uint64_t(3);
    // There is no break at a match, so the last header before the overlay wins.
    for (uint64_t at = searchFrom; at + 6 < overlay->romOffset; at += 4) {
        if (rom[at] == 0x11 && rom[at + 1] == 0x72 && Bytestream::LoadBigEndian<uint32_t>(rom.data() + at + 2) == kSecondOverlaySize) {
            second = at;
        }
    }
    // Only the two magic bytes are compared here; the size check after inflating decides whether
    // this block really is the companion overlay.
    if (!second && rom.size() >= kSecondOverlayFallback + 7 && rom[kSecondOverlayFallback] == 0x11 &&
        rom[kSecondOverlayFallback + 1] == 0x72) {
        second = kSecondOverlayFallback;
    }
    if (second) {
        const auto block = InflateRomBlock(rom, *second, MaxInflateInput);
        if (block && block->bytes.size() == kSecondOverlaySize) {
            CollectHighRamJumpTargets(block->bytes.data(), block->bytes.size(), hooks.targets);
        }
    }
    if (hooks.targets.size() < kMinHooks) {
        return std::nullopt;
    }
    const auto [lowest, highest] = std::minmax_element(hooks.targets.begin(), hooks.targets.end());
    hooks.lowest = *lowest;
    hooks.highest = *highest;
    // Rounded down to a megabyte, which is taken as the load address of the code: a lowest target
    // of 0x80412340 gives 0x80400000.
    hooks.ramBase = hooks.lowest & 0xFFF00000u;
    return hooks;
}

struct Cluster {
    size_t first;
    size_t last;
};

// Runs of jump sites with less than 0x4000 bytes between neighbours, widest first.
std::vector<Cluster> ClusterSites(const std::vector<uint64_t>& sites) {
    std::vector<Cluster> clusters;
    for (size_t i = 0; i < sites.size(); i++) {
        // The gap is measured from the cluster's latest site, so sites must be ascending. 0x1000
        // and 0x4FFC share a cluster, being 0x3FFC apart; 0x8FFC, exactly 0x4000 further, opens
        // the next.
        if (clusters.empty() || sites[i] >= sites[clusters.back().last] + kClusterGap) {
            clusters.push_back({ i, i });
        } else {
            clusters.back().last = i;
        }
    }
    // Width is the number of sites, not of bytes; the stable sort keeps ROM order between equals.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.last - a.first > b.last - b.first; });
    return clusters;
}

// The ROM region around a cluster that backs the hooks, when it does.
std::optional<std::pair<uint64_t, uint64_t>> BackingBlob(const std::vector<uint8_t>& rom, const HookSet& hooks,
                                                         uint64_t firstSite, uint64_t lastSite) {
    // Grows from the first site's page downwards until a filler page or the start of the ROM,
    // since the code begins before its first jump.
    uint64_t start = firstSite & ~(kPage - 1);
    while (start >= kPage && !IsFillerPage(rom, start - kPage)) {
        start -= kPage;
    }
    uint64_t end = (lastSite + kPage - 1) & ~(kPage - 1);
    while (end + kPage <= rom.size() && !IsFillerPage(rom, end)) {
        end += kPage;
    }
    // Rounding up can pass the end of a ROM that is no multiple of a page, and the trimming below
    // reads rom[end - 1].
    end = std::min<uint64_t>(end, rom.size());
    while (end > start && (rom[end - 1] == 0x00 || rom[end - 1] == 0xFF)) {
        end--;
    }

    const uint64_t length = end - start;
    // The blob is assumed to load at ramBase, so it has to reach the last word of the highest
    // target: with base 0x80400000 and highest 0x80412340 it needs at least 0x12344 bytes.
    if (length < 256 || length > 0x200000 || length < uint64_t(hooks.highest - hooks.ramBase) + 4) {
        return std::nullopt;
    }
    size_t backed = 0;
    for (uint32_t target : hooks.targets) {
        // The same assumption maps a target back into the ROM: with the blob at 0x2000000 and base
        // 0x80400000, 0x80401230 is read at 0x2001230. A zero word or one past the end counts as
        // not backed.
        const uint64_t at = start + (target - hooks.ramBase);
        uint32_t word = 0;
        if (at + 4 <= end) {
            word = Bytestream::LoadBigEndian<uint32_t>(rom.data() + at);
        }
        backed += word != 0 ? 1 : 0;
    }
    // Half of the hooks is enough: of 5, 3 backed ones pass (6 >= 5) and 2 do not (4 < 5).
    if (backed * 2 < hooks.targets.size() || !HasPrologue(rom.data() + start, length)) {
        return std::nullopt;
    }
    return std::pair(start, end);
}

} // namespace

// Appends without clearing and keeps duplicates, which lets CollectOverlayHooks gather both
// overlays in one list. Bytes after the last whole word are ignored.
void CollectHighRamJumpTargets(const uint8_t* bytes, size_t length, std::vector<uint32_t>& targets) {
    for (size_t at = 0; at + 4 <= length; at += 4) {
        const uint32_t word = Bytestream::LoadBigEndian<uint32_t>(bytes + at);
        if (IsJump(word) && InHighRam(JumpTarget(word))) {
            targets.push_back(JumpTarget(word));
        }
    }
}

// Writes its outputs only on success, so a caller can try one candidate after another on the same
// result. sha1 may be null; otherwise it receives the digest of the whole blob.
bool CheckCustomCodeBlob(const uint8_t* blob, size_t length, uint32_t& jalCount, uint32_t& firstTarget,
                         uint32_t& ramBase, uint8_t* sha1) {
    if (!HasPrologue(blob, std::min<size_t>(length, 256))) {
        return false;
    }
    uint32_t count = 0;
    uint32_t first = 0;
    for (size_t at = 0; at + 4 <= length; at += 4) {
        // Counts jal but not j. Testing one byte loses no hit, since the word of a jal to
        // 0x80400000-0x807FFFFF runs from 0x0C100000 to 0x0C1FFFFF.
        if (blob[at] != 0x0C) {
            continue;
        }
        const uint32_t target = JumpTarget(Bytestream::LoadBigEndian<uint32_t>(blob + at));
        if (InHighRam(target)) {
            first = count == 0 ? target : first;
            count++;
        }
    }
    if (count < kMinHooks) {
        return false;
    }
    jalCount = count;
    firstTarget = first;
    // Derived from the first target met, whereas CollectOverlayHooks uses the lowest.
    ramBase = first & 0xFFF00000u;
    if (sha1 != nullptr) {
        Sha1Digest(blob, length, sha1);
    }
    return true;
}

// Once there are enough hooks the answer is true, with or without a blob in the ROM; only the
// offset and the hashed bytes differ. Without enough hooks the outputs stay untouched.
bool DetectOverlayHookedCustomCode(const std::vector<uint8_t>& rom, uint32_t& romOffset, uint32_t& hookCount,
                                   uint32_t& lowestTarget, uint32_t& ramBase, uint8_t* sha1) {
    const auto hooks = CollectOverlayHooks(rom);
    if (!hooks) {
        return false;
    }
    hookCount = static_cast<uint32_t>(hooks->targets.size());
    lowestTarget = hooks->lowest;
    ramBase = hooks->ramBase;

    std::vector<uint64_t> sites;
    for (uint64_t at = 0; at + 4 <= rom.size(); at += 4) {
        const uint32_t word = Bytestream::LoadBigEndian<uint32_t>(rom.data() + at);
        // Code that calls itself jumps into the megabyte it runs in, so dense runs of such words
        // point to where it is stored. The ascending scan gives the order ClusterSites relies on.
        if (IsJump(word) && (JumpTarget(word) & 0xFFF00000u) == hooks->ramBase) {
            sites.push_back(at);
        }
    }
    const std::vector<Cluster> clusters = ClusterSites(sites);
    // Tries at most the four largest clusters and takes the first that backs the hooks.
    for (size_t i = 0; i < std::min<size_t>(clusters.size(), 4); i++) {
        const auto blob = BackingBlob(rom, *hooks, sites[clusters[i].first], sites[clusters[i].last]);
        if (!blob) {
            continue;
        }
        const auto [start, end] = *blob;
        romOffset = static_cast<uint32_t>(start);
        if (sha1 != nullptr) {
            Sha1Digest(rom.data() + start, end - start, sha1);
        }
        KINDREL_LOG_WARN("[ConfigFactory] Overlay-hooked custom code: {} overlay hooks into RAM 0x{:08X}+, raw blob at "
                         "ROM 0x{:X} ({} bytes)",
                         hookCount, ramBase, start, end - start);
        return true;
    }

    // No backing blob: the hooks themselves identify the code, whatever their order.
    std::vector<uint32_t> sorted = hooks->targets;
    std::sort(sorted.begin(), sorted.end());
    // Four bytes per hook, duplicates included, stored big-endian so the digest is the same on
    // every host: 5 hooks hash 20 bytes.
    std::vector<uint8_t> signature(sorted.size() * 4);
    for (size_t i = 0; i < sorted.size(); i++) {
        Bytestream::StoreBigEndian<uint32_t>(signature.data() + 4 * i, sorted[i]);
    }
    // Offset 0 tells the caller that no blob was located.
    romOffset = 0;
    if (sha1 != nullptr) {
        Sha1Digest(signature.data(), signature.size(), sha1);
    }
    KINDREL_LOG_WARN("[ConfigFactory] Overlay-hooked custom code: {} overlay hooks into RAM 0x{:08X}+ but no backing "
                     "blob located; identifying by hook signature",
                     hookCount, ramBase);
    return true;
}

// Tries three sources in turn and stops at the first hit: a compressed block, the raw region, then
// the overlay hooks. A ROM shorter than 0x3F00000 bytes is turned down before all three.
bool FindInjectedCustomCode(const std::vector<uint8_t>& rom, CustomCodeResult& result) {
    result = CustomCodeResult {};
    if (rom.size() < kBlobRegionStart) {
        return false;
    }
    for (uint64_t at = kBlobRegionStart; at + 6 <= rom.size(); at += 4) {
        if (rom[at] != 0x11 || rom[at + 1] != 0x72) {
            continue;
        }
        const uint32_t size = Bytestream::LoadBigEndian<uint32_t>(rom.data() + at + 2);
        // Two magic bytes turn up in ordinary data, so an implausible size is skipped before the
        // costlier inflate.
        if (size < 0x4000 || size > 0x100000) {
            continue;
        }
        const auto block = InflateRomBlock(rom, at, size);
        if (block && CheckCustomCodeBlob(block->bytes.data(), block->bytes.size(), result.jalCount, result.firstTarget,
                                         result.ramBase, result.sha1)) {
            result.romOffset = static_cast<uint32_t>(at);
            result.kind = 2;
            result.found = true;
            return true;
        }
    }

    if (rom.size() > kBlobRegionStart + 4) {
        uint64_t end = std::min<uint64_t>(rom.size(), kBlobRegionEnd);
        // Drops the 0xFF padding so that it counts neither towards the minimum size nor in the
        // digest. Zeros are kept, unlike in BackingBlob.
        while (end > kBlobRegionStart && rom[end - 1] == 0xFF) {
            end--;
        }
        if (end - kBlobRegionStart >= kMinRawBlob &&
            CheckCustomCodeBlob(rom.data() + kBlobRegionStart, end - kBlobRegionStart, result.jalCount,
                                result.firstTarget, result.ramBase, result.sha1)) {
            result.romOffset = static_cast<uint32_t>(kBlobRegionStart);
            result.kind = 1;
            result.found = true;
            return true;
        }
    }

    // Here jalCount receives the number of overlay hooks and firstTarget the lowest target, not
    // the first one met.
    if (DetectOverlayHookedCustomCode(rom, result.romOffset, result.jalCount, result.firstTarget, result.ramBase,
                                      result.sha1)) {
        result.kind = 2;
        result.found = true;
        return true;
    }
    result = CustomCodeResult {};
    return false;
}

bool GetInjectedCodeSha1(const std::vector<uint8_t>& rom, uint16_t& kind, std::string& sha1) {
    // Cleared up front, so a ROM without custom code leaves kind 0 and an empty text.
    kind = 0;
    sha1.clear();
    CustomCodeResult result;
    if (!FindInjectedCustomCode(rom, result)) {
        return false;
    }
    kind = result.kind;
    sha1 = Sha1Text(result.sha1);
    return true;
}

} // namespace QZ64
