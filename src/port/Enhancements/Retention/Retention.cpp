// The retention blocks of the active save record and their copy into a saved record.
#include "port/Enhancements/Retention/Retention.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Save/SaveManager.h"
#include "port/Save/SaveRecordLayout.h"

#include "core2/gc/section.h"
#include "core2/state/savedata.h"

#include <cstring>

namespace {

// The slot files read and write these bytes by their record offsets.
constexpr int32_t kPortAreaStart = SAVEBUFFER_GAME_SIZE;
// Retention.h counts its offsets from the port area and SaveRecord counts from the start of the
// record, so each pair must differ by exactly kPortAreaStart. Changing an offset on one side alone
// stops the build here.
static_assert(kPortAreaStart + RETENTION_FILE_TYPE == SaveRecord::kFileType);
static_assert(kPortAreaStart + RETENTION_NOTE_BITMAP == SaveRecord::kNoteRetention);
static_assert(RETENTION_NOTE_BITMAP_SIZE == SaveRecord::kNoteRetentionRows * SaveRecord::kNoteRetentionRowSize);
static_assert(RETENTION_NOTE_BITMAP_SIZE == RETENTION_NOTE_MAPS * RETENTION_NOTES_PER_MAP / 8);
static_assert(kPortAreaStart + RETENTION_CREATURE_MASKS == SaveRecord::kWimbitRetention);
static_assert(RETENTION_CREATURE_MASKS_SIZE == SaveRecord::kWimbitRetentionSize);
// The blocks must also lie back to back: 38848 + 4096 = 42944, + 32 = 42976, + 4 = 42980, + 2048 *
// 8 = 59364, and the last 4 bytes end the area at 59368.
static_assert(RETENTION_NOTE_BITMAP + RETENTION_NOTE_BITMAP_SIZE == RETENTION_CREATURE_MASKS);
static_assert(kPortAreaStart + RETENTION_CONSUMABLE_COUNT == SaveRecord::kConsumableCount);
static_assert(RETENTION_CREATURE_MASKS + RETENTION_CREATURE_MASKS_SIZE == RETENTION_CONSUMABLE_COUNT);
static_assert(kPortAreaStart + RETENTION_CONSUMABLE_ENTRIES == SaveRecord::kConsumableEntries);
static_assert(RETENTION_CONSUMABLE_COUNT + 4 == RETENTION_CONSUMABLE_ENTRIES);
static_assert(RETENTION_CONSUMABLE_CAPACITY == SaveRecord::kConsumableCapacity);
static_assert(RETENTION_CONSUMABLE_ENTRY_SIZE == SaveRecord::kConsumableEntrySize);
static_assert(RETENTION_CONSUMABLE_ENTRIES + RETENTION_CONSUMABLE_CAPACITY * RETENTION_CONSUMABLE_ENTRY_SIZE ==
              RETENTION_QUIZ_MOVES);
static_assert(kPortAreaStart + RETENTION_QUIZ_MOVES == SaveRecord::kHeardHints);
static_assert(RETENTION_QUIZ_MOVES + 4 == RETENTION_PORT_AREA_SIZE);
static_assert(kPortAreaStart + RETENTION_PORT_AREA_SIZE == SAVEBUFFER_SIZE);
static_assert(sizeof(SaveBuffer) == 59488);

// The count and its entries travel as one block of 4 + 2048 * 8 = 16388 bytes, so a copied count
// always matches the copied entries.
constexpr size_t kConsumableBlockSize = 4 + RETENTION_CONSUMABLE_CAPACITY * RETENTION_CONSUMABLE_ENTRY_SIZE;

struct Block {
    int32_t offset;
    size_t size;
};
// The file type at offset 0 is not listed, so a copy leaves the target's own type alone. A new
// retention block needs a row here to reach saved records.
constexpr Block kBlocks[] = {
    { RETENTION_NOTE_BITMAP, RETENTION_NOTE_BITMAP_SIZE },
    { RETENTION_CREATURE_MASKS, RETENTION_CREATURE_MASKS_SIZE },
    { RETENTION_CONSUMABLE_COUNT, kConsumableBlockSize },
    { RETENTION_QUIZ_MOVES, 4 },
};

void OnSaveFileSave(void* event) {
    Retention_CopyInto(static_cast<SaveFileSaveEvent*>(event)->record);
}

// After the save manager's write (priority 1), so the file holds what the record held.
ListenerID sSaveCopy = LISTENER_ID_NONE;
void RegisterRetentionSaveCopy_Init() {
    PortFeature_Switch(&sSaveCopy, PortEventIds::OnSaveFileSave, OnSaveFileSave, EVENT_PRIORITY_HIGH, true,
                       "Retention", 41);
}
RegisterInitFunc sInit(RegisterRetentionSaveCopy_Init, {});

} // namespace

// Points at the port area, not at the start of the record: the RETENTION_ offsets are added to it
// directly.
uint8_t* Retention_Record(void) {
    return SaveManager_GetActiveSlotSave();
}

bool Retention_Applies(void) {
    const uint8_t* record = Retention_Record();
    if (record == nullptr) {
        return false;
    }
    int32_t fileType;
    // Copied bytewise because the record is a plain byte array, which promises no alignment for an
    // int32_t.
    std::memcpy(&fileType, record + RETENTION_FILE_TYPE, sizeof fileType);
    const int32_t mode = GameServices_Get()->gameMode();
    return fileType != RETENTION_FILE_TYPE_RANDO && (mode < 5 || mode > 10);
}

int32_t Retention_CurrentLevel(void) {
    return map_level_of(GameServices_Get()->currentMap());
}

void Retention_CopyInto(SaveBuffer* record) {
    const uint8_t* active = Retention_Record();
    // Comparing with the extension detects that record is the active record itself; memcpy must
    // not be given overlapping ranges.
    if (record == nullptr || active == nullptr || record->extension == active) {
        return;
    }
    for (const Block& block : kBlocks) {
        std::memcpy(record->extension + block.offset, active + block.offset, block.size);
    }
}
