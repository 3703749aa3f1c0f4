#pragma once
// The resolution editor's entries on the "Settings" / "Graphics" page: a forced
// aspect ratio, a fixed vertical pixel count and integer scaling, all kept in the
// "gSettings.AdvancedResolution." console variables the game view reads.

namespace QuorvaneGui {
// Adds the editor's entries; run once when the menu initialises.
void RegisterResolutionWidgets();
// Refreshes the editor's working values; run before every draw of its page.
void UpdateResolutionVars();
// Writes the working values marked as changed and asks for a configuration save.
void StoreResolutionChanges();
// The custom entries: the free aspect-ratio sliders and the editor's body.
void DrawAspectRatioCustom();
void DrawResolutionEditor();
} // namespace QuorvaneGui
