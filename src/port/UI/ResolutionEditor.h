#pragma once
// The resolution editor's entries on the "Settings" / "Graphics" page.

namespace QuorvaneGui {
// Adds the editor's entries; run once when the menu initialises.
void RegisterResolutionWidgets();
// Refreshes the editor's working values; run before every draw of its page.
void UpdateResolutionVars();
} // namespace QuorvaneGui
