// Making one romhack overlay the only enabled one, in the saved lists alone: after an
// extraction from the menu and for the command line's romhack choice.
#include "ModMenu.h"
#include "ModArchives.h"
#include "ModFiles.h"
#include "ModManagerState.h"

#include "UI/UIWidgets.h"
#include "corran/Context.h"
#include "corran/utils/LogText.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

std::string VariableText(const char* name) {
    const char* value = CVarGetString(name, "");
    return value != nullptr ? value : "";
}

// Removes every occurrence of the name, so a duplicate cannot leave it enabled, and tells whether
// there was one.
bool Erase(std::vector<std::string>& names, const std::string& name) {
    return std::erase(names, name) != 0;
}

// A name already present keeps its place, and with it its load order; only a missing one goes to
// the end.
bool Append(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return false;
    }
    names.push_back(name);
    return true;
}

} // namespace

// Works on copies read from the console variables and leaves EnabledMods and DisabledMods alone.
// The choice reaches them when UpdateModFiles next reads the variables.
bool SetSoleEnabledRomhack(const std::string& keep, SoleRomhackCause cause) {
    const fs::path mods = ModFiles_ModsFolder();
    if (mods.empty()) {
        SPDLOG_WARN("[ModMenu] modsPath empty or not a directory: '{}'",
                    Corran::EscapeForLog(Corran::Context::MakePathInAppDirectory("mods")));
        return false;
    }
    // The command line's choice is made at start-up, and the mount that follows takes
    // the archives this scan opens.
    const ModArchives_ReleaseAtEnd release(cause != SoleRomhackCause::CommandLine);
    std::vector<std::string> overlays;
    ModMenu_Looks looks;
    for (const fs::path& archive : ModFiles_FindArchives(mods).archives) {
        if (ModMenu_ArchiveHasGameConfig(archive.string(), looks)) {
            overlays.push_back(ModFiles_Stem(archive));
        }
    }
    // Checked before anything is written, so a mistyped name cannot disable the overlays that are
    // enabled. An archive the scan could not look into also fails here.
    if (std::find(overlays.begin(), overlays.end(), keep) == overlays.end()) {
        SPDLOG_WARN("[ModMenu] '{}' is not a romhack overlay under mods/; the mod lists stay as they are",
                    Corran::EscapeForLog(keep));
        return false;
    }
    const bool session = cause == SoleRomhackCause::CommandLine;
    SPDLOG_INFO("[ModMenu] modsPath='{}', keep='{}', initial enabled='{}', disabled='{}'",
                Corran::EscapeForLog(mods.string()), Corran::EscapeForLog(keep),
                Corran::EscapeForLog(VariableText("gSettings.EnabledMods")),
                Corran::EscapeForLog(VariableText("gSettings.DisabledMods")));
    std::vector<std::string> enabled = ModMenu_ReadEnabledMods();
    std::vector<std::string> disabled = ModMenu_ReadDisabledMods();
    bool changed = false;
    // For overlays A, B, C found in that order, keep C, enabled "A|x|B" and disabled "C", the
    // result is enabled "x|C" and disabled "A|B". The name x is no overlay and is not touched.
    for (const std::string& name : overlays) {
        if (name == keep) {
            // Stored separately because both edits must run, even when the first already counts as
            // a change.
            const bool erased = Erase(disabled, name);
            const bool appended = Append(enabled, name);
            changed = changed || erased || appended;
            if (erased && session) {
                SPDLOG_INFO("[ModMenu] Enabling romhack overlay '{}' for this session", Corran::EscapeForLog(name));
            } else if (erased) {
                SPDLOG_INFO("[ModMenu] Keeping freshly-generated romhack overlay '{}' enabled",
                            Corran::EscapeForLog(name));
            }
            continue;
        }
        const bool wasEnabled = Erase(enabled, name);
        // An overlay in neither list is added here too. Otherwise the next UpdateModFiles would
        // take it for a new mod and enable it beside the kept one.
        const bool appended = Append(disabled, name);
        if (wasEnabled || appended) {
            if (session) {
                SPDLOG_INFO("[ModMenu] Disabling romhack overlay '{}' for this session in favour of '{}'",
                            Corran::EscapeForLog(name), Corran::EscapeForLog(keep));
            } else {
                SPDLOG_INFO("[ModMenu] Disabling existing romhack overlay '{}' so the freshly-generated mod boots "
                            "cleanly",
                            Corran::EscapeForLog(name));
            }
            changed = true;
        }
    }
    // When keep was already the sole enabled overlay and the others were listed as disabled,
    // nothing is written or saved.
    if (changed) {
        CVarSetString("gSettings.EnabledMods", ModManager_JoinNames(enabled).c_str());
        CVarSetString("gSettings.DisabledMods", ModManager_JoinNames(disabled).c_str());
        UIWidgets::RequestConfigurationSave();
    }
    // True means that keep is enabled now, not that the lists changed.
    return true;
}
