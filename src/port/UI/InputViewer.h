#pragma once
// The input viewer: a borderless overlay that shows what the first controller port
// feeds the game, as layered pictures of the console controller (buttons light while
// pressed, the stick layer moves with the stick, the stick's values as text on request),
// and its settings window. Both are registered by the port's GUI set-up ("Input
// Viewer", "Input Viewer Settings"). Main thread, inside a GUI frame.
#include "UIWidgets.h"

#include "corran/window/gui/GuiWindow.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <string>

struct PadRawInput;

namespace Corran {
class Gui;
}

namespace InputViewer {

// The layer pictures: the background first, then each element's pressed layer with
// its outline layer (empty names for the background's missing outline).
struct LayerTexture {
    const char* pressedName;
    const char* pressedPath;
    const char* outlineName;
    const char* outlinePath;
};
inline constexpr size_t kLayerRows = 19;
const std::array<LayerTexture, kLayerRows>& LayerTextures();

// Registers the 37 layer pictures with the context's GUI, all pressed layers
// (background first) before all outline layers, once per GUI (a run has one); true
// once they are registered, false while there is no GUI.
bool RegisterLayerTextures();

// Button layer modes: 0 always shown, 1 only while not pressed, 2 only while pressed,
// 3 never. Stick layer modes: 0 always, 1 while the stick is off centre, 2 never.
bool ButtonOutlineShown(int32_t mode, bool pressed);
bool StickLayerShown(int32_t mode, bool inUse);
// Where a stick's moving layer goes from the picture's origin: m pixels per full
// deflection (85), times the scale; y grows upwards on the stick and downwards on screen.
ImVec2 StickOffset(int32_t x, int32_t y, int32_t movement, float scale);

// The stick-value text's distance bands: a band holds the squared distance d when
// min² ≤ d < max².
struct AngleBand {
    bool enabled;
    int32_t min;
    int32_t max;
};
// 1 or 2 for the first band holding x² + y², else 0 (the normal text colour).
int32_t AngleBandOf(int32_t x, int32_t y, const AngleBand& first, const AngleBand& second);
// "X: %-3d  Y: %-3d".
std::string AngleText(int32_t x, int32_t y);

// The labels of the mode comboboxes.
const UIWidgets::ComboValueMap& SharedButtonModeLabels();
const UIWidgets::ComboValueMap& ButtonModeLabels();
const UIWidgets::ComboValueMap& StickModeLabels();

class InputViewerWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    ~InputViewerWindow() override;
    // While visible: the overlay, then the visibility variable kept in step.
    void Draw() override;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}

  private:
    // The background, button and stick layers and the stick-value text of one frame.
    void DrawLayers(Corran::Gui& gui, const PadRawInput& pad, ImVec2 background, float scale, bool angles);
    // One button's outline and lit layers at the cursor, each at the given size.
    void RenderButtonLayers(const char* pressedName, const char* outlineName, ImVec2 size, int32_t outlineMode,
                            bool pressed);
};

class SettingsWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    ~SettingsWindow() override;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

} // namespace InputViewer
