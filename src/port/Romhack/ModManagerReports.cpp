// The overlays refused at start-up (another port version's, several at once) and the
// pop-ups that report them.
#include "ModMenu.h"
#include "ModArchives.h"
#include "ModManagerState.h"

#include "GameVersion/BaseGameVersion.h"
#include "UI/QuorvaneGui.h"
#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

using namespace ModManager;

namespace {

// Names wait in these lists from the moment they are refused until a report shows and clears them.
std::vector<std::string> sQuarantinedMods;
std::vector<std::string> sOutdatedRomhacks;
std::vector<std::string> sOutdatedLanguagePacks;

std::string BulletLines(const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names) {
        // A file name cannot add a line of its own to the list.
        lines += "  - " + Corran::EscapeForLog(name) + "\n";
    }
    return lines;
}

// Read through the archive the scan opened, when it did.
int PortVersion(const std::filesystem::path& path) {
    const auto scanned = ModArchives_Find(path.string());
    return scanned != nullptr ? BaseGameVersion_ReadPortVersion(*scanned)
                              : BaseGameVersion_ReadPortVersion(path.string());
}

} // namespace

bool DisableOutdatedRomhacks() {
    for (auto it = EnabledMods.begin(); it != EnabledMods.end();) {
        const auto path = ModPaths.find(*it);
        // The tests run from cheap to costly: the port version is read from an archive only for a
        // name that is an overlay with a known path.
        if (!ModMenu_IsRomhackOverlay(*it) || path == ModPaths.end() ||
            PortVersion(path->second) == PORT_VERSION_SAME) {
            ++it;
            continue;
        }
        SPDLOG_WARN("[ModMenu] Disabling romhack overlay '{}': extracted by another version of Quorvane",
                    Corran::EscapeForLog(*it));
        // Copied before the erase, which destroys the string. The name is not added to the
        // disabled list here; UpdateModFiles does that for found archives in neither list.
        sOutdatedRomhacks.push_back(*it);
        // erase returns the next element, so the iterator is advanced by hand only where a name is
        // kept.
        it = EnabledMods.erase(it);
    }
    return !sOutdatedRomhacks.empty();
}

bool DetectAndQuarantineGameConfigConflicts() {
    // Collected first because the second loop edits the enabled list, which must not change while
    // it is being iterated.
    std::vector<std::string> overlays;
    for (const std::string& name : EnabledMods) {
        if (ModMenu_IsRomhackOverlay(name)) {
            overlays.push_back(name);
        }
    }
    if (overlays.size() < 2) {
        return false;
    }
    // No overlay is preferred: with A and B enabled both are disabled, and no romhack is active
    // until the player enables one. The names go to the end of the disabled list, which
    // UpdateModFiles sorts afterwards.
    for (const std::string& name : overlays) {
        SPDLOG_WARN("[ModMenu] Quarantining '{}' due to aGameConfig conflict (multiple romhack overlays enabled)",
                    Corran::EscapeForLog(name));
        std::erase(EnabledMods, name);
        DisabledMods.push_back(name);
    }
    // Replaces the earlier names, so the pop-up shows the latest conflict alone.
    sQuarantinedMods = overlays;
    return true;
}

void ModMenu_ReportMultipleRomhackConfigs() {
    if (sQuarantinedMods.empty()) {
        return;
    }
    QuorvaneGui::ShowModal("Romhack Mod Conflict",
                           "Multiple romhack mods were enabled, each carrying their own game config.\n"
                           "Loading more than one would cause problems, so all of them have been\n"
                           "disabled for this session.\n\nThe disabled romhacks are:\n" +
                               BulletLines(sQuarantinedMods) +
                               "\nOpen Settings -> Romhack Menu, click Edit, and enable exactly one before "
                               "relaunching.",
                           "OK", "", nullptr, nullptr);
    // Cleared once the text is built, so a second call shows nothing until another conflict is
    // found.
    sQuarantinedMods.clear();
}

void ModMenu_ReportOutdatedArchives() {
    // Both kinds share one pop-up; below, a section whose list is empty is left out.
    if (sOutdatedRomhacks.empty() && sOutdatedLanguagePacks.empty()) {
        return;
    }
    std::string message = "These were extracted by a different version of Quorvane and weren't loaded.\n"
                          "Extract each one again from its ROM.\n";
    if (!sOutdatedRomhacks.empty()) {
        message += "\nRomhacks, from Settings -> Romhack Menu -> \"Generate Romhack from ROM\":\n" +
                   BulletLines(sOutdatedRomhacks);
    }
    if (!sOutdatedLanguagePacks.empty()) {
        message += "\nLanguage packs, from Settings -> General -> Languages -> \"Add Language Pack from ROM\":\n" +
                   BulletLines(sOutdatedLanguagePacks);
    }
    QuorvaneGui::ShowModal("Outdated Archives", message, "OK", "", nullptr, nullptr);
    sOutdatedRomhacks.clear();
    sOutdatedLanguagePacks.clear();
}

void ModMenu_RecordOutdatedLanguagePack(const std::string& fileName) {
    // Duplicates are not filtered: a file recorded twice is listed twice.
    sOutdatedLanguagePacks.push_back(fileName);
}

void ModManager_ResetReports() {
    sQuarantinedMods.clear();
    sOutdatedRomhacks.clear();
    sOutdatedLanguagePacks.clear();
}
