// The game-config blob of a romhack ROM: the code constants of its patched overlay,
// then what its game-data block, warp code, note doors and puzzles change.
#include "Companion.h"
#include "bytestream/ByteFields.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBuild.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <cctype>

namespace QZ64 {

namespace {

// offset points into the inflated overlay, and width 1 takes the byte at offset alone while width
// 2 takes a big-endian pair. One place can serve two indexes: 1 and 19 both read 0x986FA, where
// the game's bytes 01 12 give 1 for the first and 274 for the second. An index is the constant's
// identity in the blob, so reordering the table would change what existing blobs mean.
struct CodeConstant {
    uint32_t offset;
    uint8_t width;
    uint16_t vanilla;
};

// By constant index: where the patched overlay keeps each value, and the game's own.
constexpr std::array<CodeConstant, kConfigConstantCount> kCodeConstants = { {
    { 0x3E17B, 1, 133 },   { 0x986FA, 1, 1 },  { 0x98BAE, 1, 105 }, { 0xE84E, 2, 0xC3A0 }, { 0x4A7E6, 2, 5 },
    { 0x4A7EE, 2, 10 },    { 0x4A7F6, 2, 15 }, { 0x4A7FE, 2, 20 },  { 0x4A806, 2, 25 },    { 0xBF21E, 2, 100 },
    { 0xBF23E, 2, 50 },    { 0xBF25A, 2, 10 }, { 0xBF216, 2, 200 }, { 0xBF236, 2, 100 },   { 0xBF256, 2, 20 },
    { 0x4ADA, 2, 100 },    { 0x8AC5E, 2, 10 }, { 0x8ACAA, 2, 2 },   { 0x8ACAE, 2, 6 },     { 0x986FA, 2, 274 },
    { 0x98BAE, 2, 26898 }, { 0x8AC9F, 1, 11 }, { 0x8B4AB, 1, 11 },  { 0x8B753, 1, 6 },
} };

// Takes both letter cases, so 'b' and 'B' give 11. Any other character counts as 0, so a
// 40-character hash yields 20 bytes whatever it contains. The casts keep negative char values away
// from the character tests, which are undefined for them.
uint8_t HexNibble(char c) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
        return 0;
    }
    return static_cast<uint8_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
}

void LogCustomCode(const CustomCodeResult& code) {
    const std::string sha1 = Sha1Text(code.sha1);
    if (code.kind == 2) {
        KINDREL_LOG_WARN("[ConfigFactory] Injected custom MIPS code detected at ROM 0x{:X}; {} internal jal "
                         "self-references seen, first target 0x{:08X}; sha1={}.",
                         code.romOffset, code.jalCount, code.firstTarget, sha1);
        KINDREL_LOG_WARN("[ConfigFactory] This romhack ships custom code.  Quorvane runs the decompiled C source and "
                         "cannot execute injected code, so scripted behavior driven by that code will be silently "
                         "absent until a port is implemented.");
    } else {
        KINDREL_LOG_INFO("[ConfigFactory] QB globalized-overlay blob at ROM 0x{:X} ({} internal jals, ramBase "
                         "0x{:08X}); sha1={}.",
                         code.romOffset, code.jalCount, code.ramBase, sha1);
    }
}

// The hash travels as 20 raw bytes, two digits each with the high one first, so the text "3F"
// becomes 0x3F. An empty hash, which the overload below passes when there is no cartridge, ends in
// the warning and leaves no section.
void AppendRomHash(ConfigBlobWriter& out, const std::string& romHash) {
    if (romHash.size() != 40) {
        KINDREL_LOG_WARN("[ConfigFactory] ROM hash unexpected length {}, skipping ROM_HASH section", romHash.size());
        return;
    }
    out.BeginSection(kConfigRomHash);
    for (size_t i = 0; i < 20; i++) {
        out.U8(static_cast<uint8_t>(HexNibble(romHash[2 * i]) << 4 | HexNibble(romHash[2 * i + 1])));
    }
    out.EndSection(1);
    KINDREL_LOG_INFO("[ConfigFactory] ROM_HASH = {}", romHash);
}

void AppendCodeConstants(ConfigBlobWriter& out, const std::vector<uint8_t>& overlay) {
    uint16_t entries = 0;
    out.BeginSection(kConfigConstants);
    for (size_t index = 0; index < kCodeConstants.size(); index++) {
        const CodeConstant& constant = kCodeConstants[index];
        // Two bytes must be there even for a one-byte constant, so one test serves both widths. A
        // constant beyond the end of a shorter overlay is passed over and the rest are still
        // compared.
        if (constant.offset + 2 > overlay.size()) {
            continue;
        }
        const uint8_t* at = overlay.data() + constant.offset;
        const uint16_t value = constant.width == 1 ? at[0] : Bytestream::LoadBigEndian<uint16_t>(at);
        if (value == constant.vanilla) {
            continue;
        }
        // The entry carries the index because unchanged constants leave gaps: if just constants 3
        // and 9 differ, the section holds two entries with those numbers.
        out.U16(static_cast<uint16_t>(index));
        out.U16(value);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] code_const[{}] = {} (vanilla: {})", index, value, constant.vanilla);
    }
    out.EndSection(entries);
}

// The sections of the game-data block, when the hack carries its own copy after the
// patched overlay.
void AppendGameDataBlock(ConfigBlobWriter& out, const std::vector<uint8_t>& rom, const InflatedBlock& overlay) {
    const auto hack = FindRelocatedF9CAE0(rom, overlay.romOffset);
    if (!hack) {
        return;
    }
    const auto vanilla = InflateRomBlock(rom, kGameDataBlockRom, MaxInflateInput);
    // Records are compared at the same offset in both blocks, and the offsets are checked against
    // the hack's size alone. Blocks of different sizes therefore must not reach the comparison,
    // which could read past the game's copy.
    if (vanilla && vanilla->bytes.size() != hack->bytes.size()) {
        KINDREL_LOG_WARN("[ConfigFactory] F9CAE0 size mismatch: modified={} vanilla={}", hack->bytes.size(),
                         vanilla->bytes.size());
        return;
    }
    if (!vanilla) {
        KINDREL_LOG_WARN("[ConfigFactory] No vanilla F9CAE0 in this ROM (stock copy at 0x{:X} was overwritten); "
                         "emitting all F9CAE0-derived entries instead of only differing ones.",
                         kGameDataBlockRom);
    }
    // Points into vanilla, which lives until this function returns. A null pointer makes each
    // record count as changed, so the tables are then written whole.
    const std::vector<uint8_t>* diff = vanilla ? &vanilla->bytes : nullptr;
    AppendGameDataSections(out, hack->bytes, diff);
    const auto gameOverlay = InflateRomBlock(rom, kWarpOverlayBlockRom, MaxInflateInput);
    AppendWarpSection(out, hack->bytes, diff, overlay.bytes, gameOverlay ? &gameOverlay->bytes : nullptr);
}

} // namespace

// Takes the ROM hash from the running driver. Without a driver or cartridge the hash is empty and
// the blob is built without that section.
std::vector<uint8_t> BuildGameConfigBlob(const std::vector<uint8_t>& rom, const std::string& name) {
    const Companion* driver = Companion::Instance;
    const Q64::Cartridge* cartridge = driver != nullptr ? driver->GetCartridge() : nullptr;
    return BuildGameConfigBlob(rom, name, cartridge != nullptr ? cartridge->GetHash() : std::string());
}

std::vector<uint8_t> BuildGameConfigBlob(const std::vector<uint8_t>& rom, const std::string& name,
                                         const std::string& romHash) {
    const int romClass = ClassifyOversizedRom(rom);
    // An empty result means there is no configuration to hand on. Class 1 goes on to need its
    // patched overlay, while any other class that passes here has no overlay and can yield just
    // the custom-code and hash sections.
    if (romClass == 0 || romClass == 3) {
        return {};
    }
    CustomCodeResult code;
    const bool hasCode = FindInjectedCustomCode(rom, code);
    if (hasCode) {
        LogCustomCode(code);
    }
    std::optional<InflatedBlock> overlay;
    if (romClass == 1) {
        overlay = FindPatchedOverlay(rom);
        // For class 1 a missing overlay ends the build, even when custom code was found and logged
        // above.
        if (!overlay) {
            return {};
        }
        KINDREL_LOG_INFO("[ConfigFactory] Found patched overlay at ROM 0x{:X} ({} bytes)", overlay->romOffset,
                         overlay->bytes.size());
    } else {
        KINDREL_LOG_WARN("[ConfigFactory] This romhack was not built with Tolvar's Backpack and must be ported.");
    }

    ConfigBlobWriter out(name);
    if (hasCode) {
        // Two sections describe the injected code: one with its RAM base and SHA-1, one with its
        // kind padded to four bytes. ReadEntry takes them back in exactly this layout, padding
        // included.
        out.BeginSection(kConfigCustomCode);
        out.U32(code.ramBase);
        out.Bytes(code.sha1, sizeof(code.sha1));
        out.EndSection(1);
        out.BeginSection(kConfigCustomCodeKind);
        out.U16(code.kind);
        out.U16(0);
        out.EndSection(1);
    }
    AppendRomHash(out, romHash);
    if (overlay) {
        AppendCodeConstants(out, overlay->bytes);
        // The hack's data block is searched for from the overlay's ROM offset, so with an offset
        // of zero just the constants are taken from the overlay.
        if (overlay->romOffset != 0) {
            AppendGameDataBlock(out, rom, *overlay);
        }
    }
    if (romClass == 1) {
        AppendDoorAndPuzzleSections(out, rom);
    }
    // A header without sections is not worth keeping, and HandOffGameConfig tells from the empty
    // vector that there is nothing to queue.
    if (out.SectionCount() == 0) {
        return {};
    }
    std::vector<uint8_t> blob = out.Finish();
    KINDREL_LOG_INFO("[ConfigFactory] Built aGameConfig blob: {} bytes, {} sections", blob.size(), out.SectionCount());
    return blob;
}

} // namespace QZ64
