// Stand-in for the mod manager: no mods are mounted, no extraction runs, nothing to report.
#include "port/Romhack/ModMenu.h"

void UpdateModFiles(bool, bool) {}

void SetSoleEnabledRomhack(const std::string&) {}

bool ModMenu_IsExtractionRunning() {
    return false;
}

void ModMenu_ReportMultipleRomhackConfigs() {}

void ModMenu_ReportQuarantinedMods() {}

std::string ModMenu_GetActiveRomhackName() {
    return "";
}

bool ModMenu_IsRomhackOverlay(const std::string&) {
    return false;
}

void ModMenu_RecordLanguagePack(const std::string&) {}

void ModMenu_ExtractRomhackOverlay() {}
void StartInlineRomExtraction(bool) {}
void RegisterModMenuWidgets() {}
