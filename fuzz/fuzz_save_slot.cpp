// Slot files: any bytes as a slot's file, read into a record; then a randomizer slot
// file written by the save writer with one check's state (chosen by the first two
// bytes) replaced by the rest of the input, read back, restored into the run state and
// packed again.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Rando/RandoRecord.h"
#include "Rando/RandoState.h"
#include "Save/SaveSlotFormat.h"
#include "SaveSlotFile.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// A randomizer file whose states are all unshuffled, as the save writer writes it.
const std::string& RandoSlotText() {
    static const std::string text = [] {
        auto record = std::make_unique<SaveBuffer>();
        std::memset(record.get(), 0, sizeof(SaveBuffer));
        record->game[0] = SAVEBUFFER_MARKER;
        RandoRecord_SetFileType(*record, kRandoFileType);
        Rando_ResetSlotRecord(record.get());
        return SaveManager_JsonToString(SaveManager_BuildSlotJson(*record));
    }();
    return text;
}

void ReadSlot() {
    try {
        const std::unique_ptr<SaveBuffer> record = SaveManager_LoadSlot(0);
        Rando_RestoreRunState(record.get());
        RandoSave_Pack(record.get());
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("saves/" + SaveManager_SlotFileName(0), data, size);
    ReadSlot();
    if (size < 2) {
        return 0;
    }
    const int32_t check = ((data[0] << 8) | data[1]) % kRandoCheckCount;
    std::string text = RandoSlotText();
    const std::string key = std::string("\"") + RandoSave_CheckName(check) + "\": [";
    const size_t start = text.find(key);
    const size_t end = start == std::string::npos ? start : text.find(']', start);
    if (end != std::string::npos) {
        text.replace(start + key.size() - 1, end - (start + key.size()) + 2, qzfuzz::Text(data + 2, size - 2));
    }
    qzfuzz::WriteBytes("saves/" + SaveManager_SlotFileName(0), reinterpret_cast<const uint8_t*>(text.data()),
                       text.size());
    ReadSlot();
    return 0;
}
