#pragma once
// The sidebar entries of the "Enhancements" header, one builder each (several for the
// window entries); each adds its sidebar entry and then its widgets.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {

inline constexpr const char* kEnhancementsHeader = "Enhancements";

void AddEnhancementsCutscenes(QuorvaneMenu& menu);
void AddEnhancementsGraphics(QuorvaneMenu& menu);
void AddEnhancementsCamera(QuorvaneMenu& menu);
void AddEnhancementsModes(QuorvaneMenu& menu);
void AddEnhancementsFixes(QuorvaneMenu& menu);
void AddEnhancementsGameplay(QuorvaneMenu& menu);
void AddEnhancementsBackports(QuorvaneMenu& menu);
void AddEnhancementsSaving(QuorvaneMenu& menu);
void AddEnhancementsCheats(QuorvaneMenu& menu);
// "Cosmetics Editor", "Gameplay Timer" and "World Tracker".
void AddEnhancementsWindows(QuorvaneMenu& menu);

} // namespace QuorvaneGui
