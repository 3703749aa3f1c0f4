#pragma once
// The "Rando" header's own widgets, as the menu draws them, and the choices behind
// them. Main thread.
#include "port/UI/MenuTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuorvaneGui {

// The longest manual seed the seed field shows (its buffer holds one more byte).
constexpr size_t kRandoSeedFieldLength = 255;
// The stored manual seed as the field shows it.
std::string RandoMenu_ShownSeed(const std::string& stored);
// The spoiler files the chooser lists, by index: names shorter than two characters
// are left out.
std::vector<std::pair<int32_t, std::string>> RandoMenu_ListedSpoilers(const std::vector<std::string>& names);
// Stores and commits the chosen index, and the file name at it (empty for index 0 or
// an index without a file).
void RandoMenu_ChooseSpoiler(int32_t index);
// Sets every loadout ability (or item) variable to the value and saves.
void RandoMenu_SetAllAbilities(bool on);
void RandoMenu_SetAllItems(bool on);
// Whether the loadout ability's checkbox is drawn disabled: the ones every file gets.
bool RandoMenu_IsFixedAbility(int32_t ability);

void RandoMenu_DrawLogicMode(WidgetInfo& widget);
void RandoMenu_DrawSpoilerChooser(WidgetInfo& widget);
void RandoMenu_DrawManualSeed(WidgetInfo& widget);
void RandoMenu_DrawAbilities(WidgetInfo& widget);
void RandoMenu_DrawItems(WidgetInfo& widget);

} // namespace QuorvaneGui
