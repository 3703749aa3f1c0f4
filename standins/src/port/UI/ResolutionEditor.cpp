// Stand-in for the resolution editor: no entry, no working values.
#include "port/UI/ResolutionEditor.h"

namespace QuorvaneGui {
void RegisterResolutionWidgets() {}
void UpdateResolutionVars() {}
} // namespace QuorvaneGui
