// Randomizer spoiler files: any bytes as a spoiler file in the randomizer folder,
// loaded, checked and applied to slot 0; then the same bytes in place of one check's
// state (chosen by the first two bytes) of a well-formed spoiler.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Rando/RandoCheck.h"
#include "Rando/RandoSpoiler.h"
#include "Rando/RandoState.h"

#include <string>

namespace {

// A spoiler of one state as the writer lays it out, under its check's name.
const std::string kSpoilerHead = "{\"type\": \"QUORVANE_RANDO_SPOILER\", \"seed\": 5, \"checks\": {\"";
const std::string kSpoilerTail = "}, \"loadout\": {\"abilities\": [10, 19], \"items\": [13]}}";

void LoadAndRead(const std::string& name) {
    try {
        Rando_ReadSpoilerJson(Rando_LoadSpoilerFile(name));
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    Rando_SetCurrentSlot(0);
    const std::string folder = Rando_SpoilerDirectory();
    qzfuzz::WriteBytes(folder + "/any.json", data, size);
    LoadAndRead("any.json");
    if (size >= 2) {
        const int32_t check = ((data[0] << 8) | data[1]) % kRandoCheckCount;
        const std::string text = kSpoilerHead + Rando_GetCheck(check).name + "\": [" + std::to_string(check) + ", " +
                                 qzfuzz::Text(data + 2, size - 2) + "]" + kSpoilerTail;
        qzfuzz::WriteBytes(folder + "/one.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
        LoadAndRead("one.json");
    }
    Rando_SetCurrentSlot(-1);
    return 0;
}
