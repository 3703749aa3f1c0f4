// A game-config record back into its blob.
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBlob.h"

#include <algorithm>
#include <bit>

namespace QZ64 {

namespace {

// One section of a list's entries; an entry count is 16 bits, so a longer list keeps
// its first 65535 entries.
template <typename T, typename WriteEntry>
void ListSection(ConfigBlobWriter& out, uint16_t id, const std::vector<T>& list, WriteEntry writeEntry) {
    const size_t count = std::min<size_t>(list.size(), 0xFFFF);
    out.BeginSection(id);
    for (size_t i = 0; i < count; i++) {
        writeEntry(list[i]);
    }
    out.EndSection(static_cast<uint16_t>(count));
}

// Stores the float's bit pattern rather than a converted number: 1.0 becomes 0x3F800000.
void WriteFloat(ConfigBlobWriter& out, float value) {
    out.U32(std::bit_cast<uint32_t>(value));
}

// Keeps the two's complement bits, so -1 is stored as 0xFFFF.
void WriteShort(ConfigBlobWriter& out, int16_t value) {
    out.U16(static_cast<uint16_t>(value));
}

} // namespace

// Sections go out one after another, each closed by EndSection with its entry count before the
// next begins. The lists keep the record's order, and duplicates are written as they stand. The
// width and order of the fields here are the blob's layout, so a change to them changes the
// format.
std::vector<uint8_t> WriteGameConfig(const GameConfigData& config) {
    ConfigBlobWriter out(config.romName);
    // One flag governs two sections: the base address with its hash, then the kind. Each holds a
    // single entry.
    if (config.hasCustomCode) {
        out.BeginSection(kConfigCustomCode);
        out.U32(config.customCodeRamBase);
        out.Bytes(config.customCodeSha1.data(), config.customCodeSha1.size());
        out.EndSection(1);
        out.BeginSection(kConfigCustomCodeKind);
        out.U16(config.customCodeKind);
        // The kind's entry is four bytes long, and its second half is zero.
        out.U16(0);
        out.EndSection(1);
    }
    if (config.hasRomHash) {
        out.BeginSection(kConfigRomHash);
        out.Bytes(config.romHash.data(), config.romHash.size());
        out.EndSection(1);
    }
    ListSection(out, kConfigConstants, config.constants, [&](const GameConfigConstant& entry) {
        out.U16(entry.index);
        out.U16(entry.value);
    });
    ListSection(out, kConfigWorldByMap, config.worldByMap, [&](const GameConfigWorldByMap& entry) {
        out.U16(entry.map);
        out.U16(entry.world);
    });
    ListSection(out, kConfigReturnToLair, config.returnToLair, [&](const GameConfigReturnToLair& entry) {
        out.U16(entry.index);
        out.U16(entry.map);
        out.U16(entry.exit);
    });
    ListSection(out, kConfigMusicByMap, config.musicByMap, [&](const GameConfigMusic& entry) {
        out.U16(entry.map);
        out.U16(entry.track);
        out.U16(entry.alternate);
    });
    ListSection(out, kConfigSkyboxByMap, config.skyboxByMap, [&](const GameConfigSkybox& entry) {
        out.U16(entry.map);
        // A layer takes 2 + 4 + 4 = 10 bytes, and the layers follow the map id without a count of
        // their own.
        for (const GameConfigSkyLayer& layer : entry.layers) {
            WriteShort(out, layer.model);
            WriteFloat(out, layer.scale);
            WriteFloat(out, layer.spin);
        }
    });
    ListSection(out, kConfigLevelModelsByMap, config.levelModelsByMap, [&](const GameConfigLevelModels& entry) {
        out.U16(entry.map);
        WriteShort(out, entry.opaque);
        WriteShort(out, entry.translucent);
        for (int16_t corner : entry.cubeMin) {
            WriteShort(out, corner);
        }
        for (int16_t corner : entry.cubeMax) {
            WriteShort(out, corner);
        }
        WriteFloat(out, entry.scale);
    });
    ListSection(out, kConfigPauseMenuTitles, config.pauseMenuTitles, [&](const GameConfigTitle& entry) {
        // The length is stored in one byte, so a text of 300 bytes is cut to its first 255. The
        // cut counts bytes and may fall inside a multi-byte character. The YAML reader refuses
        // such a text instead of cutting it.
        const size_t length = std::min<size_t>(entry.text.size(), 255);
        out.U8(entry.index);
        // The length goes before the text because the entries vary in size; no terminator is
        // written.
        out.U8(static_cast<uint8_t>(length));
        out.Bytes(reinterpret_cast<const uint8_t*>(entry.text.data()), length);
    });
    ListSection(out, kConfigWarps, config.warps, [&](const GameConfigWarp& entry) {
        out.U16(entry.warp);
        out.U16(entry.destination);
    });
    ListSection(out, kConfigNoteDoors, config.noteDoors, [&](const GameConfigNoteDoor& entry) {
        out.U16(entry.index);
        out.U16(entry.cost);
    });
    ListSection(out, kConfigPlinketPuzzles, config.plinketPuzzles, [&](const GameConfigPuzzle& entry) {
        out.U8(entry.index);
        out.U8(entry.cost);
        // Size takes two bytes here, while index and cost take one each, which makes an entry six
        // bytes.
        out.U16(entry.size);
        out.U16(entry.flag);
    });
    // Finish comes last, once the final section has been closed.
    return out.Finish();
}

} // namespace QZ64
