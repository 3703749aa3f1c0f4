// Text banks as language packs and romhacks may carry them: the section of a language
// slot picked from the bank's offsets table, from a buffer of exactly the bank's size;
// every byte the section is said to hold is read.
// fuzz-links: qzgame quillon_bridge
#include "FuzzInput.h"
#include "core2/dialog/binload.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const int32_t slot = in.Take<uint8_t>();
    const std::vector<uint8_t> rest = in.Rest();
    auto* bank = new uint8_t[rest.size()];
    std::copy(rest.begin(), rest.end(), bank);
    size_t sectionSize = 0;
    const uint8_t* section = dialog_bank_section(rest.empty() ? nullptr : bank, rest.size(), slot, &sectionSize);
    volatile uint32_t sum = 0;
    for (size_t i = 0; section != nullptr && i < sectionSize; i++) {
        sum = sum + section[i];
    }
    delete[] bank;
    return 0;
}
