// Archive manifests and version entries: the input as "manifest.json" and as
// "version" of a folder archive, which is then loaded.
#include "FuzzSupport.h"

#include "corran/resource/archive/FolderArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    std::filesystem::remove_all("pack");
    qzfuzz::WriteBytes("pack/manifest.json", data, size);
    qzfuzz::WriteBytes("pack/version", data, size);
    auto archive = std::make_shared<Corran::FolderArchive>("pack");
    archive->Load();
    archive->GetManifest();
    return 0;
}
