#pragma once
// The controller mapping editor in the headless GUI shell over a deck in the context:
// the test finds the window's items by the ids their labels give them, clicks them with
// the mouse and reads the glyphs each frame draws.
#include "support/HeadlessGui.h"

#include "port/UI/QuorvaneInputEditorWindow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Corran {
class ControlDeck;
class Controller;
} // namespace Corran

namespace qztest {

// One step of an id: a label as the GUI hashes it, or a pushed integer.
using IdPart = std::variant<std::string, int>;

class InputEditorTest : public testing::Test {
  protected:
    explicit InputEditorTest(std::shared_ptr<Corran::ControlDeck> deck);
    // The console deck, initialised (port 1 gets its default mappings).
    InputEditorTest();
    ~InputEditorTest() override;

    // Registers a new editor (its init reads the configuration) and shows it; the first
    // time binds the shell and runs frames until the GUI's frame rate has settled at 60.
    void OpenEditor();
    // Rebuilds the deck's list of connected gamepads.
    void RefreshGamepads();
    std::shared_ptr<Corran::ControlDeck> Deck();
    std::shared_ptr<Corran::Controller> ControllerOf(uint8_t port);

    // The id of an item: the window's name, then the labels (and pushed integers) below it.
    static ImGuiID Id(const std::vector<IdPart>& path);
    // The name of the popup window the string id opens from the path.
    static std::string PopupName(const std::vector<IdPart>& path);
    // The item's box on the screen after one frame; empty (zero area) when the window
    // drew no item of that id.
    ImRect Locate(const std::string& windowName, ImGuiID id);
    // Locates the item and clicks its centre; false when it is not drawn.
    bool ClickItem(const std::string& windowName, const std::vector<IdPart>& path);
    // Clicks an item of the editor's tab of the port.
    bool ClickInTab(uint8_t port, const std::vector<IdPart>& path);
    // The box of an item of port 1's tab.
    ImRect InTab(const std::vector<IdPart>& path);
    // The largest menu scale: twice the sizes, a 20-pixel font twice as large.
    static constexpr float kLargestFontSize = 40.0f;
    static void UseTheLargestMenuScale();
    // A length the editor gives at a 13-pixel font, at the largest scale.
    static float AtTheLargestScale(float length) { return length * kLargestFontSize / 13.0f; }
    // The glyphs the last frame drew, in drawing order (blanks and line breaks draw none).
    const std::string& FrameText() const { return mFrameText; }
    // Whether the last frame drew the text's glyphs in a row.
    bool Shows(const std::string& text) const;
    static std::string Drawn(const std::string& text);

    static constexpr const char* kWindow = "Configure Controller";

    HeadlessShell mShell { ImVec2(1280.0f, 2400.0f) };
    std::shared_ptr<QuorvaneInputEditorWindow> mEditor;
    std::string mFrameText;

  private:
    std::vector<ImGuiID> mHooks;

    static void ReadDrawnText(ImGuiContext* context, ImGuiContextHook* hook);
};

} // namespace qztest
