#pragma once
// The mod manager's tables, which the mod windows edit: the two lists and what the
// last scan of "mods/" found for each name. One set per process, main thread only
// (the game thread reads only ModMenu_GetActiveRomhackName's copy).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

enum class ModKind : int {
    // A mod of the base game: directly in "mods/", or in a folder that is neither
    // "~shared" nor named after an overlay. Loads while no romhack is active.
    BaseGame = 0,
    // An archive holding "assets/aGameConfig", wherever it lies.
    RomhackOverlay = 1,
    // In a folder named after an overlay, its owner; loads only with that romhack.
    RomhackMod = 2,
    // Below "mods/~shared": always loads.
    Shared = 3,
};

namespace ModManager {

// Load order: earlier names load first and later ones override them.
extern std::vector<std::string> EnabledMods;
// Kept sorted with ModManager_SortDisabled.
extern std::vector<std::string> DisabledMods;
// Name -> archive (the first one the scan found), kind and owner romhack.
extern std::map<std::string, std::filesystem::path> ModPaths;
extern std::map<std::string, ModKind> ModKinds;
extern std::map<std::string, std::string> ModOwners;

} // namespace ModManager

// Sorts the disabled list by name with A-Z folded to a-z, a prefix first.
void ModManager_SortDisabled();
// Whether a sorts before b in the disabled list's order.
bool ModManager_NameLess(const std::string& a, const std::string& b);
// The first enabled name that is a romhack overlay, or "", from the lists as they
// stand now.
std::string ModManager_ActiveRomhackInLists();
// Empties the tables, the lists, the reports and the active romhack; for tests.
void ModManager_Reset();
// Empties the lists the start-up reports name; for ModManager_Reset.
void ModManager_ResetReports();
// The names joined by "|", as the mod-list console variables hold them.
std::string ModManager_JoinNames(const std::vector<std::string>& names);
