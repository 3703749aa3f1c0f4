#pragma once
// The mod manager as start-up and the game host use it: the mod lists, the romhack
// overlays and the inline ROM extraction.
#include <string>

// Scans "mods/", orders and mounts the mods by "gSettings.EnabledMods" and
// "gSettings.DisabledMods". Main thread, once at start-up.
void UpdateModFiles(bool scanRomhacks, bool forceRescan);
// Rewrites the two mod lists so that the named romhack overlay is the only enabled one.
void SetSoleEnabledRomhack(const std::string& overlayName);
// True while the mod manager extracts a ROM inline; the game then runs no frame.
bool ModMenu_IsExtractionRunning();
// Start-up pop-ups: several enabled romhack configurations, and refused archives.
void ModMenu_ReportMultipleRomhackConfigs();
void ModMenu_ReportQuarantinedMods();
// The name of the active romhack overlay; empty when none is active.
std::string ModMenu_GetActiveRomhackName();
// Whether the mod name is known as a romhack overlay.
bool ModMenu_IsRomhackOverlay(const std::string& modName);
// Lists an archive refused as extracted by another version, for the start-up report.
void ModMenu_RecordLanguagePack(const std::string& fileName);
// One step of the pending romhack extraction, run by the modal window every GUI
// frame; it may queue pop-ups. Main thread.
void ModMenu_ExtractRomhackOverlay();
// Starts extracting a ROM the user picks, on a worker: only its dialog into a language
// pack, or a romhack overlay. Nothing while an extraction runs. Main thread.
void StartInlineRomExtraction(bool languagePackOnly);
// Adds the mod menu's switches to the port menu as search-only entries; run once
// when the menu initialises.
void RegisterModMenuWidgets();
