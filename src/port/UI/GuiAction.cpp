/*
 * Copies the configuration's "CVars" block, runs a callback and, if the callback throws, puts the
 * copy back and reloads the console variables. RunGuiAction sets the order: the snapshot has to
 * come before the action, and the failure is logged before the restore.
 */
#include "port/UI/GuiAction.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/utils/LogText.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <exception>
#include <optional>

namespace QuorvaneGui {

namespace {

std::shared_ptr<Corran::Config> ContextConfig() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetConfig() : nullptr;
}

// The configuration's "CVars" group as it stands; nothing when there is none.
std::optional<nlohmann::json> SettingsSnapshot() {
    const auto config = ContextConfig();
    if (config == nullptr) {
        return std::nullopt;
    }
    const nlohmann::json root = config->GetJsonRoot();
    // The key is tested first because operator[] on a const JSON object must not be given a
    // missing key.
    if (!root.is_object() || !root.contains("CVars")) {
        return std::nullopt;
    }
    return root["CVars"];
}

void RestoreSettings(const std::optional<nlohmann::json>& snapshot) {
    const auto config = ContextConfig();
    if (config == nullptr) {
        return;
    }
    {
        // The inner braces release the lock before the console variables are loaded below.
        const auto lock = config->Lock();
        if (snapshot.has_value()) {
            config->SetBlock("CVars", *snapshot);
        } else {
            // An empty snapshot means the group did not exist before, so one that the action
            // created is removed again.
            config->EraseBlock("CVars");
        }
    }
    auto* context = Corran::Context::GetInstance();
    if (const auto cvars = context->GetConsoleVariables(); cvars != nullptr) {
        // Has to come after the block is back in place, since loading earlier would pick up the
        // action's writes.
        cvars->Load();
    }
}

void ReportFailure(std::string_view what, const char* reason) {
    SPDLOG_ERROR("[Menu] {} failed: {}; the settings are left as they were", Corran::EscapeForLog(what),
                 Corran::EscapeForLog(reason));
}

} // namespace

bool RunGuiAction(std::string_view what, const std::function<void()>& action) {
    const std::optional<nlohmann::json> snapshot = SettingsSnapshot();
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        ReportFailure(what, error.what());
    } catch (...) {
        // Reached when something not derived from std::exception is thrown, such as an int, which
        // carries no message.
        ReportFailure(what, "an unknown error");
    }
    try {
        // Has its own try so that an exception from the restore is logged too and the caller still
        // gets false.
        RestoreSettings(snapshot);
    } catch (const std::exception& error) {
        SPDLOG_ERROR("[Menu] The settings could not be put back after {}: {}", Corran::EscapeForLog(what),
                     Corran::EscapeForLog(error.what()));
    }
    return false;
}

} // namespace QuorvaneGui
