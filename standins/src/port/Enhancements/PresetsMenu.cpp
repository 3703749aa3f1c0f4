// Stand-in for the presets' menu entry: nothing is added.
#include "port/Enhancements/PresetsMenu.h"

void RegisterPresetsMenuWidgets() {}
