// Console-variable files: the first byte picks the legacy "cvars.cfg" or the "CVars"
// group of the configuration file; the rest is the file. The store loads it and saves.
#include "FuzzSupport.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    if (size == 0) {
        return 0;
    }
    std::filesystem::remove("quorvane.cfg.json");
    qzfuzz::WriteBytes((data[0] & 1) != 0 ? "cvars.cfg" : "quorvane.cfg.json", data + 1, size - 1);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    const auto cvars = context->GetConsoleVariables();
    cvars->GetInteger("gSettings.Menu.Theme", 0);
    cvars->GetColor("gCosmetics.Fur.Value", {});
    cvars->SetString("gSettings.Language", "en");
    cvars->Save();
    cvars->ClearBlock("gSettings");
    Corran::Context::DestroyInstance();
    std::filesystem::remove("cvars.cfg");
    return 0;
}
