// Stand-in for the romhack analysis: no custom code, no oversized ROM, no modified slot.
#include "factories/qz64/RomhackAnalysis.h"

namespace QZ64 {

bool GetInjectedCodeSha1(const std::vector<uint8_t>&, uint16_t&, std::string&) {
    return false;
}

int ClassifyOversizedRom(const std::vector<uint8_t>&) {
    return 0;
}

uint32_t CountModifiedSlots(const std::vector<uint8_t>&, const std::filesystem::path&) {
    return 0;
}

} // namespace QZ64
