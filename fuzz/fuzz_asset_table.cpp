// The asset table, which maps the game's asset ids to archive paths: the input is the
// payload of the blob entry "assets/aQZAssetTable" of a mounted mod folder. The table
// is read afresh, and the first ids it names are resolved and loaded as the game loads
// its assets.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Engine.h"
#include "ResourceHelpers.h"
#include "ResourceHelpersState.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kTablePath[] = "assets/aQZAssetTable";
constexpr char kModFolder[] = "mod";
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
void WriteTable(const uint8_t* data, size_t size) {
    std::string entry(64, '\0');
    entry.replace(4, 4, U32(kBlobType));
    entry += U32(static_cast<uint32_t>(size));
    entry.append(reinterpret_cast<const char*>(data), size);
    qzfuzz::WriteBytes(std::filesystem::path(kModFolder) / kTablePath,
                       reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
}

struct Harness {
    Harness() {
        qzfuzz::ScratchDir();
        // The folder archive lists its files when it opens: the entry is there from the start.
        WriteTable(nullptr, 0);
        context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        context->InitResourceManager({ kModFolder }, {}, 100000, true);
        GameEngine::RegisterResourceFactories(context->GetResourceManager()->GetResourceLoader());
        std::atexit([] {
            ResourceHelpers_ResetState();
            Corran::Context::DestroyInstance();
        });
    }

    Corran::Context* context = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: what it owns goes in the exit handler above.
    static Harness& harness = *new Harness();
    WriteTable(data, size);
    const auto resources = harness.context->GetResourceManager();
    resources->UnloadResource(kTablePath);
    ResourceHelpers_ResetState();
    std::vector<std::string> loaded;
    for (const auto& [id, path] : ResourceHelpers_GetSymbolMap()) {
        if (loaded.size() == kIdsLoaded) {
            break;
        }
        loaded.push_back(ResourceHelpers_ResolveLoadPath(id));
        ResourceMgr_LoadByAssetId(id);
    }
    ResourceHelpers_ClearCache();
    // The resource manager keeps what it loaded, found or not: the next input starts clean.
    for (const std::string& path : loaded) {
        resources->UnloadResource(path);
    }
    return 0;
}
