#pragma once
// A named GUI window whose open state lives in an integer console variable
// ("gOpenWindows.<short name>"), so the set of open windows survives a restart.
#include "corran/window/gui/GuiElement.h"

#include <imgui.h>
#include <string>

namespace Corran {

class GuiWindow : public GuiElement {
  public:
    // An empty console variable name keeps the visibility for this run only.
    GuiWindow(const std::string& consoleVariable, const std::string& name);
    GuiWindow(const std::string& consoleVariable, const std::string& name, ImVec2 initialSize);
    GuiWindow(const std::string& consoleVariable, const std::string& name, ImVec2 initialSize,
              ImGuiWindowFlags windowFlags);
    GuiWindow(const std::string& consoleVariable, bool isVisible, const std::string& name);
    GuiWindow(const std::string& consoleVariable, bool isVisible, const std::string& name, ImVec2 initialSize,
              ImGuiWindowFlags windowFlags);

    void Draw() override;
    void SetVisible(bool visible) override;
    std::string GetName();

  protected:
    // Writes the visibility to the console variable (1 while open, removed while
    // closed) and asks the shell for a save when the stored value changes.
    void SyncVisibilityConsoleVariable();

  private:
    std::string mName;
    std::string mConsoleVariable;
    ImVec2 mInitialSize;
    ImGuiWindowFlags mWindowFlags;
};

} // namespace Corran
