// The game-data block's tables in the game-config blob: per-map worlds, return-to-lair
// exits, music, skyboxes, level models and the pause-menu titles.
#include "bytestream/ByteFields.h"
#include "bytestream/LogText.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBuild.h"
#include "utils/ExtractorLog.h"

#include <cstring>
#include <set>

namespace QZ64 {

namespace {

// Calls visit(offset) for each record of a table of recordSize-byte records from
// start whose first needed bytes lie inside the block. A zero key (the record's first
// big-endian u16) is skipped in the first two records and ends the table after them.
template <typename Visit>
void WalkKeyedTable(const std::vector<uint8_t>& block, size_t start, size_t recordSize, size_t needed, Visit visit) {
    // The bound covers the needed bytes and not the whole record, so a last record cut short after
    // them is still visited.
    for (size_t k = 0; start + k * recordSize + needed <= block.size(); k++) {
        const size_t at = start + k * recordSize;
        if (Bytestream::LoadBigEndian<uint16_t>(block.data() + at) == 0) {
            // For keys 0, 0, 5, 0, 7 just the record with key 5 is visited: the first two zeros
            // are passed over and the one after it ends the walk before 7.
            if (k < 2) {
                continue;
            }
            break;
        }
        visit(at);
    }
}

// Whether the record at at is the same in both blocks (never without the game's).
bool SameRecord(const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla, size_t at, size_t length) {
    // Reads the game's block without a bounds check of its own and relies on AppendGameDataBlock
    // having turned away blocks of unequal size.
    return vanilla != nullptr && std::memcmp(hack.data() + at, vanilla->data() + at, length) == 0;
}

void AppendWorldByMap(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla) {
    uint16_t entries = 0;
    out.BeginSection(kConfigWorldByMap);
    // Of each eight-byte record just the first four bytes, map and world, are used, which is why
    // four are enough for a visit.
    WalkKeyedTable(hack, 0x8288, 8, 4, [&](size_t at) {
        if (SameRecord(hack, vanilla, at + 2, 2)) {
            return;
        }
        const uint16_t map = Bytestream::LoadBigEndian<uint16_t>(hack.data() + at);
        const uint16_t world = Bytestream::LoadBigEndian<uint16_t>(hack.data() + at + 2);
        // The game's value serves the log line alone, and shows as 0 when there is no copy to
        // compare with.
        const uint16_t before = vanilla != nullptr ? Bytestream::LoadBigEndian<uint16_t>(vanilla->data() + at + 2) : 0;
        out.U16(map);
        out.U16(world);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] scene_remap: map 0x{:X} level {} -> {}", map, before, world);
    });
    out.EndSection(entries);
}

void AppendReturnToLair(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla) {
    uint16_t entries = 0;
    out.BeginSection(kConfigReturnToLair);
    // This table has no keys: a record's position identifies it, so the index is written and a
    // zero map does not end the loop. The eleven four-byte records run from 0x8FD0 up to 0x8FFC,
    // the size the caller tests for.
    for (uint8_t index = 0; index < 11; index++) {
        const size_t at = 0x8FD0 + 4 * static_cast<size_t>(index);
        if (SameRecord(hack, vanilla, at, 4)) {
            continue;
        }
        const uint16_t map = Bytestream::LoadBigEndian<uint16_t>(hack.data() + at);
        const uint16_t exit = Bytestream::LoadBigEndian<uint16_t>(hack.data() + at + 2);
        const uint16_t mapBefore = vanilla != nullptr ? Bytestream::LoadBigEndian<uint16_t>(vanilla->data() + at) : 0;
        const uint16_t exitBefore = vanilla != nullptr ? Bytestream::LoadBigEndian<uint16_t>(vanilla->data() + at + 2) : 0;
        out.U8(index);
        out.U8(0);
        out.U16(map);
        out.U16(exit);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] return_to_lair[{}]: 0x{:X}/0x{:X} -> 0x{:X}/0x{:X}", index, mapBefore,
                         exitBefore, map, exit);
    }
    out.EndSection(entries);
}

void AppendMusicByMap(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla) {
    uint16_t entries = 0;
    out.BeginSection(kConfigMusicByMap);
    WalkKeyedTable(hack, 0xA8F0, 8, 8, [&](size_t at) {
        // The comparison takes in all eight bytes while the entry carries the first three u16
        // fields, so a difference in the last two bytes alone also produces an entry.
        if (SameRecord(hack, vanilla, at, 8)) {
            return;
        }
        for (size_t field = 0; field < 3; field++) {
            out.U16(Bytestream::LoadBigEndian<uint16_t>(hack.data() + at + 2 * field));
        }
        entries++;
    });
    out.EndSection(entries);
}

constexpr size_t kSkyboxRecord = 40;

void AppendSkyboxByMap(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla) {
    uint16_t entries = 0;
    // Maps present in the hack's table, gathered in the first walk so that the second can tell
    // which of the game's maps are gone.
    std::set<uint16_t> seen;
    out.BeginSection(kConfigSkyboxByMap);
    WalkKeyedTable(hack, 0x87B0, kSkyboxRecord, kSkyboxRecord, [&](size_t at) {
        const uint16_t map = Bytestream::LoadBigEndian<uint16_t>(hack.data() + at);
        // Has to come before the comparison: an unchanged map would otherwise be missing from the
        // set and be written below as removed.
        seen.insert(map);
        if (SameRecord(hack, vanilla, at, kSkyboxRecord)) {
            return;
        }
        out.U16(map);
        uint16_t models[3];
        for (size_t layer = 0; layer < 3; layer++) {
            // Layers start at bytes 4, 16 and 28 of the record. In each, the two bytes after the
            // model are passed over, so a layer takes 10 bytes in the blob instead of 12.
            const uint8_t* fields = hack.data() + at + 4 + 12 * layer;
            models[layer] = Bytestream::LoadBigEndian<uint16_t>(fields);
            out.U16(models[layer]);
            // The bits are carried over unchanged as integers; ConfigCursor::F32 turns them back
            // into floats.
            out.U32(Bytestream::LoadBigEndian<uint32_t>(fields + 4));
            out.U32(Bytestream::LoadBigEndian<uint32_t>(fields + 8));
        }
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] skybox: scene 0x{:X} models [{},{},{}]", map, models[0], models[1],
                         models[2]);
    });
    // Without the game's table there is nothing to tell a removed map by, so this walk needs the
    // copy.
    if (vanilla != nullptr) {
        // A map the hack took out of the table gets no skybox at all.
        WalkKeyedTable(*vanilla, 0x87B0, kSkyboxRecord, kSkyboxRecord, [&](size_t at) {
            const uint16_t map = Bytestream::LoadBigEndian<uint16_t>(vanilla->data() + at);
            if (seen.count(map) != 0) {
                return;
            }
            out.U16(map);
            // Fifteen zero u16 values make 30 bytes, the same as three layers of 10, so a removed
            // map has the same entry size as any other. The reader relies on that, since entries
            // carry no length.
            for (int zero = 0; zero < 15; zero++) {
                out.U16(0);
            }
            entries++;
            KINDREL_LOG_INFO("[ConfigFactory] skybox: scene 0x{:X} removed by hack -> none", map);
        });
    }
    out.EndSection(entries);
}

void AppendLevelModels(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla) {
    uint16_t entries = 0;
    out.BeginSection(kConfigLevelModelsByMap);
    WalkKeyedTable(hack, 0x7650, 24, 24, [&](size_t at) {
        if (SameRecord(hack, vanilla, at, 24)) {
            return;
        }
        // Nine u16 fields fill bytes 0 to 17, bytes 18 and 19 are left out, and the u32 at 20
        // follows, making 22 bytes for an entry. The reader takes the fields as map, two models
        // and the two corners of a box, then the u32 as a float scale.
        for (size_t field = 0; field < 9; field++) {
            out.U16(Bytestream::LoadBigEndian<uint16_t>(hack.data() + at + 2 * field));
        }
        out.U32(Bytestream::LoadBigEndian<uint32_t>(hack.data() + at + 20));
        entries++;
    });
    out.EndSection(entries);
}

// Compares with the built-in list of titles and not with the game's block, so it gives the same
// result with or without that copy. The bytes are read without a bounds check, which the size test
// in AppendGameDataSections makes up for.
void AppendPauseMenuTitles(ConfigBlobWriter& out, const std::vector<uint8_t>& hack) {
    constexpr size_t kFirst = 0x15034;
    constexpr size_t kEnd = 0x1511E;
    uint16_t entries = 0;
    out.BeginSection(kConfigPauseMenuTitles);
    std::string text;
    size_t index = 0;
    for (size_t at = kFirst; at < kEnd && index < kConfigTitleCount; at++) {
        if (hack[at] != 0) {
            text.push_back(static_cast<char>(hack[at]));
            continue;
        }
        // Extra zeros between titles are padding and do not use up an index: the bytes "AB", 0, 0,
        // "CD", 0 give titles 0 and 1.
        if (text.empty()) {
            continue;
        }
        if (text != VanillaPauseMenuTitles[index]) {
            out.U8(static_cast<uint8_t>(index));
            // The range is shorter than 255 bytes, so is every title in it.
            out.U8(static_cast<uint8_t>(text.size()));
            out.Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            entries++;
            KINDREL_LOG_INFO("[ConfigFactory] level_name[{}] = \"{}\"", index, Bytestream::EscapeForLog(text));
        }
        text.clear();
        // Unchanged titles advance the index as well, which keeps later ones lined up with their
        // place in the list.
        index++;
    }
    out.EndSection(entries);
}

} // namespace

void AppendGameDataSections(ConfigBlobWriter& out, const std::vector<uint8_t>& hack,
                            const std::vector<uint8_t>* vanilla) {
    const size_t size = hack.size();
    // Each table has its own size test, so a short block still gives the tables it reaches: with
    // 0x8000 bytes just the level models are read. For the keyed tables the test guarantees at
    // least one whole record, and WalkKeyedTable bounds the rest.
    if (size > 0x8760) {
        AppendWorldByMap(out, hack, vanilla);
    }
    if (size > 0x8FFC) {
        AppendReturnToLair(out, hack, vanilla);
    }
    if (size > 0xA8F8) {
        AppendMusicByMap(out, hack, vanilla);
    }
    if (size > 0x87D8) {
        AppendSkyboxByMap(out, hack, vanilla);
    }
    if (size > 0x7668) {
        AppendLevelModels(out, hack, vanilla);
    }
    if (size > 0x1511E) {
        AppendPauseMenuTitles(out, hack);
    }
}

} // namespace QZ64
