#pragma once
// The edits the mod windows make to the mod lists (ModManagerState.h). Nothing is
// saved here: the windows save with "Apply & Restart". Main thread.
#include <functional>
#include <string>

// A pending drag inside the enabled list: indices into EnabledMods, -1 when none.
extern int ModMenuDragSource;
extern int ModMenuDragTarget;

// Moves the name to the other list: an enabled name to the front of the disabled
// list, a disabled one to the front of the enabled list (it then loads first). A name
// not in its list changes nothing.
void ModMenu_MoveAcross(const std::string& name, bool fromEnabled);
// Exchanges two entries of the enabled list; indices out of range change nothing.
void ModMenu_SwapEnabled(int first, int second);
// Performs the pending drag: the dragged name is taken out and put at the target
// index of the shortened list.
void ModMenu_ApplyPendingDrag();
// Moves every enabled name that passes the filter to the disabled list.
void ModMenu_ClearList(const std::function<bool(const std::string&)>& filter);
