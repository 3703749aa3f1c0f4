#pragma once
// Runs what a press or a change in the menus does. An action that throws is logged and
// its writes to the settings are undone: the configuration's settings and the console
// variables are put back as they were before it, and the program goes on.
#include <functional>
#include <string_view>

namespace QuorvaneGui {

// Runs action; false when it threw (after the error line and the restore).
bool RunGuiAction(std::string_view what, const std::function<void()>& action);

} // namespace QuorvaneGui
