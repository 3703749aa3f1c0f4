/*
 * Looks up framework services for the back-ends at the moment of each call and stores none of
 * them, so a service that appears or goes away is noticed at the next call. Each lookup starts
 * from the context singleton and tests every step for null before it goes on. The one piece of
 * shared state is the flag that limits the wrong-GUI message.
 */
#include "gfx_framework_access.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/Window.h"
#include "yarro/gui/Yarro3dGui.h"

#include <atomic>
#include <spdlog/spdlog.h>

namespace Yarro {

int32_t BackendCVarInteger(const char* name, int32_t defaultValue) {
    auto* context = Corran::Context::GetInstance();
    auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger(name, defaultValue) : defaultValue;
}

int32_t BackendConfigInt(const char* key, int32_t defaultValue) {
    auto* context = Corran::Context::GetInstance();
    auto config = context != nullptr ? context->GetConfig() : nullptr;
    return config != nullptr ? config->GetInt(key, defaultValue) : defaultValue;
}

std::shared_ptr<Yarro3dGui> BackendGui(const char* tag, bool reportMiss) {
    static std::atomic<bool> sReportedWrongGui = false;
    auto* context = Corran::Context::GetInstance();
    auto window = context != nullptr ? context->GetWindow() : nullptr;
    if (window == nullptr) {
        return nullptr;
    }
    auto gui = std::dynamic_pointer_cast<Yarro3dGui>(window->GetGui());
    // The exchange comes last, so that only a miss that is really reported uses up the one
    // message.
    if (gui == nullptr && reportMiss && window->GetGui() != nullptr && !sReportedWrongGui.exchange(true)) {
        SPDLOG_ERROR("{}: Gui is not a Yarro3dGui; cannot dispatch window event", tag);
    }
    return gui;
}

} // namespace Yarro
