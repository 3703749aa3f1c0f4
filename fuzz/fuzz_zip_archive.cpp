// Zip archives: any bytes as a ".zip" file, loaded (version entry and manifest) and
// every entry read.
#include "FuzzSupport.h"

#include "corran/resource/archive/V2kArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("input.zip", data, size);
    auto archive = std::make_shared<Corran::V2kArchive>("input.zip");
    archive->Load();
    size_t read = 0;
    for (const auto& [hash, path] : *archive->GetFileTable()) {
        if (++read > 64) {
            break;
        }
        archive->LoadFile(path);
    }
    return 0;
}
