#pragma once
// The "Save Editor" window: health, lives and ammunition, learned moves, opened worlds
// and cauldrons, per-world notes, plinkets, tokens and honeycombs, and for a randomizer
// file its flags and every check's state. Drawn on the main thread from the live game
// state; each change is posted to the game thread, where toggles read the value again.
// A randomizer change whose file was closed before it ran does nothing.
#include "corran/window/gui/GuiWindow.h"

#include <cstdint>
#include <vector>

class SaveEditorWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

// Where a world's collectibles lie; a count of 0 means none.
struct SaveEditorWorldRow {
    int32_t level;
    int32_t firstPiece, pieceCount;
    int32_t firstHoneycomb, honeycombCount;
    int32_t firstToken, tokenCount;
    bool hasNotes;
};

// The row of level; null for a level without one.
const SaveEditorWorldRow* SaveEditor_WorldRow(int32_t level);
// The levels the progress tab lists, in its order.
std::vector<int32_t> SaveEditor_ListedWorlds();
// The token boxes of a world's row: its own tokens, and token 116 after them in level
// 10 while "gEnhancements.Fixes.ZorbleTokenZWM" is set.
std::vector<int32_t> SaveEditor_TokenIds(const SaveEditorWorldRow& row);
// The top of the maximum-health slider: 8, or 16 with the double-health flag set.
int32_t SaveEditor_MaxHealthLimit();

// The game-thread changes the tabs post.
void SaveEditor_PostDoubleHealthToggle();
void SaveEditor_PostAmmoCapacityToggle(int32_t item, int32_t baseMaximum);
void SaveEditor_PostPieceToggle(int32_t piece, int32_t level);
void SaveEditor_PostTokenToggle(int32_t token);
// Which boxes of a check's row were toggled.
struct SaveEditorCheckToggles {
    bool shuffled;
    bool obtained;
    bool skipped;
};
void SaveEditor_PostCheckUpdate(int32_t checkId, SaveEditorCheckToggles toggles);
void SaveEditor_PostInfFlagToggle(int32_t flag);

// The tab bodies.
void SaveEditor_DrawGeneralTab();
void SaveEditor_DrawUnlocks();
void SaveEditor_DrawProgressTab();
void DrawRandoFlagEditor();
void DrawRandoCheckEditor();
