#pragma once
// The settings presets' widget of the port menu ("Settings" > "Presets"): the preset
// table with its section cells, the "New Preset" button and the editor popup. GUI
// thread.
#include <string>

struct WidgetInfo;

// Adds the "Presets" sidebar entry and its widget to the menu, sets the presets folder
// and reads every preset; run once when the menu initialises.
void RegisterPresetsWidget();
// The widget's body, inside the menu's column.
void DrawPresetsWidget(WidgetInfo& info);
// The body of the editor popup "editPreset".
void DrawPresetEditor();
// One section cell of a preset row: the red cross when the preset lacks the section,
// else a checkbox bound to the section flag.
void DrawSectionCell(const std::string& name, bool missing, bool* enabled, const char* sectionKey);
