// The shared save file "global.json": the first input byte's low bit turns on keeping
// the bonus puzzles in it, the rest is the file. It is read into the game, written
// back from what the game then holds, and read again.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "GameFuzzing.h"

#include "Save/SaveFileNames.h"
#include "Save/SaveManager.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <cstdlib>

namespace {

struct Harness {
    Harness() {
        qzfuzz::ScratchDir();
        Corran::Context* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitConfiguration();
        context->InitConsoleVariables();
        std::atexit([] { Corran::Context::DestroyInstance(); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    [[maybe_unused]] static const Harness& harness = *new Harness();
    if (size == 0) {
        return 0;
    }
    CVarSetInteger(kPersistBonusCVar, data[0] & 1);
    // A file the reader refuses is moved aside: each input starts with an empty folder.
    std::filesystem::remove_all("saves");
    qzfuzz::WriteBytes(SaveManager_GetSavePath(kGlobalFileName), data + 1, size - 1);
    SaveManager_LoadGlobal();
    SaveManager_SaveGlobal();
    SaveManager_LoadGlobal();
    return 0;
}
