// Archive entry names read back for their asset id and language folder.
// fuzz-links: kindrel
#include "factories/qz64/AssetNames.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    QZ64::AssetNames::AssetIdOf(name);
    QZ64::AssetNames::IsLanguageEntry(name);
    return 0;
}
