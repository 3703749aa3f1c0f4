/*
 * Supplies the input of the game-config tests. BlobBytes is a chain of appending calls that starts
 * from Header() and ends by taking its bytes; nothing checks that the section count matches what
 * is appended, which lets a test build broken blobs on purpose. FullRecord() is the reference
 * value that is written, read back and compared.
 */
#pragma once
// Game-config blobs written byte by byte for the reader tests, and a record with an
// entry in every section.
#include "factories/qz64/GameConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace configtest {

using Bytes = std::vector<uint8_t>;

struct BlobBytes {
    Bytes bytes;

    BlobBytes& U8(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Low byte first: 0x8C03 becomes 03 8C. U32 builds on this and puts its low half first.
    BlobBytes& U16(uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
    BlobBytes& U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    // Appends the characters alone, without length or terminator; a length byte is the caller's to
    // write.
    BlobBytes& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // "QZCF", version, section count, name.
    static BlobBytes Header(uint16_t sections, const std::string& name = "", uint16_t version = 1) {
        BlobBytes blob;
        // The length is narrowed to one byte, so a name must not exceed 255 characters: 256 would
        // be stated as 0.
        blob.Text("QZCF").U16(version).U16(sections).U8(static_cast<uint8_t>(name.size())).Text(name);
        return blob;
    }
};

// Other tests compare offsets and document lines taken from these values, so a change here reaches
// them too.
inline QZ64::GameConfigData FullRecord() {
    QZ64::GameConfigData config;
    config.romName = "Plinket Hunt \\ v2";
    config.constants = { { 0, 0x8C }, { 3, 3992 }, { 15, 120 }, { 19, 0x8C03 }, { 22, 7 } };
    config.worldByMap = { { 0x8C, 2 }, { 0x1F0, 0xFF } };
    config.returnToLair = { { 0, 0x69, 0x12 }, { 10, 0x90, 0xFFFF } };
    config.musicByMap = { { 0x01, 0x22, 0x23 } };
    config.skyboxByMap = { { 0x12, { { { 0x7A0, 1.5f, -0.25f }, { -3, 0.1f, 3.0e-5f }, { 0, 0, 0 } } } } };
    config.levelModelsByMap = { { 0x40, 0x14A1, -1, { -10, 0, 32767 }, { -32768, 5, 6 }, 0.75f } };
    config.pauseMenuTitles = { { 2, "HAUNTED \xA7 HILL" }, { 12, "" } };
    config.warps = { { 0, 0x8C03 }, { 557, 0x0101 } };
    config.noteDoors = { { 0, 10 }, { 11, 1000 } };
    config.plinketPuzzles = { { 3, 9, 4, 0x60 }, { 10, 40, 5, 0xFFFF } };
    config.hasCustomCode = true;
    config.customCodeRamBase = 0x80400000;
    config.customCodeKind = 2;
    config.hasRomHash = true;
    for (uint8_t i = 0; i < 20; i++) {
        // The sum wraps after 0xFF: index 15 gives 0xFF, index 16 gives 0x00.
        config.customCodeSha1[i] = static_cast<uint8_t>(0xF0 + i);
        config.romHash[i] = static_cast<uint8_t>(i * 13);
    }
    return config;
}

} // namespace configtest
