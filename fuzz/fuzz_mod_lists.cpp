// fuzz-links: qzgame quillon_bridge
// The mod manager over what a user may leave behind: the first input byte splits the
// rest into the saved mod lists (both console variables) and an archive written both
// as a romhack overlay's file and as a mod inside a romhack's folder. The lists are
// rebuilt, the sole romhack is chosen and the lists are saved.
#include "FuzzSupport.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Romhack/ModManagerState.h"
#include "port/Romhack/ModMenu.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    if (size == 0) {
        return 0;
    }
    const size_t split = std::min<size_t>(data[0], size - 1);
    const std::string lists = qzfuzz::Text(data + 1, split);
    std::filesystem::remove_all("mods");
    qzfuzz::WriteBytes("mods/~romhacks/hack.v2k", data + 1 + split, size - 1 - split);
    qzfuzz::WriteBytes("mods/hack/inner.v2k", data + 1 + split, size - 1 - split);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    CVarSetString("gSettings.EnabledMods", lists.c_str());
    CVarSetString("gSettings.DisabledMods", lists.c_str());
    UpdateModFiles(false, true);
    SetSoleEnabledRomhack("hack");
    UpdateModFiles(false, true);
    ModManager_Reset();
    Corran::Context::DestroyInstance();
    return 0;
}
