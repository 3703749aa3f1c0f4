// Stand-in for the in-game extraction and the mod windows' menu entries.
#include "port/Romhack/ModMenu.h"

bool ModMenu_IsExtractionRunning() {
    return false;
}

void StartInlineRomExtraction(bool) {}
void DrawInlineModExtraction() {}
void ModMenu_FinishExtraction() {}
void RegisterModMenuWidgets() {}
