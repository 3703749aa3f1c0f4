#pragma once
// The pause menu as the program's window shows it: its boxes (the zoom-box frame model
// written as a yellow panel) and, in each box of the main page, a cyan portrait that
// shows at full brightness only in the highlighted box.
#include "ProgramHarness.h"

#include "support/AssetTable.h"
#include "support/ZipFixture.h"

#include <vector>

namespace qztest {

constexpr Rgb kPauseBoxFrame { 255, 255, 0 };
// The portraits' colour, in the pause menu's boxes and beside a speaker's dialog.
constexpr Rgb kPortraitCyan { 0, 255, 255 };

// The rows and entries of the main page's portraits (the box frame is the zoom boxes'
// model, which the test adds as a panel of kPauseBoxFrame).
void AddPauseMenuPortraits(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets);

// The runs of rows that hold the boxes' yellow, top to bottom.
std::vector<RowBand> PauseMenuBands(const WindowPicture& picture);

// The band of the one box whose portrait shows at full brightness; -1 when none or
// several are.
int PauseMenuSelectedBand(const WindowPicture& picture);

} // namespace qztest
