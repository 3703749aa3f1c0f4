// The asset table, which maps the game's asset ids to archive paths: the input is the
// payload of the blob entry "assets/aQZAssetTable" of a game archive. The table is read
// afresh, and the first ids it names are resolved and loaded as the game loads its
// assets.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "FuzzZip.h"
#include "GameFuzzing.h"

#include "Engine.h"
#include "ResourceHelpers.h"
#include "ResourceHelpersState.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"

#include <string>

namespace {

constexpr char kTablePath[] = "assets/aQZAssetTable";
constexpr char kArchive[] = "table.v2k";
constexpr uint32_t kBlobType = 0x4F424C42;
constexpr size_t kIdsLoaded = 4;

std::string U32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; i++) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// The table as a blob entry: the 64-byte resource header, the payload's length, the payload.
std::string TableEntry(const uint8_t* data, size_t size) {
    std::string entry(64, '\0');
    entry.replace(4, 4, U32(kBlobType));
    entry += U32(static_cast<uint32_t>(size));
    entry.append(reinterpret_cast<const char*>(data), size);
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteZip(kArchive, { { kTablePath, TableEntry(data, size) } });
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    context->InitResourceManager({ kArchive }, {}, 1, true);
    GameEngine::RegisterResourceFactories(context->GetResourceManager()->GetResourceLoader());
    ResourceHelpers_ResetState();
    size_t loaded = 0;
    for (const auto& [id, path] : ResourceHelpers_GetSymbolMap()) {
        if (loaded++ == kIdsLoaded) {
            break;
        }
        ResourceHelpers_ResolveLoadPath(id);
        ResourceMgr_LoadByAssetId(id);
    }
    // Nothing of this archive may outlive it.
    ResourceHelpers_ResetState();
    Corran::Context::DestroyInstance();
    return 0;
}
