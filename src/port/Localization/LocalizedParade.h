#pragma once
// The character parades in a language with its own parade texts: the organ-playing
// ghost moves from the ending's parade into the one after the quiz, and the credit
// dialogs of the entries after it are renumbered. Game thread.
#include "core2/hud/text_menus_hud.h"

#include <vector>

struct ParadeTables {
    // 28 entries: the game's first group with the ghost inserted as entry 20.
    std::vector<ParadeEntry> first;
    // 57 entries: the game's second group without the ghost.
    std::vector<ParadeEntry> second;
};

// Builds the tables from the game's two groups; false, leaving out untouched, when
// the game's groups are not 27 and 58 entries long.
bool LocalizedParade_Build(const ParadeEntry* first, int32_t firstCount, const ParadeEntry* second, int32_t secondCount,
                           ParadeTables& out);
// Whether the parades follow the language: in Japanese, with a multi-language dialog
// source, or when the added credit dialog has an override.
bool LocalizedParade_IsActive();
// "LocalizeParade": hands the game the localized table of the group.
void LocalizedParade_OnLocalizeParade(void* event);
