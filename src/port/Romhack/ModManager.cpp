// The mod manager's scan of "mods/", its lists and the load passes at start-up.
#include "ModMenu.h"
#include "ModArchives.h"
#include "ModFiles.h"
#include "ModManagerState.h"

#include "Resource/ContextResources.h"
#include "UI/UIWidgets.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/utils/LogText.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/UserFile.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>
#include <zip.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace ModManager {
std::vector<std::string> EnabledMods;
std::vector<std::string> DisabledMods;
std::map<std::string, fs::path> ModPaths;
std::map<std::string, ModKind> ModKinds;
std::map<std::string, std::string> ModOwners;
} // namespace ModManager

using namespace ModManager;

namespace {

constexpr const char* kEnabledModsVariable = "gSettings.EnabledMods";
constexpr const char* kDisabledModsVariable = "gSettings.DisabledMods";
constexpr const char* kGameConfigEntry = "assets/aGameConfig";

// The romhack whose overlay was loaded, read by the game thread too.
std::mutex sActiveRomhackMutex;
std::string sActiveRomhack;

void SetLoadedRomhack(std::string name) {
    const std::lock_guard lock(sActiveRomhackMutex);
    sActiveRomhack = std::move(name);
}

std::vector<std::string> ReadList(const char* variable) {
    const char* value = CVarGetString(variable, "");
    // A null value is read as an empty list, since a std::string must not be built from null.
    const std::string text = value != nullptr ? value : "";
    std::vector<std::string> names;
    if (text.empty()) {
        return names;
    }
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // "a||b" gives "a", "" and "b", and "a|" gives "a" and "". The last piece has no bar after
        // it and ends the loop.
        names.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return names;
        }
        start = bar + 1;
    }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The archive's path below the mods folder, both made weakly canonical; empty on error.
fs::path RelativeToMods(const fs::path& archive, const fs::path& mods) {
    std::error_code error;
    const fs::path canonicalArchive = fs::weakly_canonical(archive, error);
    if (error) {
        return {};
    }
    const fs::path canonicalMods = fs::weakly_canonical(mods, error);
    if (error) {
        return {};
    }
    // The comparison is purely textual, which is why both paths are made canonical first: a link
    // or ".." in only one of them would give a wrong result.
    return canonicalArchive.lexically_relative(canonicalMods);
}

// An archive directly in the mods folder gives one part, its file name; "x/a.zip" gives "x" and
// "a.zip". Classify's tests for at least two parts therefore mean "inside a folder".
std::vector<std::string> Components(const fs::path& relative) {
    std::vector<std::string> parts;
    for (const fs::path& part : relative) {
        parts.push_back(part.string());
    }
    return parts;
}

struct Found {
    std::vector<fs::path> archives;
    // Whether the walk saw the whole mods folder (ModFiles_Found).
    bool whole = true;
    std::set<std::string> overlayStems;
    std::set<std::string> overlayPaths;
};

// Finds the overlays of the whole folder before anything is classified, because a romhack's mod
// may be walked before the overlay that owns its folder.
Found FindMods(const fs::path& mods) {
    Found found;
    ModMenu_Looks looks;
    const ModFiles_Found walked = ModFiles_FindArchives(mods);
    found.whole = walked.whole;
    for (const fs::path& archive : walked.archives) {
        // The partial result is not used: UpdateModFiles tests for the stop again as soon as this
        // returns.
        if (Corran::IsStopRequested()) {
            break;
        }
        const std::vector<std::string> parts = Components(RelativeToMods(archive, mods));
        if (!parts.empty() && parts.front() == "~lang") {
            continue;
        }
        found.archives.push_back(archive);
        if (ModMenu_ArchiveHasGameConfig(archive.string(), looks)) {
            // The stem is matched against folder names, the full path identifies the overlay
            // itself. Another archive with the same stem is thus not taken for an overlay.
            found.overlayStems.insert(ModFiles_Stem(archive));
            found.overlayPaths.insert(archive.string());
        }
    }
    return found;
}

// Files the archive's kind, owner and (when first found) path under its name.
std::string Classify(const fs::path& archive, const fs::path& mods, const Found& found) {
    std::string name = ModFiles_Stem(archive);
    ModKind kind = ModKind::BaseGame;
    std::string owner;
    // Tested before the folders, so an overlay lying in "~shared" or in another overlay's folder
    // is still an overlay.
    if (found.overlayPaths.count(archive.string()) != 0) {
        kind = ModKind::RomhackOverlay;
    } else {
        const std::vector<std::string> parts = Components(RelativeToMods(archive, mods));
        if (parts.size() >= 2 && parts.front() == "~shared") {
            kind = ModKind::Shared;
        } else if (parts.size() >= 2 && found.overlayStems.count(parts.front()) != 0) {
            kind = ModKind::RomhackMod;
            owner = parts.front();
        }
    }
    ModKinds[name] = kind;
    ModOwners[name] = owner;
    ModPaths.emplace(name, archive);
    return name;
}

bool DropMissing(std::vector<std::string>& names) {
    const size_t before = names.size();
    std::erase_if(names, [](const std::string& name) { return ModPaths.count(name) == 0; });
    return names.size() != before;
}

// Makes the folder below mods, folder by folder: through a folder on the way that is
// a link it would be made wherever the link leads.
void CreateFolder(const fs::path& mods, const fs::path& relative) {
    fs::path at = mods;
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code error;
        // symlink_status describes the link itself, where status would describe its target. The
        // check is repeated at every level because one link redirects everything below it.
        const fs::file_status status = fs::symlink_status(at, error);
        if (fs::is_symlink(status)) {
            SPDLOG_WARN("[ModMenu] Not making the folder '{}': '{}' is a link",
                        Corran::EscapeForLog((mods / relative).string()), Corran::EscapeForLog(at.string()));
            return;
        }
        // The parent exists by now, so making a single level is enough. A failure ends the walk,
        // as the deeper folders could not be made either.
        if (!fs::exists(status) && !fs::create_directory(at, error)) {
            return;
        }
    }
}

// Loads the enabled archives of one kind in list order. The order between kinds comes from the
// sequence of calls in LoadEnabledMods.
void LoadPass(ModKind kind, const std::string& activeRomhack) {
    const auto archives = ContextResources_Archives();
    for (const std::string& name : EnabledMods) {
        const auto kindOf = ModKinds.find(name);
        const auto path = ModPaths.find(name);
        // An enabled name can lack an archive after a cut walk, which does not prune the lists; it
        // is passed over here.
        if (kindOf == ModKinds.end() || kindOf->second != kind || path == ModPaths.end()) {
            continue;
        }
        if (kind == ModKind::RomhackMod && ModOwners[name] != activeRomhack) {
            continue;
        }
        SPDLOG_INFO("[ModMenu] Loading mod '{}'", Corran::EscapeForLog(path->second.string()));
        if (archives == nullptr) {
            continue;
        }
        // The scan opened the archive already: it is mounted as it was listed then.
        bool scanned = false;
        auto archive = ModArchives_Take(path->second.string(), scanned);
        if (archive != nullptr) {
            // An archive that was scanned but is not handed back is not opened a second time by
            // its path.
            archives->LoadArchive(std::move(archive));
        } else if (!scanned) {
            archives->AddArchive(path->second.string());
        }
    }
}

// Requires the conflict check to have run, so that at most one overlay is still enabled. Without
// an active romhack, base-game mods and then shared mods load; the two romhack passes find nothing
// to match.
void LoadEnabledMods(const fs::path& mods) {
    const std::string active = ModManager_ActiveRomhackInLists();
    if (!active.empty()) {
        // Archives put into this folder are the ones Classify assigns to the romhack as its owner.
        CreateFolder(mods, active);
        CreateFolder(mods, fs::path("~lang") / active);
    }
    if (active.empty()) {
        LoadPass(ModKind::BaseGame, active);
    }
    // Later archives override earlier ones, so the romhack's own mods win over its overlay and
    // shared mods win over both.
    for (const ModKind kind : { ModKind::RomhackOverlay, ModKind::RomhackMod, ModKind::Shared }) {
        LoadPass(kind, active);
    }
    SetLoadedRomhack(active);
}

} // namespace

void UpdateModFiles(bool load, bool /*reloadLists*/) {
    // The archives the scans opened are mounted or given back by the end.
    const ModArchives_ReleaseAtEnd release;
    // The saved variables are the starting point each time, so edits to the lists that were not
    // saved are discarded here.
    EnabledMods = ModMenu_ReadEnabledMods();
    DisabledMods = ModMenu_ReadDisabledMods();
    ModPaths.clear();
    ModKinds.clear();
    ModOwners.clear();

    const fs::path mods = ModFiles_ModsFolder();
    if (mods.empty()) {
        return;
    }
    const Found found = FindMods(mods);
    // A stop leaves the lists as they were rather than pruned by a partial search.
    if (Corran::IsStopRequested()) {
        return;
    }
    // Keyed by path, so new mods are enabled in path order whatever order the walk returned them
    // in.
    std::map<std::string, std::string> newMods;
    for (const fs::path& archive : found.archives) {
        const std::string name = Classify(archive, mods, found);
        if (!Contains(EnabledMods, name) && !Contains(DisabledMods, name)) {
            newMods.emplace(archive.lexically_normal().string(), name);
        }
    }
    bool changed = false;
    for (const auto& [path, name] : newMods) {
        // Checked again because two new archives in different folders can share a stem, which
        // would enter the name twice.
        if (!Contains(EnabledMods, name)) {
            EnabledMods.push_back(name);
            changed = true;
        }
    }
    // Only a walk that saw the whole folder knows which archives are gone: after a cut
    // one, a listed mod it did not reach keeps its place.
    if (found.whole) {
        // Both results are stored before they are combined: inside one || expression the second
        // list would go unpruned whenever the first had lost a name.
        const bool enabledLost = DropMissing(EnabledMods);
        const bool disabledLost = DropMissing(DisabledMods);
        changed = changed || enabledLost || disabledLost;
    }
    // Runs before the conflict check, so an outdated overlay does not count as a rival: with one
    // outdated and one current overlay enabled, the current one stays enabled.
    if (load && DisableOutdatedRomhacks()) {
        changed = true;
    }
    if (DetectAndQuarantineGameConfigConflicts()) {
        changed = true;
    }
    // Brings back names that are in neither list. DisableOutdatedRomhacks takes its overlays out
    // of the enabled list without adding them to the disabled one, and they land there through
    // this loop.
    for (const auto& [name, path] : ModPaths) {
        if (!Contains(EnabledMods, name) && !Contains(DisabledMods, name)) {
            DisabledMods.push_back(name);
        }
    }
    // Has to follow the last addition, as the conflict check and the loop above append at the end.
    ModManager_SortDisabled();
    if (load) {
        LoadEnabledMods(mods);
    }
    // What this start changed is worked out again at the next; a cut walk's lists,
    // short of what it did not reach, are never saved.
    if (changed && found.whole) {
        ModMenu_SaveModLists();
    }
}

std::vector<std::string> ModMenu_ReadEnabledMods() {
    return ReadList(kEnabledModsVariable);
}

std::vector<std::string> ModMenu_ReadDisabledMods() {
    return ReadList(kDisabledModsVariable);
}

void ModMenu_SaveModLists() {
    CVarSetString(kEnabledModsVariable, ModManager_JoinNames(EnabledMods).c_str());
    CVarSetString(kDisabledModsVariable, ModManager_JoinNames(DisabledMods).c_str());
    UIWidgets::RequestConfigurationSave();
}

bool ModMenu_ArchiveHasGameConfig(const std::string& path) {
    // The archive is refused with its reason when it is mounted.
    std::string fault;
    zip_t* archive = Corran::OpenSizedZip(path, fault);
    if (archive == nullptr) {
        return false;
    }
    // zip_name_locate returns an index, or -1 when the entry is missing, so 0 is a hit. Without
    // flags the name must match in full and in case.
    const bool has = zip_name_locate(archive, kGameConfigEntry, 0) >= 0;
    // Closes the archive without writing anything back to the file.
    zip_discard(archive);
    return has;
}

bool ModMenu_ArchiveHasGameConfig(const std::string& path, ModMenu_Looks& looks) {
    if (looks.spent || !Corran::CheckUserFile(path)) {
        return false;
    }
    // Measured before libzip opens the file, so an archive beyond the budget costs no more than
    // this measurement.
    const Corran::ZipDirectorySize size = Corran::SizeZipFile(path);
    if (!size.fault.empty()) {
        // The archive is refused with its reason when it is mounted.
        return false;
    }
    std::string reason;
    if (!looks.budget.Take({ 1, size.entries, size.bytes, 0 }, reason)) {
        SPDLOG_ERROR("[ModMenu] Not looking into {} or the archives after it for a game configuration: {}",
                     Corran::EscapeForLog(path), reason);
        // Later calls with the same looks stop at the first test, which keeps the error to one
        // line. Archives not looked into count as having no game configuration.
        looks.spent = true;
        return false;
    }
    const auto archive = ModArchives_Open(path);
    return archive != nullptr && archive->HasFile(kGameConfigEntry);
}

bool ModMenu_IsRomhackOverlay(const std::string& modName) {
    const auto kind = ModKinds.find(modName);
    return kind != ModKinds.end() && kind->second == ModKind::RomhackOverlay;
}

std::string ModMenu_GetActiveRomhackName() {
    const std::lock_guard lock(sActiveRomhackMutex);
    return sActiveRomhack;
}

// Relies on the kinds the last scan recorded; with empty tables no name counts as an overlay and
// the result is "".
std::string ModManager_ActiveRomhackInLists() {
    for (const std::string& name : EnabledMods) {
        if (ModMenu_IsRomhackOverlay(name)) {
            return name;
        }
    }
    return "";
}

// The inverse of ReadList: "a" and "b" become "a|b", and no names become "", which reads back as
// no names.
std::string ModManager_JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : "|") + names[i];
    }
    return text;
}

// Folding by hand keeps the order independent of the locale. "alpha" sorts before "Beta", although
// the byte of 'B' (66) is below that of 'a' (97). Comparing as unsigned puts bytes above 127 after
// ASCII on platforms where char is signed.
bool ModManager_NameLess(const std::string& a, const std::string& b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

void ModManager_SortDisabled() {
    // "Mod" and "mod" compare equal; the stable sort keeps them in the order they had instead of
    // swapping them between runs.
    std::stable_sort(DisabledMods.begin(), DisabledMods.end(), ModManager_NameLess);
}

void ModManager_Reset() {
    EnabledMods.clear();
    DisabledMods.clear();
    ModPaths.clear();
    ModKinds.clear();
    ModOwners.clear();
    SetLoadedRomhack("");
    ModManager_ResetReports();
    ModArchives_Release();
}
