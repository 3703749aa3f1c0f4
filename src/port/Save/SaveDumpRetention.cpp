// The retention area of a dump block: per level a bitmap of the notes collected over
// the level's maps, then six bits of Wimbits per level.
#include "Save/SaveDump.h"
#include "Save/SaveRecordLayout.h"
#include "Save/SaveSlotFormat.h"

#include <cstring>
#include <initializer_list>

namespace SaveConverter {

namespace {

struct MapNotes {
    int32_t map;
    int32_t notes;
};

// An entry's position in the table, not its level number, picks its bitmap: level 10 stands
// seventh and so uses bitmap 6. Reordering entries or maps would change the meaning of areas
// already written.
struct LevelNotes {
    int32_t level;
    std::initializer_list<MapNotes> maps;
};

// In the order of the area's bitmaps; the notes of a level are numbered over its maps
// in this order.
const LevelNotes kLevelNotes[] = {
    { 1, { { 2, 90 }, { 12, 6 }, { 14, 4 } } },
    { 2, { { 5, 8 }, { 6, 6 }, { 7, 82 }, { 10, 4 } } },
    { 3, { { 11, 72 }, { 33, 6 }, { 34, 16 }, { 35, 6 } } },
    { 4, { { 13, 88 }, { 16, 6 }, { 17, 6 } } },
    { 5, { { 39, 82 }, { 72, 6 }, { 83, 12 } } },
    { 7, { { 18, 70 }, { 19, 4 }, { 20, 7 }, { 21, 4 }, { 22, 8 }, { 26, 7 } } },
    { 10,
      { { 27, 47 },
        { 28, 10 },
        { 29, 4 },
        { 36, 4 },
        { 37, 7 },
        { 38, 8 },
        { 41, 9 },
        { 45, 4 },
        { 47, 5 },
        { 48, 2 } } },
    { 9,
      { { 49, 43 },
        { 52, 16 },
        { 53, 4 },
        { 55, 8 },
        { 56, 4 },
        { 57, 4 },
        { 59, 5 },
        { 60, 5 },
        { 61, 4 },
        { 63, 3 },
        { 139, 4 } } },
    { 8, { { 64, 4 }, { 67, 16 }, { 68, 16 }, { 69, 37 }, { 70, 16 }, { 76, 4 }, { 92, 4 }, { 96, 3 } } },
};

constexpr int32_t kLevelBitmapBits = 32 * 8;
constexpr int32_t kMapNoteBits = SaveRecord::kNoteRetentionRowSize * 8;
// Nine bitmaps of 32 bytes take bytes 0 to 287. Ten levels of six Wimbit bits need 60 bits, which
// round up to the 8 bytes from 288 to 295.
constexpr size_t kConvertedBytes = 296;
constexpr int32_t kWimbitBits = 288 * 8;
constexpr int32_t kWimbitLevels = 10;
constexpr int32_t kWimbitsPerLevel = 6;
constexpr int32_t kAllWimbitsBit = 5;
constexpr uint8_t kAllWimbits = 0x1F;

constexpr int32_t NoteRowOffset(int32_t map) {
    return SaveRecord::kNoteRetention + map * SaveRecord::kNoteRetentionRowSize;
}

constexpr int32_t WimbitOffset(int32_t level) {
    return SaveRecord::kWimbitRetention + level;
}

// Calls visit(map, note of the map, area bit) for every note the area holds.
template <typename Visit> void ForEachNote(Visit&& visit) {
    // Notes are numbered through all maps of a level without a gap. The first note of map 6
    // follows the 8 notes of map 5 in bitmap 1, so its area bit is 256 + 8 = 264.
    int32_t bitmap = 0;
    for (const LevelNotes& level : kLevelNotes) {
        int32_t note = 0;
        for (const MapNotes& map : level.maps) {
            // The second bound keeps k inside the map's own row of the record, so that no visit
            // reaches the row of the next map.
            for (int32_t k = 0; k < map.notes && k < kMapNoteBits; k++) {
                visit(map.map, k, bitmap * kLevelBitmapBits + note);
                note++;
            }
        }
        bitmap++;
    }
}

} // namespace

void WriteRetentionArea(const SaveBuffer& record, uint8_t* area) {
    const uint8_t* bytes = SaveRecord::Bytes(record);
    // Clearing first means that only collected notes have to be set below.
    std::memset(area, 0, kConvertedBytes);
    ForEachNote([&](int32_t map, int32_t k, int32_t bit) {
        if (SaveManager_TestBit(bytes + NoteRowOffset(map), k)) {
            SaveManager_SetBit(area, bit, 1);
        }
    });
    for (int32_t level = 1; level <= kWimbitLevels; level++) {
        const uint8_t wimbits = bytes[WimbitOffset(level)];
        const int32_t first = kWimbitBits + kWimbitsPerLevel * (level - 1);
        // A complete set of five is stored in a form of its own: 0x1F becomes 0x0F with bit 5
        // added, 0x2F. Other values keep their low five bits, so 0x13 stays 0x13.
        const uint8_t bits = wimbits == kAllWimbits ? 0x0F | (1u << kAllWimbitsBit) : wimbits & kAllWimbits;
        SaveManager_SetBits(area, first, kWimbitsPerLevel, bits);
    }
}

// Only record bits named by the note table and the ten Wimbit bytes are written. The area's bit is
// passed on whether it is 0 or 1, because the record, unlike the area when writing, is not cleared
// beforehand.
void ReadRetentionArea(const uint8_t* area, SaveBuffer& record) {
    uint8_t* bytes = SaveRecord::Bytes(record);
    ForEachNote([&](int32_t map, int32_t k, int32_t bit) {
        SaveManager_SetBit(bytes + NoteRowOffset(map), k, SaveManager_TestBit(area, bit));
    });
    for (int32_t level = 1; level <= kWimbitLevels; level++) {
        // The six-bit groups are packed without regard to byte borders: level 3 starts at bit 2304
        // + 12 = 2316, in the middle of byte 289.
        const int32_t first = kWimbitBits + kWimbitsPerLevel * (level - 1);
        const int32_t bits = SaveManager_GetBits(area, first, kWimbitsPerLevel);
        // Bit 5 alone decides for the full set, so 0x2F reads back as 0x1F although its bit 4 is
        // clear.
        bytes[WimbitOffset(level)] =
            (bits >> kAllWimbitsBit) & 1 ? kAllWimbits : static_cast<uint8_t>(bits & kAllWimbits);
    }
}

} // namespace SaveConverter
