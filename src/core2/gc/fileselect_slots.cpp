// The table of the three save slots' records: loading a slot into the game state,
// packing the game into a slot, erasing a slot and committing it to the save files.
#include "core2/gc/fileselect.h"

#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

constexpr const char* kSource = "src/core2/fileselect";
constexpr int32_t kSlotCount = 3;
constexpr int32_t kRecordCount = 4;
constexpr int32_t kSlotByte = 1;
constexpr int8_t kNoRecord = -1;

struct SaveSlotTable {
    SaveBuffer records[kRecordCount];
    int8_t slotMap[kSlotCount];
    int32_t spare;
    // Whether the player erased the slot since it last held a packed game: only then
    // may an empty record reach the save files and remove the slot's file.
    bool erased[kSlotCount];
};

SaveSlotTable sTable = { {}, { 0, 1, 2 }, 3, {} };

bool ValidSlot(int32_t pos) {
    return pos >= 0 && pos < kSlotCount;
}

SaveBuffer* SlotRecord(int32_t pos) {
    return &sTable.records[sTable.slotMap[pos]];
}

void RaiseSlotEvent(EventID id, int32_t value, int32_t line) {
    SaveSlotEvent event = {};
    event.slot = value;
    const std::string location = std::string(kSource) + ":" + std::to_string(line);
    EventSystemCallEvent(id, &event, kSource, line, location.c_str());
}

} // namespace

// Rebuilds which record each slot shows from the save files: record n is read from
// file n and shows the slot its slot byte names. A record the port has nothing for, or
// whose slot is taken or out of range, becomes the spare one (the last such); slots
// still showing none then take the lowest records left.
void fileselect_slots_init(void) {
    bool used[kRecordCount] = {};
    sTable.spare = -1;
    for (int32_t pos = 0; pos < kSlotCount; pos++) {
        sTable.slotMap[pos] = kNoRecord;
        sTable.erased[pos] = false;
    }
    for (int32_t n = 0; n < kRecordCount; n++) {
        SaveBuffer* record = &sTable.records[n];
        std::memset(record, 0, sizeof(SaveBuffer));
        if (savedata_port_query(n, record) != 0) {
            savedata_clear_buffer(record);
            sTable.spare = n;
            continue;
        }
        const int32_t pos = record->game[kSlotByte] - 1;
        if (ValidSlot(pos) && sTable.slotMap[pos] == kNoRecord) {
            sTable.slotMap[pos] = static_cast<int8_t>(n);
            used[n] = true;
        } else {
            sTable.spare = n;
        }
    }
    // Four records for three slots: one always ends up spare.
    used[sTable.spare] = true;
    for (int32_t pos = 0; pos < kSlotCount; pos++) {
        for (int32_t n = 0; n < kRecordCount && sTable.slotMap[pos] == kNoRecord; n++) {
            if (!used[n]) {
                sTable.slotMap[pos] = static_cast<int8_t>(n);
                used[n] = true;
            }
        }
    }
}

int32_t fileselect_spare_record(void) {
    return sTable.spare;
}

bool fileselect_slot_used(int32_t pos) {
    return ValidSlot(pos) && SlotRecord(pos)->game[0] != 0;
}

bool fileselect_any_slot_used(void) {
    return fileselect_slot_used(0) || fileselect_slot_used(1) || fileselect_slot_used(2);
}

SaveBuffer* fileselect_record_get(int32_t index) {
    return index >= 0 && index < kRecordCount ? &sTable.records[index] : nullptr;
}

int32_t fileselect_slot_record_index(int32_t pos) {
    return ValidSlot(pos) ? sTable.slotMap[pos] : -1;
}

void fileselect_slot_load(int32_t pos) {
    if (!ValidSlot(pos)) {
        return;
    }
    RaiseSlotEvent(PortEventIds::OnGameLoad, sTable.slotMap[pos], 125);
    savedata_unpack(SlotRecord(pos));
}

void fileselect_slot_save(int32_t pos) {
    if (!ValidSlot(pos)) {
        return;
    }
    savedata_pack(SlotRecord(pos));
    sTable.erased[pos] = false;
    RaiseSlotEvent(PortEventIds::OnGameSave, sTable.slotMap[pos], 132);
}

void fileselect_slot_erase(int32_t pos) {
    if (!ValidSlot(pos)) {
        return;
    }
    savedata_clear_buffer(SlotRecord(pos));
    sTable.erased[pos] = true;
    RaiseSlotEvent(PortEventIds::OnGameErase, pos, 120);
}

void fileselect_slot_erase_file(int32_t pos) {
    if (!ValidSlot(pos)) {
        return;
    }
    fileselect_slot_erase(pos);
    RaiseSlotEvent(PortEventIds::OnGameFileErase, pos, 291);
}

int32_t fileselect_open_slot(int32_t pos) {
    if (!ValidSlot(pos)) {
        return 0;
    }
    const SaveBuffer* current = SlotRecord(pos);
    if (current->game[0] == 0 && !sTable.erased[pos]) {
        // A pack that failed or was taken over left no game here: committing it would
        // remove the player's save file.
        SPDLOG_ERROR("[fileselect] slot {} holds no packed game and was not erased; its save is kept", pos);
        return 0;
    }
    SaveBuffer* copy = &sTable.records[sTable.spare];
    std::memcpy(copy, current, sizeof(SaveBuffer));
    copy->game[kSlotByte] = static_cast<uint8_t>(pos + 1);
    const int32_t previous = sTable.slotMap[pos];
    sTable.slotMap[pos] = static_cast<int8_t>(sTable.spare);
    sTable.spare = previous;

    SaveFileSaveEvent event = {};
    event.record = copy;
    event.slot = pos;
    EventSystemCallEvent(PortEventIds::OnSaveFileSave, &event, kSource, 89, "src/core2/fileselect:89");
    return 0;
}
