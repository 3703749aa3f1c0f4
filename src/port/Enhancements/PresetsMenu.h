#pragma once
// The settings presets' entry in the port menu.

// Adds the "Presets" sidebar entry to the "Settings" header; run once when the menu
// initialises.
void RegisterPresetsMenuWidgets();
