#pragma once
// The mod manager: which archives below "mods/" are loaded at start-up and in which
// order, the two mod lists kept in "gSettings.EnabledMods" and
// "gSettings.DisabledMods" (names joined by "|"), the romhack overlays (archives that
// carry "assets/aGameConfig"), the start-up reports, and the in-game ROM extraction.
// Everything here runs on the main thread unless its comment says otherwise; mods are
// only loaded at start-up, so list edits take effect at the next start.
#include "corran/resource/archive/ArchiveBudget.h"

#include <string>
#include <vector>

// Rebuilds the lists and the tables of found archives from "mods/" and the two
// console variables. With load, overlays of another port version are disabled and the
// enabled archives are loaded (once, at start-up); several enabled overlays are
// always quarantined. Lists that changed are saved.
void UpdateModFiles(bool load, bool reloadLists);
// Who asks for a sole romhack: the extraction from the menu, which has just made the
// overlay, or the command line's choice for this session. Only the log lines differ.
enum class SoleRomhackCause { Extraction, CommandLine };
// Rewrites the two console variables so that the overlay whose name is keep is the
// only enabled romhack overlay; other names keep their places. True when keep names an
// overlay under "mods/" (an archive carrying a game configuration), which is then
// enabled; otherwise nothing else is disabled either.
bool SetSoleEnabledRomhack(const std::string& keep, SoleRomhackCause cause = SoleRomhackCause::Extraction);
// Disables the enabled overlays another port version extracted; true when any was.
bool DisableOutdatedRomhacks();
// Disables every enabled overlay when more than one is enabled; true when it did.
bool DetectAndQuarantineGameConfigConflicts();

// The names a console-variable list holds: none for an empty string, else its pieces
// between "|" (empty pieces included).
std::vector<std::string> ModMenu_ReadEnabledMods();
std::vector<std::string> ModMenu_ReadDisabledMods();
// Stores both lists in their console variables, saved at the end of the next GUI frame.
void ModMenu_SaveModLists();
// Whether the archive holds "assets/aGameConfig"; false when it cannot be opened.
bool ModMenu_ArchiveHasGameConfig(const std::string& path);
// What one scan of the mods folder may have libzip read of the archives it looks
// into: as much as the open archives may hold together, so that many large archives
// do not stall the scan.
struct ModMenu_Looks {
    Corran::ArchiveBudget budget;
    bool spent = false;
};
// The same within looks: false, for this archive and every later one, once an
// archive's directory would pass them, with one line naming the first. The archive
// looked into stays open for the mount (ModArchives.h).
bool ModMenu_ArchiveHasGameConfig(const std::string& path, ModMenu_Looks& looks);
// Whether the mod name was found as a romhack overlay.
bool ModMenu_IsRomhackOverlay(const std::string& modName);
// The romhack overlay loaded at start-up, or "" when none was. A copy taken when the
// archives were loaded: any thread, whatever the menus edit since.
std::string ModMenu_GetActiveRomhackName();

// The start-up pop-ups: the overlays quarantined for a conflict, and the archives
// refused as extracted by another port version. Each empties what it reported.
void ModMenu_ReportMultipleRomhackConfigs();
void ModMenu_ReportOutdatedArchives();
// Lists a language pack refused as extracted by another version, for the report.
void ModMenu_RecordOutdatedLanguagePack(const std::string& fileName);

// True while a ROM is extracted in game; the game then runs no frame. Any thread.
bool ModMenu_IsExtractionRunning();
// Lets the user pick a ROM and extracts it on a worker: a language pack from a
// retail ROM of another region, or a romhack overlay from a romhack ROM. Nothing while
// an extraction runs.
void StartInlineRomExtraction(bool languagePack);
// One GUI frame of the in-game extraction: the custom-code question, the result's
// pop-ups and the progress pop-up. Run by the modal window every frame.
void DrawInlineModExtraction();
// Waits for a running extraction to end, answering a pending custom-code question
// with "Cancel"; at exit.
void ModMenu_FinishExtraction();

// Adds the mod and romhack pages' widgets as search entries; run once when the menu
// initialises.
void RegisterModMenuWidgets();
