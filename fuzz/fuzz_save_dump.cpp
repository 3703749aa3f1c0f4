// Console save dumps: any bytes as the dump, imported into every slot and into one,
// then every slot exported back into it.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"

#include "Save/SaveConverter.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    std::filesystem::remove_all("saves");
    qzfuzz::WriteBytes("dump.bin", data, size);
    SaveConverter::ImportFromFile("dump.bin", 0);
    SaveConverter::ImportFromFile("dump.bin", 2);
    SaveConverter::ExportToFile("dump.bin", 0);
    return 0;
}
